/*
 * Prints or previews one Printable control under a report title read once at construction. Each
 * call first checks that the printer list is not empty and warns the user otherwise. Both paths
 * build a high-resolution QPrinter named after the title, hand it to the shared print dialogs, and
 * let the control draw its pages onto the printer they supply. A std::exception thrown along that
 * path is caught and shown with the same advice text.
 */
#include "components/dm_print.h"

#include "components/print_dialogs.h"
#include "components/printable.h"
#include "components/printer_list.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"

#include <QPrinter>

namespace velmora {

namespace {

// Channel name under which the trace messages below are sent.
const QString kChannel = QStringLiteral("TDMPrint");
const QString kAdvice = QStringLiteral("To success operating on printer:\r\n1, Make sure your computer has connected to "
                                       "printer; \r\n2, Make sure your printer work normally.");

} // namespace

TDMPrint::TDMPrint() : m_reportTitle(ReadProductName()) {}

bool TDMPrint::hasPrinter() const
{
    if (!CurrentPrinterList().printerNames().isEmpty())
        return true;
    // The warning is shown here, so callers only return when no printer is installed.
    ShowWarning(QStringLiteral("Before you can perform printer-related tasks such as page setup \r\nor printing a "
                               "document, you need to install a printer."));
    return false;
}

void TDMPrint::PrintControl(Printable* control, QWidget* parent)
{
    if (!control || !hasPrinter())
        return;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_reportTitle);
        // Pages are printed only when the user confirms the dialog; cancelling prints nothing.
        if (CurrentPrintDialogs().choosePrinter(printer, parent))
            control->printPages(&printer, m_reportTitle);
    } catch (const std::exception& error) {
        CommShowException(error, QStringLiteral("Fail to start printing."), kAdvice, true);
    }
}

void TDMPrint::PrintPreviewControl(Printable* control, QWidget* parent)
{
    if (!control || !hasPrinter())
        return;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_reportTitle);
        CurrentPrintDialogs().preview(printer, parent,
                                      [&](QPrinter* target) { control->printPages(target, m_reportTitle); });
        // Sent only when the preview call returns without throwing.
        SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("PrintPreviewControl: the preview ran."));
    } catch (const std::exception& error) {
        CommShowException(error, QStringLiteral("Fail to start previewing."), kAdvice, true);
    }
}

} // namespace velmora
