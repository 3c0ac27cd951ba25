#pragma once
// TDMPrint: the print module every list window uses. It prints or previews
// one control (a grid, a card view, later the scheduler) under the report
// title that names the product, after checking that the machine has a
// printer at all.

#include <QString>

class QWidget;

namespace velmora {

class Printable;

class TDMPrint {
public:
    TDMPrint();

    QString reportTitle() const { return m_reportTitle; }

    // With the print dialog, all pages. Nothing when control is null.
    void PrintControl(Printable* control, QWidget* parent = nullptr);
    // The preview, modally.
    void PrintPreviewControl(Printable* control, QWidget* parent = nullptr);

private:
    bool hasPrinter() const;
    QString m_reportTitle;
};

} // namespace velmora
