// The shell's singleton pointers.
#include "common/shellaccess.h"

cDialogsManager* g_dialogsManager = nullptr;

namespace
{
    cExplodingManager* s_explodingManager = nullptr;
}

cExplodingManager* getExplodingManager()
{
    return s_explodingManager;
}

void setExplodingManager(cExplodingManager* manager)
{
    s_explodingManager = manager;
}
