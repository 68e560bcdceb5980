// The tutorial manager: the numbered one-time hints. It makes a hint's step when the game asks
// for it, updates and draws the live steps and deletes them when they finish, and remembers in
// three bit masks which hints are done, shown in this run and enabled; the done and enabled
// masks live in the profile through the game state.
#pragma once

#include <cstdint>
#include <list>

namespace Engine
{
    class iXML;
}

class cTowerBase;
class cTutorial;

class cTutorialManager
{
public:
    // No live steps, nothing done or shown, the default enabled mask, "help/tutorial.xml"
    // fetched through the resource manager (it stays the resource manager's).
    cTutorialManager();
    // Deletes the live steps.
    virtual ~cTutorialManager();
    cTutorialManager(const cTutorialManager&) = delete;
    cTutorialManager& operator=(const cTutorialManager&) = delete;

    // A new live step of the id, or null when the id is not enabled, is done or was already
    // shown in this run, or has nothing to make (13, 15, 20, above 23, or a self-driven hint
    // whose maker is not registered). Hint 0 after the first mission is recorded done instead.
    // Hint 8 is placed before the first live hint 0, every other step at the end.
    cTutorial* createTutorial(int id);
    // The first live step of the id, or null.
    cTutorial* getTutorial(int id) const;
    // Forgets that the id was shown in this run and deletes its first live step, if any.
    void removeTutorial(int id);
    // Deletes every live step and forgets which hints were shown in this run.
    void clear();
    // Tells the live upgrade and repair hints (6, 7) that a tower left the battle.
    void onTowerRemoved(cTowerBase* tower);

    // Advances every live step; a finished step is recorded done, deleted and unlinked. A step
    // may remove other steps from its update or drawing.
    void update(float dt);
    // Draws the live steps in order; after a screen-size change the steps are dropped first
    // (their screen positions are stale, and the game asks for them again).
    void draw();

    // Clears the run's state, then reads the done mask ("tutorial_already_shown") and the enabled
    // mask ("tutorial_available"; 0 or absent means the default) through the game state; what
    // is done counts as shown.
    void loadState();
    // Writes both masks through the game state.
    void saveState();

    bool isDone(int id) const { return hasBit(m_doneMask, id); }
    bool isShown(int id) const { return hasBit(m_shownMask, id); }
    bool isEnabled(int id) const { return hasBit(m_enabledMask, id); }
    // Done sets the done bit; not done clears the done and the shown bit.
    void setDone(int id, bool done);
    void setEnabled(int id, bool enabled);
    void setEnabledMask(uint32_t mask) { m_enabledMask = mask; }
    void resetEnabledMask() { m_enabledMask = getDefaultEnabledMask(); }
    uint32_t getEnabledMask() const { return m_enabledMask; }
    uint32_t getDoneMask() const { return m_doneMask; }
    uint32_t getShownMask() const { return m_shownMask; }
    // The live steps in update and draw order (an entry is null while a step removed it from
    // its own update or drawing).
    const std::list<cTutorial*>& getTutorials() const { return m_tutorials; }
    // The root of the tutorial document, or null when it is missing.
    Engine::iXML* getConfig() const { return m_config; }

    // Ids 0 to 23 except 4, 9 and 10, which the game enables when they become possible.
    static uint32_t getDefaultEnabledMask();

private:
    static bool hasBit(uint32_t mask, int id) { return id >= 0 && id < 32 && (mask >> id) & 1u; }
    static uint32_t bit(int id) { return id >= 0 && id < 32 ? 1u << id : 0u; }
    // The step of the id, counts set, or null when there is none to make.
    cTutorial* makeStep(int id);

    Engine::iXML* m_config = nullptr;
    uint32_t m_doneMask = 0;
    uint32_t m_shownMask = 0;
    uint32_t m_enabledMask = 0;
    std::list<cTutorial*> m_tutorials;
    // True while a live step updates or draws: removals then empty the entry instead of
    // unlinking it, and the walk unlinks it.
    bool m_walking = false;
};
