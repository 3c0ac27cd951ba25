/*
 * Builds the modal dialog that asks for a calendar file and a region before a holiday import; the
 * caller reads path() and region() once it is accepted. "Browse..." calls m_chooseFile, which
 * starts as the platform open-file prompt and can be replaced through setFileChooser. The Import
 * button follows the trimmed path: updateOk runs on every change of the path text and once at the
 * end of construction, so the button starts disabled while the path is blank.
 */
#include "velmora/lists/holiday_import_dialog.h"

#include "platform/file_dialogs.h"
#include "velmora/lists/reference_entry_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QString chooseCalendarFile(QWidget* parent)
{
    return platform::askOpenFileName(
        {QObject::tr("Import Holidays"), QString(), QObject::tr("iCalendar files|*.ics|All files|*.*"), parent});
}

} // namespace

HolidayImportDialog::HolidayImportDialog(const QStringList& regions, const QString& region, QWidget* parent)
    : QDialog(parent), m_chooseFile(&chooseCalendarFile)
{
    setObjectName(QStringLiteral("HolidayImportDialog"));
    setWindowTitle(tr("Import Holidays"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    auto* fields = new QWidget(this);
    QFormLayout* form = MakeEntryForm(fields);
    form->setContentsMargins(0, 0, 0, 0);

    auto* fileRow = new QWidget(fields);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_path = new QLineEdit(fileRow);
    m_path->setObjectName(QStringLiteral("Path"));
    m_path->setPlaceholderText(tr("An .ics file of holidays"));
    fileLayout->addWidget(m_path, 1);
    auto* browse = new QPushButton(tr("&Browse..."), fileRow);
    browse->setObjectName(QStringLiteral("Browse"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = m_chooseFile(this);
        // An empty answer from the chooser leaves whatever path is already typed.
        if (!chosen.isEmpty())
            m_path->setText(chosen);
    });
    fileLayout->addWidget(browse);
    form->addRow(tr("Calendar file:"), fileRow);

    m_region = new QComboBox(fields);
    m_region->setObjectName(QStringLiteral("Region"));
    // Editable with NoInsert: a typed region name is read back through currentText() as a new
    // region, but it is never added to the box's items.
    m_region->setEditable(true);
    m_region->setInsertPolicy(QComboBox::NoInsert);
    m_region->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_region->addItems(regions);
    // On an editable box this shows region as the text even when regions does not contain it.
    m_region->setCurrentText(region);
    form->addRow(tr("Region:"), m_region);
    layout->addWidget(fields);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("Import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_path, &QLineEdit::textChanged, this, &HolidayImportDialog::updateOk);
    // Sets the button for the initial, usually empty, path; textChanged only fires on later edits.
    updateOk();
    setMinimumWidth(460);
}

QString HolidayImportDialog::path() const
{
    // Trimmed, so a path of spaces counts as empty and keeps Import disabled.
    return m_path->text().trimmed();
}

QString HolidayImportDialog::region() const
{
    return m_region->currentText().trimmed();
}

void HolidayImportDialog::updateOk()
{
    m_ok->setEnabled(!path().isEmpty());
}

} // namespace velmora
