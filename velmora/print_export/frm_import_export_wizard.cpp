#include "velmora/print_export/frm_import_export_wizard.h"

#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "platform/file_dialogs.h"
#include "velmora/print_export/calendar_import.h"
#include "velmora/print_export/contact_vcard.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/main_dialog_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

TFrmImportExportWizard::RunHook& runHook()
{
    static TFrmImportExportWizard::RunHook hook;
    return hook;
}

const QStringList kActionNames = {QStringLiteral("Export to a file"), QStringLiteral("Import a VCARD file (.vcf)"),
                                  QStringLiteral("Import an iCalendar or vCalendar file (.vcs)"),
                                  QStringLiteral("Import from another program or file")};

const QStringList kActionTexts = {
    QStringLiteral("Export Velmora information to a file for use in other \nprograms."),
    QStringLiteral("Import contacts from a vCard file (.vcf) written by an address book or a phone. "
                   "Cards imported before are updated, not added again."),
    QStringLiteral("Import appointments, tasks and notes from an iCalendar (.ics) or vCalendar (.vcs) file. "
                   "Items imported before are updated only when the file holds a newer version."),
    QStringLiteral("Import contacts from a comma- or tab-separated file another program wrote. "
                   "You choose which column fills which contact field."),
};

const QString kICalendarType = QStringLiteral("iCalendar (.ics)");
const QString kVCardType = QStringLiteral("vCard (.vcf)");
const QString kNotImported = QStringLiteral("(not imported)");

// The order the wizard lists the table formats in.
const QList<TableFormat> kListedFormats = {TableFormat::CsvDos, TableFormat::CsvWindows, TableFormat::Access,
                                           TableFormat::Excel, TableFormat::TsvDos, TableFormat::TsvWindows};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

void TFrmImportExportWizard::setRunHook(RunHook hook)
{
    runHook() = std::move(hook);
}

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

QWidget* TFrmImportExportWizard::makeWelcome()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("C&hoose an action to perform:"), page);
    m_actions = new QListWidget(page);
    m_actions->addItems(kActionNames);
    m_actions->setSpacing(3);
    label->setBuddy(m_actions);
    m_actionText = new QLabel(page);
    m_actionText->setWordWrap(true);
    m_actionText->setFrameShape(QFrame::StyledPanel);
    m_actionText->setMargin(10);
    m_actionText->setMinimumHeight(64);
    m_actionText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    connect(m_actions, &QListWidget::currentRowChanged, this, [this] { describeAction(); });
    connect(m_actions, &QListWidget::itemDoubleClicked, this, [this] { Next(); });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_actions, 1);
    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("Description"), page));
    layout->addWidget(m_actionText);
    return page;
}

QWidget* TFrmImportExportWizard::makeExportType()
{
    auto* page = new QWidget(this);
    auto* kindLabel = new QLabel(QStringLiteral("&Export:"), page);
    m_kinds = new QListWidget(page);
    for (ExportKind kind : {ExportKind::Contacts, ExportKind::Appointments, ExportKind::Tasks, ExportKind::Notes})
        m_kinds->addItem(ExportKindName(kind));
    m_kinds->setCurrentRow(0);
    m_kinds->setSpacing(2);
    kindLabel->setBuddy(m_kinds);
    auto* typeLabel = new QLabel(QStringLiteral("Create a file of &type:"), page);
    m_types = new QListWidget(page);
    m_types->setSpacing(2);
    typeLabel->setBuddy(m_types);
    auto fillTypes = [this] {
        const QString kept = m_types->currentItem() ? m_types->currentItem()->text() : QString();
        m_types->clear();
        for (TableFormat format : kListedFormats)
            m_types->addItem(TableFormatName(format));
        if (exportKind() == ExportKind::Contacts)
            m_types->addItem(kVCardType);
        else
            m_types->addItem(kICalendarType);
        const QList<QListWidgetItem*> same = m_types->findItems(kept, Qt::MatchExactly);
        m_types->setCurrentItem(same.isEmpty() ? m_types->item(0) : same.first());
    };
    connect(m_kinds, &QListWidget::currentRowChanged, this, fillTypes);
    fillTypes();
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(kindLabel);
    left->addWidget(m_kinds, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(typeLabel);
    right->addWidget(m_types, 1);
    columns->addLayout(left, 2);
    columns->addSpacing(12);
    columns->addLayout(right, 3);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(columns);
    return page;
}

QWidget* TFrmImportExportWizard::makeImportFile()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&File to import:"), page);
    m_importFile = new QLineEdit(page);
    label->setBuddy(m_importFile);
    auto* browse = new QPushButton(QStringLiteral("B&rowse..."), page);
    connect(browse, &QPushButton::clicked, this, &TFrmImportExportWizard::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_importFile, 1);
    row->addWidget(browse);
    auto* note = new QLabel(QStringLiteral("The whole file is read in one go: if anything in it cannot be read, "
                                           "nothing is imported and you are told which line to look at."),
                            page);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

QWidget* TFrmImportExportWizard::makeSaveAs()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("S&ave exporte file as:"), page);
    m_saveFile = new QLineEdit(page);
    label->setBuddy(m_saveFile);
    auto* browse = new QPushButton(QStringLiteral("B&rowse..."), page);
    connect(browse, &QPushButton::clicked, this, &TFrmImportExportWizard::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(m_saveFile, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TFrmImportExportWizard::makeMapping()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&Choose the contact field each column of the file fills:"), page);
    m_mapping = new QTableWidget(0, 3, page);
    m_mapping->setHorizontalHeaderLabels(
        {QStringLiteral("Column in the file"), QStringLiteral("First value"), QStringLiteral("Contact field")});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_mapping->verticalHeader()->hide();
    m_mapping->setSelectionMode(QAbstractItemView::NoSelection);
    m_mapping->setAlternatingRowColors(true);
    m_mapping->verticalHeader()->setDefaultSectionSize(m_mapping->fontMetrics().height() + 14);
    label->setBuddy(m_mapping);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_mapping, 1);
    return page;
}

QWidget* TFrmImportExportWizard::makeSummary()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("The following actions will be performed:"), page);
    m_summary = new QTextEdit(page);
    m_summary->setReadOnly(true);
    m_summaryNote = new QLabel(page);
    m_summaryNote->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_summary, 1);
    layout->addWidget(m_summaryNote);
    return page;
}

QWidget* TFrmImportExportWizard::makeFinished()
{
    auto* page = new QWidget(this);
    m_progress = new QProgressBar(page);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_result = new QLabel(page);
    m_result->setWordWrap(true);
    QFont font = m_result->font();
    font.setBold(true);
    m_result->setFont(font);
    m_details = new QTextEdit(page);
    m_details->setReadOnly(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_progress);
    layout->addSpacing(6);
    layout->addWidget(m_result);
    layout->addWidget(m_details, 1);
    return page;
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
    return ExportKind(std::max(0, m_kinds->currentRow()));
}

std::optional<ExportFileType> TFrmImportExportWizard::exportFileType() const
{
    const QString text = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    if (text == kICalendarType)
        return ExportFileType::ICalendar;
    if (text == kVCardType)
        return ExportFileType::VCard;
    return text.isEmpty() ? std::nullopt : std::optional(ExportFileType::Table);
}

TableFormat TFrmImportExportWizard::tableFormat() const
{
    const QString text = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    for (TableFormat format : kListedFormats)
        if (TableFormatName(format) == text)
            return format;
    return TableFormat::CsvWindows;
}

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
    case ImportFile: return action() == ImportOther ? Mapping : Summary;
    case SaveAs:
    case Mapping: return Summary;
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
        return action() == ExportToFile ? SaveAs : action() == ImportOther ? Mapping : ImportFile;
    case Finished: return Summary;
    default: return currentPage();
    }
}

void TFrmImportExportWizard::showPage(Page page)
{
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
    m_ok->setEnabled(page == Summary || (page == Finished && m_done));
    m_cancel->setEnabled(page != Finished || m_running);
    m_next->setDefault(page != Summary);
    m_ok->setDefault(page == Summary || page == Finished);
}

void TFrmImportExportWizard::Back()
{
    if (m_running)
        return;
    m_done = false;
    showPage(previousPage());
}

void TFrmImportExportWizard::Next()
{
    const Page page = currentPage();
    if (page == ImportFile) {
        const QString path = m_importFile->text().trimmed();
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            ShowWarning(path.isEmpty() ? QStringLiteral("Choose the file to import with Browse, then click Next.")
                                       : QStringLiteral("There is no file %1. Choose the file to import with Browse, "
                                                        "then click Next.")
                                             .arg(path));
            return;
        }
        if (action() == ImportOther) {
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
    if (page == ExportType && exportFileType() == ExportFileType::Table && m_saveFile->text().trimmed().isEmpty())
        m_saveFile->setText(QDir::home().filePath(ExportKindName(exportKind()) + QLatin1Char('.')
                                                  + TableFormatSuffix(tableFormat())));
    const Page next = nextPage();
    if (next == Summary)
        fillSummary();
    showPage(next);
}

void TFrmImportExportWizard::fillMapping()
{
    const QString path = m_importFile->text().trimmed();
    const ContactTable table = ReadContactTable(path);
    const QStringList fields = ContactImportFields(*m_dm.ADOConnectionVelmora());
    const ContactColumnMapping defaults = DefaultContactMapping(table.headers, fields);
    m_mapping->setRowCount(int(table.headers.size()));
    for (int row = 0; row < table.headers.size(); ++row) {
        auto* header = new QTableWidgetItem(table.headers[row]);
        header->setFlags(Qt::ItemIsEnabled);
        m_mapping->setItem(row, 0, header);
        const QString first = table.rows.isEmpty() ? QString() : table.rows.first().value(row);
        auto* value = new QTableWidgetItem(first.simplified());
        value->setFlags(Qt::ItemIsEnabled);
        value->setForeground(palette().brush(QPalette::PlaceholderText));
        m_mapping->setItem(row, 1, value);
        auto* box = new QComboBox(m_mapping);
        box->addItem(kNotImported);
        box->addItems(fields);
        box->setCurrentText(defaults.fields.value(row).isEmpty() ? kNotImported : defaults.fields.value(row));
        m_mapping->setCellWidget(row, 2, box);
    }
    m_mapping->resizeColumnToContents(1);
    m_mappedFile = path;
}

void TFrmImportExportWizard::fillSummary()
{
    QStringList lines;
    if (action() == ExportToFile) {
        const QString what = ExportKindName(exportKind()).toLower();
        lines << QStringLiteral("Export all %1 (not only those a view shows).").arg(what);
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
    if (action() != ExportToFile) {
        platform::OpenFileRequest request;
        request.caption = QStringLiteral("Import");
        request.owner = this;
        request.folder = QFileInfo(m_importFile->text()).path();
        switch (action()) {
        case ImportVCard: request.filter = QStringLiteral("vCard file(*.vcf)|*.vcf|All Files(*.*)|*.*"); break;
        case ImportCalendar:
            request.filter = QStringLiteral("iCalendar file(*.ics;*.vcs)|*.ics;*.vcs|All Files(*.*)|*.*");
            break;
        default:
            request.filter = QStringLiteral("csv file(*.csv)|*.csv|txt file(*.txt;*.tsv)|*.txt;*.tsv|All Files(*.*)|*.*");
            break;
        }
        const QString chosen = platform::askOpenFileName(request);
        if (!chosen.isEmpty())
            m_importFile->setText(chosen);
        return;
    }
    const std::optional<ExportFileType> type = exportFileType();
    const QString suffix = type == ExportFileType::ICalendar ? QStringLiteral("ics")
        : type == ExportFileType::VCard                     ? QStringLiteral("vcf")
                                                            : TableFormatSuffix(tableFormat());
    const QString filter = QStringLiteral("%1 file(*.%1)").arg(suffix) + QStringLiteral(";;All Files(*)");
    const QString offered = m_saveFile->text().trimmed();
    QString chosen = m_chooseSaveFile ? m_chooseSaveFile(QStringLiteral("Export As"), filter, offered)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Export As"), offered, filter);
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + suffix;
    m_saveFile->setText(chosen);
}

void TFrmImportExportWizard::Ok()
{
    if (currentPage() == Finished) {
        accept();
        return;
    }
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
    if (QFileInfo::exists(path)
        && !AskConfirm(QStringLiteral("An external file with the same name already exists, \nchoose Yes to continue, "
                                      "and No to cancel.")))
        return;
    ExportRequest request;
    request.kind = exportKind();
    request.type = exportFileType().value_or(ExportFileType::Table);
    request.table = tableFormat();
    request.path = path;
    showPage(Finished);
    m_progress->setVisible(true);
    m_progress->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportOutcome outcome = ExportItems(m_dm, request);
    QApplication::restoreOverrideCursor();
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_done = true;
    if (outcome.ok()) {
        m_result->setText(outcome.summary + QLatin1Char('.'));
        m_details->setPlainText(QStringLiteral("Open the file in the program that is to use it. Click OK to close."));
    } else {
        m_result->setText(QStringLiteral("Nothing was exported."));
        m_progress->setVisible(false);
        m_details->setPlainText(outcome.error + QStringLiteral("\nClick Back to choose another file or type."));
        m_back->setEnabled(true);
    }
    showPage(Finished);
    if (!outcome.ok())
        m_back->setEnabled(true);
}

void TFrmImportExportWizard::runImport()
{
    const QString path = m_importFile->text().trimmed();
    m_cancelRequested = false;
    m_running = true;
    m_progress->setVisible(true);
    showPage(Finished);
    m_result->setText(QStringLiteral("Importing..."));
    m_details->clear();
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
        details << m_report.skipReasons;
        if (details.isEmpty())
            details << QStringLiteral("Every item of the file was taken. Click OK to close.");
        if (m_report.imported + m_report.updated > 0)
            AnnounceImportedItems();
    }
    m_details->setPlainText(details.join(QLatin1Char('\n')));
    m_progress->setRange(0, 1);
    m_progress->setValue(m_report.succeeded() ? 1 : 0);
    // A refused file leaves no progress to show.
    m_progress->setVisible(m_report.succeeded());
    showPage(Finished);
    if (!m_report.succeeded())
        m_back->setEnabled(true);
}

void TFrmImportExportWizard::cancelRun()
{
    m_cancelRequested = true;
}

void RegisterImportExportWizard(TDMVelmora& dm)
{
    RegisterMainDialog(MainAction::ImportExport, [&dm](QWidget* parent) { TFrmImportExportWizard::Run(dm, parent); });
}

} // namespace velmora
