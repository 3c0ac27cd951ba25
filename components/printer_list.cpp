#include "components/printer_list.h"

#include <QPrinterInfo>

namespace velmora {

namespace {

class SystemPrinters final : public PrinterList {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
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
    return g_installed ? *g_installed : SystemPrinterList();
}

void InstallPrinterList(const PrinterList* list)
{
    g_installed = list;
}

} // namespace velmora
