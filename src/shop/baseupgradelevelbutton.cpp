// A node of a base-upgrade branch in the shop.
#include "shop/baseupgradelevelbutton.h"

#include "common/array.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "common/xmlrelease.h"
#include "controls/radialprogressbar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <sstream>

namespace
{
    // Values of getBranch() that this code treats specially. Branch 2 has no constant: its
    // descriptions are left as loaded and it shows no reload.
    constexpr int kBranchA = 0, kBranchB = 1, kBranchD = 3;
    // "BASE_UPGRADES_NEW_SHOP_ICON_%d" of the profile key table.
    constexpr int kKeyBaseUpgradesNewShopIcon = 119;

    // The element at the end of a path of child names, or null.
    Engine::iXML* descend(Engine::iXML* node, std::initializer_list<std::string> path)
    {
        // A null start node or a missing step gives null, so the result of one descent can be
        // passed straight to the next without a check. An empty path returns the start node
        // itself.
        for (const std::string& name : path)
        {
            Engine::iXML* child = nullptr;
            if (!node || !node->getChild(name, child))
                return nullptr;
            node = child;
        }
        return node;
    }

    // The first number of an attribute's list ("6,8,10" gives 6); 0 when it has none.
    // A unit's health or a bullet's power (the first of a level list): never below 0.
    float firstNumber(Engine::iXML* node, const char* attribute)
    {
        constexpr float kMostValue = 1.0e9f;
        // Starting from 0 makes a null node read as 0, which increasePercent later treats as
        // nothing to compare.
        float value = 0.0f;
        if (node)
            wstringToFloatWithin(value, node->getAttribute(attribute), 0.0f, kMostValue);
        return value;
    }

    // Replaces the first "%d" of the text; a text without one stays.
    void replacePlaceholder(std::wstring& text, const std::wstring& number)
    {
        const size_t at = text.find(L"%d");
        if (at != std::wstring::npos)
            text.replace(at, 2, number);
    }

    // Stream output drops trailing zeros, so 1.5 gives "1.5" and 2 gives "2", where
    // std::to_wstring would give "1.500000".
    std::wstring asFloatText(float value)
    {
        std::wostringstream out;
        out << value;
        return out.str();
    }

    // The increase of second over first in per cent, rounded; 0 when first is not above 0. Equal
    // values are no increase (0, not 100).
    int increasePercent(float first, float second)
    {
        // Written as a negation so that a NaN is turned away too, along with zero and negative
        // values, before the division.
        if (!(first > 0.0f))
            return 0;
        // From 200 to 250 the ratio is 125, and taking off 100 leaves an increase of 25.
        float r = second / first * 100.0f;
        if (r >= 100.0f)
            r -= 100.0f;
        return Engine::roundToInt(r);
    }
}
namespace
{
    // Used in the constructor's initialiser list, where the node may still be null; it then yields
    // an empty icon name.
    std::string iconOf(const cBaseUpgradeNode* node)
    {
        return node ? node->getIconName() : std::string();
    }
}

cBaseUpgradeLevelButton::cBaseUpgradeLevelButton(int id, cBaseUpgradeNode* node, Engine::iXML* parent, const std::string& childName,
                                                 bool root)
    : cShopLevelButton(id, parent, childName, root, iconOf(node), "Base upgrade"), m_node(node)
{
    if (m_node)
        m_node->setButtonId(id);
    if (m_element)
    {
        fillDescriptions(m_node, m_descriptionCount);
        Engine::iXML* progress = nullptr;
        if (m_element->getChild("progress", progress) && progress)
            m_progressBar = std::make_unique<cRadialProgressBar>(0, progress);
    }
    // The marker comes from the shop's own document, not from this button's element. If the
    // document or the path is missing, m_newMarker stays null and drawOnTop draws nothing.
    if (Engine::iXML* shop = getExistingXml("shop/shop_extended_view.xml"))
        if (Engine::iXML* marker = descend(shop, {"shop_back", "baseupgrades_icon_back"}))
            m_newMarker = std::make_unique<gfxSprite>(marker, nullptr);
}

cBaseUpgradeLevelButton::~cBaseUpgradeLevelButton() = default;

// Maps a node to a slot from 0 to 3 for the reload queries. The names "level_1" to "level_4"
// decide directly, so "level_3" gives 2; anything that matches no rule falls back to slot 0.
int cBaseUpgradeLevelButton::itemSlot(const cBaseUpgradeNode* node)
{
    const std::string& name = node->getName();
    if (name.size() == 7 && name.compare(0, 6, "level_") == 0 && name[6] >= '1' && name[6] <= '4')
        return name[6] - '1';
    // Another name: the item's place in its branch, which is what the reload table counts
    // (B: the chain's depth, D: the root's child index), so that every item keeps its own slot.
    const cBaseUpgradeNode* parent = node->getParent();
    if (node->getBranch() == 1 && node->getDepth() >= 1 && node->getDepth() <= 4)
        return node->getDepth() - 1;
    // Only direct children of the root qualify: the parent must exist and have no parent itself.
    if (node->getBranch() == 3 && parent && !parent->getParent())
        for (int c = 0; c < 4; ++c)
            if (parent->getChild(c) == node)
                return c;
    return 0;
}

void cBaseUpgradeLevelButton::fillDescriptions(const cBaseUpgradeNode* node, int count)
{
    if (!node)
        return;
    const int branch = node->getBranch();
    const int depth = node->getDepth();
    // Entry 0 is left as loaded, since the numbers describe the sublevels from 1 up. With a count
    // of 4 and a highest sublevel of 2, entries 1 and 2 are filled.
    for (int i = 1; i < count && i < 4 && i <= node->getMaxSubLevel(); ++i)
    {
        if (branch == kBranchA)
        {
            if (depth == 1)
            {
                replacePlaceholder(m_descriptions[i], std::to_wstring(node->m_itemsCount[i]));
                continue;
            }
            if (depth < 2)
                continue;
            Engine::iXML* data = getExistingXml("game/baseupgrades_world_0.xml");
            Engine::iXML* level = descend(data, {"common", "base_upgrades", "base_upgrade_a", "level_" + std::to_string(depth)});
            // At depth 2 the construction element sits inside "sublevel_1"; at greater depths it
            // is directly under the level.
            Engine::iXML* construction = depth == 2 ? descend(level, {"sublevel_1", "construction"}) : descend(level, {"construction"});
            if (!construction)
                continue;
            cArray<float, 3> hp;
            hp.load(construction->getAttribute("hp"), 0.0f, readRanges::kMostHitPoints);
            // The text gets a factor relative to the first value, not a percentage: hit points of
            // 100, 150 and 200 give 1.5 for sublevel 1 and 2 for sublevel 2. A first value of 0
            // gives 0 instead of a division by zero.
            replacePlaceholder(m_descriptions[i], asFloatText(hp[0] > 0.0f ? hp[i] / hp[0] : 0.0f));
        }
        else if (branch == kBranchB)
        {
            static const char* const kPrefixes[] = {"soldier_lvl_", "moto_lvl_", "tank_light_lvl_", "tank_heavy_lvl_"};
            // The depth check keeps the index into kPrefixes within its four entries. Sublevels 1
            // and 2 compare unit levels 2 and 3 with unit level 1, so a third sublevel has no text
            // to fill.
            if (depth < 1 || depth > 4 || i > 2)
                continue;
            const std::string prefix = kPrefixes[depth - 1];
            Engine::iXML* unitsFile = getExistingXml("game/worlds/baseupgrades_units.xml");
            Engine::iXML* units = descend(unitsFile, {"units"});
            Engine::iXML* first = descend(units, {prefix + "1"});
            Engine::iXML* second = descend(units, {prefix + (i == 1 ? "2" : "3")});
            if (!first)
                continue;
            float a = 0.0f, b = 0.0f;
            // Sublevel 1 reports the gain in health, sublevel 2 the gain in bullet power. When the
            // stronger unit is missing, b takes the value of a and the text shows 0.
            if (i == 1)
            {
                a = firstNumber(first, "health");
                b = second ? firstNumber(second, "health") : a;
            }
            else
            {
                Engine::iXML* bullets = getExistingXml("game/bullets.xml");
                // A unit does not hold its power itself: its cannon names a bullet, and the power
                // is read from that bullet's element. A unit without a cannon or a bullet name
                // counts as 0.
                auto power = [&](Engine::iXML* unit) {
                    std::string bullet;
                    if (Engine::iXML* cannon = descend(unit, {"cannons", "cannon"}))
                        wstringToString(bullet, cannon->getAttribute("bullet_name"));
                    return bullet.empty() ? 0.0f : firstNumber(descend(bullets, {bullet}), "power");
                };
                a = power(first);
                b = second ? power(second) : a;
            }
            replacePlaceholder(m_descriptions[i], std::to_wstring(increasePercent(a, b)));
        }
        else if (branch == kBranchD)
        {
            // The files hold fractions (0.05 is five per cent): the text shows per cent.
            replacePlaceholder(m_descriptions[i], asFloatText(node->getBonusDamagePercent(i) * 100.0f));
        }
    }
}

// Returns -1 without a node, which keeps that case apart from a real level 0.
int cBaseUpgradeLevelButton::getLevel() const
{
    return m_node ? m_node->getLevel() : -1;
}

void cBaseUpgradeLevelButton::setProgress(float value)
{
    if (m_progressBar)
        m_progressBar->setProgress(value);
}

// Only a root node can show the marker, and it does so while its branch's profile value is 0 or
// not yet stored.
bool cBaseUpgradeLevelButton::showsNewMarker() const
{
    const cGameState* state = getGameState();
    if (!m_node || m_node->getParent() || !state)
        return false;
    // Branches 0 to 3 use key numbers 1 to 4, and any other branch uses 1. markSeen must build the
    // same key, or the marker would never go away.
    return state->getInt(formatProfileKey1(kKeyBaseUpgradesNewShopIcon, m_node->getBranch() >= 0 && m_node->getBranch() <= 3 ? m_node->getBranch() + 1 : 1), 0) == 0;
}

void cBaseUpgradeLevelButton::markSeen()
{
    cGameState* state = getGameState();
    // Once the marker is gone this returns early, so repeated presses do not save the profile
    // again. Passing the check also means m_node is not null, which the next lines rely on.
    if (!showsNewMarker() || !state)
        return;
    state->setInt(formatProfileKey1(kKeyBaseUpgradesNewShopIcon, m_node->getBranch() >= 0 && m_node->getBranch() <= 3 ? m_node->getBranch() + 1 : 1), 1);
    state->save();
}

bool cBaseUpgradeLevelButton::setPressed(bool down)
{
    cShopLevelButton::setPressed(down);
    // The marker is cleared as soon as the button goes down, without waiting for activate().
    if (down && m_alwaysShown)
        markSeen();
    return true;
}

void cBaseUpgradeLevelButton::storeLevel(int level)
{
    if (m_node)
        m_node->setLevel(level);
}

// One above the highest sublevel: a node whose highest sublevel is 3 gives 4. Without a node it is
// 0.
int cBaseUpgradeLevelButton::getCompleteLevel() const
{
    return m_node ? m_node->getMaxSubLevel() + 1 : 0;
}

void cBaseUpgradeLevelButton::activate()
{
    cShopLevelButton::activate();
    if (m_isNew && m_alwaysShown)
        markSeen();
}

// Works the reload state out afresh on each update. The flag is cleared first, so every early
// return below leaves the bar hidden.
void cBaseUpgradeLevelButton::updateReload()
{
    m_reloading = false;
    // The root and nodes still at level 0 have no reload to show.
    if (!m_progressBar || !m_node || m_node->getDepth() <= 0 || m_node->getLevel() <= 0)
        return;
    const int branch = m_node->getBranch();
    if (branch != kBranchD && branch != kBranchB)
        return;
    const cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    if (!hierarchy)
        return;
    const int slot = itemSlot(m_node);
    int64_t left = 0;
    const bool over = branch == kBranchD ? hierarchy->getReloadTimeLeftD(slot, &left) : hierarchy->getReloadTimeLeftB(slot, &left);
    // The factor of 60 brings the timeout to the unit of the time left. The cast comes before the
    // multiplication, so the product is computed in 64 bits.
    const int64_t total = static_cast<int64_t>(branch == kBranchD ? hierarchy->getReloadTimeoutD(slot) : hierarchy->getReloadTimeoutB(slot)) * 60;
    if (over || left <= 0 || total <= 0)
        return;
    // The bar shows the part already elapsed: with a total of 600 and 150 left it stands at 0.75.
    m_progressBar->setProgress(std::min(1.0f, static_cast<float>(total - left) / static_cast<float>(total)));
    m_reloading = true;
}

int cBaseUpgradeLevelButton::update(float dt)
{
    const int id = cShopLevelButton::update(dt);
    updateReload();
    return id;
}

void cBaseUpgradeLevelButton::drawOverButton(float, float)
{
    if (m_reloading && m_progressBar)
    {
        // Passes on the button's current offset before drawing, so that the bar moves along with
        // the button.
        m_progressBar->setOffset(m_offset);
        m_progressBar->draw();
    }
}

void cBaseUpgradeLevelButton::drawOnTop(float px, float py)
{
    if (!m_newMarker || !showsNewMarker())
        return;
    Engine::cVector2 at(px, py);
    // The icon's anchor adjusts the point before the marker is placed; without an icon the marker
    // goes to the given point unchanged.
    if (gfxAnimation2* icon = getShopIcon())
        icon->applyAnchor(at.x, at.y);
    m_newMarker->renderAt(at.x, at.y);
}
