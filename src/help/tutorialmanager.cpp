// The tutorial manager's masks and their place in the profile, and the live plain hints.
#include "help/tutorialmanager.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "help/tutorial.h"
#include "debug.h"

namespace
{
    // The hints that the code asking for them moves from step to step: their step count and
    // the step from which each counts as done.
    struct sPlainHint
    {
        int id;
        int stepCount;
        int doneStep;
    };
    // Read {8, 2, 1} as hint 8 with two steps, done from step 1. An id without an entry here ends
    // in the log message of createTutorial.
    constexpr sPlainHint kPlainHints[] = {{4, 2, 2}, {5, 3, 2}, {8, 2, 1}, {9, 3, 3}, {10, 3, 2}, {12, 2, 2}, {14, 2, 2}, {16, 2, 2}, {17, 2, 2}};
    // Ids that exist only as a request: nothing is ever made for them.
    bool isRequestOnly(int id) { return id == 13 || id == 15 || id == 20 || id > 23; }
}

cTutorialManager::cTutorialManager() : m_enabledMask(getDefaultEnabledMask())
{
}

cTutorialManager::~cTutorialManager()
{
    for (cTutorial* tutorial : m_tutorials)
        delete tutorial;
}

cTutorial* cTutorialManager::createTutorial(int id)
{
    // All refusals come before anything is allocated, so a null result leaves the list and the
    // masks untouched.
    if (!isEnabled(id) || isDone(id) || isShown(id) || isRequestOnly(id))
        return nullptr;
    cTutorial* tutorial = nullptr;
    for (const sPlainHint& hint : kPlainHints)
        if (hint.id == id)
        {
            tutorial = new cTutorial(id, nullptr);
            tutorial->setStepCount(hint.stepCount);
            tutorial->setDoneStep(hint.doneStep);
        }
    if (!tutorial)
    {
        Engine::debugLog("(WW:cTutorialManager::createTutorial) hint %d drives itself and is not made yet", id);
        return nullptr;
    }
    // New hints go to the end of the list; only hint 8 looks for another position.
    auto place = m_tutorials.end();
    if (id == 8)
        for (auto it = m_tutorials.begin(); it != m_tutorials.end(); ++it)
            if ((*it)->getId() == 0)
            {
                place = it;
                break;
            }
    m_tutorials.insert(place, tutorial);
    // Set only after a hint was really made, so a refused id can be asked for again later.
    m_shownMask |= bit(id);
    return tutorial;
}

cTutorial* cTutorialManager::getTutorial(int id) const
{
    for (cTutorial* tutorial : m_tutorials)
        if (tutorial->getId() == id)
            return tutorial;
    return nullptr;
}

void cTutorialManager::clear()
{
    for (cTutorial* tutorial : m_tutorials)
        delete tutorial;
    m_tutorials.clear();
    m_shownMask = 0;
}

uint32_t cTutorialManager::getDefaultEnabledMask()
{
    // Bits 0 to 23 give 0xFFFFFF; taking out bits 4, 9 and 10 (0x610) leaves 0xFFF9EF.
    return ((1u << 24) - 1) & ~((1u << 4) | (1u << 9) | (1u << 10));
}

void cTutorialManager::loadState()
{
    // Must come first: clear zeroes the shown mask, which is filled again below.
    clear();
    cGameState* state = getGameState();
    m_doneMask = state ? static_cast<uint32_t>(state->getInt(getProfileKeyName(kKeyTutorialAlreadyShown), 0)) : 0;
    const int enabled = state ? state->getInt(getProfileKeyName(kKeyTutorialAvailable), 0) : 0;
    m_enabledMask = enabled != 0 ? static_cast<uint32_t>(enabled) : getDefaultEnabledMask();
    // Done hints start out as shown too, so createTutorial refuses them on either test.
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
    // createTutorial tests both masks, so undoing a hint has to clear both bits or it could not be
    // made again. An id outside 0 to 31 has an empty bit and changes nothing.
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
