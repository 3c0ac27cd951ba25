#pragma once
// Which printers the machine has, behind one small interface, so that tests
// run with none or with a PDF printer of their own.

#include <QStringList>

namespace velmora {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    virtual QStringList printerNames() const = 0;
};

// The system's printers, as the print system (CUPS) lists them.
const PrinterList& SystemPrinterList();
// The list in force: an installed one, else one PDF printer when
// VELMORA_PRINT_TO names a file, else the system's.
const PrinterList& CurrentPrinterList();
// The caller keeps the list alive while it is installed; nullptr goes back
// to the system's.
void InstallPrinterList(const PrinterList* list);

} // namespace velmora
