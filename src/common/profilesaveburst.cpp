// Profile saves held for the end of a burst of changes.
#include "common/profilesaveburst.h"

#include "common/gamestate.h"

namespace
{
    int s_burstDepth = 0;
    bool s_burstSaveHeld = false;
}

cProfileSaveBurst::cProfileSaveBurst()
{
    ++s_burstDepth;
}

cProfileSaveBurst::~cProfileSaveBurst()
{
    if (--s_burstDepth > 0 || !s_burstSaveHeld)
        return;
    s_burstSaveHeld = false;
    if (cGameState* state = getGameState())
        state->save();
}

bool cProfileSaveBurst::holdSave()
{
    if (s_burstDepth == 0)
        return false;
    s_burstSaveHeld = true;
    return true;
}
