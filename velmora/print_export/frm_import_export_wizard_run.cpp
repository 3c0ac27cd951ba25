/*
 * Carries the wizard from the summary to the end: the summary text, the file pickers, OK, and the
 * export and import runs. On the export path, Browse asks for the target, adds a missing suffix
 * and writes the summary text into the file at once, remembering the exact bytes. OK on the
 * Summary page then replaces that file without asking, but asks first about any other existing
 * file. On the import path, OK runs one of three importers with a progress callback that pumps
 * events and reports a cancel request. Both runs end on the Finished page, and a successful export
 * closes the dialog.
 */
#include "velmora/print_export/frm_import_export_wizard.h"

#include "foundation/message_boxes.h"
#include "platform/file_dialogs.h"
#include "velmora/print_export/calendar_import.h"
#include "velmora/print_export/contact_vcard.h"
#include "velmora/shell/dm_velmora.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace velmora {

void TFrmImportExportWizard::fillSummary()
{
    QStringList lines;
    if (action() == ExportToFile) {
        const QString what = ExportKindName(exportKind()).toLower();
        lines << QStringLiteral("Export all %1 (not only those a view shows).").arg(what);
        // This relies on m_types having a current item, which fillTypes always leaves set.
        lines << QStringLiteral("Create a file of type: %1.").arg(m_types->currentItem()->text());
        lines << QStringLiteral("Save it as: %1").arg(m_saveFile->text().trimmed());
        m_summaryNote->setText(QStringLiteral("This may take a few minutes and cannot be canceled."));
    } else {
        lines << QStringLiteral("Read the file: %1").arg(m_importFile->text().trimmed());
        switch (action()) {
        case ImportVCard: lines << QStringLiteral("Add its cards as contacts; update the contacts imported before."); break;
        case ImportCalendar:
            lines << QStringLiteral("Add its events as appointments, its to-dos as tasks and its journal entries as "
                                    "notes; update those imported before when the file holds a newer version.");
            break;
        default: {
            // Only columns given a field appear. For example, headers A and B mapped to "" and X
            // give "Columns: B → X", and a mapping with every field empty gives "none chosen".
            const ContactColumnMapping chosen = mapping();
            QStringList pairs;
            for (int i = 0; i < chosen.headers.size(); ++i)
                if (!chosen.fields[i].isEmpty())
                    pairs << QStringLiteral("%1 → %2").arg(chosen.headers[i], chosen.fields[i]);
            lines << QStringLiteral("Add each row as a contact; a contact of the same File As and e-mail address is "
                                    "updated, not added again.");
            lines << QStringLiteral("Columns: ") + (pairs.isEmpty() ? QStringLiteral("none chosen") : pairs.join(QStringLiteral(", ")));
            break;
        }
        }
        lines << QStringLiteral("Nothing is changed if the file cannot be read in full.");
        m_summaryNote->setText(QStringLiteral("You can cancel while the import runs; nothing is changed then."));
    }
    m_summary->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFrmImportExportWizard::Browse()
{
    // The import branch only fills the file box; nothing is read until Next or OK.
    if (action() != ExportToFile) {
        platform::OpenFileRequest request;
        request.caption = QStringLiteral("Import");
        request.owner = this;
        // The picker opens in the folder of whatever name is already in the box.
        request.folder = QFileInfo(m_importFile->text()).path();
        switch (action()) {
        // The filter strings are pairs of description and pattern separated by bars, handed to the
        // platform picker as they stand.
        case ImportVCard: request.filter = QStringLiteral("vCard file(*.vcf)|*.vcf|All Files(*.*)|*.*"); break;
        case ImportCalendar:
            request.filter = QStringLiteral("iCalendar file(*.ics;*.vcs)|*.ics;*.vcs|All Files(*.*)|*.*");
            break;
        default:
            request.filter = QStringLiteral("csv file(*.csv)|*.csv|txt file(*.txt;*.tsv)|*.txt;*.tsv|All Files(*.*)|*.*");
            break;
        }
        const QString chosen = platform::askOpenFileName(request);
        // A cancelled picker returns an empty name, which leaves the box unchanged.
        if (!chosen.isEmpty())
            m_importFile->setText(chosen);
        return;
    }
    const QString suffix = exportSuffix();
    platform::OpenFileRequest request;
    request.caption = QStringLiteral("Export As");
    request.owner = this;
    // The whole current name, not just its folder, is passed as the starting folder.
    request.folder = m_saveFile->text().trimmed();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        request.filter = QStringLiteral("csv file(*.csv)|*.csv|txt file(*.txt)|*.txt");
        // For table formats the picker offers only csv and txt, and filterIndex preselects txt
        // when the chosen format's suffix is txt.
        request.filterIndex = suffix == QLatin1String("txt") ? 1 : 0;
    } else {
        request.filter = QStringLiteral("%1 file(*.%1)|*.%1|All Files(*.*)|*.*").arg(suffix);
    }
    QString chosen = platform::askSaveFileName(request);
    if (chosen.isEmpty())
        return;
    // The suffix is added only when the name has none. For example, "contacts" becomes
    // "contacts.csv" for a CSV format, while "contacts.dat" is kept as typed.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + suffix;
    m_saveFile->setText(chosen);
    writeBrowsedSummary(chosen);
}

QString TFrmImportExportWizard::exportSuffix() const
{
    const std::optional<ExportFileType> type = exportFileType();
    // An empty optional compares unequal to both values, so it falls through to the table format's
    // suffix.
    return type == ExportFileType::ICalendar ? QStringLiteral("ics")
        : type == ExportFileType::VCard      ? QStringLiteral("vcf")
                                             : TableFormatSuffix(tableFormat());
}

// The file is made the moment it is chosen, holding what the export is
// going to do, so a wrong folder shows at once. A file that was there
// already is left alone: OK asks about it.
void TFrmImportExportWizard::writeBrowsedSummary(const QString& path)
{
    // Only a missing file, or the file this wizard wrote and that is still unchanged, is written.
    // Browsing the same name twice therefore rewrites it, but another file already there is left
    // for OK to ask about.
    if (QFileInfo::exists(path) && !holdsBrowsedSummary(path))
        return;
    // The summary is rebuilt first, so the file holds the choices as they are now, including the
    // new name.
    fillSummary();
    const QByteArray text = (m_summary->toPlainText() + QLatin1Char('\n')).toUtf8();
    QFile file(path);
    // A short write counts as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        ShowWarning(QStringLiteral("%1 cannot be written (%2).\nChoose a folder you may write to, with free space.")
                        .arg(path, file.errorString()));
        return;
    }
    // The path and bytes are remembered only after a full write; a failed write keeps whatever was
    // remembered before.
    m_browsedFile = path;
    m_browsedText = text;
}

// Whether the file still holds only what Browse wrote: no one else's work
// is lost by replacing it.
bool TFrmImportExportWizard::holdsBrowsedSummary(const QString& path) const
{
    // Absolute paths are compared, so a relative and an absolute spelling of the same file match.
    if (m_browsedFile.isEmpty() || QFileInfo(path).absoluteFilePath() != QFileInfo(m_browsedFile).absoluteFilePath())
        return false;
    QFile file(path);
    // A file that cannot be read, or whose bytes differ in any way, counts as someone else's.
    return file.open(QIODevice::ReadOnly) && file.readAll() == m_browsedText;
}

void TFrmImportExportWizard::Ok()
{
    // On the Finished page, OK only closes the dialog.
    if (currentPage() == Finished) {
        accept();
        return;
    }
    // OK starts a run only from the Summary page. m_running stops a second import from starting
    // while the progress callback is processing events.
    if (currentPage() != Summary || m_running)
        return;
    if (action() == ExportToFile)
        runExport();
    else
        runImport();
}

void TFrmImportExportWizard::runExport()
{
    const QString path = m_saveFile->text().trimmed();
    if (path.isEmpty()) {
        ShowWarning(QStringLiteral("To export information to file, you need enter an file name."));
        return;
    }
    // The placeholder written by Browse is replaced without asking; any other existing file needs
    // confirmation.
    if (QFileInfo::exists(path) && !holdsBrowsedSummary(path)
        && !AskConfirm(QStringLiteral("An external file with the same name already exists, \nchoose Yes to continue, "
                                      "and No to cancel.")))
        return;
    ExportRequest request;
    request.kind = exportKind();
    // An empty file type means a table export.
    request.type = exportFileType().value_or(ExportFileType::Table);
    request.table = tableFormat();
    request.path = path;
    showPage(Finished);
    m_progress->setVisible(true);
    // Range 0 to 0 makes the bar a busy indicator, because ExportItems reports no progress.
    m_progress->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export runs synchronously with no callback, so it cannot be cancelled.
    const ExportOutcome outcome = ExportItems(m_dm, request);
    QApplication::restoreOverrideCursor();
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_done = true;
    // On failure the wizard stays on Finished with Back enabled, so another file or type can be
    // chosen.
    if (!outcome.ok()) {
        m_result->setText(QStringLiteral("Nothing was exported."));
        m_progress->setVisible(false);
        m_details->setPlainText(outcome.error + QStringLiteral("\nClick Back to choose another file or type."));
        showPage(Finished);
        m_back->setEnabled(true);
        return;
    }
    m_result->setText(outcome.summary + QLatin1Char('.'));
    m_details->clear();
    ShowInformation(QStringLiteral("The selected entries have been exported to file. \nand enter the name and path of "
                                   "the file you just created. Click OK."));
    // A successful export closes the dialog right after the information box.
    accept();
}

void TFrmImportExportWizard::runImport()
{
    const QString path = m_importFile->text().trimmed();
    // The cancel flag is cleared, so a cancel from an earlier run does not stop this one.
    m_cancelRequested = false;
    m_running = true;
    m_progress->setVisible(true);
    showPage(Finished);
    m_result->setText(QStringLiteral("Importing..."));
    m_details->clear();
    // The range is at least 0 to 1, so a total of 0 does not switch the bar into busy mode. The
    // second processEvents call also handles user input, which lets a Cancel click reach
    // cancelRun. The callback then returns false and the importer stops and rolls back.
    const ImportProgress progress = [this](int done, int total) {
        m_progress->setRange(0, std::max(1, total));
        m_progress->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::processEvents();
        return !m_cancelRequested;
    };
    switch (action()) {
    case ImportVCard: m_report = ImportContactsFromVCard(m_dm, path, progress); break;
    case ImportCalendar: m_report = ImportCalendarFile(m_dm, path, progress); break;
    // This covers "Import from another program or file", using the fields chosen in the mapping
    // table.
    default: m_report = ImportContactTable(m_dm, path, mapping(), progress); break;
    }
    m_running = false;
    m_done = true;
    m_result->setText(m_report.succeeded() ? m_report.summary() + QLatin1Char('.')
                                           : QStringLiteral("Nothing was imported."));
    QStringList details;
    if (!m_report.succeeded()) {
        details << m_report.summary();
        details << QStringLiteral("Correct the file, or click Back to choose another one.");
    } else {
        // Each skipped item adds its own line of reason.
        details << m_report.skipReasons;
        if (details.isEmpty())
            details << QStringLiteral("Every item of the file was taken. Click OK to close.");
        // Other windows are told only when at least one item was added or updated.
        if (m_report.imported + m_report.updated > 0)
            AnnounceImportedItems();
    }
    m_details->setPlainText(details.join(QLatin1Char('\n')));
    m_progress->setRange(0, 1);
    m_progress->setValue(m_report.succeeded() ? 1 : 0);
    // A refused file leaves no progress to show.
    m_progress->setVisible(m_report.succeeded());
    showPage(Finished);
    // Back is enabled only after a refused or cancelled import, so another file can be chosen.
    if (!m_report.succeeded())
        m_back->setEnabled(true);
}

void TFrmImportExportWizard::cancelRun()
{
    // Only the flag is set here; the import stops at its next progress call.
    m_cancelRequested = true;
}

} // namespace velmora
