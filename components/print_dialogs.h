#pragma once
// The print dialog and the preview window, behind one interface so that a
// test never waits on them: its own version prints to a PDF file.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace velmora {

using PagePainter = std::function<void(QPrinter*)>;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Asks for the printer and its settings; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // Shows, modally, the pages that paint draws.
    virtual void preview(QPrinter& printer, QWidget* parent, const PagePainter& paint) = 0;
};

// Qt's print dialog and preview window, unless another is installed or
// VELMORA_PRINT_TO names a PDF file: then printing and previewing write that
// file without asking (tests of whole programs, unattended runs).
PrintDialogs& CurrentPrintDialogs();
// The file VELMORA_PRINT_TO names; empty when unset.
QString PrintToFile();
// The caller keeps it alive while installed; nullptr goes back to Qt's.
void InstallPrintDialogs(PrintDialogs* dialogs);

} // namespace velmora
