// cSkillSelector: the management view's strip of skill buttons for the shown commander, with the
// panel of the selected skill; cSkillButton: one skill's button, showing whether the skill is in
// the commander's reach and, when it is, its level.
#pragma once

#include "ui/guibuttonex.h"

#include <memory>

class cCommanderManagementView;
class cHeroTowerProperties;
class cSkillInfo;
class cSlider;
class guiManager;

class cSkillButton : public guiButtonEx
{
public:
    // The looks of the button.
    enum : int
    {
        kReachable = 0,
        kReachableSelected = 1,
        kOutOfReach = 2,
        kOutOfReachSelected = 3,
    };

    // Button id = skill index + 1, built from the element; with a commander, its look and the
    // level caption (hidden while the skill is out of reach).
    cSkillButton(int id, Engine::iXML* node, const cHeroTowerProperties* tower);
    ~cSkillButton() override;

    void setSelected(bool selected);
    // With a commander: the reachable or out-of-reach look and the level caption (hidden while
    // the skill is out of reach); without one, the layout's look stays.
    void showReach();
    // True when the tower has a commander and it reaches the button's skill.
    bool isReachable() const;
    unsigned getSkillIndex() const { return static_cast<unsigned>(m_id - 1); }

private:
    const cHeroTowerProperties* m_heroTower;
};

class cSkillSelector
{
public:
    // Keeps the view and its "skill_selector" element; no buttons before the first rebuild.
    cSkillSelector(cCommanderManagementView* view, Engine::iXML* node);
    virtual ~cSkillSelector();
    cSkillSelector(const cSkillSelector&) = delete;
    cSkillSelector& operator=(const cSkillSelector&) = delete;

    // Shows another tower's commander, or the same tower changed: at the next update the strip
    // is refreshed in place when it was built for this tower with a commander and it still has
    // one (the buttons come from the element, which has not changed; the slider keeps its page),
    // and rebuilt otherwise. Either way the selection is kept.
    void setHeroTower(const cHeroTowerProperties* tower);
    // The buttons and the panel; a pending refresh or rebuild afterwards.
    void update(float dt);
    // Rebuilt first when the screen size changed; then the buttons, the page dots and the panel.
    void draw();
    // Every button back to its unselected look (without a commander, the layout's); no
    // selection.
    void clearSelection();
    // A locked selector's panel offers nothing to buy.
    void setLocked(bool locked);
    // The panel shows the skill of the shown tower.
    void showSkill(unsigned index);
    // Rebuilds the buttons and the panel from the element.
    void rebuild();

    // "release" of a skill button (data: the selector): selects it and shows its skill.
    static void onSkillClicked(guiButton* button);

    int getSelected() const { return m_selected; }
    int getSkillCount() const { return m_skillCount; }
    bool isDirty() const { return m_dirty; }
    bool isLocked() const { return m_locked; }
    cSkillInfo* getSkillInfo() const { return m_skillInfo.get(); }
    cSkillButton* getButton(int index) const;

private:
    void select(cSkillButton* button);
    // True when the buttons were built for the shown tower with a commander and it has one.
    bool canRefresh() const;
    // The buttons' looks and captions, the choice of the last reachable skill when none is
    // selected, and the panel, as a rebuild would give them, over the buttons there are.
    void refresh();

    Engine::iXML* m_xml;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<cSlider> m_slider;
    std::unique_ptr<cSkillInfo> m_skillInfo;
    int m_skillCount = 0;
    const cHeroTowerProperties* m_heroTower = nullptr;
    // The tower the buttons were built for when it had a commander; null otherwise.
    const cHeroTowerProperties* m_builtFor = nullptr;
    cCommanderManagementView* m_view;
    bool m_dirty = false;
    bool m_locked = false;
    int m_selected = -1;
};
