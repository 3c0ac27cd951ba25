/*
 * Keeps one editor widget and one field of a dataset's current record in step both ways.
 * connectEditor picks the signal that reports a user change from the editor's concrete type and
 * routes it to store, which puts the dataset into edit state and sets the field. The dataset's
 * cursor, state and data signals route to refresh, which enables the editor and writes the field's
 * value into it through show. Two flags keep the directions apart: m_showing mutes editor signals
 * that also fire on programmatic changes, and m_storing stops refresh while a value is being set.
 */
#include "components/field_link.h"

#include "components/color_box.h"
#include "datastore/dataset.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/date_time.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <exception>

namespace velmora {

namespace {

// An emptied text box clears the field rather than storing "".
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QDateTime dateTimeOf(const QVariant& value)
{
    // A null field gives an invalid QDateTime, which show turns into the editor's minimum or an
    // empty label.
    if (value.isNull())
        return {};
    return DateTime::fromDays(value.toDouble()).toQDateTime();
}

// A combo item's value against the stored one: numbers (booleans too) by
// value, texts as texts, so Gender's false finds a stored 0.
bool sameValue(const QVariant& item, const QVariant& stored)
{
    bool itemIsNumber = false;
    bool storedIsNumber = false;
    const double a = item.toDouble(&itemIsNumber);
    const double b = stored.toDouble(&storedIsNumber);
    // A boolean item matches only a numeric stored value by truth: true matches 1 or 2, false
    // matches 0, and neither matches a text such as "True".
    if (item.typeId() == QMetaType::Bool)
        return storedIsNumber && (b != 0) == item.toBool();
    // Both convert to numbers, so 1 matches 1.0 and a text item "01" matches a stored 1.
    if (itemIsNumber && storedIsNumber)
        return a == b;
    return item.toString() == stored.toString();
}

} // namespace

FieldLink::FieldLink(DataSet* dataSet, const QString& fieldName, QWidget* editor)
    : QObject(editor), m_dataSet(dataSet), m_fieldName(fieldName), m_editor(editor)
{
    connectEditor();
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::currentChanged, this, &FieldLink::refresh);
        connect(m_dataSet, &DataSet::stateChanged, this, &FieldLink::refresh);
        connect(m_dataSet, &DataSet::dataChanged, this, &FieldLink::refresh);
    }
    refresh();
}

void FieldLink::connectEditor()
{
    QWidget* editor = m_editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // textEdited, unlike textChanged, fires only on user typing, so show's setText needs no
        // m_showing check; clicked and activated below behave the same way.
        connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { store(textValue(text)); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            // textChanged also fires on setPlainText, so values written by show are ignored here.
            if (!m_showing)
                store(textValue(memo->toPlainText()));
        });
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        connect(check, &QCheckBox::clicked, this, [this](bool checked) { store(checked); });
    } else if (auto* colors = qobject_cast<ColorBox*>(editor)) {
        connect(colors, &ColorBox::colorChosen, this, [this](int colorRef) { store(colorRef); });
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        connect(combo, &QComboBox::activated, this, [this, combo](int index) { store(combo->itemData(index)); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
            if (!m_showing)
                store(value);
        });
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
        connect(number, &QDoubleSpinBox::valueChanged, this, [this](double value) {
            if (!m_showing)
                store(value);
        });
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // The minimum date stands for "no date": it stores null, and show maps null back to it. A
        // QDateTimeEdit that is not a QDateEdit matches no branch, so it is never written.
        connect(date, &QDateEdit::dateChanged, this, [this, date](QDate value) {
            if (!m_showing)
                store(value == date->minimumDate() ? QVariant() : QVariant(value));
        });
    }
}

bool FieldLink::hasRecord() const
{
    // An empty dataset still has a record while it is editing, which is the case for a record
    // being inserted.
    return m_dataSet && m_dataSet->isActive() && (!m_dataSet->isEmpty() || m_dataSet->isEditing());
}

QVariant FieldLink::currentValue() const
{
    if (!hasRecord())
        return {};
    const Field* field = m_dataSet->findField(m_fieldName);
    return field ? field->value() : QVariant();
}

void FieldLink::refresh()
{
    // Skips any refresh raised while store is setting the field; store refreshes afterwards
    // itself.
    if (m_storing || !m_editor)
        return;
    m_editor->setEnabled(hasRecord());
    show(currentValue());
}

void FieldLink::show(const QVariant& value)
{
    m_showing = true;
    QWidget* editor = m_editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (line->text() != value.toString())
            line->setText(value.toString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        if (memo->toPlainText() != value.toString())
            memo->setPlainText(value.toString());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        // For example, 1 or "True" checks the box, while null or 0 leaves it unchecked.
        check->setChecked(value.toLongLong() != 0 || value.toString() == QLatin1String("True"));
    } else if (auto* colors = qobject_cast<ColorBox*>(editor)) {
        colors->setColorRef(value.toInt());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int index = -1;
        // A null value, or no matching item, leaves index at -1, which clears the combo's
        // selection.
        for (int i = 0; i < combo->count() && !value.isNull(); ++i) {
            if (sameValue(combo->itemData(i), value)) {
                index = i;
                break;
            }
        }
        combo->setCurrentIndex(index);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
        number->setValue(value.toDouble());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        const QDateTime moment = dateTimeOf(value);
        date->setDate(moment.isValid() ? moment.date() : date->minimumDate());
    } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(editor)) {
        const QDateTime moment = dateTimeOf(value);
        dateTime->setDateTime(moment.isValid() ? moment : dateTime->minimumDateTime());
    } else if (auto* label = qobject_cast<QLabel*>(editor)) {
        const QDateTime moment = dateTimeOf(value);
        label->setText(moment.isValid() ? ShortDateTimeText(moment) : QString());
    }
    m_showing = false;
}

void FieldLink::store(const QVariant& value)
{
    if (!hasRecord())
        return;
    m_storing = true;
    try {
        // Only the first change of a record calls edit; later changes join the same edit.
        if (!m_dataSet->isEditing())
            m_dataSet->edit();
        m_dataSet->fieldByName(m_fieldName).setValue(value);
    } catch (const std::exception& error) {
        SendDebugMessage(QStringLiteral("FieldLink"), kTraceLevel,
                         QStringLiteral("FieldLink: ") + m_fieldName + QStringLiteral(" not set: ") +
                             QString::fromUtf8(error.what()));
    }
    // Cleared before the refresh, which returns early while m_storing is set.
    m_storing = false;
    // Shows what the field took (a converted value, or the old one on failure).
    if (!qobject_cast<QLineEdit*>(m_editor.data()) && !qobject_cast<QPlainTextEdit*>(m_editor.data()))
        refresh();
}

} // namespace velmora
