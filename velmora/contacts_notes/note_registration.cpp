/*
 * Registers a factory that builds a TFrmNotes for the Notes page; the factory holds dm by
 * reference, so dm must outlive it.
 */
#include "velmora/contacts_notes/note_registration.h"

#include "velmora/contacts_notes/frm_notes.h"
#include "velmora/shell/list_window_registry.h"

namespace velmora {

void RegisterNoteWindow(TDMVelmora& dm)
{
    RegisterListWindow(WorkPage::Notes, [&dm](QWidget* page) -> QWidget* { return new TFrmNotes(dm, page); });
}

} // namespace velmora
