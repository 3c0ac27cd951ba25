/*
 * Implements the close decision shared by the item editors. The Save and Close, Cancel and Delete
 * commands each deal with the item first and then call closeDecided, which sets m_decided and
 * closes. closeEvent stores the placement and, while nothing is decided, asks whether to save.
 * Escape reaches the same closeEvent through reject. A window that closes reports the entry's
 * closingResult as its dialog result.
 */
#include "velmora/calendar/item_entry_window.h"

#include "foundation/message_boxes.h"
#include "foundation/window_placement.h"
#include "velmora/calendar/edited_entry.h"
#include "velmora/calendar/entry_form_controls.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace velmora {

ItemEntryWindow::ItemEntryWindow(TDMVelmora& dm, QString placementKey, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_placementKey(std::move(placementKey))
{
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

QString ItemEntryWindow::saveQuestion() const
{
    return QStringLiteral("Do you want to save edition?");
}

void ItemEntryWindow::closeDecided()
{
    m_decided = true;
    close();
}

// A failed save leaves m_decided false and the window open, so the typed values stay.
void ItemEntryWindow::saveAndClose()
{
    if (saveTyped())
        closeDecided();
}

void ItemEntryWindow::cancelAndClose()
{
    entry().Cancel();
    closeDecided();
}

void ItemEntryWindow::deleteAndClose()
{
    entry().Delete();
    closeDecided();
}

void ItemEntryWindow::chooseCategories()
{
    PickEntryCategories(m_dm, m_categories, this);
}

void ItemEntryWindow::restorePlacement()
{
    RestoreWindowPlacement(*this, m_placementKey);
}

void ItemEntryWindow::writePlacement()
{
    StoreWindowPlacement(*this, m_placementKey);
}

void ItemEntryWindow::reject()
{
    close();
}

void ItemEntryWindow::closeEvent(QCloseEvent* event)
{
    writePlacement();
    if (!m_decided) {
        // A new item never saved, or values that differ from the stored
        // ones, are offered for saving; otherwise (or on No) the editing is
        // dropped, and with it a new item.
        EditedEntry& edited = entry();
        if ((edited.isUnsavedNew() || typedChanged()) && AskConfirm(saveQuestion(), true, true)) {
            if (!saveTyped()) {
                // Ignoring the event keeps the editor open after a failed save; m_decided stays
                // false, so the next close asks again.
                event->ignore();
                return;
            }
        } else {
            edited.Cancel();
        }
        m_decided = true;
    }
    QDialog::done(entry().closingResult());
    event->accept();
}

} // namespace velmora
