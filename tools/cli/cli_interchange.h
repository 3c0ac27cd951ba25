#pragma once
// velmora_cli import FILE [--db PATH] and velmora_cli export KIND FORMAT OUT
// [--db PATH]: the import and export wizard's work without a window.

#include <QString>

namespace velmora::cli {

int runImport(int argc, char* argv[]);
// Whether the word names what "export KIND FORMAT OUT" exports.
bool IsExportKind(const QString& word);
int runItemsExport(int argc, char* argv[]);

} // namespace velmora::cli
