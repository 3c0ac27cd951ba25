#pragma once
// The small controls the item editors (appointments, tasks) build their forms
// from, so both editors look and read their values alike.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace velmora {

class TDMVelmora;

QComboBox* EntryListBox(const QStringList& items, QWidget* parent, bool editable = false);
QDateEdit* EntryDateEdit(QWidget* parent);
// A right-aligned caption whose mnemonic focuses buddy.
QLabel* EntryFieldLabel(const QString& text, QWidget* buddy, QWidget* parent);
// Selects the entry with that text; an editable box takes a text it lacks.
void SetEntryBoxText(QComboBox* box, const QString& text);

// The half hours from `from` on, as the time lists offer them.
QStringList EntryHalfHours(const QTime& from);
QString EntryTimeText(const QTime& time);
// Invalid for a text that is no time of day.
QTime EntryTypedTime(const QString& text);

// The categories picker over the text of `box`; the chosen text goes back
// into it, a cancelled pick leaves it.
void PickEntryCategories(TDMVelmora& dm, QLineEdit* box, QWidget* parent);

} // namespace velmora
