// The tower information panel: its buttons from game/towerinfo.xml, which rows a tower's node
// and hero path give it, their prices, its place on screen and the range circle.
#include "game/towers/towerinfo.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/perks.h"
#include "common/pointer.h"
#include "common/towershierarchy.h"
#include "common/xmlrelease.h"
#include "controls/towerinfobuttons.h"
#include "boundedconvert.h"
#include "convert.h"
#include "dxcolor.h"
#include "enginestring.h"
#include "debug.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The stock counters the supply buttons show: reviving and levelling up to the maximum.
    constexpr int kReviveStock = 29;
    // These two numbers match kStockRevive and kStockLevelUpMax in towercommands.cpp; the stock
    // shown and the stock spent have to change together.
    constexpr int kLevelUpMaxStock = 33;

    // The templates of the five upgrade rows: coin column, star column.
    const char* const kUpgradeTemplates[cTowerInfo::kRows][2] = {
        {"btnupgrade_l", "btnupgrade_l_st"},
        {"btnupgrade_c", "btnupgrade_c_st"},
        {"btnupgrade_c", "btnupgrade_up"},
        {"btnupgrade_c", "btnupgrade_c_st"},
        {"btnupgrade_r", "btnupgrade_r_st"},
    };

    // A missing child counts as locked, so callers can pass the result of getChild straight in.
    bool isUnlocked(const cNode* node)
    {
        return node && node->getMaxSubLevel() > 0;
    }

    // While this holds, draw leaves the buttons out and drawRange keeps the good colour without
    // testing the place.
    bool isHeroPlacement()
    {
        const cGameState* state = getGameState();
        return state && state->isHeroCollection();
    }

    // Any button may be null when its template is missing from the layout, so visibility is set
    // and read through these two helpers.
    void show(guiObject* button, bool visible)
    {
        if (button)
            button->setVisible(visible);
    }

    bool shown(guiObject* button)
    {
        return button && button->isVisible();
    }

    // A button of the template under "gui", added to the manager; null when the template is
    // missing.
    template <typename Button>
    Button* addButton(guiManager& buttons, Engine::iXML* gui, int command, const char* name)
    {
        Engine::iXML* child = nullptr;
        // The child is only looked up to prove that the template exists; the button itself is
        // built from the parent element and the name.
        if (!gui->getChild(name, child) || !child)
        {
            Engine::debugLog("cTowerInfo: no button template \"%s\" in game/towerinfo.xml", name);
            return nullptr;
        }
        Button* button = new Button(command, gui, name);
        // A button starts hidden and appears only once select or draw decides that it applies to
        // the tower.
        button->setVisible(false);
        buttons.add(button);
        return button;
    }
}

cTowerInfo::cTowerInfo(cWorld* world, cPanZoom* panZoom) : m_world(world), m_panZoom(panZoom)
{
    Engine::iXML* root = getExistingXml("game/towerinfo.xml");
    if (!root)
    {
        Engine::debugLog("cTowerInfo: game/towerinfo.xml is missing: the tower panel has no buttons");
        return;
    }
    // The exception is caught here so that releaseXml below runs after a failed read as well as
    // after a good one.
    try
    {
        read(root);
    }
    catch (const Engine::cString<char>& error)
    {
        // A damaged layout (a picture named as another kind of resource): no panel rather
        // than a crash.
        Engine::debugLog("(EE) cTowerInfo: game/towerinfo.xml cannot be used (%s): the tower panel has no buttons",
                         error.c_str());
        // A read that failed halfway may have created some buttons. The manager goes, and every
        // raw pointer to a button is cleared with it, so the null checks elsewhere treat the panel
        // as empty.
        m_buttons.reset();
        m_rangeSprite.reset();
        m_rangeDiameter = 0.0f;
        for (auto& row : m_upgradeButtons)
            row[0] = row[1] = nullptr;
        m_repairButton = m_sellButton = nullptr;
        m_reviveButton = m_levelUpMaxButton = nullptr;
        m_commanderButton = nullptr;
    }
    releaseXml(root);
}

void cTowerInfo::read(Engine::iXML* root)
{
    wstringToFloat4Within(m_borderDelta, root->getAttribute("border_delta"), -1.0e6f, 1.0e6f);
    // A margin that is not a number would make the comparisons in draw false, and the panel would
    // silently not be held inside that edge.
    for (float& margin : m_borderDelta)
        if (!std::isfinite(margin))
        {
            Engine::debugLog("(WW) cTowerInfo: a \"border_delta\" margin is not a number; 0 is used");
            margin = 0.0f;
        }
    Engine::iXML* range = nullptr;
    if (root->getChild("range", range) && range)
    {
        m_rangeSprite = std::make_unique<gfxSprite>(range, nullptr);
        // A diameter left at 0 makes drawRange skip the circle, which also keeps it from dividing
        // by zero.
        wstringToFloatWithin(m_rangeDiameter, range->getAttribute("diameter"), 0.0f, 100000.0f);
        DXColor good(0xFFFFFFFFu);
        wstringToColor(good, range->getAttribute("color_good"));
        // The wrong colour starts from the good one, so that is what it holds if the conversion
        // sets nothing.
        DXColor wrong = good;
        wstringToColor(wrong, range->getAttribute("color_wrong"));
        m_colorGood = good.toArgb();
        m_colorWrong = wrong.toArgb();
    }
    Engine::iXML* gui = nullptr;
    if (root->getChild("gui", gui) && gui)
    {
        m_buttons = std::make_unique<guiManager>();
        // The command is computed from the row, so the first five values of eCommand must stay in
        // the order of kUpgradeTemplates: row index 2 gives 1 + 2 = 3, kUpgrade. Both columns of a
        // row answer with the same command.
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < 2; ++column)
                m_upgradeButtons[row][column] =
                    addButton<cUpgradeButton>(*m_buttons, gui, kUpgradeLeftBranch + row, kUpgradeTemplates[row][column]);
        m_repairButton = addButton<cPriceButton>(*m_buttons, gui, kRepair, "btnrepair");
        m_sellButton = addButton<cPriceButton>(*m_buttons, gui, kSell, "btnsell");
        m_reviveButton = addButton<cSupplyButtonWithCounter>(*m_buttons, gui, kRevive, "btnresp");
        m_levelUpMaxButton = addButton<cSupplyButtonWithCounter>(*m_buttons, gui, kLevelUpMax, "btn_level_up_max");
        m_commanderButton = addButton<cCommanderButton>(*m_buttons, gui, kCommander, "btn_add_friend");
    }
    else
        Engine::debugLog("cTowerInfo: no \"gui\" element in game/towerinfo.xml");
}

cTowerInfo::~cTowerInfo() = default;

guiObject* cTowerInfo::getUpgradeButton(int row, int column) const
{
    // Rows count from 1 here, like the upgrade commands, and from 0 in the array: row 3 is
    // m_upgradeButtons[2].
    if (row < 1 || row > kRows || column < 0 || column > 1)
        return nullptr;
    return m_upgradeButtons[row - 1][column];
}

void cTowerInfo::hideUpgradeButtons()
{
    for (auto& row : m_upgradeButtons)
        for (guiObject* button : row)
            show(button, false);
}

// Works out m_layout, which draw then uses to show and price the upgrade rows. The layout is not
// refreshed anywhere else, so select has to run again after a change of level or branch.
void cTowerInfo::select(cTowerBase* tower)
{
    m_tower = tower;
    m_layout = 0;
    if (!tower)
        return;
    blockPointer(0);
    hideUpgradeButtons();
    // The layout is already 0 at this point, so a wreck has no upgrade rows.
    if (tower->getHealthPercent() <= 0)
    {
        // A wreck can only be revived.
        show(m_sellButton, false);
        show(m_repairButton, false);
        show(m_levelUpMaxButton, false);
        show(m_commanderButton, false);
        show(m_reviveButton, true);
        return;
    }
    show(m_levelUpMaxButton, false);
    if (cNode* node = tower->getNode())
    {
        cTowersManager* manager = getTowersManager();
        const bool anyUpgrade = manager && manager->hasAnyUpgrade(tower);
        // The branch recorded for this node's depth, used below as a child index; a negative value
        // means that no branch is recorded yet.
        const int recorded = tower->getHeroProperties().getSubLevel(node->getDepth());
        // Below the node's top level the next step stays inside the node, so there is a single
        // upgrade row and the branches are not looked at.
        if (tower->getLevel() < node->getTopLevel())
        {
            if (node->getMaxSubLevel() > 0)
            {
                m_layout = kLayoutUpgrade;
                show(m_levelUpMaxButton, anyUpgrade);
            }
        }
        else if (recorded >= 0)
        {
            // The path is already settled, so only the recorded child is offered, and only when it
            // is unlocked.
            if (isUnlocked(node->getChild(recorded)))
            {
                m_layout = kLayoutUpgrade;
                show(m_levelUpMaxButton, anyUpgrade);
            }
        }
        else
        {
            // With both children unlocked the bits become 2 and then 2 | 8 = 10. With only the
            // right one they are 16, and with only the left one the 2 is replaced by 4, so a lone
            // branch gets its own row.
            if (isUnlocked(node->getChild(0)))
                m_layout |= kLayoutLeftBranch;
            if (isUnlocked(node->getChild(1)))
                m_layout = (m_layout & kLayoutLeftBranch) ? (m_layout | kLayoutRightBranch) : kLayoutRightOnly;
            else if (m_layout & kLayoutLeftBranch)
                m_layout = kLayoutLeftOnly;
            const bool single = (m_layout & (kLayoutLeftOnly | kLayoutRightOnly)) != 0;
            const bool both = (m_layout & kLayoutLeftBranch) && (m_layout & kLayoutRightBranch);
            // At an open fork a tower in hero upgrade mode does not get the level-up button; with
            // one way on, it does.
            show(m_levelUpMaxButton, anyUpgrade && (single || (both && !tower->isHeroUpgradeMode())));
        }
    }
    show(m_sellButton, true);
    show(m_repairButton, true);
    show(m_reviveButton, false);
}

int cTowerInfo::processInput(float dt, bool* consumed)
{
    // Cleared before the early return so that the caller gets a definite answer even with no tower
    // or no buttons.
    if (consumed)
        *consumed = false;
    if (!m_tower || !m_buttons)
        return kNone;
    bool captured = false;
    const int command = m_buttons->update(dt, &captured);
    if (consumed)
        *consumed = captured;
    // A tower destroyed while shown turns into the wreck view.
    if (m_tower->getHealthPercent() <= 0 && shown(m_sellButton))
        select(m_tower);
    if (command != kNone)
        blockPointer(0);
    return command;
}

void cTowerInfo::priceUpgradeButton(int branch, int row, int column, int level)
{
    cNode* node = m_tower->getNode();
    // Branch -1 prices a step inside the tower's own node; 0 and 1 price the move to that child,
    // which may be null.
    cNode* target = branch < 0 ? node : (node ? node->getChild(branch) : nullptr);
    auto* button = dynamic_cast<cUpgradeButton*>(getUpgradeButton(row, column));
    if (!button)
        return;
    button->setVisible(true);
    const cHeroTowerProperties& hero = m_tower->getHeroProperties();
    cPerks* perks = getPerks();
    // Only the coin column gets its icon here; a star button gets one further down, from the node
    // where the hero upgrade stops.
    if (column == 0 && target && perks)
    {
        button->m_icon = perks->getGameIcon(target->getIconName(), hero.m_shopNumber);
        // An upgrade inside the node shows the level it reaches; a branch starts at level 0.
        button->m_iconRank = branch < 0 ? level : 0;
    }
    if (m_tower->isHeroUpgradeMode())
    {
        cTowersManager* manager = getTowersManager();
        cNode* stop = manager && target ? manager->findUpgradeStopNode(m_tower, target) : nullptr;
        // Cleared first so that the rank of an earlier tower or node does not stay on the button
        // when no stop node is found.
        button->m_rankIcon = nullptr;
        if (stop && perks)
        {
            button->m_icon = perks->getGameIcon(stop->getIconName(), hero.m_shopNumber);
            // The highest unlocked sublevel counts from 1 and the rank from 0: a maximum of 3
            // gives rank 2, and 0 is held at 0. The clamp needs a top level of at least 0.
            button->m_iconRank = std::clamp(stop->getMaxSubLevel() - 1, 0, stop->getTopLevel());
            button->m_rankIcon = perks->getRankIcon(stop->getIconName(), hero.m_shopNumber, 0);
            if (button->m_rankIcon)
                button->m_rankIcon->setFrame(std::max(stop->getMaxSubLevel() - 1, 0));
        }
        button->setHeroMode(true);
        // A hero upgrade returns before the coin price, so the balance does not decide whether
        // this button is enabled.
        return;
    }
    button->setHeroMode(false);
    const int price = m_tower->getUpgradePrice(branch);
    button->setPrice(price);
    const cGameState* state = getGameState();
    // Exactly the price is enough; without a game state the button is disabled.
    button->setEnabled(state && state->getGameMoney() >= price);
}

void cTowerInfo::draw()
{
    if (!m_tower || !m_buttons || isHeroPlacement())
        return;
    const bool notReady = !m_tower->isReadyToUpgrade();
    cNode* node = m_tower->getNode();
    if (m_tower->getHealthPercent() > 0 && m_tower->canUpgrade() && node)
    {
        // The column not in use is hidden: coins for a ready tower, stars otherwise.
        for (auto& row : m_upgradeButtons)
            show(row[notReady ? 0 : 1], false);
        // A tower that is not ready has its upgrades priced only in hero upgrade mode, and then
        // its single rows use the star column.
        if (!notReady || m_tower->isHeroUpgradeMode())
        {
            const int column = notReady ? 1 : 0;
            const int recorded = m_tower->getHeroProperties().getSubLevel(node->getDepth());
            const bool inside = m_tower->getLevel() < node->getTopLevel();
            // The two fork rows, 1 and 5, always use column 0, while rows 2 to 4 follow the column
            // chosen above.
            if (m_layout & kLayoutLeftBranch)
                priceUpgradeButton(0, 1, 0, m_tower->getLevel());
            if (m_layout & kLayoutLeftOnly)
                priceUpgradeButton(0, 2, column, m_tower->getLevel());
            // Inside the node this passes -1, otherwise the recorded child. The level passed is
            // the one to be reached: a tower at level 1 shows 2.
            if (m_layout & kLayoutUpgrade)
                priceUpgradeButton(inside ? -1 : recorded, 3, column, m_tower->getLevel() + 1);
            if (m_layout & kLayoutRightBranch)
                priceUpgradeButton(1, 5, 0, m_tower->getLevel());
            if (m_layout & kLayoutRightOnly)
                priceUpgradeButton(1, 4, column, m_tower->getLevel());
        }
    }
    else
        hideUpgradeButtons();

    const cGameState* state = getGameState();
    const int coins = state ? state->getGameMoney() : 0;
    if (m_repairButton)
    {
        const int price = m_tower->getRepairPrice();
        m_repairButton->setPrice(price);
        // One coin is enough, because repairTower takes a part payment: with 5 coins and a price
        // of 80 the button works and 5 is paid.
        m_repairButton->setEnabled(coins >= 1 && price >= 1);
    }
    if (m_sellButton)
        m_sellButton->setPrice(m_tower->getSellPrice());
    if (m_reviveButton)
        m_reviveButton->showCount(kReviveStock);
    if (m_levelUpMaxButton)
        m_levelUpMaxButton->showCount(kLevelUpMaxStock);
    if (m_commanderButton)
        m_commanderButton->setCommander(&m_tower->getHeroProperties());

    // Taken as a copy because worldToScreen changes the point in place; the tower itself must not
    // move.
    Engine::cVector2 p = m_tower->getPosition();
    if (m_panZoom)
        m_panZoom->worldToScreen(p);
    const float width = static_cast<float>(gfxRenderer::getScreenWidth());
    const float height = static_cast<float>(gfxRenderer::getScreenHeight());
    // The margins are left, right, top and bottom. On a screen 800 wide with a right margin of 70,
    // a tower at 780 puts the panel at 730. If the margins overlap, the right and bottom limits
    // win, being applied last.
    p.x = std::min(std::max(p.x, m_borderDelta[0]), width - m_borderDelta[1]);
    p.y = std::min(std::max(p.y, m_borderDelta[2]), height - m_borderDelta[3]);
    m_placement = p;
    m_buttons->setOffset(p);
    m_buttons->draw();
}

void cTowerInfo::drawRange()
{
    if (!m_tower)
        return;
    // The circle is drawn at the world position, without the conversion to screen coordinates that
    // draw makes for the buttons.
    const Engine::cVector2& at = m_tower->getPosition();
    uint32_t colour = m_colorGood;
    if (!isHeroPlacement())
    {
        // The cell value has to reach the platform size for the tower to fit; a missing world or
        // manager counts as no objection.
        const bool roomy = !m_world || m_world->getCellValue(at) >= m_tower->getPlatformSize();
        cTowersManager* manager = getTowersManager();
        const bool free = !manager || manager->isPlaceFree(at, m_tower);
        colour = roomy && free ? m_colorGood : m_colorWrong;
    }
    // Recorded before the sprite test, so getRangeColour is up to date even when the layout has no
    // circle to draw.
    m_rangeColour = colour;
    if (!m_rangeSprite || m_rangeDiameter <= 0.0f)
        return;
    // The picture is scaled from its own diameter to twice the attack radius: a radius of 150 and
    // a diameter of 200 give 300 / 200 = 1.5.
    const float scale = m_tower->getAttackRadius() * 2.0f / m_rangeDiameter;
    m_rangeSprite->setColor(colour);
    m_rangeSprite->renderTransformed(at.x, at.y, 0.0f, scale, scale);
}

void cTowerInfo::setRepairButtonGlow(bool on)
{
    if (m_repairButton)
        m_repairButton->setGlow(on);
}

void cTowerInfo::setUpgradeButtonsGlow(bool on)
{
    for (auto& row : m_upgradeButtons)
        if (auto* button = dynamic_cast<cPriceButton*>(row[0]))
            button->setGlow(on);
}
