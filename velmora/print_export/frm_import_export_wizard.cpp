/*
 * Walks the user through importing or exporting in a modal dialog built from a stack of pages.
 * Next and Back ask nextPage and previousPage for the step, which depends on the chosen action.
 * Exporting goes through ExportType and SaveAs, ImportOther through ImportFile and Mapping, and
 * other imports through ImportFile only; all end on Summary and Finished. Next checks the import
 * file and refills the mapping or the summary before leaving a page. The choose and set methods,
 * together with the run hook, let a caller drive the dialog without a user.
 */
#include "velmora/print_export/frm_import_export_wizard.h"

#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "velmora/print_export/import_export_wizard_choices.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/main_dialog_registry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A function-local static, so one hook is shared by every wizard from its first use.
TFrmImportExportWizard::RunHook& runHook()
{
    static TFrmImportExportWizard::RunHook hook;
    return hook;
}

} // namespace

void TFrmImportExportWizard::setRunHook(RunHook hook)
{
    runHook() = std::move(hook);
}

// With a hook set, the hook receives the built wizard and the dialog is never run modally with
// exec.
void TFrmImportExportWizard::Run(TDMVelmora& dm, QWidget* parent)
{
    TFrmImportExportWizard wizard(dm, parent);
    if (runHook())
        runHook()(wizard);
    else
        wizard.exec();
}

TFrmImportExportWizard::TFrmImportExportWizard(TDMVelmora& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("Import and Export Wizard"));
    setModal(true);
    resize(620, 460);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("wizardHeader"));
    header->setStyleSheet(QStringLiteral("#wizardHeader { background: palette(base); border-bottom: 1px solid palette(mid); }"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 14, 20, 14);
    headerLayout->setSpacing(2);
    m_title = new QLabel(header);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_subtitle = new QLabel(header);
    m_subtitle->setWordWrap(true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_subtitle);

    // Pages are added in the order of the Page values. currentPage casts the stack index to Page
    // and showPage indexes its titles by Page, so this order must match the enum.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(makeWelcome());
    m_pages->addWidget(makeExportType());
    m_pages->addWidget(makeImportFile());
    m_pages->addWidget(makeSaveAs());
    m_pages->addWidget(makeMapping());
    m_pages->addWidget(makeSummary());
    m_pages->addWidget(makeFinished());

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_next = new QPushButton(QStringLiteral("&Next >"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_next->setDefault(true);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Import Export.htm")); });
    connect(m_back, &QPushButton::clicked, this, &TFrmImportExportWizard::Back);
    connect(m_next, &QPushButton::clicked, this, &TFrmImportExportWizard::Next);
    connect(m_ok, &QPushButton::clicked, this, &TFrmImportExportWizard::Ok);
    // While a run is going, Cancel asks cancelRun to stop it; otherwise it closes the dialog as
    // rejected.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_running)
            cancelRun();
        else
            reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 10, 20, 14);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 12);
    body->addWidget(m_pages);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    m_actions->setCurrentRow(0);
    showPage(Welcome);
}

TFrmImportExportWizard::Page TFrmImportExportWizard::currentPage() const
{
    return Page(m_pages->currentIndex());
}

QString TFrmImportExportWizard::pageTitle() const
{
    return m_title->text();
}

TFrmImportExportWizard::Action TFrmImportExportWizard::action() const
{
    // currentRow is -1 when no row is selected, which falls back to the first action (0).
    return Action(std::max(0, m_actions->currentRow()));
}

void TFrmImportExportWizard::chooseAction(Action chosen)
{
    m_actions->setCurrentRow(int(chosen));
}

void TFrmImportExportWizard::chooseExportKind(ExportKind kind)
{
    m_kinds->setCurrentRow(int(kind));
}

bool TFrmImportExportWizard::chooseFileType(const QString& text)
{
    const QList<QListWidgetItem*> items = m_types->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    m_types->setCurrentItem(items.first());
    return true;
}

QStringList TFrmImportExportWizard::fileTypes() const
{
    QStringList texts;
    for (int row = 0; row < m_types->count(); ++row)
        texts << m_types->item(row)->text();
    return texts;
}

// The export path and the import path live in separate fields, picked by the current action.
// Choose the action before setting a name, or the name lands in the other field.
void TFrmImportExportWizard::setFileName(const QString& path)
{
    (action() == ExportToFile ? m_saveFile : m_importFile)->setText(path);
}

QString TFrmImportExportWizard::fileName() const
{
    return (action() == ExportToFile ? m_saveFile : m_importFile)->text().trimmed();
}

ExportKind TFrmImportExportWizard::exportKind() const
{
    // As in action(), no selected row falls back to the first kind.
    return ExportKind(std::max(0, m_kinds->currentRow()));
}

// No selected type gives nullopt. Any text other than the iCalendar and vCard names counts as a
// table format.
std::optional<ExportFileType> TFrmImportExportWizard::exportFileType() const
{
    const QString text = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    if (text == kICalendarType)
        return ExportFileType::ICalendar;
    if (text == kVCardType)
        return ExportFileType::VCard;
    return text.isEmpty() ? std::nullopt : std::optional(ExportFileType::Table);
}

// Text matching none of kListedFormats, including no selection, falls back to CsvWindows.
TableFormat TFrmImportExportWizard::tableFormat() const
{
    const QString text = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    for (TableFormat format : kListedFormats)
        if (TableFormatName(format) == text)
            return format;
    return TableFormat::CsvWindows;
}

// Column 0 holds the file's header and column 2 a combo box of fields. The kNotImported choice, or
// a row without a box, yields an empty field.
ContactColumnMapping TFrmImportExportWizard::mapping() const
{
    ContactColumnMapping result;
    for (int row = 0; row < m_mapping->rowCount(); ++row) {
        result.headers << m_mapping->item(row, 0)->text();
        const auto* box = qobject_cast<QComboBox*>(m_mapping->cellWidget(row, 2));
        const QString field = box ? box->currentText() : QString();
        result.fields << (field == kNotImported ? QString() : field);
    }
    return result;
}

// column is the mapping row; an empty field selects kNotImported.
void TFrmImportExportWizard::setMappedField(int column, const QString& field)
{
    if (auto* box = qobject_cast<QComboBox*>(m_mapping->cellWidget(column, 2)))
        box->setCurrentText(field.isEmpty() ? kNotImported : field);
}

QString TFrmImportExportWizard::summaryText() const
{
    return m_summary->toPlainText();
}

QString TFrmImportExportWizard::resultText() const
{
    return m_result->text() + QLatin1Char('\n') + m_details->toPlainText();
}

void TFrmImportExportWizard::describeAction()
{
    m_actionText->setText(kActionTexts.value(action()));
}

TFrmImportExportWizard::Page TFrmImportExportWizard::nextPage() const
{
    switch (currentPage()) {
    case Welcome: return action() == ExportToFile ? ExportType : ImportFile;
    case ExportType: return SaveAs;
    // Only ImportOther needs the Mapping page; other imports go straight to Summary.
    case ImportFile: return action() == ImportOther ? Mapping : Summary;
    case SaveAs:
    case Mapping: return Summary;
    // Summary and Finished stay where they are; showPage disables Next on both.
    default: return currentPage();
    }
}

TFrmImportExportWizard::Page TFrmImportExportWizard::previousPage() const
{
    switch (currentPage()) {
    case ExportType:
    case ImportFile: return Welcome;
    case SaveAs: return ExportType;
    case Mapping: return ImportFile;
    case Summary:
        // Returns to whichever page led to Summary for the current action.
        return action() == ExportToFile ? SaveAs : action() == ImportOther ? Mapping : ImportFile;
    case Finished: return Summary;
    default: return currentPage();
    }
}

void TFrmImportExportWizard::showPage(Page page)
{
    // One entry per stack page, indexed by Page. ExportType and ImportFile share Step 1, and
    // SaveAs and Mapping share Step 2, as the alternatives of each step.
    static const char* const titles[] = {"Welcome", "Step 1", "Step 1", "Step 2", "Step 2", "Step 3", "Finished"};
    const bool exporting = action() == ExportToFile;
    const QString subtitles[] = {
        QStringLiteral("Move contacts, appointments, tasks and notes in and out of Velmora."),
        QStringLiteral("What to export, and the kind of file to write."),
        exporting ? QString() : QStringLiteral("The file to read: %1.").arg(kActionNames.value(action()).section(QLatin1Char(' '), 1)),
        QStringLiteral("Where to write the file."),
        QStringLiteral("Which column of the file goes into which contact field."),
        QStringLiteral("Check what will happen, then click OK."),
        exporting ? QStringLiteral("What the export did.") : QStringLiteral("What the import did."),
    };
    m_pages->setCurrentIndex(int(page));
    m_title->setText(QLatin1String(titles[page]));
    m_subtitle->setText(subtitles[page]);
    m_back->setEnabled(page != Welcome && page != Finished);
    m_next->setEnabled(page != Summary && page != Finished);
    // OK is enabled on Summary, and on Finished only once m_done is set. Cancel stays enabled on
    // Finished only while a run is going, so that run can still be stopped.
    m_ok->setEnabled(page == Summary || (page == Finished && m_done));
    m_cancel->setEnabled(page != Finished || m_running);
    m_next->setDefault(page != Summary);
    m_ok->setDefault(page == Summary || page == Finished);
}

void TFrmImportExportWizard::Back()
{
    if (m_running)
        return;
    // Going back clears m_done, so OK on Finished stays disabled until m_done is set again.
    m_done = false;
    showPage(previousPage());
}

void TFrmImportExportWizard::Next()
{
    const Page page = currentPage();
    if (page == ImportFile) {
        const QString path = m_importFile->text().trimmed();
        // The wizard does not move on until the path names an existing file.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            ShowWarning(path.isEmpty() ? QStringLiteral("Choose the file to import with Browse, then click Next.")
                                       : QStringLiteral("There is no file %1. Choose the file to import with Browse, "
                                                        "then click Next.")
                                             .arg(path));
            return;
        }
        if (action() == ImportOther) {
            // The table is read here so that a broken file is reported on this page with its line.
            // The mapping is refilled only when the path differs from m_mappedFile.
            const ContactTable table = ReadContactTable(path);
            if (!table.error.isEmpty()) {
                ShowWarning(QStringLiteral("%1 cannot be read: line %2: %3.\nCorrect the file or choose another one.")
                                .arg(path)
                                .arg(table.errorLine)
                                .arg(table.error));
                return;
            }
            if (m_mappedFile != path)
                fillMapping();
        }
    }
    // A table export with no save name yet gets one in the home folder from the kind's name and
    // the format's suffix; a kind named Contacts with suffix csv gives Contacts.csv. A name
    // already typed is kept.
    if (page == ExportType && exportFileType() == ExportFileType::Table && m_saveFile->text().trimmed().isEmpty())
        m_saveFile->setText(QDir::home().filePath(ExportKindName(exportKind()) + QLatin1Char('.')
                                                  + TableFormatSuffix(tableFormat())));
    const Page next = nextPage();
    // The summary is rebuilt on each arrival, so it shows choices changed on earlier pages.
    if (next == Summary)
        fillSummary();
    showPage(next);
}

void RegisterImportExportWizard(TDMVelmora& dm)
{
    // dm is captured by reference, so it must outlive the registered dialog action.
    RegisterMainDialog(MainAction::ImportExport, [&dm](QWidget* parent) { TFrmImportExportWizard::Run(dm, parent); });
}

} // namespace velmora
