// The ad pop-up state the notices and the shell share.
#include "common/adpopup.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

namespace
{
    // Starts at 1, so a pop-up counts as free until something changes the state.
    int s_state = 1;
    bool (*s_isIdle)() = nullptr;
}

int getAdPopupState()
{
    return s_state;
}

void clearAdPopupState()
{
    s_state = 0;
}

void setAdPopupShown()
{
    s_state = 2;
}

void updateAdPopupState()
{
    cGameState* state = getGameState();
    // The ads flag is tested first, so it gives 0 even while a notice is showing.
    if (state && state->getInt(getProfileKeyName(kKeyAdsDisabled), 0) == 1)
        s_state = 0;
    else if (!state || !s_isIdle || s_isIdle())
        s_state = 1;
    else
        s_state = 2;
}

void setAdPopupIdleCheck(bool (*isIdle)())
{
    s_isIdle = isIdle;
}

bool isAdsEnabled()
{
    // Reads the profile, not s_state, so clearAdPopupState does not alter the answer.
    cGameState* state = getGameState();
    return !state || state->getInt(getProfileKeyName(kKeyAdsDisabled), 0) != 1;
}
