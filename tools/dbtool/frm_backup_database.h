#pragma once
// The "Backup Access Database" dialog: copies a database file to a backup file.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmora {

class TFrmBackupDatabase : public QDialog {
    Q_OBJECT
public:
    TFrmBackupDatabase(const QString& databasePath, QWidget* owner = nullptr);

    QLineEdit* sourceEdit() const { return m_source; }
    QLineEdit* destinationEdit() const { return m_destination; }
    QString explanationText() const;

    // "&OK": checks, asks and copies; the dialog stays open while the
    // user can still mend the names.
    void OkClick();

private:
    void chooseSource();
    void chooseDestination();
    QLabel* m_explanation = nullptr;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_destination = nullptr;
};

} // namespace velmora
