#pragma once
// The configuration tool's test mail: one message to the sender's own
// address with the mail page's values, success told in a box.

#include "alert/email_settings.h"

namespace velmora {

QString TestMailSubject();
QString TestMailBody();

// True when the server took the mail. A failure is shown by the mail module.
bool SendTestMail(const EmailSettings& settings);

} // namespace velmora
