#pragma once
// What an editor window asks of the item it edits as it closes, whatever the
// item's kind: whether it is a new one never saved, and dropping or deleting
// it. The appointment, task and contact editors' states all answer it.

namespace velmora {

class EditedEntry {
public:
    virtual ~EditedEntry() = default;

    // 1 edits a stored item, 2 a new one (in the database from the start).
    int mode() const { return m_mode; }
    bool wasSaved() const { return m_saved; }
    bool isUnsavedNew() const { return m_mode == 2 && !m_saved; }

    // Discards the changes; a new item that was never saved goes with them.
    virtual void Cancel() = 0;
    virtual void Delete() = 0;
    // The code the editor's dialog ends with.
    virtual int closingResult() const = 0;

protected:
    int m_mode = 1;
    bool m_saved = false;
};

} // namespace velmora
