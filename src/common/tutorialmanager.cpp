// The tutorial manager: the factory of the numbered hints with its refusals, the live list and
// its order, and the masks' place in the profile.
#include "common/tutorialmanager.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/xmlrelease.h"
#include "gfx/gfxrenderer.h"
#include "debug.h"

#include <algorithm>

namespace
{
    // Hints whose step count and done step the factory sets after making them: the plain hints,
    // which the code that asked for them moves from step to step, and the battle-watch hints
    // 1, 18 and 19, whose class comes from the battle's maker.
    struct sStepCounts
    {
        int id;
        int stepCount;
        int doneStep;
    };
    constexpr sStepCounts kStepCounts[] = {{1, 3, 3},   {4, 2, 2},   {5, 3, 2},   {8, 2, 1},   {9, 3, 3},   {10, 3, 2}, {12, 2, 2},
                                           {14, 2, 2}, {16, 2, 2}, {17, 2, 2}, {18, 3, 3}, {19, 4, 4}};
    // Hints made by the battle's makers; the others with counts are plain `cTutorial`s.
    constexpr int kSelfDriven[] = {0, 1, 2, 3, 6, 7, 11, 18, 19, 21, 22, 23};
    // The upgrade and repair hints, which point at a tower.
    constexpr int kTowerHints[] = {6, 7};
    constexpr int kDeploymentHint = 0;
    constexpr int kSuppliesHint = 8;

    bool isSelfDriven(int id) { return std::find(std::begin(kSelfDriven), std::end(kSelfDriven), id) != std::end(kSelfDriven); }

    const sStepCounts* findStepCounts(int id)
    {
        for (const sStepCounts& counts : kStepCounts)
            if (counts.id == id)
                return &counts;
        return nullptr;
    }
}

cTutorialManager::cTutorialManager() : m_config(getExistingXml("help/tutorial.xml")), m_enabledMask(getDefaultEnabledMask())
{
    if (!m_config)
        Engine::debugLog("(WW:cTutorialManager) no \"help/tutorial.xml\": the pointer hints keep their defaults");
}

cTutorialManager::~cTutorialManager()
{
    for (cTutorial* tutorial : m_tutorials)
        delete tutorial;
}

cTutorial* cTutorialManager::makeStep(int id)
{
    cTutorial* tutorial = nullptr;
    if (isSelfDriven(id))
    {
        TutorialMaker maker = getTutorialMaker(id);
        if (!maker)
        {
            Engine::debugLog("(WW:cTutorialManager::createTutorial) no maker registered for hint %d", id);
            return nullptr;
        }
        tutorial = maker(m_config);
        if (!tutorial)
            return nullptr;
    }
    const sStepCounts* counts = findStepCounts(id);
    if (!tutorial && counts)
        tutorial = new cTutorial(id, m_config);
    if (tutorial && counts)
    {
        tutorial->setStepCount(counts->stepCount);
        tutorial->setDoneStep(counts->doneStep);
    }
    return tutorial;
}

cTutorial* cTutorialManager::createTutorial(int id)
{
    if (!isEnabled(id) || isDone(id) || isShown(id))
        return nullptr;
    if (id == kDeploymentHint)
    {
        // The deployment pointer is for the first mission only; later it counts as done.
        const cGameState* state = getGameState();
        if (state && state->getCurrentMission() > 0)
        {
            setDone(kDeploymentHint, true);
            return nullptr;
        }
    }
    cTutorial* tutorial = makeStep(id);
    if (!tutorial)
        return nullptr;
    auto place = m_tutorials.end();
    if (id == kSuppliesHint)
        place = std::find_if(m_tutorials.begin(), m_tutorials.end(), [](cTutorial* t) { return t && t->getId() == kDeploymentHint; });
    m_tutorials.insert(place, tutorial);
    m_shownMask |= bit(id);
    return tutorial;
}

cTutorial* cTutorialManager::getTutorial(int id) const
{
    for (cTutorial* tutorial : m_tutorials)
        if (tutorial && tutorial->getId() == id)
            return tutorial;
    return nullptr;
}

void cTutorialManager::removeTutorial(int id)
{
    m_shownMask &= ~bit(id);
    auto it = std::find_if(m_tutorials.begin(), m_tutorials.end(), [id](cTutorial* t) { return t && t->getId() == id; });
    if (it == m_tutorials.end())
        return;
    delete *it;
    // While a step updates or draws, the list is being walked: the entry is emptied and unlinked
    // after the walk.
    if (m_walking)
        *it = nullptr;
    else
        m_tutorials.erase(it);
}

void cTutorialManager::clear()
{
    for (cTutorial*& tutorial : m_tutorials)
    {
        delete tutorial;
        tutorial = nullptr;
    }
    if (!m_walking)
        m_tutorials.clear();
    m_shownMask = 0;
}

void cTutorialManager::onTowerRemoved(cTowerBase* tower)
{
    for (cTutorial* tutorial : m_tutorials)
        if (tutorial && std::find(std::begin(kTowerHints), std::end(kTowerHints), tutorial->getId()) != std::end(kTowerHints))
            if (TutorialTowerRemovedHandler handler = getTutorialTowerRemovedHandler(tutorial->getId()))
                handler(tutorial, tower);
}

void cTutorialManager::update(float dt)
{
    for (auto it = m_tutorials.begin(); it != m_tutorials.end(); ++it)
    {
        cTutorial* tutorial = *it;
        if (!tutorial)
            continue;
        // A step may remove other steps from its update: their entries are emptied meanwhile.
        m_walking = true;
        tutorial->update(dt);
        m_walking = false;
        if (*it && tutorial->isFinished())
        {
            setDone(tutorial->getId(), true);
            delete tutorial;
            *it = nullptr;
        }
    }
    m_tutorials.remove(nullptr);
}

void cTutorialManager::draw()
{
    if (gfxRenderer::isScreenSizeChanged())
        clear();
    m_walking = true;
    for (cTutorial* tutorial : m_tutorials)
        if (tutorial)
            tutorial->draw();
    m_walking = false;
    m_tutorials.remove(nullptr);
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
