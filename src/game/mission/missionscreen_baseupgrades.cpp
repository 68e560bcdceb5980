// The mission screen's base-upgrade panels: two toggles on the HUD fold out the timed items of
// branches D (tower bonuses) and B (allied units) of the world-0 base upgrades; each frame their
// buttons show whether the item is ready, reloading (with its bar) or not bought, and a click on
// a ready item starts it and its reload.
#include "game/mission/missionscreen.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/pointer.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/towers/towersmanager.h"
#include "gui/guimanager.h"
#include "help/baseupgradehints.h"
#include "shop/baseupgradebutton.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
    constexpr int kSides = 2;
    // The branch numbers setBaseUpgradeRunning and isBaseUpgradeRunning take. They are not the
    // side indices: side 0 goes with branch 3 and side 1 with branch 1, so the two must not be
    // swapped in a call.
    constexpr int kBranchB = 1, kBranchD = 3;
    constexpr int kItems = 4;

    // One row per panel, so the same loops serve both. The ids and key indices are the first of
    // four consecutive ones, and item i is reached by adding i: the third D item (i = 2) has state
    // key 109 + 2 = 111 and price key 113 + 2 = 115. Renumbering either table has to keep these
    // runs unbroken.
    struct sSide
    {
        int toggle;
        int firstItem;
        int firstAcceleration;
        const char* toggleChild;
        const char* itemPrefix;
        // Key table indices: the item's state, its acceleration price, the toggle's count.
        int stateKey;
        int accelerateKey;
        int countKey;
    };
    // Side 0 is D, side 1 is B.
    const sSide kPanelSides[kSides] = {
        {cMissionScreen::kHudBaseUpgradesD, cMissionScreen::kHudBaseUpgradeD1, cMissionScreen::kHudBaseUpgradeD1Acceleration,
         "btn_base_upgrades", "btn_bu_d", 109, 113, 108},
        {cMissionScreen::kHudBaseUpgradesB, cMissionScreen::kHudBaseUpgradeB1, cMissionScreen::kHudBaseUpgradeB1Acceleration,
         "btn_base_upgrades_b", "btn_bu_b", 100, 104, 99},
    };

    void play(const char* sound)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(sound);
    }

}

cBaseUpgradeButton* cMissionScreen::baseUpgradeButton(int id) const
{
    // The cast gives null both for an id the HUD lacks and for an object of another class, so
    // callers test the result.
    return dynamic_cast<cBaseUpgradeButton*>(hud(id));
}

// Adds only the buttons the layout describes, which is why later lookups by id may find nothing.
// m_hud must already exist, as it is used unchecked.
void cMissionScreen::readBaseUpgradeButtons(Engine::iXML* layout)
{
    if (!layout)
        return;
    // Both toggles, then each side's items and its accelerations (the add order is the order of
    // equal depths).
    Engine::iXML* element = nullptr;
    for (const sSide& side : kPanelSides)
        if (layout->getChild(side.toggleChild, element))
            m_hud->add(new cBaseUpgradeButton(side.toggle, layout, side.toggleChild));
    for (const sSide& side : kPanelSides)
        for (const bool accelerations : {false, true})
            for (int i = 0; i < kItems; ++i)
            {
                // Items count from 1 in the layout but from 0 in the code: for side D, i = 0 gives
                // "btn_bu_d1" and then "btn_bu_d1_acceleration".
                const std::string name = side.itemPrefix + std::to_string(i + 1) + (accelerations ? "_acceleration" : "");
                if (layout->getChild(name, element))
                    m_hud->add(new cBaseUpgradeButton((accelerations ? side.firstAcceleration : side.firstItem) + i, layout, name.c_str()));
            }
    // Comes after the adding, since folding hides the items by looking them up in the HUD.
    resetBaseUpgradePanels();
}

// Clears the running marks of both branches and closes the panels. The reloads kept by the
// hierarchy are not touched.
void cMissionScreen::resetBaseUpgradePanels()
{
    for (int branch : {kBranchD, kBranchB})
        for (int i = 0; i < kItems; ++i)
            setBaseUpgradeRunning(branch, i, false);
    foldBaseUpgradePanels();
}

void cMissionScreen::showBaseUpgradeItems(int side, bool shown)
{
    for (int i = 0; i < kItems; ++i)
    {
        if (guiObject* item = hud(kPanelSides[side].firstItem + i))
            item->setVisible(shown);
        // The acceleration buttons are never offered here: the shop and the item's reload do it.
        if (guiObject* acceleration = hud(kPanelSides[side].firstAcceleration + i))
            acceleration->setVisible(false);
    }
}

void cMissionScreen::foldBaseUpgradePanels()
{
    // Tested before the flags are cleared, so the closing is reported only when D was really open.
    if (m_basePanelOpenD)
        onFirstBasePanelToggled(false);
    m_basePanelOpenD = false;
    m_basePanelOpenB = false;
    for (int side = 0; side < kSides; ++side)
    {
        showBaseUpgradeItems(side, false);
        if (guiObject* toggle = hud(kPanelSides[side].toggle))
            toggle->setVisible(true);
    }
}

void cMissionScreen::updateBaseUpgradeButtons()
{
    cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    cGameState* state = getGameState();
    if (!hierarchy || !state)
        return;
    for (int side = 0; side < kSides; ++side)
    {
        const sSide& panel = kPanelSides[side];
        const bool d = side == 0;
        if (cBaseUpgradeButton* toggle = baseUpgradeButton(panel.toggle))
            toggle->showItemCount(panel.countKey);
        for (int i = 0; i < kItems; ++i)
        {
            cBaseUpgradeButton* button = baseUpgradeButton(panel.firstItem + i);
            if (!button)
                continue;
            const bool running = isBaseUpgradeRunning(d ? kBranchD : kBranchB, i);
            // The timeout is multiplied by 60 to match the unit of the time left, and widened
            // first so that the product cannot overflow an int.
            const int64_t total = static_cast<int64_t>(d ? hierarchy->getReloadTimeoutD(i) : hierarchy->getReloadTimeoutB(i)) * 60;
            int64_t left = 0;
            // When this returns false, the time left tells the other two cases apart: above zero
            // the item is reloading, otherwise it is not bought.
            const bool ready = d ? hierarchy->getReloadTimeLeftD(i, &left) : hierarchy->getReloadTimeLeftB(i, &left);
            const char* stateKey = getProfileKeyName(panel.stateKey + i);
            // Each frame starts with every mark off, and the branches below switch on only what
            // their case needs. A mark left out here would linger after the item changes its
            // state.
            button->setShowCaptions(false);
            button->setShowLock(false);
            button->setShowPlus(false);
            button->setShowEffects(false);
            button->setShowBack(false);
            if (guiObject* acceleration = hud(panel.firstAcceleration + i))
                acceleration->setVisible(false);
            if (ready)
            {
                state->setInt(stateKey, 1);
                // An item that is ready while its effect still runs is not enabled again here.
                if (!running)
                    button->setEnabled(true);
            }
            else if (left <= 0)
            {
                // Not bought: the item waits behind its lock.
                state->setInt(stateKey, 0);
                button->setShowLock(true);
                button->setEnabled(false);
            }
            else
            {
                state->setInt(stateKey, 0);
                if (!running)
                    button->setShowBack(true);
                // The bar fills as the reload passes: a timeout of 10 makes a total of 600, and
                // with 150 left it stands at 450 / 600 = 0.75. A zero total shows a full bar
                // instead of dividing by zero.
                button->setProgress(total > 0 ? std::min(1.0f, static_cast<float>(total - left) / static_cast<float>(total)) : 1.0f);
                button->setEnabled(false);
                if (hud(panel.firstAcceleration + i))
                    state->setInt(getProfileKeyName(panel.accelerateKey + i),
                                  d ? hierarchy->getAccelerationCostD(i) : hierarchy->getAccelerationCostB(i));
            }
            if (running)
                button->setShowEffects(true);
            // Called last, when the item's flags for this frame are settled.
            button->chooseStateSprite();
        }
    }
}

void cMissionScreen::startBaseUpgrade(int side, int item)
{
    cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    cGameState* state = getGameState();
    int64_t left = 0;
    const bool d = side == 0;
    // Readiness is asked again at the click, so an item that is reloading or not bought does
    // nothing.
    if (!hierarchy || !(d ? hierarchy->getReloadTimeLeftD(item, &left) : hierarchy->getReloadTimeLeftB(item, &left)))
        return;
    setBaseUpgradeRunning(d ? kBranchD : kBranchB, item, true);
    showBaseUpgradeStarted(side, item);
    if (d)
    {
        hierarchy->startReloadD(item);
        // Without a towers manager the bonuses are skipped, but the reload has already started.
        if (m_towers)
        {
            m_towers->setDamageBonus(item, cBaseUpgradesHierarchy::getBonusDamagePercentD(item));
            m_towers->setAttackSpeedBonus(item, cBaseUpgradesHierarchy::getBonusAspdPercentD(item));
        }
    }
    else
    {
        hierarchy->startReloadB(item);
        deployBaseUpgradeUnits(item);
    }
    if (state)
        state->save();
    play("freeze");
    // The first item of either side completes the hint.
    if (item == 0)
        completeBaseUpgradesHint();
}

// Gives the button its reloading look at once, with an empty bar, without waiting for the next
// updateBaseUpgradeButtons.
void cMissionScreen::showBaseUpgradeStarted(int side, int item)
{
    if (cBaseUpgradeButton* button = baseUpgradeButton(kPanelSides[side].firstItem + item))
    {
        button->setEnabled(false);
        button->setShowBack(true);
        button->setProgress(0.0f);
        button->setPressed(true);
    }
}

void cMissionScreen::deployBaseUpgradeUnits(int item)
{
    if (cBaseUpgradesManager* manager = getBaseUpgradesManager())
        manager->deployUnitsB(item);
}

void cMissionScreen::onBaseUpgradeClick(int id)
{
    for (int side = 0; side < kSides; ++side)
    {
        const sSide& panel = kPanelSides[side];
        if (id == panel.toggle)
        {
            // A reference, so the assignment below writes the member itself.
            bool& open = side == 0 ? m_basePanelOpenD : m_basePanelOpenB;
            if (open)
            {
                foldBaseUpgradePanels();
                return;
            }
            // Folding first closes the other panel. It clears both flags, so this side's flag can
            // be set only afterwards.
            foldBaseUpgradePanels();
            open = true;
            if (side == 0)
                onFirstBasePanelToggled(true);
            showBaseUpgradeItems(side, true);
            // Both toggles go, the clicked one too, until foldBaseUpgradePanels shows them again.
            for (const sSide& other : kPanelSides)
                if (guiObject* toggle = hud(other.toggle))
                    toggle->setVisible(false);
            return;
        }
        // The ids of one side's four items; the offset from the first is the item's index, 0 to 3.
        // An id that matches neither side is ignored.
        if (id >= panel.firstItem && id < panel.firstItem + kItems)
        {
            startBaseUpgrade(side, id - panel.firstItem);
            return;
        }
    }
}
