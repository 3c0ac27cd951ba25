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
        return dialog.exec() == QDialog::Accepted;
    }
    void preview(QPrinter& printer, QWidget* parent, const PagePainter& paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        // An error while painting must not cross Qt's signal: it is kept and
        // raised again once the preview has closed.
        std::exception_ptr failure;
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

PrintDialogs* g_installed = nullptr;

} // namespace

PrintDialogs& CurrentPrintDialogs()
{
    static QtPrintDialogs dialogs;
    return g_installed ? *g_installed : dialogs;
}

void InstallPrintDialogs(PrintDialogs* dialogs)
{
    g_installed = dialogs;
}

} // namespace velmora
