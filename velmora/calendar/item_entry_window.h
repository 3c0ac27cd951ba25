#pragma once
// What the item editors' windows (appointments, tasks, contacts) share: the
// decision as the window closes (offer to save, drop, or stay open), the
// Save and Close, Cancel and Delete commands, the categories picker and the
// stored placement.

#include <QDialog>
#include <QString>

class QCloseEvent;
class QLineEdit;

namespace velmora {

class EditedEntry;
class TDMVelmora;

class ItemEntryWindow : public QDialog {
public:
    QLineEdit* categoriesEdit() const { return m_categories; }

protected:
    ItemEntryWindow(TDMVelmora& dm, QString placementKey, QWidget* parent);

    virtual EditedEntry& entry() = 0;
    // Saves what the controls hold; false (with the user told) keeps the
    // editor open.
    virtual bool saveTyped() = 0;
    // Whether the controls hold something other than what is stored.
    virtual bool typedChanged() const = 0;
    // Asked before a changed item is dropped on closing.
    virtual QString saveQuestion() const;

    void saveAndClose();
    void cancelAndClose();
    void deleteAndClose();
    void chooseCategories();
    // For a command that has dealt with the item itself.
    void closeDecided();
    // A new round of editing: closing decides again.
    void startDeciding() { m_decided = false; }

    void restorePlacement();
    void writePlacement();

    void closeEvent(QCloseEvent* event) override;
    // Escape closes as the window's close box does.
    void reject() override;

    TDMVelmora& m_dm;
    QLineEdit* m_categories = nullptr;
    bool m_decided = false; // saved and closing, cancelled or deleted

private:
    QString m_placementKey;
};

} // namespace velmora
