/*
 * A modal editor for the current row of a users dataset, laid out on a Resource tab and an
 * Advanced tab whose editors are each tied to one field by a FieldLink. Each button runs its
 * action inside RunReportingErrors, so a thrown error is shown and the editor stays open. Prev and
 * Next check and post the row before moving, and Save posts and accepts. Cancel, Delete, Esc and
 * the window's close all end in QDialog::reject. m_closing is set only around the editor's own
 * accept and reject, which lets closeEvent turn any other close into a cancel.
 */
#include "velmora/lists/frm_resource_entry.h"

#include "components/color_box.h"
#include "components/field_link.h"
#include "components/image_lists.h"
#include "datastore/abort_error.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/record_validity.h"
#include "foundation/code_names.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/wait_cursor.h"
#include "platform/file_dialogs.h"
#include "velmora/lists/reference_entry_page.h"
#include "velmora/lists/value_list_combo.h"
#include "velmora/shell/value_lists.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int kNewMode = 2;

// A date that may be empty: its lowest date stands for "none".
QDateEdit* optionalDateEdit()
{
    auto* edit = new QDateEdit;
    edit->setCalendarPopup(true);
    // The special value text is shown whenever the date equals this minimum, so that value reads
    // as blank.
    edit->setMinimumDate(QDate(1800, 1, 1));
    edit->setSpecialValueText(QStringLiteral(" "));
    // The date is shown in the locale's short date format.
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return edit;
}

QDoubleSpinBox* numberEdit(double maximum, int decimals)
{
    // The range runs from 0 up to maximum with the given decimals; for example, work days run from
    // 0 to 7 with one decimal.
    auto* edit = new QDoubleSpinBox;
    edit->setRange(0, maximum);
    edit->setDecimals(decimals);
    edit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return edit;
}

QIcon resourceIcon(int index)
{
    // Returns resource icon number index at 16 pixels, for the Icon combos.
    return QIcon(ResourceIcon(index, 16));
}

QString choosePictureFile(QWidget* parent)
{
    // Only bitmap files are offered.
    return platform::askOpenFileName({QString(), QString(), QStringLiteral("Bitmaps|*.bmp"), parent});
}

} // namespace

TFrmResourceEntry::TFrmResourceEntry(DataSet* users, QWidget* parent)
    : QDialog(parent), m_users(users), m_choosePicture(&choosePictureFile)
{
    setObjectName(QStringLiteral("FrmResourceEntry"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildResourcePage(), tr("Resource"));
    m_pages->addTab(buildAdvancedPage(), tr("Advanced"));
    layout->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    auto* howDoI = new QToolButton(this);
    howDoI->setText(tr("How Do I?"));
    howDoI->setIcon(ToolBarIcon(ToolBarImage::Help));
    howDoI->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    howDoI->setPopupMode(QToolButton::InstantPopup);
    auto* topics = new QMenu(howDoI);
    topics->addAction(tr("Add resource"), this, [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Resources.htm")); });
    howDoI->setMenu(topics);
    buttons->addWidget(howDoI);
    auto* remove = new QPushButton(ToolBarIcon(ToolBarImage::Delete), tr("Delete"), this);
    remove->setObjectName(QStringLiteral("Delete"));
    // Like every button here, Delete runs its action inside RunReportingErrors, so a thrown error
    // is shown instead of leaving the slot.
    connect(remove, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ActionDeleteExecute(); }); });
    buttons->addWidget(remove);
    buttons->addStretch(1);
    m_prev = new QPushButton(ToolBarIcon(ToolBarImage::Previous), tr("Prev"), this);
    m_prev->setObjectName(QStringLiteral("Prev"));
    connect(m_prev, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ActionPrevExecute(); }); });
    buttons->addWidget(m_prev);
    m_next = new QPushButton(ToolBarIcon(ToolBarImage::Next), tr("Next"), this);
    m_next->setObjectName(QStringLiteral("Next"));
    connect(m_next, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ActionNextExecute(); }); });
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    auto* save = new QPushButton(ToolBarIcon(ToolBarImage::Save), tr("&Save and Close"), this);
    save->setObjectName(QStringLiteral("SaveAndClose"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save is the default button, so Enter in a field saves and closes.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this,
            [this] { RunReportingErrors(this, [this] { ActionSaveAndCloseExecute(); }); });
    buttons->addWidget(save);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ActionCancelExecute(); }); });
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(560, 480);
}

QWidget* TFrmResourceEntry::buildResourcePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(page);
    QFormLayout* form = MakeEntryForm(top);
    // Names each editor after its field, adds it as a form row and links it to that field of
    // m_users.
    auto bind = [&](QFormLayout* on, const QString& label, const QString& field, QWidget* editor) {
        editor->setObjectName(field);
        on->addRow(label, editor);
        new FieldLink(m_users, field, editor);
    };
    m_name = new QLineEdit;
    bind(form, tr("*Resource:"), QStringLiteral("FullName"), m_name);
    bind(form, tr("Color:"), QStringLiteral("Color"), new ColorBox);
    bind(form, tr("EMail:"), QStringLiteral("EMail"), new QLineEdit);
    bind(form, tr("Icon:"), QStringLiteral("Icon"), ValueListCombo(ResourceIconValues(), resourceIcon, kResourceIconDropDownRows));
    auto* displayed = new QCheckBox(tr("Display in Calendar"));
    // The row has no label because the check box carries its own text.
    bind(form, QString(), QStringLiteral("IsDisplayed"), displayed);
    // These times are shown as labels, so they are read here, not edited.
    bind(form, tr("Created Time:"), QStringLiteral("TimeCreated"), new QLabel);
    bind(form, tr("Modified Time:"), QStringLiteral("TimeModified"), new QLabel);
    column->addWidget(top);

    auto* work = new QGroupBox(tr("Work"), page);
    QFormLayout* workForm = MakeEntryForm(work);
    bind(workForm, tr("Identity:"), QStringLiteral("UserNumber"), new QLineEdit);
    bind(workForm, tr("Work Type:"), QStringLiteral("WorkType"), ValueListCombo(WorkTypeValues()));
    // Work days go up to 7 with one decimal; work hours below go up to 24 with two.
    bind(workForm, tr("Work Days:"), QStringLiteral("WorkDays"), numberEdit(7, 1));
    bind(workForm, tr("Work Hours:"), QStringLiteral("WorkHours"), numberEdit(24, 2));
    column->addWidget(work);
    column->addStretch(1);
    return page;
}

QWidget* TFrmResourceEntry::buildAdvancedPage()
{
    auto* page = new QWidget;
    QFormLayout* form = MakeEntryForm(page);
    // Unlike the first page's bind, this one keeps an object name the editor already has.
    auto bind = [&](const QString& label, const QString& field, QWidget* editor) {
        if (editor->objectName().isEmpty())
            editor->setObjectName(field);
        form->addRow(label, editor);
        new FieldLink(m_users, field, editor);
    };
    bind(tr("Gender:"), QStringLiteral("Gender"), ValueListCombo(GenderValues(), &StatusIcon));
    bind(tr("Job Title:"), QStringLiteral("JobTitle"), new QLineEdit);
    bind(tr("PIN:"), QStringLiteral("PINNumber"), new QLineEdit);
    bind(tr("SSN:"), QStringLiteral("SSNNumber"), new QLineEdit);
    bind(tr("Birthday:"), QStringLiteral("Birthday"), optionalDateEdit());
    bind(tr("Anniversary:"), QStringLiteral("Anniversary"), optionalDateEdit());

    auto* pictureRow = new QWidget(page);
    auto* pictureLayout = new QHBoxLayout(pictureRow);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(pictureRow);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setFixedSize(120, 120);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    pictureLayout->addWidget(m_picture);
    auto* pictureMenu = new QMenu(pictureRow);
    pictureMenu->addAction(tr("Get Picture..."), this,
                           [this] { RunReportingErrors(this, [this] { ActionGetPictureExecute(); }); });
    pictureMenu->addAction(tr("Remove Picture"), this,
                           [this] { RunReportingErrors(this, [this] { ActionRemovePictureExecute(); }); });
    auto* pictureButton = new QToolButton(pictureRow);
    pictureButton->setText(tr("Picture"));
    pictureButton->setPopupMode(QToolButton::InstantPopup);
    pictureButton->setMenu(pictureMenu);
    pictureLayout->addWidget(pictureButton, 0, Qt::AlignBottom);
    pictureLayout->addStretch(1);
    form->addRow(tr("Pictures:"), pictureRow);
    // A second editor for the Icon field. Its own object name sets it apart from the first page's
    // combo, which is already named Icon.
    auto* icon = ValueListCombo(ResourceIconValues(), resourceIcon, kResourceIconDropDownRows);
    icon->setObjectName(QStringLiteral("AdvancedIcon"));
    bind(tr("Icon:"), QStringLiteral("Icon"), icon);

    // Redraws the picture whenever the current row changes, as after Prev and Next.
    connect(m_users, &DataSet::currentChanged, this, &TFrmResourceEntry::showPicture);
    return page;
}

void TFrmResourceEntry::Prepare(int mode)
{
    // Resets the editor to the first tab and to the current row's picture and move buttons; call
    // it before showing the editor.
    m_mode = mode;
    setWindowTitle(EntryCaption(QStringLiteral("Resource"), mode));
    m_pages->setCurrentIndex(0);
    showPicture();
    updateMoveButtons();
    m_name->setFocus();
}

void TFrmResourceEntry::ActionSaveAndCloseExecute()
{
    m_pages->setFocus(); // ends an edit in progress
    {
        // The wait cursor lasts only for the post; if the post fails, the editor stays open.
        const WaitCursor wait;
        if (!PostEdition(m_users))
            return;
    }
    // m_closing is set around accept so closeEvent lets this close through.
    m_closing = true;
    accept();
    m_closing = false;
}

void TFrmResourceEntry::move(int distance)
{
    try {
        // A row the check finds invalid, or an AbortError thrown by the check, leaves the editor
        // on the current row.
        if (!ADOQueryCheckRecordValidityGeneral(m_users, true))
            return;
    } catch (const AbortError&) {
        return;
    }
    // Moves only after the post succeeds; checkBrowseMode comes before moveBy.
    if (!PostEdition(m_users))
        return;
    m_users->checkBrowseMode();
    m_users->moveBy(distance);
    updateMoveButtons();
}

void TFrmResourceEntry::ActionPrevExecute()
{
    move(-1);
}

void TFrmResourceEntry::ActionNextExecute()
{
    move(+1);
}

void TFrmResourceEntry::updateMoveButtons()
{
    // recNo is read as a 1-based position. With 5 rows, place 1 enables only Next and place 5 only
    // Prev; a place of 0 or less disables both.
    const int place = m_users->recNo();
    const int count = m_users->recordCount();
    m_prev->setEnabled(place > 1);
    m_next->setEnabled(place > 0 && place < count);
}

void TFrmResourceEntry::ActionCancelExecute()
{
    // Mode 1 drops the pending changes; mode 2 the new row itself.
    if (m_users->isEditing())
        m_users->cancel();
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

void TFrmResourceEntry::ActionDeleteExecute()
{
    // A row still being inserted is cancelled rather than deleted; if DeleteARecord throws, the
    // reject below is skipped and the editor stays open.
    if (m_users->state() == DataSetState::Insert)
        m_users->cancel();
    else
        DeleteARecord(m_users);
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

void TFrmResourceEntry::ActionGetPictureExecute()
{
    const QString path = m_choosePicture(this);
    // An empty path is taken as no file chosen.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowWarning(tr("The picture %1 could not be read: %2.\r\nChoose another file.").arg(path, file.errorString()));
        return;
    }
    // The bytes are stored without being checked as an image; showPicture shows No picture if they
    // don't load.
    setPicture(file.readAll());
}

void TFrmResourceEntry::ActionRemovePictureExecute()
{
    // An empty value clears the picture.
    setPicture(QByteArray());
}

void TFrmResourceEntry::setPicture(const QByteArray& bytes)
{
    // The row is put into edit mode before the field is set; the change is then stored by Save or
    // a move, or dropped by Cancel.
    if (!m_users->isEditing())
        m_users->edit();
    m_users->fieldByName(QStringLiteral("Picture")).setValue(bytes);
    showPicture();
}

void TFrmResourceEntry::showPicture()
{
    QPixmap pixmap;
    const Field* field = m_users->isActive() ? m_users->findField(QStringLiteral("Picture")) : nullptr;
    // Loads only for a current row or one being edited. With no Picture field, an inactive dataset
    // or bytes that don't load, the label says No picture.
    if (field && (m_users->recNo() > 0 || m_users->isEditing()))
        pixmap.loadFromData(field->asBytes());
    if (pixmap.isNull()) {
        m_picture->setPixmap({});
        m_picture->setText(tr("No picture"));
    } else {
        // The image is scaled to 4 pixels under the label's size, inside its frame, keeping its
        // aspect ratio.
        m_picture->setPixmap(pixmap.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void TFrmResourceEntry::reject()
{
    // Esc takes the same path as the Cancel button.
    ActionCancelExecute();
}

void TFrmResourceEntry::closeEvent(QCloseEvent* event)
{
    // A close not started by this editor is ignored and turned into a cancel, which then closes
    // the dialog through reject with m_closing set.
    if (!m_closing) {
        event->ignore();
        RunReportingErrors(this, [this] { ActionCancelExecute(); });
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace velmora
