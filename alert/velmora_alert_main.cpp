// velmora_alert: one search for due reminders; when something is queued its
// ways run and the reminder window stays until it is closed, otherwise the
// program ends at once. Entries an earlier run left unanswered show again.

#include "alert/frm_reminder.h"
#include "alert/reminder_module.h"
#include "foundation/product_texts.h"
#include "foundation/velmora_application.h"
#include "platform/named_mutex.h"

int main(int argc, char** argv)
{
    // A second instance leaves the running one (and the database) alone.
    velmora::platform::NamedMutex instance(QStringLiteral("Velmora Message App MuTex"));
    if (!instance.tryLock(2))
        return 0;

    velmora::VelmoraApplication app(argc, argv);
    app.setApplicationName(velmora::ReadProductName() + QStringLiteral(" Message"));
    app.setApplicationDisplayName(app.applicationName());
    app.setQuitOnLastWindowClosed(true);

    int result = 0;
    {
        velmora::TDMReminder module;
        if (module.terminated()) {
            result = 1;
        } else if (module.queueHoldsEntries()) {
            // New reminders, missed ones, or what a killed run left on screen.
            velmora::TFrmReminder form(module);
            form.ShowReminders();
            result = app.exec();
        }
    }
    instance.unlock();
    return result;
}
