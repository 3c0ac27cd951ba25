#pragma once
// TFrmOptions: the main program's "Options" dialog. It edits the work week,
// the calendar's start-up and gradients, the main window's transparency and
// the grids' background pictures, writes them on "Ok" and tells the windows
// that use them to read them again.

#include "velmora/shell/options_values.h"
#include "velmora/shell/work_week_days.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace velmora {

class ColorBox;

class TFrmOptions : public QDialog {
    Q_OBJECT
public:
    // The widgets of one gradient element's row.
    struct GradientRow {
        QCheckBox* customize = nullptr;
        QCheckBox* horizontal = nullptr;
        QCheckBox* useFrom = nullptr;
        ColorBox* from = nullptr;
        QCheckBox* useTo = nullptr;
        ColorBox* to = nullptr;
    };
    struct GridBackgroundRow {
        QLineEdit* path = nullptr;
        QToolButton* browse = nullptr;
    };
    enum Page { CalendarPage, CalendarColorPage, TransparentPage, GridPage, PreferencesPage };

    // Reads the stored options into the controls.
    explicit TFrmOptions(QWidget* parent = nullptr);

    // Asks for a picture file: (parent, file filter) -> path, empty when none
    // was chosen. Tests answer without a file dialog.
    using PictureChooser = std::function<QString(QWidget* parent, const QString& filter)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }

    // What the controls hold, and putting values into them.
    OptionsValues values() const;
    void showValues(const OptionsValues& values);
    // Whether the dialog was closed by a successful "Ok".
    bool confirmed() const { return m_confirmed; }

    QTabWidget* pages() const { return m_pages; }
    QComboBox* firstDayBox() const { return m_firstDay; }
    QCheckBox* dayBox(int box) const { return m_dayBoxes[std::size_t(box)]; }
    QComboBox* firstWeekBox() const { return m_firstWeek; }
    QComboBox* startTimeBox() const { return m_startTime; }
    QComboBox* endTimeBox() const { return m_endTime; }
    QComboBox* startupViewBox() const { return m_startupView; }
    QCheckBox* customizeColorBox() const { return m_customizeColor; }
    QGroupBox* colorGroup() const { return m_colorGroup; }
    const GradientRow& gradientRow(GradientElement element) const { return m_gradientRows[std::size_t(element)]; }
    QCheckBox* customizeTransparentBox() const { return m_customizeTransparent; }
    QGroupBox* transparencyGroup() const { return m_transparencyGroup; }
    QCheckBox* alphaBlendBox() const { return m_alphaBlend; }
    QSpinBox* alphaValueBox() const { return m_alphaValue; }
    QCheckBox* transparentColorBox() const { return m_transparentColor; }
    ColorBox* transparentColorValueBox() const { return m_transparentColorValue; }
    const GridBackgroundRow& gridBackgroundRow(int index) const { return m_gridRows[std::size_t(index)]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

    // Validates, writes, tells the calendar and the main window, closes.
    void ActionOkExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCalendarPage();
    QWidget* buildColorPage();
    QWidget* buildTransparentPage();
    QWidget* buildGridPage();
    QWidget* buildPreferencesPage();
    QLayout* buildButtons();
    void setHelpContexts();
    void showDayBoxes();
    void firstDayChanged(int index);
    void UpdateEnabledStates();
    void browseFor(int gridRow);

    WorkWeekDays m_days;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_firstDay = nullptr;
    std::array<QCheckBox*, 7> m_dayBoxes{};
    QComboBox* m_firstWeek = nullptr;
    QComboBox* m_startTime = nullptr;
    QComboBox* m_endTime = nullptr;
    QCheckBox* m_displayWorkTime = nullptr;
    QCheckBox* m_vertSplitter = nullptr;
    QComboBox* m_startupView = nullptr;
    QCheckBox* m_customizeColor = nullptr;
    QGroupBox* m_colorGroup = nullptr;
    std::array<GradientRow, kGradientElementCount> m_gradientRows{};
    QCheckBox* m_customizeTransparent = nullptr;
    QGroupBox* m_transparencyGroup = nullptr;
    QCheckBox* m_alphaBlend = nullptr;
    QLabel* m_alphaValueLabel = nullptr;
    QSpinBox* m_alphaValue = nullptr;
    QCheckBox* m_transparentColor = nullptr;
    QLabel* m_transparentColorLabel = nullptr;
    ColorBox* m_transparentColorValue = nullptr;
    std::array<GridBackgroundRow, 7> m_gridRows{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    PictureChooser m_choosePicture;
    bool m_confirmed = false;
};

} // namespace velmora
