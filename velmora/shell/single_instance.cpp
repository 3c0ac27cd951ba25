#include "velmora/shell/single_instance.h"

#include "foundation/application_title.h"

namespace velmora {

bool IsAlreadyRunning()
{
    return ApplicationTitle::instance().restoreOtherCopy();
}

} // namespace velmora
