/*
 * Shows the queue of due reminders in a window: a grid of queued rows, details of the current row,
 * and buttons, a context menu and a snooze list that hand the work to the reminder actions. The
 * queue dataset and the grid selection are kept on the same row by two handlers that share one
 * guard flag, and each move refreshes the detail labels and the rich text. The window also listens
 * on the window bus under its caption: posted messages show it, close it or pop up the menu, and
 * copy-data strings arrive as command names. Closing, by any path, closes the queue once and stops
 * listening.
 */
#include "alert/frm_reminder.h"

#include "alert/queue_entry.h"
#include "alert/queue_grid_model.h"
#include "alert/reminder_module.h"
#include "datastore/dataset.h"
#include "foundation/debug_agent.h"
#include "foundation/durations.h"
#include "foundation/help.h"
#include "foundation/help_icon.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmReminder");
// Starting size before centring; the two heights below are the sizes used when the detail text is
// shown or hidden.
constexpr int kClientWidth = 482;
constexpr int kClientHeight = 298;
constexpr int kExpandedHeight = 444;
constexpr int kCollapsedHeight = 328;

QToolButton* actionButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button is built from its action, so its text, tooltip and triggering follow the action.
    button->setMinimumWidth(84);
    return button;
}

} // namespace

// With CustomizeWindowHint only the listed title-bar hints apply, so the window has a title,
// system menu, minimize and close button but no maximize button.
TFrmReminder::TFrmReminder(TDMReminder& module, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_module(module),
      m_actions(module)
{
    setObjectName(QStringLiteral("FrmReminder"));
    setWindowTitle(ReadProductName() + QStringLiteral(" Message"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // Every action is created before the layout and menu because both look actions up by object
    // name, so the actions must exist first.
    makeAction("ActionDismissAll", QStringLiteral("Dismiss &All"), QStringLiteral("Dismiss all entries and exit."),
               &TFrmReminder::ActionDismissAllExecute);
    makeAction("ActionDismiss", QStringLiteral("&Dismiss"), QStringLiteral("Dismiss the selected entry."),
               &TFrmReminder::ActionDismissExecute);
    makeAction("ActionSnooze", QStringLiteral("&Snooze"), QStringLiteral("Snooze the selected entry."),
               &TFrmReminder::ActionSnoozeExecute);
    QAction* more = makeAction("ActionShowMore", QStringLiteral("&More >>"),
                               QStringLiteral("Show details of the selected entry."),
                               &TFrmReminder::ActionShowMoreExecute);
    // Checkable so that its checked state records whether the details are expanded;
    // ActionShowMoreExecute reads that state.
    more->setCheckable(true);
    QAction* help = makeAction("ActionHelp", QString(), QStringLiteral("Help about this application."),
                               &TFrmReminder::ActionHelpExecute);
    help->setIcon(HelpIcon());
    // The action is added to the window, so F1 works anywhere inside it.
    help->setShortcut(QKeySequence(Qt::Key_F1));
    makeAction("ActionPlay", QStringLiteral("&Play"), QStringLiteral("Replay this item."),
               &TFrmReminder::ActionPlayExecute);
    makeAction("ActionPlayAll", QStringLiteral("P&lay All"), QStringLiteral("Play all items."),
               &TFrmReminder::ActionPlayAllExecute);
    makeAction("ActionCopyToClipboard", QStringLiteral("Copy to Clipboard"), QStringLiteral("Copy to clipboard"),
               &TFrmReminder::ActionCopyToClipboardExecute);

    buildLayout();
    buildMenu();

    // Creation: centred on the screen, due text cleared, the queue read anew.
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    m_due->clear();
    // The queue is reopened and placed on its first row; after that, its currentChanged signal
    // drives the grid selection.
    if (DataSet* queue = m_module.qryTempNotification()) {
        queue->setSql(QStringLiteral("SELECT * FROM TempNotification"));
        queue->open();
        queue->first();
        connect(queue, &DataSet::currentChanged, this, &TFrmReminder::syncQueueToGrid);
    }
    // The model gets the queue even when it is null; each model reset reruns syncQueueToGrid, so a
    // reloaded grid reselects the queue's current row.
    m_model->setQueue(m_module.qryTempNotification());
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrmReminder::syncQueueToGrid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmReminder::syncGridToQueue);
    // Run once by hand so the first row is selected and shown before any signal fires.
    syncQueueToGrid();
    // Listening starts last, once the queue and grid are ready for any command that arrives.
    listenOnBus();
}

TFrmReminder::~TFrmReminder()
{
    // Queue signals are cut here so they no longer reach this window once it is destroyed.
    if (DataSet* queue = m_module.qryTempNotification())
        disconnect(queue, nullptr, this, nullptr);
}

QAction* TFrmReminder::makeAction(const char* name, const QString& caption, const QString& hint,
                                  void (TFrmReminder::*handler)())
{
    // Parented to and added to the window, so action() can find it by object name and its shortcut
    // is active in the window.
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

QAction* TFrmReminder::action(const QString& name) const
{
    // Returns nullptr for a name that no action has.
    return findChild<QAction*>(name);
}

void TFrmReminder::buildLayout()
{
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_subject = new QLabel(this);
    QFont bold = m_subject->font();
    bold.setBold(true);
    m_subject->setFont(bold);
    m_subject->setTextFormat(Qt::PlainText);
    m_due = new QLabel(this);
    m_place = new QLabel(this);
    m_place->setTextFormat(Qt::PlainText);

    auto* helpButton = new QToolButton(this);
    helpButton->setDefaultAction(action(QStringLiteral("ActionHelp")));
    helpButton->setAutoRaise(true);

    auto* details = new QGridLayout;
    details->addWidget(m_subject, 0, 0, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Due:"), this), 1, 0);
    details->addWidget(m_due, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Place:"), this), 2, 0);
    details->addWidget(m_place, 2, 1);
    details->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(details, 1);
    top->addWidget(helpButton, 0, Qt::AlignTop);

    m_model = new QueueGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    // The grid maps its point from its viewport and the window maps from itself, so both menus
    // open at the right screen point.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { PopupMenuAt(m_grid->viewport()->mapToGlobal(point)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const char* name : {"ActionPlayAll", "ActionPlay", "ActionDismissAll", "ActionDismiss"})
        buttons->addWidget(actionButton(action(QLatin1String(name)), this));

    m_snoozeList = new QComboBox(this);
    // Opens on the first choice; DisplayData later selects the choice that matches each row's
    // stored snooze time.
    m_snoozeList->addItems(SnoozeChoices());
    m_snoozeList->setCurrentIndex(0);
    auto* snooze = new QHBoxLayout;
    snooze->addWidget(new QLabel(QStringLiteral("Click Snooze to be reminded again in: "), this));
    snooze->addWidget(m_snoozeList, 1);
    snooze->addWidget(actionButton(action(QStringLiteral("ActionSnooze")), this));
    snooze->addWidget(actionButton(action(QStringLiteral("ActionShowMore")), this));

    m_rich = new QTextEdit(this);
    m_rich->setReadOnly(true);
    m_rich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Hidden until More is checked.
    m_rich->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    layout->addLayout(snooze);
    layout->addWidget(m_rich, 1);
}

void TFrmReminder::buildMenu()
{
    m_menu = new QMenu(this);
    const auto add = [this](const char* name) { m_menu->addAction(action(QLatin1String(name))); };
    add("ActionPlay");
    add("ActionPlayAll");
    m_menu->addSeparator();
    add("ActionCopyToClipboard");
    m_menu->addSeparator();
    add("ActionDismiss");
    add("ActionDismissAll");
    m_menu->addSeparator();
    add("ActionSnooze");
    m_menu->addSeparator();
    add("ActionShowMore");
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { PopupMenuAt(mapToGlobal(point)); });
}

void TFrmReminder::listenOnBus()
{
    m_listener = new platform::WindowBusListener(this);
    // The caption is the address that senders on the bus use. If another window already holds it,
    // the failure is only traced and the form goes on.
    if (!m_listener->listen(windowTitle()))
        SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("TFrmReminder: the caption is already taken: ") + windowTitle());
    connect(m_listener, &platform::WindowBusListener::posted, this, &TFrmReminder::onPosted);
    connect(m_listener, &platform::WindowBusListener::copyData, this,
            [this](qint64, const QByteArray& data) { CommandCenter(CopyDataText(data)); });
}

void TFrmReminder::onPosted(int message, qint64 wParam, qint64 lParam)
{
    switch (message) {
    case WM_ShowNextReminder:
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("TFrmReminder.ShowNextReminder gets WM_ShowNextReminder MSG."));
        // The module reloads the reminders before the window is brought to the front.
        m_module.GetReminders();
        showNormal();
        raise();
        activateWindow();
        break;
    case WM_CloseFormSilently:
        close();
        break;
    case WM_PopupReminderMenu:
        // wParam and lParam carry the screen x and y of the point where the menu opens.
        PopupMenuAt(QPoint(int(wParam), int(lParam)));
        break;
    default:
        break;
    }
}

void TFrmReminder::ShowReminders()
{
    m_grid->setColumnHidden(0, false);
    showNormal();
    raise();
    activateWindow();
    // Pending events are processed so the window has its final geometry before the animation reads
    // it.
    QApplication::processEvents();
    // Grows from its centre to its full size.
    const QRect full = geometry();
    // Animates from a 1×1 rectangle at the centre to the full rectangle over 250 ms, and deletes
    // itself when it stops.
    auto* grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(250);
    grow->setStartValue(QRect(full.center(), QSize(1, 1)));
    grow->setEndValue(full);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    raise();
    DisplayData();
}

void TFrmReminder::DisplayData()
{
    DataSet* queue = m_module.qryTempNotification();
    // With no open, non-empty queue every detail is cleared, so no stale row stays on screen.
    const bool hasEntry = queue && queue->isActive() && !queue->isEmpty();
    if (!hasEntry) {
        m_subject->clear();
        m_due->clear();
        m_place->clear();
        m_rich->clear();
        return;
    }
    m_subject->setText(queue->fieldByName(QStringLiteral("Subject")).asString().trimmed());
    // A reminder that fell due while the machine was off says so.
    const bool missed = queue->fieldByName(QStringLiteral("V2")).asString().trimmed() == kMissedMark;
    m_due->setText((missed ? QStringLiteral("Missed: ") : QString())
                   + ReminderActions::DueText(queue->fieldByName(QStringLiteral("StartTime")).asDateTime()));
    m_place->setText(queue->fieldByName(QStringLiteral("PlaceName")).asString().trimmed());

    // Rich text when it is, else the stored text as it stands.
    m_rich->clear();
    const Field& rich = queue->fieldByName(QStringLiteral("RichDescription"));
    // A null or empty description leaves the box empty; only text that Qt judges might be rich is
    // shown as HTML.
    if (!rich.isNull()) {
        const QString text = rich.asString();
        if (!text.isEmpty()) {
            if (Qt::mightBeRichText(text))
                m_rich->setHtml(text);
            else
                m_rich->setPlainText(text);
        }
    }
    // Marked unmodified so the loaded text does not count as an edit.
    m_rich->document()->setModified(false);

    // The row's stored snooze minutes pick the list entry through SnoozeIndexFor.
    m_snoozeList->setCurrentIndex(
        ReminderActions::SnoozeIndexFor(int(queue->fieldByName(QStringLiteral("SnoozeTime")).asInteger())));
}

void TFrmReminder::syncQueueToGrid()
{
    // m_syncing breaks a loop: selecting a grid row fires currentRowChanged, which would otherwise
    // move the queue and fire currentChanged back here.
    if (m_syncing)
        return;
    m_syncing = true;
    DataSet* queue = m_module.qryTempNotification();
    if (queue && queue->isActive() && !queue->isEmpty()) {
        const int row = m_model->rowOf(queue->bookmark());
        // row is -1 when the model holds no row for the bookmark, and the selection then stays as
        // it is.
        if (row >= 0 && m_grid->currentIndex().row() != row)
            m_grid->selectRow(row);
    }
    m_syncing = false;
    // Details are refreshed even for an empty queue, which clears them.
    DisplayData();
}

void TFrmReminder::syncGridToQueue()
{
    if (m_syncing)
        return;
    DataSet* queue = m_module.qryTempNotification();
    const Bookmark mark = m_model->bookmarkOf(m_grid->currentIndex().row());
    // Nothing moves when the grid row has no bookmark or the queue no longer accepts it.
    if (!queue || mark.isNull() || !queue->bookmarkValid(mark))
        return;
    m_syncing = true;
    queue->gotoBookmark(mark);
    m_syncing = false;
    DisplayData();
}

// Dismiss and Snooze return a flag taken as the queue now being empty; the window closes only
// then.
void TFrmReminder::closeWhenEmpty(bool empty)
{
    if (empty)
        close();
}

void TFrmReminder::CommandCenter(const QString& command)
{
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("CommandCenter, strCmdName Received: ") + command);
    // Names must match exactly; any other command is traced above and otherwise ignored.
    if (command == QLatin1String("Play"))
        ActionPlayExecute();
    else if (command == QLatin1String("Play All"))
        ActionPlayAllExecute();
    else if (command == QLatin1String("Dismiss"))
        ActionDismissExecute();
    else if (command == QLatin1String("Dismiss All"))
        ActionDismissAllExecute();
    else if (command == QLatin1String("Snooze"))
        ActionSnoozeExecute();
}

void TFrmReminder::PopupMenuAt(const QPoint& screenPoint)
{
    m_menu->popup(screenPoint);
}

void TFrmReminder::ActionDismissExecute()
{
    closeWhenEmpty(m_actions.Dismiss());
}

void TFrmReminder::ActionDismissAllExecute()
{
    // Unlike Dismiss and Snooze, Dismiss All always closes the window.
    m_actions.DismissAll();
    close();
}

void TFrmReminder::ActionSnoozeExecute()
{
    // The snooze length is the chosen list text converted to minutes.
    closeWhenEmpty(m_actions.Snooze(TextToMinutes(m_snoozeList->currentText())));
}

void TFrmReminder::ActionShowMoreExecute()
{
    QAction* more = action(QStringLiteral("ActionShowMore"));
    // The checked state has already toggled when triggered fires. Checked shows the rich text at
    // 444 pixels high, and unchecked hides it at 328.
    const bool expanded = more->isChecked();
    more->setText(expanded ? QStringLiteral("&More <<") : QStringLiteral("&More >>"));
    m_rich->setVisible(expanded);
    resize(width(), expanded ? kExpandedHeight : kCollapsedHeight);
}

void TFrmReminder::ActionHelpExecute()
{
    ShowHelpFile(QStringLiteral("Velmora Message\\VelmoraMessage.htm"));
}

void TFrmReminder::ActionPlayExecute()
{
    m_actions.Play();
}

void TFrmReminder::ActionPlayAllExecute()
{
    m_actions.PlayAll();
}

void TFrmReminder::ActionCopyToClipboardExecute()
{
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    // Sorted so the copied text follows grid order rather than the order in which rows were
    // selected.
    std::sort(rows.begin(), rows.end());
    QApplication::clipboard()->setText(m_model->rowsText(rows));
}

void TFrmReminder::closeEvent(QCloseEvent* event)
{
    // However the window goes, nothing it listed is shown again today.
    if (!m_closing) {
        // m_closing makes this block run once, so a second close event does not close the queue or
        // the listener again.
        m_closing = true;
        m_actions.CloseQueue();
        if (m_listener)
            m_listener->close();
    }
    // The event is always accepted; nothing here keeps the window open.
    event->accept();
}

} // namespace velmora
