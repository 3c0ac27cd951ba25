#pragma once
// TFrmFilter: the calendar's "Filter" dialog, which switches the privacy
// filter on or off and chooses which events it lets through.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace velmora {

class TFrmFilter : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFilter(QWidget* parent = nullptr);

    QCheckBox* applyFilterBox() const { return m_applyFilter; }
    QGroupBox* choiceGroup() const { return m_choices; }
    QRadioButton* choice(int filterPrivate) const { return m_choiceButtons[filterPrivate]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* helpButton() const { return m_help; }

private:
    void ActionOkExecute();

    QCheckBox* m_applyFilter = nullptr;
    QGroupBox* m_choices = nullptr;
    QRadioButton* m_choiceButtons[3] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace velmora
