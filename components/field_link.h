#pragma once
// Binds one editor of an entry page to one field of a dataset's current
// record: the editor shows the field whenever the cursor moves or the record
// changes, and a change the user makes puts the record into edit state and
// sets the field. Posting is left to the window (its Save, or the move to
// another record), as the entry pages below the lists work.
//
// Editors understood: QLineEdit, QPlainTextEdit, QCheckBox, QComboBox (the
// item's data is the value; a ColorBox holds a colour), QSpinBox,
// QDoubleSpinBox, QDateEdit (date only) and QDateTimeEdit / QLabel (shown
// only, never written).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace velmora {

class DataSet;

class FieldLink : public QObject {
    Q_OBJECT
public:
    // The link lives as long as the editor (it is the editor's child).
    FieldLink(DataSet* dataSet, const QString& fieldName, QWidget* editor);

    QWidget* editor() const { return m_editor; }
    QString fieldName() const { return m_fieldName; }
    // Shows the current record's value again.
    void refresh();

private:
    void connectEditor();
    void store(const QVariant& value);
    // The dataset has a current record (or one being inserted) to show.
    bool hasRecord() const;
    QVariant currentValue() const;
    void show(const QVariant& value);

    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    QPointer<QWidget> m_editor;
    bool m_showing = false; // the editor is being filled, not edited
    bool m_storing = false; // the field is being set from the editor
};

} // namespace velmora
