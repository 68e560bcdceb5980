// The towers column's panel: the selected family's tree, the selected level's texts, target
// kinds and next rank, and the buy button with its hint.
#include "shop/towerscolumn.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/pricebutton.h"
#include "convert.h"
#include "debug.h"
#include "game/enemies/enemymanager.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerscolumn_stars.h"
#include "shop/towerupgradetree.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // Builds the towers panel and runs its purchases. The constructor makes one tree per family
    // and up to four target icons, and refresh() fills the widgets from the selected node.
    // update() first lets the trees and widgets take input, then moves the upgrades hint, then
    // handles a buy click. After a successful purchase the achievement, the texts and the saved
    // profile follow in that order. A sub-level of -1 means locked, and one past the top level
    // means complete.
    constexpr int kBuyId = 1;
    constexpr int kUpgradesHint = 5;
    constexpr int kBuyToolTip = 3;
    constexpr int kUpgradesAchievement = 31;
    constexpr int kUpgradeBoughtNotice = 26;
    // The unit ids of the tables (0-10).
    constexpr int kUnitIds = 11;

    cTutorial* liveHint()
    {
        cTutorialManager* tutorials = getTutorialManager();
        return tutorials ? tutorials->getTutorial(kUpgradesHint) : nullptr;
    }
}

cPageTower::cPageTower(Engine::iXML* page, const Engine::cVector2& origin)
{
    if (!page)
        return;
    // Without "page_towers" the panel has no widgets, but the families still show and hide.
    Engine::iXML* panel = nullptr;
    if (page->getChild("page_towers", panel) && panel)
        loadPanel(panel, "btn_buy_tower", nullptr);
    else
        Engine::debugLog("(WW) cPageTower: no \"page_towers\": the towers column shows no texts and no buy button");

    Engine::iXML* pages = nullptr;
    if (page->getChild("pages", pages) && pages)
    {
        Engine::iXML* family = nullptr;
        // The child's position is the family number handed to the tree. A null child adds no tree
        // but still uses up its number.
        for (unsigned i = 0; pages->getChildAt(i, family, nullptr); ++i)
            if (family)
                m_trees.push_back(new cPageTowerSub(static_cast<int>(i), family, origin));
    }

    Engine::iXML* targets = nullptr;
    if (page->getChild("effective_target_icons", targets) && targets)
    {
        const auto& ids = getUnitIdsByName();
        Engine::iXML* icon = nullptr;
        for (unsigned i = 0; targets->getChildAt(i, icon, nullptr); ++i)
        {
            if (!icon)
                continue;
            std::string unit;
            wstringToString(unit, icon->getAttribute("enemy_id"));
            const auto found = ids.find(unit);
            if (found == ids.end())
            {
                Engine::debugLog("(WW) cPageTower: unknown enemy_id '%s' among the target icons", unit.c_str());
                continue;
            }
            const int kind = getUnitKind(found->second);
            if (kind < 0 || kind > 3)
                continue;
            // Icons are stored by unit kind, not by unit, so a second icon whose unit has the same
            // kind replaces the first.
            m_targetIcons[kind].sprite = std::make_unique<gfxSprite>(icon, nullptr);
            m_targetIcons[kind].shown = false;
            // The layout position is kept apart from the sprite because showTargets() moves the
            // sprites about.
            m_targetPositions[kind] = m_targetIcons[kind].sprite->getPosition();
        }
    }
    // Only the widgets need the origin here; each tree was given it in its own constructor.
    m_widgets->setOffset(origin);
}

cPageTower::~cPageTower() = default;

void cPageTower::showTargets(const cNode* node, int bought)
{
    for (sTargetIcon& icon : m_targetIcons)
        icon.shown = false;
    if (!node)
        return;
    // The stored value can lie one step outside the node's levels. With a top level of 3, locked
    // -1 is shown as level 0 and complete 4 as level 3.
    const int level = std::clamp(bought, 0, node->getTopLevel());
    for (int unit = 0; unit < kUnitIds; ++unit)
        if (node->getHitCoefficient(level, unit) > 0.0f)
        {
            const int kind = getUnitKind(unit);
            if (kind >= 0 && kind < 4)
                m_targetIcons[kind].shown = true;
        }
    // The place advances only for icons that are shown and have a sprite. If kinds 1 and 3 are
    // hit, kind 1 takes position 0 and kind 3 takes position 1, leaving no gap.
    int place = 0;
    for (sTargetIcon& icon : m_targetIcons)
        if (icon.shown && icon.sprite)
            icon.sprite->setPosition(m_targetPositions[place++]);
}

void cPageTower::refresh()
{
    cPageTowerSub* family = getSelectedFamily();
    cNode* node = family ? family->getSelectedNode() : nullptr;
    // Without a selected node the widgets keep what they showed last.
    if (!node)
        return;
    const int bought = node->getMaxSubLevel();
    showLevel(family, node, bought, node->getTopLevel());
    // The "unavailable" text is for locked levels only; a complete level hides it as well as the
    // buy button.
    if (m_unavailable)
        m_unavailable->setVisible(bought == -1);
    showTargets(node, bought);
}

void cPageTower::draw()
{
    cUpgradePanel::draw();
    for (const sTargetIcon& icon : m_targetIcons)
        if (icon.shown && icon.sprite)
            icon.sprite->render();
}

void updateUpgradesHint(cPriceButton* buyButton, bool buyClicked)
{
    cGameState* state = getGameState();
    cTutorial* hint = liveHint();
    bool glow = false;
    if (hint && hint->getStep() <= 1)
    {
        if (state && state->getStars() > 0)
        {
            // A column that is drawn while inactive puts step 1 back to 0, so the step is raised
            // again here on each call while there are stars.
            hint->setStep(1);
            glow = true;
            cToolTip* tips = getToolTip();
            gfxSprite* face = buyButton ? buyButton->getCurrentLayer() : nullptr;
            if (tips && face)
            {
                // The right edge of the buy button's face, half-way down.
                Engine::cVector2 edge = face->getPosition() + buyButton->getOffset();
                face->applyAnchor(edge.x, edge.y);
                edge.x += static_cast<float>(face->getDrawnWidth());
                edge.y += static_cast<float>(face->getDrawnHeight()) * 0.5f;
                tips->requestTip(kBuyToolTip, edge, false, false);
            }
        }
        glow = glow && hint->getStep() == 1;
    }
    // The glow is set on every call, also to false, so it goes out once the hint has moved on or
    // the stars are gone.
    if (buyButton)
        buyButton->setGlow(glow);
    if (hint && hint->getStep() == 1 && buyClicked)
        hint->setStep(2);
}

void cPageTower::updateHint(int clicked)
{
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    // The hint is requested only while it is not done and the stored mission state for 0, 0 is
    // above 1. A missing entry reads as 0 and holds it back.
    if (tutorials && state && !tutorials->isDone(kUpgradesHint) &&
        state->getInt(formatProfileKey2(kKeyMissionState, 0, 0), 0) > 1)
        tutorials->createTutorial(kUpgradesHint);
    updateUpgradesHint(m_buyButton, clicked == kBuyId);
}

bool cPageTower::update(float dt)
{
    const int clicked = updateTrees(dt);
    // The hint runs before the purchase, so its star check sees the balance the player had when
    // clicking.
    updateHint(clicked);
    if (clicked != kBuyId)
        return false;
    cPageTowerSub* family = getSelectedFamily();
    if (family && family->buySelected())
    {
        if (iNotices* notices = getNotices())
        {
            // The percentage is worked out from the levels in the profile, which buySelected() has
            // already written by now.
            notices->setAchievementProgress(kUpgradesAchievement, static_cast<float>(getCompletionPercent()));
            notices->notifyKind(kUpgradeBoughtNotice);
        }
        // The selected node is one sub-level further, so its price, rank icon and targets have to
        // be read again.
        refresh();
        if (cGameState* state = getGameState())
            state->save();
        return false;
    }
    m_lackOfStars = true;
    return true;
}
