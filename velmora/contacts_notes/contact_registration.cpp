/*
 * Registers a factory that builds the contact list window for the Contacts work page, keeping dm
 * by reference.
 */
#include "velmora/contacts_notes/contact_registration.h"

#include "velmora/contacts_notes/frm_contacts.h"
#include "velmora/shell/list_window_registry.h"

namespace velmora {

void RegisterContactWindow(TDMVelmora& dm)
{
    RegisterListWindow(WorkPage::Contacts, [&dm](QWidget* page) -> QWidget* { return new TFrmContacts(dm, page); });
}

} // namespace velmora
