/*
 * Builds and runs the modal contact editor on top of ContactEntryState. The constructor creates
 * the actions first, then the General and Details pages, whose fixed boxes are tied to contact
 * fields by FieldLink objects made once. The phone, address and e-mail boxes instead get their
 * FieldLink replaced through link whenever their kind is chosen from a button menu. loadBoxes
 * fills title, suffix, FileAs, categories and web page from storedBoxes, and boxes() hands them
 * back to SaveContact, IsChanged and Move. run loads the contact, binds the starting kinds and
 * loads those boxes before it shows the window.
 */
#include "velmora/contacts_notes/frm_contact_entry.h"

#include "components/field_link.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "foundation/code_names.h"
#include "foundation/help.h"
#include "platform/file_dialogs.h"
#include "velmora/calendar/entry_form_controls.h"
#include "datastore/contact_fields.h"
#include "velmora/contacts_notes/frm_check_phone_number.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Both the toolbar Help action and About Contact open this page.
const QString kHelpTopic = QStringLiteral("Velmora Agent\\Contacts.htm");
// Side of the square picture button in pixels; showPicture scales photos to the icon size, which
// is 6 px less.
constexpr int kPictureSize = 72;

// One hook shared by every editor. While it holds a callable, run shows the window without exec
// and passes the window to it; an empty hook brings back exec.
TFrmContactEntry::ShowHook& showHook()
{
    static TFrmContactEntry::ShowHook hook;
    return hook;
}

// The layout has no parent, so callers either nest it in another layout or, as buildDetailsPage
// does, set it on a page.
QGridLayout* formGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    return grid;
}

// A quiet heading over a group of boxes.
QLabel* sectionHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setContentsMargins(0, 6, 0, 2);
    return heading;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(160);
    return edit;
}

QDateEdit* dateEdit(const QString& name, QWidget* parent)
{
    QDateEdit* edit = EntryDateEdit(parent);
    edit->setObjectName(name);
    // The first day the editor offers stands for "no date".
    edit->setMinimumDate(QDate(1753, 1, 1));
    // QDateEdit shows this text instead of a date whenever its value equals the minimum, so a
    // field at 1753-01-01 reads as None.
    edit->setSpecialValueText(QStringLiteral("None"));
    return edit;
}

} // namespace

TFrmContactEntry::TFrmContactEntry(TDMVelmora& dm, QWidget* parent)
    : ItemEntryWindow(dm, QStringLiteral("ContactEntryForm"), parent), m_state(dm)
{
    setObjectName(QStringLiteral("FrmContactEntry"));
    setMinimumSize(140, 160);
    // Must run before the pages are built. buildGeneralPage connects its Categories button to
    // ActionCategories looked up in m_actions, which would be null earlier, and the layout below
    // places m_tools.
    createActions();

    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->addTab(buildGeneralPage(), QStringLiteral("General "));
    m_pages->addTab(buildDetailsPage(), QStringLiteral("Details"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveClose = buttons->addButton(QStringLiteral("&Save and Close"), QDialogButtonBox::AcceptRole);
    // As the default button, Save and Close is triggered by Enter in the boxes.
    saveClose->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(saveClose, &QPushButton::clicked, this, &TFrmContactEntry::saveAndClose);
    connect(cancel, &QPushButton::clicked, this, &TFrmContactEntry::cancelAndClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(6);
    layout->addWidget(m_tools);
    layout->addWidget(m_pages, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(14, 0, 14, 0);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // These first items are replaced by loadBoxes, which rebuilds each list with the stored value
    // added.
    m_title->addItems(ContactTitleChoices());
    m_suffix->addItems(ContactSuffixChoices());
    resize(920, 760);
    // The default size is set first, so nothing restorePlacement applies is overwritten
    // afterwards.
    restorePlacement();
}

TFrmContactEntry::~TFrmContactEntry() = default;

void TFrmContactEntry::setShowHook(ShowHook hook)
{
    showHook() = std::move(hook);
}

void TFrmContactEntry::createActions()
{
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tools->setIconSize(QSize(18, 18));
    m_tools->setContentsMargins(8, 4, 8, 0);
    // Every action is added to the window and stored under its object name. Its shortcut therefore
    // works even when it has no toolbar entry, and action() can fetch it; callers put only some
    // actions on the toolbar.
    auto add = [this](const QString& name, const QString& text, auto slot, const QKeySequence& keys = {},
                      const QIcon& icon = {}) {
        auto* action = new QAction(icon, text, this);
        action->setObjectName(name);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        m_actions.insert(name, action);
        return action;
    };
    m_tools->addAction(add(QStringLiteral("ActionSaveClose"), QStringLiteral("Save and Close"),
                           [this] { saveAndClose(); }, {}, ToolBarIcon(ToolBarImage::Save)));
    // The row is written by Save and Close and by the moves; the key only
    // keeps Ctrl+S from reaching the list below.
    add(QStringLiteral("ActionSave"), QStringLiteral("&Save"), [] {}, QKeySequence(Qt::CTRL | Qt::Key_S));
    add(QStringLiteral("ActionClose"), QStringLiteral("&Close"), [this] { close(); }, QKeySequence(Qt::ALT | Qt::Key_F4));
    m_tools->addAction(add(QStringLiteral("ActionDelete"), QStringLiteral("Delete"), [this] { deleteAndClose(); }, {},
                           ToolBarIcon(ToolBarImage::Delete)));
    m_tools->addSeparator();
    const QList<std::tuple<QString, QString, ContactStep, ToolBarImage>> moves{
        {QStringLiteral("ActionFirst"), QStringLiteral("First Item"), ContactStep::First, ToolBarImage::First},
        {QStringLiteral("ActionPrior"), QStringLiteral("Prior Item"), ContactStep::Prior, ToolBarImage::Previous},
        {QStringLiteral("ActionNext"), QStringLiteral("Next Item"), ContactStep::Next, ToolBarImage::Next},
        {QStringLiteral("ActionLast"), QStringLiteral("Last Item"), ContactStep::Last, ToolBarImage::Last}};
    for (const auto& [name, text, step, image] : moves) {
        // The step is copied into each lambda because the local list and its bindings are gone
        // once createActions returns.
        QAction* move = add(name, text, [this, step = step] { navigate(step); }, {}, ToolBarIcon(image));
        // With text beside icons, Qt shows low-priority toolbar actions as icons only, which keeps
        // the four moves narrow.
        move->setPriority(QAction::LowPriority);
        m_tools->addAction(move);
    }
    m_tools->addSeparator();
    m_tools->addAction(add(QStringLiteral("ActionCategories"), QStringLiteral("Categories..."),
                           [this] { chooseCategories(); }, {},
                           TaskDetailIcon(TaskDetailImage::Category)));
    QAction* help = add(QStringLiteral("ActionHelp"), QStringLiteral("Help"), [] { ShowHelpFile(kHelpTopic); },
                        QKeySequence(Qt::Key_F1), ToolBarIcon(ToolBarImage::Help));
    help->setPriority(QAction::LowPriority);
    m_tools->addAction(help);
    add(QStringLiteral("ActionAbout"), QStringLiteral("About Contact"), [] { ShowHelpFile(kHelpTopic); });
    add(QStringLiteral("ActionCategoriesHelp"), QStringLiteral("Categories help"),
        [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Categories.htm")); });
}

QToolButton* TFrmContactEntry::kindButton(const QStringList& kinds, const std::function<void(const QString&)>& choose)
{
    auto* button = new QToolButton(this);
    // In MenuButtonPopup mode a click on the main part emits clicked and only the arrow opens the
    // kind menu. The address and e-mail buttons switch to InstantPopup, so any click on them opens
    // the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(130);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* menu = new QMenu(button);
    for (const QString& kind : kinds)
        menu->addAction(kind, this, [choose, kind] { choose(kind); });
    button->setMenu(menu);
    return button;
}

void TFrmContactEntry::link(FieldLink*& slot, QWidget* editor, const QString& field)
{
    // The slot owns the box's current link and starts null, where delete does nothing. Replacing
    // the link keeps each switchable box on one link, however often its kind changes.
    delete slot;
    slot = new FieldLink(m_state.contacts(), field, editor);
}

QWidget* TFrmContactEntry::buildGeneralPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);

    // A header as address books show a person: the picture, the name and
    // what they do.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_picture = new QToolButton(page);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setToolTip(QStringLiteral("Picture/Photo"));
    m_picture->setFixedSize(kPictureSize, kPictureSize);
    m_picture->setIconSize(QSize(kPictureSize - 6, kPictureSize - 6));
    m_picture->setStyleSheet(QStringLiteral("QToolButton#Picture { border: 1px solid palette(mid); border-radius: 8px;"
                                            " background: palette(base); color: palette(mid); }"));
    connect(m_picture, &QToolButton::clicked, this, &TFrmContactEntry::choosePicture);
    header->addWidget(m_picture);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_headline = new QLabel(page);
    m_headline->setObjectName(QStringLiteral("Headline"));
    QFont large = m_headline->font();
    // The headline is 1.5 times the page font; showHeadline fills it from the FileAs text.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    m_headline->setFont(large);
    m_subline = new QLabel(page);
    m_subline->setObjectName(QStringLiteral("Subline"));
    m_subline->setStyleSheet(QStringLiteral("color: palette(dark);"));
    // The stretches above and below keep the two labels centred against the picture's height.
    names->addStretch(1);
    names->addWidget(m_headline);
    names->addWidget(m_subline);
    names->addStretch(1);
    header->addLayout(names, 1);
    outer->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);

    // Left: the name and the address.
    auto* left = formGrid();
    left->addWidget(sectionHeading(QStringLiteral("Name"), page), 0, 0, 1, 2);
    m_firstName = lineEdit(QStringLiteral("FirstName"), page);
    m_lastName = lineEdit(QStringLiteral("LastName"), page);
    m_title = EntryListBox({}, page, true);
    m_title->setObjectName(QStringLiteral("Title"));
    m_suffix = EntryListBox({}, page, true);
    m_suffix->setObjectName(QStringLiteral("Suffix"));
    auto* titles = new QHBoxLayout;
    titles->setSpacing(10);
    titles->addWidget(m_title, 1);
    titles->addWidget(EntryFieldLabel(QStringLiteral("S&uffix:"), m_suffix, page));
    titles->addWidget(m_suffix, 1);
    m_jobTitle = lineEdit(QStringLiteral("JobTitle"), page);
    m_company = lineEdit(QStringLiteral("CompanyName"), page);
    m_department = lineEdit(QStringLiteral("Department"), page);
    m_fileAs = EntryListBox({}, page, true);
    m_fileAs->setObjectName(QStringLiteral("FileAs"));
    // Row 0 holds the Name heading, so the boxes start at row 1, and row counts on through the
    // address block.
    int row = 1;
    for (const auto& [label, editor] : QList<std::pair<QString, QWidget*>>{
             {QStringLiteral("&First Name:"), m_firstName},
             {QStringLiteral("&Last Name:"), m_lastName}}) {
        left->addWidget(EntryFieldLabel(label, editor, page), row, 0);
        left->addWidget(editor, row++, 1);
    }
    left->addWidget(EntryFieldLabel(QStringLiteral("T&itle:"), m_title, page), row, 0);
    left->addLayout(titles, row++, 1);
    for (const auto& [label, editor] : QList<std::pair<QString, QWidget*>>{
             {QStringLiteral("&Job title: "), m_jobTitle},
             {QStringLiteral("C&ompany:"), m_company},
             {QStringLiteral("Department:"), m_department},
             {QStringLiteral("File &as:"), m_fileAs}}) {
        left->addWidget(EntryFieldLabel(label, editor, page), row, 0);
        left->addWidget(editor, row++, 1);
    }

    // The address kind is chosen on the heading's own button.
    auto* addressHeading = new QHBoxLayout;
    addressHeading->setContentsMargins(0, 6, 0, 0);
    addressHeading->addWidget(sectionHeading(QStringLiteral("Address"), page));
    m_addressButton = kindButton(ContactAddressKinds(), [this](const QString& kind) { chooseAddressKind(kind); });
    m_addressButton->setObjectName(QStringLiteral("AddressButton"));
    m_addressButton->setPopupMode(QToolButton::InstantPopup);
    m_addressButton->setMinimumWidth(110);
    addressHeading->addWidget(m_addressButton);
    addressHeading->addStretch(1);
    left->addLayout(addressHeading, row++, 0, 1, 2);
    m_street = new QPlainTextEdit(page);
    m_street->setObjectName(QStringLiteral("Street"));
    m_street->setTabChangesFocus(true);
    // The height fits three text lines plus room for the frame. With setTabChangesFocus, Tab
    // leaves the street box instead of typing a tab.
    m_street->setFixedHeight(m_street->fontMetrics().lineSpacing() * 3 + 14);
    m_city = lineEdit(QStringLiteral("City"), page);
    m_stateBox = lineEdit(QStringLiteral("State"), page);
    m_postalCode = lineEdit(QStringLiteral("PostalCode"), page);
    m_stateBox->setMinimumWidth(60);
    m_postalCode->setMinimumWidth(60);
    m_country = lineEdit(QStringLiteral("Country"), page);
    auto* region = new QHBoxLayout;
    region->setSpacing(10);
    region->addWidget(m_stateBox, 3);
    region->addWidget(EntryFieldLabel(QStringLiteral("ZIP:"), m_postalCode, page));
    region->addWidget(m_postalCode, 2);
    left->addWidget(EntryFieldLabel(QStringLiteral("Street:"), m_street, page), row, 0, Qt::AlignTop | Qt::AlignRight);
    left->addWidget(m_street, row++, 1);
    left->addWidget(EntryFieldLabel(QStringLiteral("City:"), m_city, page), row, 0);
    left->addWidget(m_city, row++, 1);
    left->addWidget(EntryFieldLabel(QStringLiteral("State/Province:"), m_stateBox, page), row, 0);
    left->addLayout(region, row++, 1);
    left->addWidget(EntryFieldLabel(QStringLiteral("Country:"), m_country, page), row, 0);
    left->addWidget(m_country, row++, 1);
    m_mailing = new QCheckBox(QStringLiteral("This is mailing address"), page);
    m_mailing->setObjectName(QStringLiteral("MailingAddress"));
    // The box is for display only: loadBoxes sets it from MailingAddressIndicator, and the user
    // cannot change it.
    m_mailing->setEnabled(false);
    left->addWidget(m_mailing, row++, 1);
    // The empty row after the last box takes the spare height, which keeps the boxes packed at the
    // top.
    left->setRowStretch(row, 1);
    left->setColumnStretch(1, 1);

    // Right: the phones and the e-mail.
    auto* right = formGrid();
    right->addWidget(sectionHeading(QStringLiteral("Phone numbers"), page), 0, 0, 1, 2);
    QStringList phoneKinds;
    for (const ContactPhoneKind& kind : ContactPhoneKinds())
        phoneKinds << kind.caption;
    // The phone boxes take rows 1 to kPhoneBoxes under the heading in row 0. The Internet heading
    // at row 5 and the rows after it assume four phone boxes.
    for (int box = 0; box < kPhoneBoxes; ++box) {
        m_phoneButtons[size_t(box)] =
            kindButton(phoneKinds, [this, box](const QString& kind) { choosePhoneKind(box, kind); });
        m_phoneButtons[size_t(box)]->setObjectName(QStringLiteral("PhoneButton%1").arg(box + 1));
        // The main part of the button opens the Check Phone Number dialog for this box; its arrow
        // chooses the phone kind.
        connect(m_phoneButtons[size_t(box)], &QToolButton::clicked, this, [this, box] { checkPhoneNumber(box); });
        m_phoneEdits[size_t(box)] = lineEdit(QStringLiteral("Phone%1").arg(box + 1), page);
        right->addWidget(m_phoneButtons[size_t(box)], box + 1, 0);
        right->addWidget(m_phoneEdits[size_t(box)], box + 1, 1);
    }
    right->addWidget(sectionHeading(QStringLiteral("Internet"), page), 5, 0, 1, 2);
    m_emailButton = kindButton(ContactEmailKinds(), [this](const QString& kind) { chooseEmailKind(kind); });
    m_emailButton->setObjectName(QStringLiteral("EmailButton"));
    m_emailButton->setPopupMode(QToolButton::InstantPopup);
    m_email = lineEdit(QStringLiteral("Email"), page);
    m_displayAs = lineEdit(QStringLiteral("DisplayAs"), page);
    m_webPage = lineEdit(QStringLiteral("WebPage"), page);
    // The scheme is added as soon as editing finishes; boxes() applies it again to text that is
    // still being typed.
    connect(m_webPage, &QLineEdit::editingFinished, this, [this] { m_webPage->setText(WebPageWithScheme(m_webPage->text())); });
    right->addWidget(m_emailButton, 6, 0);
    right->addWidget(m_email, 6, 1);
    right->addWidget(EntryFieldLabel(QStringLiteral("&Display as:"), m_displayAs, page), 7, 0);
    right->addWidget(m_displayAs, 7, 1);
    right->addWidget(EntryFieldLabel(QStringLiteral("&Web page:"), m_webPage, page), 8, 0);
    right->addWidget(m_webPage, 8, 1);
    right->setRowStretch(9, 1);
    right->setColumnStretch(1, 1);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    outer->addLayout(columns);

    // Below both: the notes, and the contact's links and categories.
    m_body = new QPlainTextEdit(page);
    m_body->setObjectName(QStringLiteral("Body"));
    m_body->setPlaceholderText(QStringLiteral("Notes"));
    m_body->setMinimumHeight(60);
    outer->addWidget(m_body, 1);
    auto* links = new QHBoxLayout;
    links->setSpacing(10);
    m_contacts = lineEdit(QStringLiteral("Contacts"), page);
    m_categories = lineEdit(QStringLiteral("Categories"), page);
    auto* categories = new QPushButton(QStringLiteral("Categor&ies..."), page);
    // The button is connected to the action rather than the slot, so the button and the toolbar
    // entry go through one path.
    connect(categories, &QPushButton::clicked, m_actions.value(QStringLiteral("ActionCategories")), &QAction::trigger);
    m_private = new QCheckBox(QStringLiteral("Private"), page);
    m_private->setObjectName(QStringLiteral("Private"));
    // Like the mailing box, it only displays the stored Private flag.
    m_private->setEnabled(false);
    links->addWidget(EntryFieldLabel(QStringLiteral("Co&ntacts:"), m_contacts, page));
    links->addWidget(m_contacts, 1);
    links->addSpacing(8);
    links->addWidget(categories);
    links->addWidget(m_categories, 1);
    links->addSpacing(8);
    links->addWidget(m_private);
    outer->addLayout(links);

    // These links are made once and their pointers are not kept. The boxes stay bound to the same
    // fields for the window's life, unlike the switchable boxes that link rebinds.
    for (const auto& [editor, field] : QList<std::pair<QWidget*, QString>>{
             {m_firstName, QStringLiteral("FirstName")},
             {m_lastName, QStringLiteral("LastName")},
             {m_jobTitle, QStringLiteral("JobTitle")},
             {m_company, QStringLiteral("CompanyName")},
             {m_department, QStringLiteral("Department")},
             {m_body, QStringLiteral("Body")},
             {m_contacts, QStringLiteral("Contacts")}})
        new FieldLink(m_state.contacts(), field, editor);
    // textEdited fires only on typing, not on text set by code, so loading a contact does not
    // propose a new FileAs; loadBoxes calls proposeFileAs itself.
    connect(m_firstName, &QLineEdit::textEdited, this, &TFrmContactEntry::proposeFileAs);
    connect(m_lastName, &QLineEdit::textEdited, this, &TFrmContactEntry::proposeFileAs);
    // The job title and company use textChanged, so the subline also follows values set by code,
    // such as those of a newly loaded contact.
    connect(m_fileAs, &QComboBox::editTextChanged, this, &TFrmContactEntry::showHeadline);
    connect(m_jobTitle, &QLineEdit::textChanged, this, &TFrmContactEntry::showHeadline);
    connect(m_company, &QLineEdit::textChanged, this, &TFrmContactEntry::showHeadline);
    return page;
}

void TFrmContactEntry::showHeadline()
{
    // An empty or blank FileAs shows as New contact. The subline joins the non-empty parts: job
    // Editor with company Acme gives "Editor · Acme", and job Editor alone gives "Editor".
    const QString name = m_fileAs->currentText().trimmed();
    m_headline->setText(name.isEmpty() ? QStringLiteral("New contact") : name);
    QStringList work;
    for (const QString& part : {m_jobTitle->text().trimmed(), m_company->text().trimmed()})
        if (!part.isEmpty())
            work << part;
    m_subline->setText(work.join(QStringLiteral(" \u00b7 ")));
}

QWidget* TFrmContactEntry::buildDetailsPage()
{
    auto* page = new QWidget(this);
    auto* grid = formGrid();
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->addWidget(sectionHeading(QStringLiteral("Work"), page), 0, 0, 1, 2);
    int row = 1;
    // Each call places a label and its editor on the current row, advances row and binds the
    // editor for good. Because row is captured by reference, the Personal heading lands after the
    // work boxes.
    auto addBound = [&](const QString& label, QWidget* editor, const QString& field) {
        grid->addWidget(EntryFieldLabel(label, editor, page), row, 0);
        grid->addWidget(editor, row++, 1);
        new FieldLink(m_state.contacts(), field, editor);
    };
    addBound(QStringLiteral("&Office:"), lineEdit(QStringLiteral("OfficeLocation"), page), QStringLiteral("OfficeLocation"));
    addBound(QStringLiteral("&Profession:"), lineEdit(QStringLiteral("Profession"), page), QStringLiteral("Profession"));
    addBound(QStringLiteral("&Manager's name:"), lineEdit(QStringLiteral("ManagerName"), page), QStringLiteral("ManagerName"));
    addBound(QStringLiteral("&Assistant's name:"), lineEdit(QStringLiteral("AssistantName"), page),
             QStringLiteral("AssistantName"));
    grid->addWidget(sectionHeading(QStringLiteral("Personal"), page), row++, 0, 1, 2);
    addBound(QStringLiteral("&Nickname:"), lineEdit(QStringLiteral("Nickname"), page), QStringLiteral("Nickname"));
    addBound(QStringLiteral("&Spouse's name:"), lineEdit(QStringLiteral("Spouse"), page), QStringLiteral("Spouse"));
    addBound(QStringLiteral("&Birthday:"), dateEdit(QStringLiteral("Birthday"), page), QStringLiteral("Birthday"));
    addBound(QStringLiteral("A&nniversary:"), dateEdit(QStringLiteral("Anniversary"), page), QStringLiteral("Anniversary"));
    grid->setColumnStretch(1, 1);
    // Column 2 stays empty; its equal stretch takes half the spare width, so the boxes do not run
    // across the whole page.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    page->setLayout(grid);
    return page;
}

bool TFrmContactEntry::run(int mode)
{
    startDeciding();
    // When Load fails, as in mode 1 without a current contact, the window is never shown and the
    // caller gets false.
    if (!m_state.Load(mode))
        return false;
    setWindowTitle(EntryCaption(QStringLiteral("Contact"), mode));
    // There is one starting kind per phone box, indexed by box, so this list needs kPhoneBoxes
    // entries.
    const QStringList initialPhones{QStringLiteral("Business"), QStringLiteral("Home"), QStringLiteral("Business Fax"),
                                    QStringLiteral("Mobile")};
    // The kinds are bound before loadBoxes runs. Binding them also sets the phone button captions
    // that checkPhoneNumber reads back.
    for (int box = 0; box < kPhoneBoxes; ++box)
        choosePhoneKind(box, initialPhones[box]);
    chooseAddressKind(QStringLiteral("Business"));
    chooseEmailKind(QStringLiteral("E-mail"));
    loadBoxes();
    // A new contact gets its unbound boxes emptied and the four move actions disabled.
    // showHeadline is called directly in case clearing the boxes emitted no change.
    if (mode == 2) {
        m_fileAs->clear();
        m_fileAs->setEditText(QString());
        m_categories->clear();
        m_title->setEditText(QString());
        m_suffix->setEditText(QString());
        for (const char* name : {"ActionPrior", "ActionFirst", "ActionNext", "ActionLast"})
            m_actions.value(QLatin1String(name))->setEnabled(false);
        showHeadline();
    }
    m_pages->setCurrentIndex(0);
    m_firstName->setFocus();
    // With a hook, the window is shown without its own event loop, handed to the hook, and closed
    // if the hook left it open. Without one, exec blocks until the editor closes.
    if (showHook()) {
        show();
        showHook()(*this);
        if (isVisible())
            close();
    } else {
        exec();
    }
    // True only says that the editor ran; whether it ended saved is given by the state's
    // closingResult, not by this value.
    return true;
}

void TFrmContactEntry::loadBoxes()
{
    const ContactEntryBoxes stored = m_state.storedBoxes();
    // The FileAs list is proposed from the names first. The edit text is then set to the stored
    // FileAs, so the stored value is shown rather than the proposal.
    proposeFileAs();
    m_fileAs->setEditText(stored.fileAs);
    const QList<std::tuple<QComboBox*, QStringList, QString>> lists{
        {m_title, ContactTitleChoices(), stored.title}, {m_suffix, ContactSuffixChoices(), stored.suffix}};
    // ChoicesWith keeps a stored value that is not one of the usual choices in the list.
    // setCurrentIndex(-1) undoes the first item that addItems selects in an empty box, so
    // setEditText shows the stored value even when it is empty.
    for (const auto& [box, choices, value] : lists) {
        box->clear();
        box->addItems(ChoicesWith(choices, value));
        box->setCurrentIndex(-1);
        box->setEditText(value);
    }
    m_categories->setText(stored.categories);
    m_webPage->setText(stored.webPage);
    // A stored text of "1" checks the box; an empty or non-numeric text converts to 0 and leaves
    // it unchecked.
    m_mailing->setChecked(m_state.text(QStringLiteral("MailingAddressIndicator")).toInt() != 0);
    m_private->setChecked(m_state.text(QStringLiteral("Private")).toInt() != 0);
    showPicture();
    showHeadline();
}

void TFrmContactEntry::proposeFileAs()
{
    // This runs on every name keystroke. The list is rebuilt from the current names, and the
    // FileAs text is replaced by the proposal, which gets the current text as input.
    const FileAsProposal proposal = ProposeFileAs(m_firstName->text(), m_lastName->text(), m_fileAs->currentText());
    m_fileAs->clear();
    m_fileAs->addItems(proposal.choices);
    m_fileAs->setEditText(proposal.text);
}

ContactEntryBoxes TFrmContactEntry::boxes() const
{
    // WebPageWithScheme is applied again here, so an address left in the box without
    // editingFinished is saved and compared with its scheme.
    return {m_title->currentText(), m_suffix->currentText(), m_fileAs->currentText(), m_categories->text(),
            WebPageWithScheme(m_webPage->text())};
}

void TFrmContactEntry::choosePhoneKind(int box, const QString& kind)
{
    // An unknown kind maps to an empty field name and changes nothing, leaving the old binding and
    // caption in place.
    const QString field = ContactPhoneField(kind);
    if (field.isEmpty())
        return;
    link(m_phoneLinks[size_t(box)], m_phoneEdits[size_t(box)], field);
    // The caption is the kind plus dots, which checkPhoneNumber turns back into the kind through
    // ContactKindOfCaption.
    m_phoneButtons[size_t(box)]->setText(kind + QStringLiteral("..."));
}

void TFrmContactEntry::chooseAddressKind(const QString& kind)
{
    const ContactAddressFields fields = ContactAddressFieldsOf(kind);
    // An unknown kind has no street field and leaves all five boxes as they were.
    if (fields.street.isEmpty())
        return;
    const std::array<QWidget*, 5> editors{m_street, m_city, m_stateBox, m_postalCode, m_country};
    const QStringList names = fields.all();
    // Boxes and field names are paired by position, so fields.all() must give at least five names
    // in the order street, city, state, postal code, country.
    for (size_t i = 0; i < editors.size(); ++i)
        link(m_addressLinks[i], editors[i], names[int(i)]);
    m_addressButton->setText(kind + QStringLiteral("..."));
}

void TFrmContactEntry::chooseEmailKind(const QString& kind)
{
    const ContactEmailFields fields = ContactEmailFieldsOf(kind);
    if (fields.address.isEmpty())
        return;
    // The address and its display name are rebound together, so both boxes follow the same e-mail
    // kind.
    link(m_emailLink, m_email, fields.address);
    link(m_displayLink, m_displayAs, fields.displayName);
    m_emailButton->setText(kind + QStringLiteral("..."));
}

void TFrmContactEntry::checkPhoneNumber(int box)
{
    // The kind is recovered from the caption that choosePhoneKind set. The dialog starts with the
    // box's current text as its local number.
    const QString kind = ContactKindOfCaption(m_phoneButtons[size_t(box)]->text());
    TFrmCheckPhoneNumber dialog(kind + QLatin1Char(':'), m_phoneEdits[size_t(box)]->text(), this);
    if (dialog.run() != QDialog::Accepted)
        return;
    const QString number = dialog.number();
    // A blank result clears the field with a null string; anything else is stored untrimmed,
    // exactly as the dialog built it. refresh makes the box show the new value; m_phoneLinks[box]
    // exists once run has chosen the starting kinds.
    m_state.setField(ContactPhoneField(kind), number.trimmed().isEmpty() ? QString() : number);
    m_phoneLinks[size_t(box)]->refresh();
}

void TFrmContactEntry::choosePicture()
{
    const QString path =
        platform::askOpenFileName({QString(), QString(), QStringLiteral("JPEG Image Files (*.jpg)|*.jpg"), this});
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened is ignored. Otherwise its whole content goes into the Icon
    // field, which puts the contact into edit state, and showPicture then finds out whether it is
    // a picture.
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_state.setField(QStringLiteral("Icon"), file.readAll());
    showPicture();
}

void TFrmContactEntry::showPicture()
{
    QPixmap picture;
    // A missing Icon field, a null value or bytes that are not an image all leave picture null,
    // and the button then shows the Add photo text.
    const Field* icon = m_state.contacts()->findField(QStringLiteral("Icon"));
    if (icon && !icon->isNull())
        picture.loadFromData(icon->value().toByteArray());
    if (picture.isNull()) {
        m_picture->setIcon(QIcon());
        m_picture->setText(QStringLiteral("Add\nphoto"));
        return;
    }
    m_picture->setText(QString());
    // The picture is scaled to the 66 px square icon size, keeping its aspect ratio, so a wide
    // photo uses the full width and less height.
    m_picture->setIcon(QIcon(picture.scaled(m_picture->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QString TFrmContactEntry::saveQuestion() const
{
    return QStringLiteral("Do you want to save?");
}

void TFrmContactEntry::navigate(ContactStep step)
{
    // Move saves the boxes and moves only when saving worked. On false the window stays on the
    // same contact and keeps the typed boxes; after a move the unbound boxes are re-read for the
    // new contact.
    if (m_state.Move(step, boxes()))
        loadBoxes();
}

} // namespace velmora
