/*
 * Runs the restore dialog: a single file row preset to today's default backup path, with a browser
 * limited to .bak files. OkClick checks that the backup exists and asks a Yes/No question naming
 * the current database. DatabaseMaintenance then replaces that database from the backup while a
 * wait cursor is shown.
 */
#include "tools/dbtool/frm_restore_database.h"

#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/file_dialogs.h"
#include "tools/dbtool/database_maintenance.h"
#include "tools/dbtool/database_manager_texts.h"
#include "tools/dbtool/file_dialog_parts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace velmora {

TFrmRestoreDatabase::TFrmRestoreDatabase(const QString& databasePath, QWidget* owner)
    : QDialog(owner), m_databasePath(databasePath)
{
    setWindowTitle(QStringLiteral("Restore Access Database"));
    m_explanation = new QLabel(this);
    m_explanation->setWordWrap(true);
    // The default backup path is computed from today's date when the dialog is built.
    m_source = new QLineEdit(DatabaseMaintenance::DefaultBackupPath(today().date()), this);
    auto* sourceButton = BrowseButton(this);
    connect(sourceButton, &QToolButton::clicked, this, &TFrmRestoreDatabase::chooseSource);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Backup Database:"), this), 0, 0);
    fields->addWidget(m_source, 0, 1);
    fields->addWidget(sourceButton, 0, 2);

    QDialogButtonBox* buttons = OkCancelHelpButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmRestoreDatabase::OkClick);
    LayOutFileDialog(this, m_explanation, fields, buttons);
    resize(520, 170);
    m_explanation->setText(QStringLiteral("Restore database from a backup database. The backup database usually \r\n"
                                          "locates in Backup in Velmora folder. The restored database will \r\n"
                                          "replace the current database file"));
}

QString TFrmRestoreDatabase::explanationText() const
{
    return m_explanation->text();
}

void TFrmRestoreDatabase::chooseSource()
{
    platform::OpenFileRequest request;
    request.owner = this;
    request.folder = m_source->text().trimmed();
    request.filter = QStringLiteral("Backup Files(*.bak)|*.bak|All Files(*.*)|*.*");
    // An empty result, as when browsing is cancelled, leaves the row unchanged.
    const QString file = platform::askOpenFileName(request);
    if (!file.isEmpty())
        m_source->setText(file.trimmed());
}

void TFrmRestoreDatabase::OkClick()
{
    const QString source = m_source->text().trimmed();
    // A missing or non-regular file produces a warning and returns with the dialog still open, so
    // the name can be corrected.
    if (!QFileInfo(source).isFile()) {
        ShowWarning(QStringLiteral("Backup database file [") + source + QStringLiteral("] does not exist!"));
        return;
    }
    platform::MessageBoxRequest question;
    question.caption = QStringLiteral("Question");
    question.icon = platform::DialogIcon::Question;
    question.buttons = platform::DialogButtons::YesNo;
    question.owner = this;
    question.text = QStringLiteral("The current database will be replaced by the data restored.\r\n"
                                   "Please backup the current database file [")
        + m_databasePath + QStringLiteral("] firstly.") + QStringLiteral("\r\n")
        + QStringLiteral("Are you sure to restore the database file from [") + source + QStringLiteral("]?");
    // Any answer other than Yes, including closing the box, rejects the dialog, so the caller sees
    // a cancelled restore.
    if (platform::showMessageBox(question) != platform::DialogButton::Yes) {
        reject();
        return;
    }
    try {
        // The override cursor is set inside the try and restored on both paths before any message
        // box, so a failure does not leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DatabaseMaintenance(m_databasePath).restoreFrom(source);
        QApplication::restoreOverrideCursor();
        ShowInformation(QStringLiteral("Restore the database file from [") + source + QStringLiteral("] successfully."));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        const QString reason = Exception::messageOf(error);
        SendDebugMessage(QStringLiteral("FrmRestoreDatabase"), 0, QStringLiteral("Restore refused: ") + reason);
        ShowWarning(FileFailureText(QStringLiteral("Fail to restore the database file from [") + source + QStringLiteral("]."),
                                    reason, QStringLiteral("To success restoring: "), CopyFailureAdvice()));
    }
    // Reached after a success and after a caught failure, so the dialog is accepted either way;
    // only a missing file keeps it open.
    accept();
}

} // namespace velmora
