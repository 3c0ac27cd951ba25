/*
 * Declares a dialog whose constructor builds, fills and loads all its controls; the private
 * handlers serve the checkbox, the swap button and OK, and the public accessors expose each
 * control so callers can inspect or drive the dialog without walking its layout.
 */
#pragma once
// TFrmTimeZone: the calendar's "Time Zone" dialog, which chooses the zones
// and captions of the day view's main and second time rulers.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class TFrmTimeZone : public QDialog {
    Q_OBJECT
public:
    // Builds the controls, fills the zone lists and loads the saved settings; the dialog is modal.
    explicit TFrmTimeZone(QWidget* parent = nullptr);

    QLineEdit* currentLabelEdit() const { return m_currentLabel; }
    QComboBox* currentZoneList() const { return m_currentZone; }
    QCheckBox* showAdditionalBox() const { return m_showAdditional; }
    QGroupBox* additionalGroup() const { return m_additionalGroup; }
    QLineEdit* additionalLabelEdit() const { return m_additionalLabel; }
    QComboBox* additionalZoneList() const { return m_additionalZone; }
    QPushButton* swapButton() const { return m_swap; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* helpButton() const { return m_help; }

private:
    void fillZoneLists();
    void readSettings();
    void enableAdditional();
    void swapZones();
    void ActionOkExecute();

    QLineEdit* m_currentLabel = nullptr;
    QComboBox* m_currentZone = nullptr;
    QCheckBox* m_showAdditional = nullptr;
    QGroupBox* m_additionalGroup = nullptr;
    QLineEdit* m_additionalLabel = nullptr;
    QComboBox* m_additionalZone = nullptr;
    QPushButton* m_swap = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace velmora
