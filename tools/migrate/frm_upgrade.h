#pragma once
// TFrmUpgrade: the "Upgrade" window that shows the published release note,
// offers its download link and keeps whether the bar may start it again.

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace velmora {

class TDMUpgrade;

namespace platform {
class WindowBusListener;
}

class TFrmUpgrade : public QWidget {
    Q_OBJECT
public:
    explicit TFrmUpgrade(const TDMUpgrade& module, QWidget* parent = nullptr);
    ~TFrmUpgrade() override;

    // For the tests: what the user sees and chooses.
    QTextEdit* releaseNote() const { return m_releaseNote; }
    QComboBox* startupChoice() const { return m_startupChoice; }
    QLabel* webLabel() const { return m_webLabel; }
    QLabel* supportLabel() const { return m_supportLabel; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* closeButton() const { return m_close; }

public slots:
    void DownloadClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void fillReleaseNote();

    const TDMUpgrade& m_module;
    platform::WindowBusListener* m_listener = nullptr;
    QTextEdit* m_releaseNote = nullptr;
    QComboBox* m_startupChoice = nullptr;
    QLabel* m_webLabel = nullptr;
    QLabel* m_supportLabel = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace velmora
