/*
 * Shows every contact of the data module's contacts query as an address card and runs the contact
 * commands from the page's tool bar. The constructor builds the card view and the tool bar, then
 * refill opens the query, binds it to the cards and restores the current contact by its ContactID.
 * Editing goes through the modal contact editor in openEditor; afterwards the page refills and
 * selects the contact the editor ended on. updateActions enables the record commands only while
 * currentContactId is non-zero, and Delete, Refresh and Save reach this page through the base
 * window's runCommand.
 */
#include "velmora/contacts_notes/frm_contacts.h"

#include "components/card_printout.h"
#include "components/card_view.h"
#include "components/dm_print.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/task_clone.h"
#include "foundation/comm_settings.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "platform/file_dialogs.h"
#include "velmora/contacts_notes/frm_contact_entry.h"
#include "velmora/print_export/contact_vcard.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kCaption = QStringLiteral("Contacts");
// Field name of the contact key. It is used to locate, clone and delete contacts, and it is
// carried as a card row so that the selection exposes it as a column.
const QString kKey = QStringLiteral("ContactID");
// Modes handed to the contact editor; openEditor declines the edit mode when no contact is
// current.
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;

// The card rows in order. This order fixes the selection's columns that keyColumn counts: the card
// caption is column 0 and the first row here is column 1.
QList<CardField> contactCardRows()
{
    return {
        {QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("Business Phone")},
        {QStringLiteral("PrimaryTelephoneNumber"), QStringLiteral("Primary Phone")},
        {QStringLiteral("HomeTelephoneNumber"), QStringLiteral("Home Phone")},
        {QStringLiteral("MobileTelephoneNumber"), QStringLiteral("Mobile Phone")},
        {QStringLiteral("CarTelephoneNumber"), QStringLiteral("Car Phone")},
        {QStringLiteral("OtherTelephoneNumber"), QStringLiteral("Other Phone")},
        {QStringLiteral("BusinessFaxNumber"), QStringLiteral("Business Fax")},
        {QStringLiteral("HomeFaxNumber"), QStringLiteral("Home Fax")},
        {QStringLiteral("Email1Address"), QStringLiteral("E-mail")},
        {QStringLiteral("Email2Address"), QStringLiteral("E-mail 2")},
        {QStringLiteral("Email3Address"), QStringLiteral("E-mail 3")},
        {QStringLiteral("BusinessAddress"), QStringLiteral("Business")},
        {QStringLiteral("BusinessAddressStreet"), QString(), false},
        {QStringLiteral("BusinessAddressCity"), QString(), false},
        {QStringLiteral("BusinessAddressState"), QString(), false},
        {QStringLiteral("BusinessAddressPostalCode"), QString(), false},
        {QStringLiteral("BusinessAddressCountry"), QString(), false},
        // The key, for deleting and saving the selected cards.
        {kKey, QString(), false},
    };
}

// What the control styles make of the cards: the two styles without card
// looks of their own show them without borders; an unknown style reads as
// the default one, as for the tool bars.
CardLook cardLookOf(int style)
{
    // For example, style 3 gives UltraFlat, and style 7, like any other value past 3, gives
    // Office2003.
    switch (style) {
    case 0: return CardLook::Standard;
    case 1:
    case 3: return CardLook::UltraFlat;
    case 2: return CardLook::Flat;
    default: return CardLook::Office2003;
    }
}

} // namespace

// Zero margins and spacing let the cards fill the page under the tool bar. refill runs last, after
// buildToolBar, because updateActions finds the commands by name and skips any that are not made
// yet.
TFrmContacts::TFrmContacts(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : ListWindow(kCaption, QStringLiteral("Velmora Center\\ContactForm"), parent, presence)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmContacts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addToolBar(layout);
    m_cards = new CardView(this);
    m_cards->setObjectName(QStringLiteral("Cards"));
    layout->addWidget(m_cards, 1);
    buildCards();
    buildToolBar();
    RunReportingErrors(this, [this] { refill(); });
}

TFrmContacts::~TFrmContacts() = default;

void TFrmContacts::buildCards()
{
    m_cards->setCaptionField(QStringLiteral("FileAs"));
    m_cards->setRows(contactCardRows());
    m_cards->sortBy(QStringLiteral("FileAs"));
    m_cards->setWhatsThis(QStringLiteral("20250"));
    // Activating a card opens it in the editor; moving the current card re-evaluates which
    // commands are enabled.
    connect(m_cards, &CardView::cardActivated, this, [this] { openCurrent(); });
    connect(m_cards, &CardView::currentCardChanged, this, [this] { updateActions(); });
}

void TFrmContacts::buildToolBar()
{
    auto place = [this](QAction* command, const QIcon& icon, bool named) {
        placeOnToolBar(toolBar(), command, icon, named);
    };
    // Delete, Refresh and Save go through the base window's runCommand, while the other commands
    // call this page's methods directly.
    place(addCommand(QStringLiteral("Add"), tr("New C&ontact"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     [this] { newContact(); }),
          ToolBarIcon(ToolBarImage::New), true);
    place(addCommand(QStringLiteral("Open"), tr("&Open"), {}, [this] { openCurrent(); }),
          ToolBarIcon(ToolBarImage::Open), true);
    place(addCommand(QStringLiteral("Delete"), tr("&Delete"), QKeySequence(Qt::Key_Delete),
                     [this] { runCommand(ListCommand::Delete); }),
          ToolBarIcon(ToolBarImage::Delete), true);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Clone"), tr("Clone"), {}, [this] { cloneCurrent(); }),
          ToolBarIcon(ToolBarImage::Add), false);
    place(addCommand(QStringLiteral("CopyToClipboard"), tr("&Copy to Clipboard"), {}, [this] { copyToClipboard(); }),
          ToolBarIcon(ToolBarImage::Copy), false);
    place(addCommand(QStringLiteral("SaveAsVCard"), tr("Save As vCard..."), {}, [this] { saveAsVCard(); }),
          ToolBarIcon(ToolBarImage::Save), true);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Refresh"), tr("Refresh"), QKeySequence(Qt::Key_F5),
                     [this] { runCommand(ListCommand::Refresh); }),
          ToolBarIcon(ToolBarImage::Refresh), false);
    place(addCommand(QStringLiteral("Save"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                     [this] { runCommand(ListCommand::Save); }),
          ToolBarIcon(ToolBarImage::Save), false);
    place(addCommand(QStringLiteral("Print"), tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                     [this] { print(false); }),
          ToolBarIcon(ToolBarImage::Print), false);
    place(addCommand(QStringLiteral("PrintPreview"), tr("Print Pre&view"), {}, [this] { print(true); }),
          ToolBarIcon(ToolBarImage::PrintPreview), false);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("AboutContact"), tr("About Contact"), {},
                     [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Contacts.htm")); }),
          ToolBarIcon(ToolBarImage::Help), false);
}

// Returns the selection column of the key, or -1 when no row holds it. With contactCardRows the
// key is the eighteenth row, index 17, so the result is 18.
int TFrmContacts::keyColumn() const
{
    // The selection's columns: the caption, then the rows in order.
    const QList<CardField>& rows = m_cards->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].fieldName == kKey)
            return i + 1;
    return -1;
}

// 0 stands for no contact: either the query has no records or the card view has no current card
// (-1). Otherwise the id comes from the data set's current record, not from the card.
qint64 TFrmContacts::currentContactId() const
{
    DataSet* contacts = m_dm.qryContacts();
    if (!HasRecords(contacts) || m_cards->currentCard() < 0)
        return 0;
    return integerField(*contacts, kKey);
}

bool TFrmContacts::selectContactId(qint64 contactId)
{
    DataSet* contacts = m_dm.qryContacts();
    // False when the query is not open or no record has the id; a successful locate moves the data
    // set's current record.
    return IsDataSetActive(contacts) && contacts->locate(kKey, contactId);
}

void TFrmContacts::refill()
{
    // The id is taken before OpenQuery rereads the contacts, so the same contact can be found
    // again. When none was current or it is gone, the first card becomes current, or -1 when there
    // are no cards.
    const qint64 keep = currentContactId();
    DataSet* contacts = m_dm.qryContacts();
    m_dm.OpenQuery(contacts);
    m_cards->setDataSet(contacts);
    if (keep == 0 || !selectContactId(keep))
        m_cards->setCurrentCard(m_cards->cardCount() > 0 ? 0 : -1);
    updateActions();
}

void TFrmContacts::updateActions()
{
    const bool hasRows = currentContactId() != 0;
    for (const char* name : {"Open", "Delete", "Clone", "CopyToClipboard", "Print", "PrintPreview"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
}

void TFrmContacts::openEditor(int mode)
{
    // Edit mode needs a current contact; new mode does not.
    if (mode == kEditMode && currentContactId() == 0)
        return;
    qint64 shown = 0;
    {
        TFrmContactEntry editor(m_dm, this);
        editor.run(mode);
        shown = editor.state().contactId();
    }
    // After the reread, the contact the editor showed is selected, including one just created; 0
    // leaves refill's choice in place.
    RunReportingErrors(this, [&] {
        refill();
        if (shown != 0)
            selectContactId(shown);
    });
}

void TFrmContacts::newContact()
{
    openEditor(kNewMode);
}

void TFrmContacts::openCurrent()
{
    openEditor(kEditMode);
}

// The page is disabled while the copy is made and enabled again right after. CloneByKey returns
// the new key, or 0 when nothing was copied. A copy gets "Copy Of " in front of FullName and
// FileAs, so "Smith, Ann" becomes "Copy Of Smith, Ann"; the copy is then selected and opened in
// the editor.
void TFrmContacts::cloneCurrent()
{
    const qint64 id = currentContactId();
    if (id == 0)
        return;
    qint64 copy = 0;
    setEnabled(false);
    RunReportingErrors(this, [&] {
        DataSet* contacts = m_dm.qryContacts();
        copy = CloneByKey(contacts, kKey, id);
        if (copy != 0) {
            PrefixField(contacts, QStringLiteral("FullName"), QStringLiteral("Copy Of "));
            PrefixField(contacts, QStringLiteral("FileAs"), QStringLiteral("Copy Of "));
        }
    });
    setEnabled(true);
    if (copy == 0)
        return;
    selectContactId(copy);
    openEditor(kEditMode);
}

// Walks every card and keeps the selected ones: the caption on the first line, then one "caption:
// value" line per row. Line breaks inside a value become commas, so a Business value "1 Main
// St\r\nSpringfield" reads "Business: 1 Main St, Springfield".
QString TFrmContacts::selectedCardsText() const
{
    QStringList cards;
    for (int card = 0; card < m_cards->cardCount(); ++card) {
        if (!m_cards->isCardSelected(card))
            continue;
        const CardContent content = m_cards->cardContent(card);
        QStringList lines{content.caption};
        for (const auto& [caption, value] : content.rows)
            lines << caption + QStringLiteral(": ") + QString(value).replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        cards << lines.join(QLatin1Char('\n'));
    }
    return cards.join(QStringLiteral("\n\n"));
}

void TFrmContacts::copyToClipboard()
{
    const QString text = selectedCardsText();
    // With no card selected the text is empty and the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TFrmContacts::saveAsVCard()
{
    // The ids come from the key column of the selected rows; with no selection the list stays
    // empty.
    QList<int> ids;
    const int column = keyColumn();
    for (int i = 0; i < m_cards->selectedRowCount(); ++i)
        ids << m_cards->selectedRowValue(i, column).toInt();
    QString path = platform::askSaveFileName(
        {tr("Save As vCard"), QString(), QStringLiteral("vCard Files (*.vcf)|*.vcf"), this});
    if (path.isEmpty())
        return;
    // A name without an extension gets .vcf, so "friends" is saved as "friends.vcf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vcf");
    // An existing file is replaced only after the user confirms; declining ends the command.
    if (QFileInfo::exists(path)
        && !AskConfirm(tr("%1 already exists.\r\nDo you want to replace it? Choose No to pick another name.")
                           .arg(QFileInfo(path).fileName()),
                       false))
        return;
    QString error;
    // The exporter fills error when it fails, and that text is shown.
    if (!ExportContactsToVCard(m_dm, path, ids, &error))
        ShowError(error);
}

void TFrmContacts::onDelete()
{
    // With no current contact nothing is deleted.
    if (currentContactId() == 0)
        return;
    RunReportingErrors(this, [this] {
        // Each selected card is deleted by the key value in keyColumn's column; refill then
        // rereads the query.
        m_dm.DeleteSelectedEntries(m_dm.qryContacts(), m_cards, kKey, keyColumn(), true);
        refill();
    });
}

void TFrmContacts::onSave()
{
    DataSet* contacts = m_dm.qryContacts();
    // Only a record still being edited is posted; in browse mode Save does nothing.
    if (contacts->isEditing())
        PostEdition(contacts);
}

void TFrmContacts::onRefresh()
{
    RunReportingErrors(this, [this] { refill(); });
}

void TFrmContacts::print(bool preview)
{
    RunReportingErrors(this, [&] {
        TDMPrint printing;
        // The card view is printed with the page caption as the report title, either in a preview
        // or straight to the printer.
        CardViewPrintable printable(*m_cards, kCaption);
        if (preview)
            printing.PrintPreviewControl(&printable, this);
        else
            printing.PrintControl(&printable, this);
    });
}

void TFrmContacts::onStyle(int style)
{
    ListWindow::onStyle(style);
    m_cards->setLook(cardLookOf(style));
}

void TFrmContacts::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    // Style changes reach only the page in front; the stored style is the
    // one the user chose last.
    onStyle(ReadDisplayStyle());
    // The contacts are reread each time the page is shown, keeping the current contact.
    RunReportingErrors(this, [this] { refill(); });
}

} // namespace velmora
