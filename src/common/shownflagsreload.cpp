// The registered reload of the hint bubbles' shown flags.
#include "common/shownflagsreload.h"

namespace
{
    ShownFlagsReload s_reload = nullptr;
}

void setShownFlagsReload(ShownFlagsReload reload)
{
    s_reload = reload;
}

void reloadShownFlags()
{
    if (s_reload)
        s_reload();
}
