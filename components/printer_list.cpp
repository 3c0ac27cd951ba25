/*
 * Supplies the printer names the program offers: the system's, a single PDF entry, or an installed
 * list.
 */
#include "components/printer_list.h"

#include "components/print_dialogs.h"

#include <QPrinterInfo>

namespace velmora {

namespace {

class SystemPrinters final : public PrinterList {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
};

class PdfFilePrinter final : public PrinterList {
public:
    QStringList printerNames() const override { return {QStringLiteral("PDF")}; }
};

const PrinterList* g_installed = nullptr;

} // namespace

const PrinterList& SystemPrinterList()
{
    static const SystemPrinters printers;
    return printers;
}

const PrinterList& CurrentPrinterList()
{
    static const PdfFilePrinter toFile;
    // An installed list wins even when VELMORA_PRINT_TO is set. Without one, a non-empty file name
    // gives the single "PDF" entry.
    if (g_installed)
        return *g_installed;
    return PrintToFile().isEmpty() ? SystemPrinterList() : toFile;
}

void InstallPrinterList(const PrinterList* list)
{
    g_installed = list;
}

} // namespace velmora
