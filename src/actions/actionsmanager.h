// The actions manager: one timed promotion per kind, built from "actions/actions.xml", driven,
// saved and restored as a group. One manager exists per process (getActionsManager). A manager
// writes its actions into the profile being left and reads them from the one opened (the
// profile switch's signals).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class cBonusActionBase;
namespace Engine
{
    class iXML;
}

// Kinds, by position in the tag table.
enum eBonusActionKind
{
    kActionEffectiveDefence = 0,
    kActionBonus = 1,
    kActionHappyHours = 2,
    kActionNewYear2014 = 3,
    kActionNone = 4,
};

class cActionsManager
{
public:
    cActionsManager();
    ~cActionsManager();
    cActionsManager(const cActionsManager&) = delete;
    cActionsManager& operator=(const cActionsManager&) = delete;

    // Every action in ascending kind order.
    void updateAll(const float& dt);
    void saveAll();
    void restoreAll();
    // The action of that kind, or null.
    cBonusActionBase* getAction(const int& kind) const;
    // Starts (true) or stops (false) the action of that kind and saves it; nothing without one.
    void markAction(const int& kind, const bool& on);
    // A mission has ended and its defeat counters are up to date: the effective defence checks
    // and saves.
    void onMissionFinished(const int& value);

    // Stores the action under its kind, replacing (deleting) one stored before; owned from now.
    void setAction(int kind, cBonusActionBase* action);
    size_t getActionCount() const { return m_actions.size(); }

private:
    // The profile being left keeps its actions' state; the profile opened gives its own.
    void onProfileClosing(std::uint32_t);
    void onProfileOpened(std::uint32_t);

    std::map<int, std::unique_ptr<cBonusActionBase>> m_actions;
};

// The kind of a tag (exact comparison), or kActionNone.
int actionKindFromTag(const std::string& tag);
cBonusActionBase* createEffectiveDefenseAction();
cBonusActionBase* createBonusAction();
cBonusActionBase* createNewYear2014BonusAction();

// A manager built from the document's root children, visited from the last to the first so the
// first of two entries of a kind wins; unknown tags and "happy_hours" are skipped. An empty
// manager for a null document.
cActionsManager* buildActions(Engine::iXML* document);
// Builds the process's manager from "actions/actions.xml" (empty without the file), installs it
// in place of (deleting) a previous one and answers it.
cActionsManager* loadActions();
// Makes the manager the process's one, deleting a different previous one (null: none).
void installActionsManager(cActionsManager* manager);
// The process's manager, or null.
cActionsManager* getActionsManager();
// Deletes the process's manager (after saving its actions) and clears it.
void deleteActionsManager();
