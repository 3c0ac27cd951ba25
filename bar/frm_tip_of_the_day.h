#pragma once
// TFrmTipOfTheDay: the "Tip of the Day" window that shows one tip at a time
// and keeps the user's start-up choice; the walk itself is TipsFile's.

#include "bar/tips_file.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTextEdit;

namespace velmora {

namespace platform {
class WindowBusListener;
}

class TFrmTipOfTheDay : public QDialog {
    Q_OBJECT
public:
    // arguments: the tips file name, then the words of the settings key.
    explicit TFrmTipOfTheDay(const QStringList& arguments, const QString& tipsFolder = TipsFolder(),
                             QWidget* parent = nullptr);
    ~TFrmTipOfTheDay() override;

    // For the tests: what the user sees and chooses.
    QString settingsKey() const { return m_key; }
    QTextEdit* tipText() const { return m_tipText; }
    QComboBox* startupChoice() const { return m_startupChoice; }
    QPushButton* nextTipButton() const { return m_nextTip; }
    QPushButton* closeButton() const { return m_close; }
    const TipsFile& tipsFile() const { return m_tips; }

public slots:
    void NextTipClick();

    // Every way out (the close button, Esc, the title bar) ends here.
    void done(int result) override;

private:
    void buildLayout();
    void showTip(const QString& text);

    TipsFile m_tips;
    QString m_fileName;
    QString m_key;
    bool m_saved = false;
    platform::WindowBusListener* m_listener = nullptr;
    QTextEdit* m_tipText = nullptr;
    QComboBox* m_startupChoice = nullptr;
    QPushButton* m_nextTip = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace velmora
