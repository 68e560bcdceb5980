// cSkillInfo: the panel of the management view that shows one skill of the shown commander and
// sells its next level: name, level, this and the next level's descriptions with the values
// filled in, the requirements, the commander level that unlocks it, a buy button (unlock for
// coins, or learn the next level for stars or coins) and a train button (learn for training
// points, else ask the owner for help).
#pragma once

#include "ui/guiunion.h"

#include <string>

class cCommanderManagementView;
class cHeroTowerProperties;
class guiButton;

class cSkillInfo : public guiUnion
{
public:
    // Loaded from the element.
    cSkillInfo(cCommanderManagementView* view, Engine::iXML* node);
    ~cSkillInfo() override;

    // The union's load, then the text templates of its children and the button text keys.
    void load(Engine::iXML* node) override;
    // The buy and train buttons' "release" listeners.
    void onLoaded() override;

    // Shows the skill of the tower's commander; nothing without a string manager or a commander.
    void setSkill(unsigned skillId, const cHeroTowerProperties* tower);
    // A locked (read-only) panel offers nothing to buy or train, and refuses both.
    void setLocked(bool locked) { m_locked = locked; }

    // Buys the next level (or the unlock) of the shown skill.
    static void onBuyClicked(guiButton* button);
    // Learns the next level for training points; asks for help when they are short.
    static void onTrainClicked(guiButton* button);

    unsigned getSkillId() const { return m_skillId; }
    bool isLocked() const { return m_locked; }

private:
    void buy();
    void train();
    // Sets the child text (when there is such a text child) and its visibility.
    void setChildText(const char* name, const std::wstring& text);
    // The shown commander's level of the shown skill (-1 when locked or without a tower).
    int skillLevel() const;

    std::wstring m_buyUnlockKey;
    std::wstring m_buyLearnKey;
    std::wstring m_trainAskKey;
    std::wstring m_trainLearnKey;
    std::wstring m_nameTemplate;
    std::wstring m_levelTemplate;
    std::wstring m_currentTemplate;
    std::wstring m_nextTemplate;
    std::wstring m_requirementsTemplate;
    std::wstring m_requiredLevelTemplate;
    const cHeroTowerProperties* m_heroTower = nullptr;
    cCommanderManagementView* m_view;
    unsigned m_skillId = 0;
    bool m_locked = false;
};
