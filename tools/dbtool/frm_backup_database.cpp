/*
 * Runs the backup dialog: two file rows, preset to the current database and to today's default
 * backup path, each with a browse button that fills its row. OkClick reads the trimmed texts,
 * checks the source, confirms any overwrite and creates the destination folder. It then confirms
 * once more and passes the copy to DatabaseMaintenance, which either raises an error or returns a
 * soundness problem as text.
 */
#include "tools/dbtool/frm_backup_database.h"

#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "platform/exception.h"
#include "platform/file_dialogs.h"
#include "tools/dbtool/database_maintenance.h"
#include "tools/dbtool/database_manager_texts.h"
#include "tools/dbtool/file_dialog_parts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace velmora {

namespace {

// The CR LF break placed between the lines of the confirmation and warning texts.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TFrmBackupDatabase::TFrmBackupDatabase(const QString& databasePath, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Backup Access Database"));
    m_explanation = new QLabel(this);
    m_explanation->setWordWrap(true);
    m_source = new QLineEdit(databasePath, this);
    // The proposed backup path is computed from today's date when the dialog is built, not when OK
    // is pressed.
    m_destination = new QLineEdit(DatabaseMaintenance::DefaultBackupPath(today().date()), this);
    auto* sourceButton = BrowseButton(this);
    auto* destinationButton = BrowseButton(this);
    connect(sourceButton, &QToolButton::clicked, this, &TFrmBackupDatabase::chooseSource);
    connect(destinationButton, &QToolButton::clicked, this, &TFrmBackupDatabase::chooseDestination);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Source Database:"), this), 0, 0);
    fields->addWidget(m_source, 0, 1);
    fields->addWidget(sourceButton, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Backup Database:"), this), 1, 0);
    fields->addWidget(m_destination, 1, 1);
    fields->addWidget(destinationButton, 1, 2);

    QDialogButtonBox* buttons = OkCancelHelpButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmBackupDatabase::OkClick);
    LayOutFileDialog(this, m_explanation, fields, buttons);
    resize(520, 200);
    m_explanation->setText(QStringLiteral("Backup database for the current database.The backup database usually \r\n"
                                          "locates in Backup in Velmora folder. The backup database will be \r\n"
                                          "created in: [Install Dir]backup\\[Database Name] by default."));
}

QString TFrmBackupDatabase::explanationText() const
{
    return m_explanation->text();
}

void TFrmBackupDatabase::chooseSource()
{
    platform::OpenFileRequest request;
    request.owner = this;
    // Starts the browser in the folder of the current source text. An empty result, as when
    // browsing is cancelled, leaves the row unchanged.
    request.folder = QFileInfo(m_source->text().trimmed()).absolutePath();
    request.filter = QStringLiteral("Access Datbase Files(*.mdb)|*.mdb|All Files(*.*)|*.*");
    const QString file = platform::askOpenFileName(request);
    if (!file.isEmpty())
        m_source->setText(file.trimmed());
}

void TFrmBackupDatabase::chooseDestination()
{
    platform::OpenFileRequest request;
    request.owner = this;
    request.folder = m_destination->text().trimmed();
    request.filter = QStringLiteral("Backup Files(*.bak)|*.bak|All Files(*.*)|*.*");
    // Uses a save dialog, so the user can pick a file name that does not exist yet.
    const QString file = platform::askSaveFileName(request);
    if (!file.isEmpty())
        m_destination->setText(file.trimmed());
}

void TFrmBackupDatabase::OkClick()
{
    const QString source = m_source->text().trimmed();
    const QString destination = m_destination->text().trimmed();
    // A missing or non-regular source returns with the dialog still open, so the user can correct
    // the name.
    if (!QFileInfo(source).isFile()) {
        ShowWarning(MissingDatabaseText(source));
        return;
    }
    // The old backup is not deleted here: the new copy replaces it only once
    // it is whole, so a failed backup still leaves the previous one.
    if (QFileInfo::exists(destination)
        && !AskConfirm(QStringLiteral("The backup database file [") + destination + QStringLiteral("] already exists,") + kCrLf
                           + QStringLiteral("Do you want to delete the backup file?"),
                       false, true))
        return;
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // stops here.
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(folder)) {
        ShowWarning(QStringLiteral("Fail to create dir [") + folder + QLatin1Char(']'));
        return;
    }
    if (!AskConfirm(QStringLiteral("Now backup database file [") + source + QStringLiteral("] to [") + destination
                        + QLatin1Char(']') + kCrLf + QStringLiteral("Do you want to backup the database file?"),
                    false))
        return;
    try {
        // backupTo returns an empty string for a sound copy. It returns a reason when the copy was
        // written but is not sound. A failed copy raises instead.
        const QString problem = DatabaseMaintenance(source).backupTo(destination);
        // Logged only after backupTo has returned, so a raised failure is logged by the catch
        // branch instead.
        SendDebugMessage(QStringLiteral("FrmBackupDatabase"), 0,
                         QStringLiteral("Access ActionBackupDatabaseExecute->strSrcFile: ") + source
                             + QStringLiteral("\n strDstFile: ") + destination);
        if (problem.isEmpty())
            ShowInformation(QStringLiteral("Database has backuped to [") + destination + QStringLiteral("] successfully!"));
        else
            ShowWarning(QStringLiteral("Database has backuped to [") + destination + QStringLiteral("], but the copy is not sound.")
                        + kCrLf + QStringLiteral("Reason: ") + problem + kCrLf
                        + QStringLiteral("Keep your older backups, and check the source database."));
    } catch (const std::exception& error) {
        const QString reason = Exception::messageOf(error);
        SendDebugMessage(QStringLiteral("FrmBackupDatabase"), 0, QStringLiteral("Backup failed: ") + reason);
        ShowWarning(FileFailureText(QStringLiteral("Fail to backup the database file to [") + destination + QStringLiteral("]."),
                                    reason, QStringLiteral("To success backuping: "), CopyFailureAdvice()));
    }
    // Reached after a success, an unsound copy and a raised failure alike. The dialog therefore
    // closes once a copy was attempted, and only the early returns keep it open.
    accept();
}

} // namespace velmora
