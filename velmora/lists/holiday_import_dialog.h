#pragma once
// What the holiday list's Import asks before it reads a calendar: the file
// and the region its holidays go to (a known one, or a new name typed).

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class HolidayImportDialog : public QDialog {
    Q_OBJECT
public:
    HolidayImportDialog(const QStringList& regions, const QString& region, QWidget* parent = nullptr);

    QString path() const;
    QString region() const;
    QLineEdit* pathEdit() const { return m_path; }
    QComboBox* regionBox() const { return m_region; }

    // "Browse..." asks for the file through this; tests answer it.
    using FileChooser = std::function<QString(QWidget* parent)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

private:
    void updateOk();

    QLineEdit* m_path = nullptr;
    QComboBox* m_region = nullptr;
    QPushButton* m_ok = nullptr;
    FileChooser m_chooseFile;
};

} // namespace velmora
