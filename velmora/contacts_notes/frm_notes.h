#pragma once
// TFrmNotes: the "Notes" page, every note in a grid with a find box, the
// colour, category, clone and copy commands. A note is edited in its own
// window on the desktop (TFrmNotesEntry), which this list opens.

#include "velmora/shell/grid_list_window.h"

namespace velmora {

class TDMVelmora;
class TFrmNotesEntry;

// The list's key below "Velmora Center": its recent find texts.
inline const QString kNoteFormKey = QStringLiteral("NoteForm");

class TFrmNotes : public GridListWindow {
    Q_OBJECT
public:
    explicit TFrmNotes(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmNotes() override;

    // The note of the focused row; 0 with none.
    qint64 currentNoteId() const;
    bool selectNoteId(qint64 noteId);
    // What the list tells the main window: selected/rows:focused.
    QString statusText() const;

    // mode 1 opens the current note (only brings its window forward when it
    // is open already), mode 2 makes a new one; the window shown, or null
    // (also when the note's window is not one of this list's and was asked
    // to come forward).
    TFrmNotesEntry* OpenNoteWindow(int mode);
    void cloneCurrent();
    void editCategories();
    // One of the colour actions: the current note takes it.
    void setCurrentColor(int colorRef);
    void copyToClipboard();

protected:
    void onNew() override { OpenNoteWindow(2); }
    void onEdit() override { OpenNoteWindow(1); }
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onSearchChanged() override { reopen(); }
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    void buildToolBar();
    void reopen();
    void selectionChanged();
    void updateActions();

    TDMVelmora& m_dm;
};

} // namespace velmora
