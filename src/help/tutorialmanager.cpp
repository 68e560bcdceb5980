// The tutorial manager's masks and their place in the profile.
#include "help/tutorialmanager.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

cTutorialManager::cTutorialManager() : m_enabledMask(getDefaultEnabledMask())
{
}

uint32_t cTutorialManager::getDefaultEnabledMask()
{
    return ((1u << 24) - 1) & ~((1u << 4) | (1u << 9) | (1u << 10));
}

void cTutorialManager::loadState()
{
    clear();
    cGameState* state = getGameState();
    m_doneMask = state ? static_cast<uint32_t>(state->getInt(getProfileKeyName(kKeyTutorialAlreadyShown), 0)) : 0;
    const int enabled = state ? state->getInt(getProfileKeyName(kKeyTutorialAvailable), 0) : 0;
    m_enabledMask = enabled != 0 ? static_cast<uint32_t>(enabled) : getDefaultEnabledMask();
    m_shownMask = m_doneMask;
}

void cTutorialManager::saveState()
{
    if (cGameState* state = getGameState())
    {
        state->setInt(getProfileKeyName(kKeyTutorialAlreadyShown), static_cast<int>(m_doneMask));
        state->setInt(getProfileKeyName(kKeyTutorialAvailable), static_cast<int>(m_enabledMask));
    }
}

void cTutorialManager::setDone(int id, bool done)
{
    if (done)
        m_doneMask |= bit(id);
    else
    {
        m_doneMask &= ~bit(id);
        m_shownMask &= ~bit(id);
    }
}

void cTutorialManager::setEnabled(int id, bool enabled)
{
    if (enabled)
        m_enabledMask |= bit(id);
    else
        m_enabledMask &= ~bit(id);
}
