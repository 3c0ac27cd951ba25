/*
 * Builds the wizard's page widgets and fills the column mapping table. Each make function creates
 * one page parented to the dialog and stores its live controls in members that the wizard's other
 * methods read later. The export type page refills its list of file types whenever the chosen kind
 * changes, and keeps the previous choice when the new list still offers the same text. fillMapping
 * reads the import file's headers and first row, and gives each column a combo box of Contacts
 * fields preset from the default mapping.
 */
#include "velmora/print_export/frm_import_export_wizard.h"

#include "velmora/print_export/import_export_wizard_choices.h"
#include "velmora/shell/dm_velmora.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The label's own font is copied and only made bold, so the heading keeps the family and size the
// page already uses.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

QWidget* TFrmImportExportWizard::makeWelcome()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("C&hoose an action to perform:"), page);
    m_actions = new QListWidget(page);
    // The four names are added in the same order as the Action enum's values: export, vCard,
    // calendar, other.
    m_actions->addItems(kActionNames);
    m_actions->setSpacing(3);
    label->setBuddy(m_actions);
    m_actionText = new QLabel(page);
    m_actionText->setWordWrap(true);
    m_actionText->setFrameShape(QFrame::StyledPanel);
    m_actionText->setMargin(10);
    m_actionText->setMinimumHeight(64);
    m_actionText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // describeAction runs on every change of row, so the Description panel follows the keyboard as
    // well as the mouse.
    connect(m_actions, &QListWidget::currentRowChanged, this, [this] { describeAction(); });
    // A double-click on an action moves on as the Next button would.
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
    // The kinds are listed in the order Contacts, Appointments, Tasks, Notes, so row 0 is
    // Contacts.
    for (ExportKind kind : {ExportKind::Contacts, ExportKind::Appointments, ExportKind::Tasks, ExportKind::Notes})
        m_kinds->addItem(ExportKindName(kind));
    m_kinds->setCurrentRow(0);
    m_kinds->setSpacing(2);
    kindLabel->setBuddy(m_kinds);
    auto* typeLabel = new QLabel(QStringLiteral("Create a file of &type:"), page);
    m_types = new QListWidget(page);
    m_types->setSpacing(2);
    typeLabel->setBuddy(m_types);
    // The table formats always come first, in kListedFormats order, followed by one interchange
    // type: vCard for Contacts and iCalendar for every other kind. The text selected before the
    // refill is kept. For example, with "iCalendar (.ics)" chosen, switching from Appointments to
    // Tasks keeps it, while switching to Contacts finds no such entry and selects row 0, the first
    // table format.
    auto fillTypes = [this] {
        const QString kept = m_types->currentItem() ? m_types->currentItem()->text() : QString();
        m_types->clear();
        for (TableFormat format : kListedFormats)
            m_types->addItem(TableFormatName(format));
        if (exportKind() == ExportKind::Contacts)
            m_types->addItem(kVCardType);
        else
            m_types->addItem(kICalendarType);
        // If the text is no longer offered, the list falls back to item 0, so the list always has
        // a current item after a refill.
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
    // The kinds column and the types column share the width in the ratio 2 to 3.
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
    // m_importFile is set inside fileNamePage through the reference parameter.
    auto* layout = fileNamePage(page, QStringLiteral("&File to import:"), m_importFile);
    auto* note = new QLabel(QStringLiteral("The whole file is read in one go: if anything in it cannot be read, "
                                           "nothing is imported and you are told which line to look at."),
                            page);
    note->setWordWrap(true);
    // The note uses the placeholder colour, so it reads as secondary to the file name box.
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

QWidget* TFrmImportExportWizard::makeSaveAs()
{
    auto* page = new QWidget(this);
    // The stretch keeps the caption and the file box at the top of the page.
    fileNamePage(page, QStringLiteral("S&ave exporte file as:"), m_saveFile)->addStretch();
    return page;
}

// A page that starts with a captioned file name box and its Browse button.
QVBoxLayout* TFrmImportExportWizard::fileNamePage(QWidget* page, const QString& caption, QLineEdit*& box)
{
    auto* label = new QLabel(caption, page);
    // box is a reference to the caller's member pointer, so m_importFile or m_saveFile is assigned
    // here.
    box = new QLineEdit(page);
    label->setBuddy(box);
    auto* browse = new QPushButton(QStringLiteral("B&rowse..."), page);
    // The import page and the save page both call the same Browse, which decides from action()
    // which picker to show.
    connect(browse, &QPushButton::clicked, this, &TFrmImportExportWizard::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(browse);
    // The layout is installed on the page here, and the returned pointer lets callers add widgets
    // below the file row.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addLayout(row);
    return layout;
}

QWidget* TFrmImportExportWizard::makeMapping()
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&Choose the contact field each column of the file fills:"), page);
    // The table starts with no rows; fillMapping adds one row per column of the chosen file.
    m_mapping = new QTableWidget(0, 3, page);
    m_mapping->setHorizontalHeaderLabels(
        {QStringLiteral("Column in the file"), QStringLiteral("First value"), QStringLiteral("Contact field")});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_mapping->verticalHeader()->hide();
    m_mapping->setSelectionMode(QAbstractItemView::NoSelection);
    m_mapping->setAlternatingRowColors(true);
    // The row height is the font height plus 14 pixels; for example, a 16-pixel font gives
    // 30-pixel rows.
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
    // Range 0 to 1 at value 0 shows an empty bar until a run resets the range.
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

void TFrmImportExportWizard::fillMapping()
{
    const QString path = m_importFile->text().trimmed();
    // The whole file is read here just to show its headers and first row.
    const ContactTable table = ReadContactTable(path);
    const QStringList fields = ContactImportFields(*m_dm.ADOConnectionVelmora());
    // defaults.fields is indexed by the file's column, in the same order as table.headers.
    const ContactColumnMapping defaults = DefaultContactMapping(table.headers, fields);
    // The row count is set to the new file's column count, so rows left from a longer file are
    // dropped and the rest are overwritten below.
    m_mapping->setRowCount(int(table.headers.size()));
    for (int row = 0; row < table.headers.size(); ++row) {
        auto* header = new QTableWidgetItem(table.headers[row]);
        // With only ItemIsEnabled set, the header and sample cells can be neither edited nor
        // selected.
        header->setFlags(Qt::ItemIsEnabled);
        m_mapping->setItem(row, 0, header);
        // value(row) yields an empty string when the first data row is shorter than the header
        // list, and an empty file shows no samples at all.
        const QString first = table.rows.isEmpty() ? QString() : table.rows.first().value(row);
        // simplified collapses line breaks and runs of spaces, so a multi-line value fits on one
        // table row.
        auto* value = new QTableWidgetItem(first.simplified());
        value->setFlags(Qt::ItemIsEnabled);
        value->setForeground(palette().brush(QPalette::PlaceholderText));
        m_mapping->setItem(row, 1, value);
        auto* box = new QComboBox(m_mapping);
        // "(not imported)" is always entry 0, ahead of the fields.
        box->addItem(kNotImported);
        box->addItems(fields);
        // A column with no default field, or one past the end of defaults.fields, starts as "(not
        // imported)".
        box->setCurrentText(defaults.fields.value(row).isEmpty() ? kNotImported : defaults.fields.value(row));
        // The table takes ownership of the combo box.
        m_mapping->setCellWidget(row, 2, box);
    }
    m_mapping->resizeColumnToContents(1);
    // Records which file's columns the table now shows.
    m_mappedFile = path;
}

} // namespace velmora
