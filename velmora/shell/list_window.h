#pragma once
// The base of every list window of the main program (tasks, appointments,
// contacts, notes, holidays, locations, regions, resources): it listens on
// the bus under its caption, turns the main window's command messages into
// calls of its handlers, and keeps the settings key its layout lives under.
// A list window derives from it and overrides the handlers it answers.

#include "velmora/shell/list_commands.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QIcon;
class QKeySequence;
class QToolBar;

namespace velmora {

namespace platform {
class WindowBusListener;
}

// A window made only to print (velmora_cli) stays off the bus, so it never
// takes the caption from the program's own page.
enum class BusPresence { Listen, Silent };

class ListWindow : public QWidget {
    Q_OBJECT
public:
    // caption: the window's (and its page's) caption, which the commands are
    // addressed to; settingsKey: below the product's key, e.g.
    // "Velmora Center\\Locations".
    ListWindow(const QString& caption, const QString& settingsKey, QWidget* parent = nullptr,
               BusPresence presence = BusPresence::Listen);
    ~ListWindow() override;

    QString caption() const { return windowTitle(); }
    QString settingsKey() const { return m_settingsKey; }
    // False when another window of the session holds the caption already.
    bool isListening() const;

    // What a command message does; also called directly by tests and by a
    // window's own buttons, so both take one path.
    void runCommand(ListCommand command, qint64 wParam = 0);
    virtual void runMessage(int message, qint64 wParam, qint64 lParam);
    // Asked before the main window closes; false (after telling the user
    // why) keeps it open.
    virtual bool canClose() { return true; }
    // A command of the window by its object name; null when it has none.
    QAction* action(const QString& name) const;
    // The bar made by addToolBar; null before.
    QToolBar* toolBar() const { return m_toolBar; }

protected:
    // A command of the window, found by its object name; its shortcut works
    // while the focus is inside the window.
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                        const std::function<void()>& run);
    // Puts a command on the tool bar; one that is not named shows only its
    // picture when the bar is short of room.
    static void placeOnToolBar(QToolBar* bar, QAction* command, const QIcon& icon, bool named);
    // The window's tool bar, at the end of the layout, as every list shows
    // it; its look then follows the control style (onStyle).
    QToolBar* addToolBar(QBoxLayout* layout);

    virtual void onNew() {}
    virtual void onEdit() {}
    virtual void onDelete() {}
    virtual void onSave() {}
    virtual void onRefresh() {}
    virtual void onReloadItems() { onRefresh(); }
    virtual void onPrint() {}
    virtual void onPrintPreview() {}
    virtual void onPageSetup() {}
    virtual void onPrintDesign() {}
    virtual void onProperties() {}
    virtual void onSpan(int /*direction: -1 prior, +1 next*/) {}
    virtual void onZoom(ListCommand /*ZoomIn, ZoomOut or UndoZoom*/) {}
    virtual void onSplitter() {}
    virtual void onGridBackground() {}
    // Gives the tool bar the look of the style (0..4).
    virtual void onStyle(int style);
    // A view switch of the task, appointment or calendar views.
    virtual void onView(int /*message*/) {}

private:
    QString m_settingsKey;
    QToolBar* m_toolBar = nullptr;
    std::unique_ptr<platform::WindowBusListener> m_listener;
};

} // namespace velmora
