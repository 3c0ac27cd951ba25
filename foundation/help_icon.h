#pragma once
// The help mark of the suite's windows: a round "?" drawn by us, so that it
// looks the same whatever icon theme the desktop has.

#include <QIcon>

namespace velmora {

QIcon HelpIcon();

} // namespace velmora
