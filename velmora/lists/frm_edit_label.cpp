/*
 * Shows one row per calendar label, with its number and a name box, both tinted with that label's
 * colour when the colour list reaches that far, and writes all names back on OK. The boxes are
 * kept in label order, so box i edits label i+1.
 */
#include "velmora/lists/frm_edit_label.h"

#include "velmora/shell/calendar_labels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Light enough for black text on every one of them.
QString rowStyle(const QColor& color)
{
    return QStringLiteral("background-color: %1; color: black;").arg(color.name());
}

} // namespace

QList<QColor> defaultCalendarLabelColors()
{
    // Ten colours, in the order of labels 1 to 10.
    return {QColor(0xF4, 0x8C, 0x8C), QColor(0x8C, 0xB4, 0xF4), QColor(0xA8, 0xDC, 0x9C), QColor(0xF4, 0xE0, 0x8C),
            QColor(0xF4, 0xB0, 0x7C), QColor(0x9C, 0xDC, 0xDC), QColor(0xC8, 0xB4, 0xF0), QColor(0xF0, 0xB4, 0xDC),
            QColor(0xDC, 0xC8, 0xA0), QColor(0xC8, 0xC8, 0xC8)};
}

TFrmEditLabel::TFrmEditLabel(const QList<QColor>& colors, std::function<void()> afterWrite, QWidget* parent)
    : QDialog(parent), m_afterWrite(std::move(afterWrite))
{
    setWindowTitle(QStringLiteral("Edit Label"));
    setModal(true);

    const QStringList labels = ReadCalendarLabels();
    auto* rows = new QGridLayout;
    // With no gap between number and box, each tinted pair reads as one row.
    rows->setHorizontalSpacing(0);
    for (int i = 0; i < kCalendarLabelCount; ++i) {
        // A colour list shorter than the label count leaves the later rows with the default look.
        const QString style = i < colors.size() ? rowStyle(colors.at(i)) : QString();
        auto* number = new QLabel(QString::number(i + 1), this);
        number->setAlignment(Qt::AlignCenter);
        number->setMinimumWidth(28);
        number->setFrameShape(QFrame::Panel);
        number->setStyleSheet(style);
        // labels.at(i) needs ReadCalendarLabels to return at least kCalendarLabelCount names.
        auto* box = new QLineEdit(labels.at(i), this);
        box->setStyleSheet(style);
        number->setBuddy(box);
        rows->addWidget(number, i, 0);
        rows->addWidget(box, i, 1);
        m_boxes.append(box);
    }

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    resize(300, sizeHint().height());

    connect(m_ok, &QPushButton::clicked, this, &TFrmEditLabel::ActionOKExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmEditLabel::ActionOKExecute()
{
    QStringList labels;
    // The names are written in box order, one per label, empty names included.
    for (const QLineEdit* box : std::as_const(m_boxes))
        labels.append(box->text());
    WriteCalendarLabels(labels); // a failure is logged there; the dialog still closes
    // afterWrite is optional; an empty function is skipped.
    if (m_afterWrite)
        m_afterWrite();
    accept();
}

} // namespace velmora
