#pragma once
// TFrmHolidayEntry: the holiday editor, over the holidays query's current
// row. Mode 1 edits that row; mode 2 adds one, stored at once so the editor
// works on a row of the table, and removed again when the user cancels.
// Made for one use by the holiday list.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace velmora {

class DataSet;
class TDMVelmora;

class TFrmHolidayEntry : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHolidayEntry(TDMVelmora& dm, QWidget* parent = nullptr);

    // What showing the editor in that mode does to the row and the choices.
    void Prepare(int mode);
    int mode() const { return m_mode; }

    // Stores the row and closes; false (the editor stays) when a value is
    // refused.
    bool ActionOkExecute();
    void ActionCancelExecute();

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* regionBox() const { return m_region; }
    QRadioButton* everyChoice() const { return m_every; }
    QRadioButton* theChoice() const { return m_the; }
    QRadioButton* dateChoice() const { return m_onDate; }
    QComboBox* everyMonthBox() const { return m_everyMonth; }
    QLineEdit* dayEdit() const { return m_day; }
    QComboBox* instanceBox() const { return m_instance; }
    QComboBox* weekdayBox() const { return m_weekday; }
    QComboBox* theMonthBox() const { return m_theMonth; }
    QDateEdit* datePicker() const { return m_date; }

protected:
    void reject() override; // Esc cancels
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildRecurrenceGroup();
    void setField(const char* name, const QVariant& value);
    QDate chosenDate() const;
    void storeRegion();
    void deleteNewRow();
    void updateChoiceEditors();
    void finish(int result);

    TDMVelmora& m_dm;
    DataSet* m_holidays;
    int m_mode = 1;
    qint64 m_newKey = 0;
    bool m_closing = false;
    QLineEdit* m_name = nullptr;
    QComboBox* m_region = nullptr;
    QRadioButton* m_every = nullptr;
    QRadioButton* m_the = nullptr;
    QRadioButton* m_onDate = nullptr;
    QComboBox* m_everyMonth = nullptr;
    QLineEdit* m_day = nullptr;
    QComboBox* m_instance = nullptr;
    QComboBox* m_weekday = nullptr;
    QComboBox* m_theMonth = nullptr;
    QDateEdit* m_date = nullptr;
};

} // namespace velmora
