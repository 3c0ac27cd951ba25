/*
 * Offers two ways to pick a printer and preview a print: Qt's dialogs, or none at all, writing PDF
 * to the file named by the VELMORA_PRINT_TO environment variable. CurrentPrintDialogs returns an
 * installed implementation first, else picks by that variable.
 */
#include "components/print_dialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>

namespace velmora {

namespace {

class QtPrintDialogs final : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        // True only when the user accepts; the printer then holds the chosen settings.
        return dialog.exec() == QDialog::Accepted;
    }
    void preview(QPrinter& printer, QWidget* parent, const PagePainter& paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        // An error while painting must not cross Qt's signal: it is kept and
        // raised again once the preview has closed.
        std::exception_ptr failure;
        // A paint failure is stored and the preview closed, so the exception is raised after exec
        // returns.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            try {
                paint(target);
            } catch (...) {
                failure = std::current_exception();
                dialog.reject();
            }
        });
        dialog.exec();
        if (failure)
            std::rethrow_exception(failure);
    }
};

// Writes every print and preview into one PDF file.
class FilePrintDialogs final : public PrintDialogs {
public:
    // Always true: the PDF file replaces any choice.
    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        toFile(printer);
        return true;
    }
    void preview(QPrinter& printer, QWidget*, const PagePainter& paint) override
    {
        toFile(printer);
        paint(&printer);
    }

private:
    static void toFile(QPrinter& printer)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToFile());
    }
};

// Not owned; installing null restores the choice by environment variable.
PrintDialogs* g_installed = nullptr;

} // namespace

QString PrintToFile()
{
    return qEnvironmentVariable("VELMORA_PRINT_TO");
}

PrintDialogs& CurrentPrintDialogs()
{
    static QtPrintDialogs dialogs;
    static FilePrintDialogs toFile;
    if (g_installed)
        return *g_installed;
    // The variable is read on each call.
    return PrintToFile().isEmpty() ? static_cast<PrintDialogs&>(dialogs) : toFile;
}

void InstallPrintDialogs(PrintDialogs* dialogs)
{
    g_installed = dialogs;
}

} // namespace velmora
