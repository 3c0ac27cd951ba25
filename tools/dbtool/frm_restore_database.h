#pragma once
// The "Restore Access Database" dialog: replaces the database's contents by
// those of a backup file.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmora {

class TFrmRestoreDatabase : public QDialog {
    Q_OBJECT
public:
    TFrmRestoreDatabase(const QString& databasePath, QWidget* owner = nullptr);

    QLineEdit* sourceEdit() const { return m_source; }
    QString explanationText() const;

    // "&OK": checks, asks and restores; the dialog stays open while the
    // backup file is missing.
    void OkClick();

private:
    void chooseSource();
    QString m_databasePath;
    QLabel* m_explanation = nullptr;
    QLineEdit* m_source = nullptr;
};

} // namespace velmora
