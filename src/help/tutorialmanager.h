// The tutorial manager: which numbered hints are done, shown in this run and enabled, kept as bit
// masks in the profile through the game state, and the live plain hints it created. The hints
// that drive themselves (deployment, antitank, upgrade pointers...) are not made yet.
#pragma once

#include <cstdint>
#include <list>

class cTutorial;

class cTutorialManager
{
public:
    cTutorialManager();
    // Deletes the live hints.
    virtual ~cTutorialManager();
    cTutorialManager(const cTutorialManager&) = delete;
    cTutorialManager& operator=(const cTutorialManager&) = delete;

    // A new live hint of the id, or null when the id is not enabled, is done or was already
    // shown in this run, or has no hint to make. Hint 8 is placed before a live hint 0.
    cTutorial* createTutorial(int id);
    // The first live hint of the id, or null.
    cTutorial* getTutorial(int id) const;

    // Clears the run's state, then reads the done mask ("tutorial_already_shown") and the enabled
    // mask ("tutorial_available"; 0 or absent means the default) through the game state.
    void loadState();
    // Writes both masks through the game state.
    void saveState();

    bool isDone(int id) const { return hasBit(m_doneMask, id); }
    bool isShown(int id) const { return hasBit(m_shownMask, id); }
    bool isEnabled(int id) const { return hasBit(m_enabledMask, id); }
    // Done sets the done bit; not done clears the done and the shown bit.
    void setDone(int id, bool done);
    void setEnabled(int id, bool enabled);
    // Deletes the live hints and forgets which hints were shown in this run.
    void clear();

    // Ids 0 to 23 except 4, 9 and 10, which the game enables when they become possible.
    static uint32_t getDefaultEnabledMask();

private:
    static bool hasBit(uint32_t mask, int id) { return id >= 0 && id < 32 && (mask >> id) & 1u; }
    static uint32_t bit(int id) { return id >= 0 && id < 32 ? 1u << id : 0u; }

    uint32_t m_doneMask = 0;
    uint32_t m_shownMask = 0;
    uint32_t m_enabledMask = 0;
    std::list<cTutorial*> m_tutorials;
};
