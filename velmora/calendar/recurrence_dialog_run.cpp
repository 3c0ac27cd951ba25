#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/calendar/frm_recurrence_pattern.h"

namespace velmora {

RecurrenceDialogResult RunRecurrenceDialog(TDMVelmora& dm, const RecurrenceDialogRequest& request, QWidget* parent)
{
    TFrmRecurrencePattern form(dm, request, parent);
    form.ShowPattern();
    if (const auto& hook = TFrmRecurrencePattern::runHook()) {
        hook(form);
        // A hook that left the dialog open leaves nothing pending either.
        if (form.result() == QDialog::Rejected && form.editor().result() == 1)
            form.reject();
    } else {
        form.exec();
    }
    return {form.editor().result(), form.editor().patternChanged()};
}

} // namespace velmora
