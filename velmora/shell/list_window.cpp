/*
 * Provides the base list window. Unless it is silent, the constructor takes the bus under the
 * caption and passes every posted message to runMessage. runMessage sends view switches to onView
 * and known command numbers through runCommand's switch to the virtual handlers; other numbers are
 * dropped. Commands are child QActions that are found again by object name, and addToolBar makes
 * the single bar that onStyle restyles.
 */
#include "velmora/shell/list_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QToolBar>

#include "foundation/debug_agent.h"
#include "platform/window_bus.h"
#include "velmora/shell/display_look.h"

namespace velmora {

ListWindow::ListWindow(const QString& caption, const QString& settingsKey, QWidget* parent, BusPresence presence)
    : QWidget(parent), m_settingsKey(settingsKey), m_listener(std::make_unique<platform::WindowBusListener>())
{
    setWindowTitle(caption);
    // A silent window returns before listen and connect, so nothing posted ever reaches it.
    if (presence == BusPresence::Silent)
        return;
    // A caption that is already taken is only logged; the window still answers direct runCommand
    // calls and its own buttons.
    if (!m_listener->listen(caption))
        SendDebugMessage(QStringLiteral("ListWindow"), kTraceLevel,
                         QStringLiteral("ListWindow: the caption is taken, commands will not reach it: ") + caption);
    connect(m_listener.get(), &platform::WindowBusListener::posted, this,
            [this](int message, qint64 wParam, qint64 lParam) { runMessage(message, wParam, lParam); });
}

ListWindow::~ListWindow() = default;

bool ListWindow::isListening() const
{
    return m_listener->isListening();
}

void ListWindow::runMessage(int message, qint64 wParam, qint64 /*lParam*/)
{
    // View switches are tested first; all other numbers go through ListCommandOf.
    if (IsViewMessage(message)) {
        onView(message);
        return;
    }
    // Unknown numbers are ignored without notice, and lParam plays no part.
    if (const std::optional<ListCommand> command = ListCommandOf(message))
        runCommand(*command, wParam);
}

void ListWindow::runCommand(ListCommand command, qint64 wParam)
{
    switch (command) {
    // The two span commands collapse into one handler with a direction: -1 for prior, +1 for next.
    case ListCommand::PriorSpan: onSpan(-1); break;
    case ListCommand::NextSpan: onSpan(+1); break;
    case ListCommand::Refresh: onRefresh(); break;
    case ListCommand::Save: onSave(); break;
    case ListCommand::New: onNew(); break;
    case ListCommand::Delete: onDelete(); break;
    case ListCommand::Edit: onEdit(); break;
    // The three zoom commands share onZoom, which receives the command to tell them apart.
    case ListCommand::ZoomIn:
    case ListCommand::ZoomOut:
    case ListCommand::UndoZoom: onZoom(command); break;
    case ListCommand::ReloadItems: onReloadItems(); break;
    case ListCommand::Print: onPrint(); break;
    case ListCommand::PrintPreview: onPrintPreview(); break;
    case ListCommand::PageSetup: onPageSetup(); break;
    case ListCommand::PrintDesign: onPrintDesign(); break;
    case ListCommand::Properties: onProperties(); break;
    case ListCommand::Splitter: onSplitter(); break;
    case ListCommand::GridBackground: onGridBackground(); break;
    // Only the style command reads wParam, as the style number.
    case ListCommand::Style: onStyle(int(wParam)); break;
    }
}

QAction* ListWindow::addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                               const std::function<void()>& run)
{
    auto* command = new QAction(text, this);
    command->setObjectName(name);
    // An empty sequence leaves the action with no shortcut at all.
    if (!shortcut.isEmpty()) {
        command->setShortcut(shortcut);
        // The shortcut fires only while the focus is inside this window, so two list windows with
        // the same key never compete.
        command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // run is copied into the lambda, so the caller's function object may go away after this
    // returns.
    connect(command, &QAction::triggered, this, [run] { run(); });
    // Adding the action to the widget is what makes its shortcut active.
    QWidget::addAction(command);
    return command;
}

void ListWindow::placeOnToolBar(QToolBar* bar, QAction* command, const QIcon& icon, bool named)
{
    command->setIcon(icon);
    // Low priority lets a bar that shows text beside icons drop this action's text first when it
    // runs out of room.
    if (!named)
        command->setPriority(QAction::LowPriority);
    bar->addAction(command);
}

QAction* ListWindow::action(const QString& name) const
{
    // Only direct children are searched, so a same-named action inside a nested widget is never
    // returned.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QToolBar* ListWindow::addToolBar(QBoxLayout* layout)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    // 20-pixel icons with their text beside them.
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolBar);
    return m_toolBar;
}

void ListWindow::onStyle(int style)
{
    // Before addToolBar has run, the style is ignored.
    if (m_toolBar)
        m_toolBar->setStyleSheet(displayLookOf(style).toolBarSheet);
}

} // namespace velmora
