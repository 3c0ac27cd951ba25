/*
 * Builds the small widgets the item editors share and converts between QTime and the application's
 * time texts, so appointment and task forms show and read times the same way. Each factory creates
 * a widget owned by the given parent and returns it ready to place in a layout. The categories
 * helper runs a modal picker over the box's trimmed text and writes the result back only when the
 * pick was not cancelled.
 */
#include "velmora/calendar/entry_form_controls.h"

#include "foundation/date_texts.h"
#include "foundation/date_time.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/shell/dm_velmora.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

QComboBox* EntryListBox(const QStringList& items, QWidget* parent, bool editable)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setEditable(editable);
    // NoInsert keeps a typed text as the edit text only, so typing never adds a new entry to the
    // list.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QDateEdit* EntryDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("ddd M/d/yyyy"));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(140);
    return edit;
}

QLabel* EntryFieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void SetEntryBoxText(QComboBox* box, const QString& text)
{
    // MatchFixedString makes the lookup case-insensitive. A text missing from a box that is not
    // editable leaves the current selection unchanged.
    const int index = box->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (box->isEditable())
        box->setEditText(text);
}

QStringList EntryHalfHours(const QTime& from)
{
    // An invalid start time counts as midnight, so the list then starts at the beginning of the
    // day.
    return HalfHourList(DateTime::fromTime(from.isValid() ? from : QTime(0, 0)));
}

QString EntryTimeText(const QTime& time)
{
    return ShortTimeText(DateTime::fromTime(time));
}

QTime EntryTypedTime(const QString& text)
{
    return IsTimeText(text) ? TimeOfText(text).time() : QTime();
}

void PickEntryCategories(TDMVelmora& dm, QLineEdit* box, QWidget* parent)
{
    TFrmCategories dialog(dm.qryCategories(), parent);
    dialog.setCategoryText(box->text().trimmed());
    dialog.exec();
    if (!dialog.cancelled())
        box->setText(dialog.categoryText());
}

} // namespace velmora
