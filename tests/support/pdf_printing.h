#pragma once
// Printing into a PDF in place of the printer and its dialogs, and the PDF's
// text read back with pdftotext.

#include "components/print_dialogs.h"
#include "components/printer_list.h"

#include <QPrinter>
#include <QProcess>
#include <QStringList>

namespace velmora::test {

class FixedPrinters final : public PrinterList {
public:
    explicit FixedPrinters(QStringList names) : m_names(std::move(names)) {}
    QStringList printerNames() const override { return m_names; }

private:
    QStringList m_names;
};

// Prints to a PDF file in place of the dialogs; says how often it was asked.
class PdfDialogs final : public PrintDialogs {
public:
    explicit PdfDialogs(QString path) : m_path(std::move(path)) {}
    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        ++asked;
        toPdf(printer);
        return answer;
    }
    void preview(QPrinter& printer, QWidget*, const PagePainter& paint) override
    {
        ++previewed;
        toPdf(printer);
        paint(&printer);
    }
    QString path() const { return m_path; }
    bool answer = true;
    int asked = 0;
    int previewed = 0;

private:
    void toPdf(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
    }
    QString m_path;
};

// The text of the PDF, laid out as on the page; empty when unreadable. The
// fonts' ligatures ("ffi" drawn as one glyph) come back as their letters.
inline QString PdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Installs a PDF printer and the dialogs printing into path while alive.
class PdfPrinting {
public:
    explicit PdfPrinting(const QString& path) : m_dialogs(path)
    {
        InstallPrinterList(&m_printers);
        InstallPrintDialogs(&m_dialogs);
    }
    ~PdfPrinting()
    {
        InstallPrinterList(nullptr);
        InstallPrintDialogs(nullptr);
    }
    PdfDialogs& dialogs() { return m_dialogs; }
    FixedPrinters& printers() { return m_printers; }
    QString text() const { return PdfText(m_dialogs.path()); }

private:
    FixedPrinters m_printers{{QStringLiteral("Office PDF")}};
    PdfDialogs m_dialogs;
};

} // namespace velmora::test
