// cTowerInfo: the ring of buttons around the tower the player selects on the battlefield:
// upgrades priced in coins or stars (one, or two where the tree branches), repair and sell with
// their prices, revive for a wreck, the level-up-to-max supply for hero towers and the
// commander button; and the tower's range circle, green on a good place and red on a bad one,
// which also follows a tower being dragged.
#pragma once

#include "game/liveref.h"
#include "vector2.h"

#include <cstdint>
#include <memory>

namespace Engine
{
    class iXML;
}

class cWorld;
class cPanZoom;
class cTowerBase;
class cPriceButton;
class cSupplyButtonWithCounter;
class cCommanderButton;
class guiManager;
class guiObject;
class gfxSprite;

// A live object: the hints that light its buttons outlive the towers manager that frees it.
class cTowerInfo : public cLiveObject
{
public:
    // The commands the buttons answer with.
    enum eCommand
    {
        kNone = 0,
        kUpgradeLeftBranch = 1,
        kUpgradeLeftOnly = 2,
        kUpgrade = 3,
        kUpgradeRightOnly = 4,
        kUpgradeRightBranch = 5,
        kRepair = 6,
        kSell = 7,
        kRevive = 8,
        kLevelUpMax = 9,
        kCommander = 10,
    };
    // Layout bits: which upgrade rows apply to the selected tower.
    enum eLayout
    {
        kLayoutUpgrade = 1,
        kLayoutLeftBranch = 2,
        kLayoutLeftOnly = 4,
        kLayoutRightBranch = 8,
        kLayoutRightOnly = 16,
    };
    static constexpr int kRows = 5;

    // Reads "game/towerinfo.xml" and gives the document back; without it the panel has no
    // buttons and no range circle.
    cTowerInfo(cWorld* world, cPanZoom* panZoom);
    virtual ~cTowerInfo();
    cTowerInfo(const cTowerInfo&) = delete;
    cTowerInfo& operator=(const cTowerInfo&) = delete;

    // Shows the panel for the tower (null: nothing selected): the wreck view for a destroyed
    // one, otherwise the upgrade rows its node and hero path allow.
    void select(cTowerBase* tower);
    // The command of the button pressed in this frame (0 for none); consumed tells whether the
    // pointer was over the panel. A selected tower destroyed meanwhile turns into the wreck view.
    int processInput(float dt, bool* consumed);
    // The buttons around the tower, priced and kept inside the screen's margins.
    void draw();
    // The selected tower's range circle: wrong colour on a place too small or taken.
    void drawRange();
    void setRepairButtonGlow(bool on);
    void setUpgradeButtonsGlow(bool on);

    cTowerBase* getTower() const { return m_tower; }
    int getLayout() const { return m_layout; }
    bool isLoaded() const { return m_buttons != nullptr; }
    // Row 1-5, column 0 coins or 1 stars; null outside or without the button.
    guiObject* getUpgradeButton(int row, int column) const;
    cPriceButton* getRepairButton() const { return m_repairButton; }
    cPriceButton* getSellButton() const { return m_sellButton; }
    cSupplyButtonWithCounter* getReviveButton() const { return m_reviveButton; }
    cSupplyButtonWithCounter* getLevelUpMaxButton() const { return m_levelUpMaxButton; }
    cCommanderButton* getCommanderButton() const { return m_commanderButton; }
    guiManager* getButtons() const { return m_buttons.get(); }
    // The screen point the buttons were last drawn around.
    const Engine::cVector2& getPlacement() const { return m_placement; }
    // The colour the range circle was last drawn in.
    uint32_t getRangeColour() const { return m_rangeColour; }
    uint32_t getColourGood() const { return m_colorGood; }
    uint32_t getColourWrong() const { return m_colorWrong; }

private:
    // The margins, the range circle and the buttons of the layout's root.
    void read(Engine::iXML* root);
    void hideUpgradeButtons();
    // Prices one upgrade button for the branch (-1 none) and shows it.
    void priceUpgradeButton(int branch, int row, int column, int level);

    cTowerBase* m_tower = nullptr;
    cWorld* m_world = nullptr;
    cPanZoom* m_panZoom = nullptr;
    guiObject* m_upgradeButtons[kRows][2] = {};
    cPriceButton* m_repairButton = nullptr;
    cPriceButton* m_sellButton = nullptr;
    cSupplyButtonWithCounter* m_reviveButton = nullptr;
    cSupplyButtonWithCounter* m_levelUpMaxButton = nullptr;
    cCommanderButton* m_commanderButton = nullptr;
    float m_rangeDiameter = 0.0f;
    uint32_t m_colorGood = 0xFFFFFFFF;
    uint32_t m_colorWrong = 0xFFFFFFFF;
    uint32_t m_rangeColour = 0;
    std::unique_ptr<gfxSprite> m_rangeSprite;
    float m_borderDelta[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<guiManager> m_buttons;
    int m_layout = 0;
    Engine::cVector2 m_placement;
};
