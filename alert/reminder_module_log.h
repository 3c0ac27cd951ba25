#pragma once
// The data module's trace lines, shared by the files that make up
// TDMReminder.

#include "foundation/debug_agent.h"
#include "platform/exception.h"

#include <QString>

namespace velmora::reminder_log {

inline const QString kChannel = QStringLiteral("DMReminder");
inline const QString kCrLf = QStringLiteral("\r\n");

inline void trace(const QString& message)
{
    SendDebugMessage(kChannel, kTraceLevel, message);
}

// The reason and its code, the way every failure of the module is logged.
inline QString errorText(const std::exception& error)
{
    return Exception::messageOf(error) + kCrLf + QString::number(Exception::helpContextOf(error));
}

inline QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace velmora::reminder_log
