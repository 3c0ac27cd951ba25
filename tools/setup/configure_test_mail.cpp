/*
 * Sends a fixed test message through TDMEMail to the sender's own address, using only the values
 * the caller passes in. SendTestMail tells of success itself in an information box. On failure it
 * returns false and shows nothing of its own.
 */
#include "tools/setup/configure_test_mail.h"

#include "alert/email_module.h"
#include "foundation/message_boxes.h"

namespace velmora {

QString TestMailSubject()
{
    return QStringLiteral("This is a test mail from Velmora Configure");
}

QString TestMailBody()
{
    // Sent as text/plain, so the markup arrives as it is written.
    return QStringLiteral(
        "<b><font color=\"#0000FF\">Hello!</font></b>\r\n"
        "\r\n"
        "This is a test mail.\r\n"
        "\r\n"
        "Best Regards,\r\n"
        "Velmora Configurations\r\n"
        "\r\n"
        "Velmora keeps your appointments, tasks, contacts and notes in one place\r\n"
        "and reminds you of what is due: on screen, aloud or by e-mail.\r\n");
}

bool SendTestMail(const EmailSettings& settings)
{
    TDMEMail module(settings);
    // The module's own error display is the only failure report, because this function shows no
    // box when SendMail returns false.
    module.setShowErrors(true);
    if (!module.SendMail(settings.senderAddress, TestMailSubject(), TestMailBody()))
        return false;
    ShowMessageBox(mbInformation, QStringLiteral("Test Okay. Send mail to ") + settings.senderAddress
                                      + QStringLiteral(" successfully!"));
    return true;
}

} // namespace velmora
