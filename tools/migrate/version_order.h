#pragma once
// Which of two version texts is the later one, the way people number
// releases: "3.10" comes after "3.9", "3.0" equals "3".

#include <QString>

namespace velmora {

// True only when published is a version text ("3", "3.1", "3.1.2", "3.1b")
// later than installed. A published text that does not begin with a digit
// (empty, an error page) is never newer.
bool IsNewerVersion(const QString& published, const QString& installed);

} // namespace velmora
