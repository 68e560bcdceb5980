// A node of a base-upgrade branch in the shop.
#include "shop/baseupgradelevelbutton.h"

#include "common/array.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"
#include "config/stringmanager.h"
#include "controls/radialprogressbar.h"
#include "convert.h"
#include "debug.h"
#include "effects/explodingmanager.h"
#include "game/gamesoundmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "ui/guiunion.h"
#include "xml/xml.h"

#include <algorithm>
#include <cwchar>
#include <sstream>

namespace
{
    constexpr float kFadeSpeed = 5.0f;
    constexpr int kMediumRankIcon = 1;
    constexpr int kBranchA = 0, kBranchB = 1, kBranchD = 3;
    // "BASE_UPGRADES_NEW_SHOP_ICON_%d" of the profile key table.
    constexpr int kKeyBaseUpgradesNewShopIcon = 119;

    bool readText(Engine::iXML* node, const char* name, std::wstring& out)
    {
        Engine::iXML* child = nullptr;
        if (!node->getChild(name, child) || !child)
            return false;
        out = child->getAttribute("string");
        if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
            out = strings->getString(out);
        return true;
    }

    void playNamedSound(const std::string& name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager(); sounds && !name.empty())
            sounds->play(name);
    }

    void explodeAt(const std::string& name, const Engine::cVector2& at)
    {
        if (cExplodingManager* exploding = getExplodingManager(); exploding && !name.empty())
            exploding->explode(name.c_str(), &at, false);
    }

    unsigned currentShopNumber()
    {
        const cGameState* state = getGameState();
        return state ? static_cast<unsigned>(getWorldShopNumber(state->getCurrentWorld())) : 0u;
    }

    // The element at the end of a path of child names, or null.
    Engine::iXML* descend(Engine::iXML* node, std::initializer_list<std::string> path)
    {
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
    float firstNumber(Engine::iXML* node, const char* attribute)
    {
        if (!node)
            return 0.0f;
        const std::wstring text = node->getAttribute(attribute);
        return static_cast<float>(std::wcstod(text.c_str(), nullptr));
    }

    // Replaces the first "%d" of the text; a text without one stays.
    void replacePlaceholder(std::wstring& text, const std::wstring& number)
    {
        const size_t at = text.find(L"%d");
        if (at != std::wstring::npos)
            text.replace(at, 2, number);
    }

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
        if (!(first > 0.0f))
            return 0;
        float r = second / first * 100.0f;
        if (r >= 100.0f)
            r -= 100.0f;
        return static_cast<int>(r + 0.5f);
    }
}

cBaseUpgradeLevelButton::cBaseUpgradeLevelButton(int id, cBaseUpgradeNode* node, Engine::iXML* parent, const std::string& childName,
                                                 bool root)
    : guiButton(id, parent, childName.c_str()), m_node(node), m_alwaysShown(root)
{
    if (m_node)
        m_node->setButtonId(id);
    if (!m_normalLayer)
        Engine::debugLog("(EE) Base upgrade icon '%s' can't be loaded", childName.c_str());
    else
        setPosition(m_normalLayer->getPosition());

    Engine::iXML* own = nullptr;
    if (parent && parent->getChild(childName, own) && own)
    {
        readText(own, "title", m_title);
        int count = 0;
        for (const char* name : {"description", "description_1", "description_2", "description_final"})
            if (readText(own, name, m_descriptions[count]))
                ++count;
        fillDescriptions(m_node, count);
        Engine::iXML* button = nullptr;
        Engine::iXML* grayed = nullptr;
        if (own->getChild("button", button) && button && button->getChild("grayed", grayed) && grayed)
            m_grayedSprite = std::make_unique<gfxSprite>(grayed, nullptr);
        Engine::iXML* particles = nullptr;
        if (own->getChild("particles_union", particles) && particles)
        {
            m_particles = std::make_unique<guiUnion>(0);
            m_particles->setAnchor(getAnchor());
            m_particles->setPosition(getPosition());
            m_particles->load(particles);
        }
        Engine::iXML* arrow = nullptr;
        if (own->getChild("arrow", arrow) && arrow)
            m_arrow = std::make_unique<gfxAnimation2>(arrow);
        Engine::iXML* progress = nullptr;
        if (own->getChild("progress", progress) && progress)
            m_progressBar = std::make_unique<cRadialProgressBar>(0, progress);
    }
    if (const cPerks* perks = getPerks(); perks && m_node)
    {
        m_shopIcon = perks->getShopIcon(m_node->getIconName(), currentShopNumber());
        m_rankIcon = perks->getRankIcon(m_node->getIconName(), currentShopNumber(), kMediumRankIcon);
    }
    if (Engine::iXML* shop = getExistingXml("shop/shop_extended_view.xml"))
        if (Engine::iXML* marker = descend(shop, {"shop_back", "baseupgrades_icon_back"}))
            m_newMarker = std::make_unique<gfxSprite>(marker, nullptr);
}

cBaseUpgradeLevelButton::~cBaseUpgradeLevelButton() = default;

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
            Engine::iXML* construction = depth == 2 ? descend(level, {"sublevel_1", "construction"}) : descend(level, {"construction"});
            if (!construction)
                continue;
            cArray<float, 3> hp;
            hp.load(construction->getAttribute("hp"));
            replacePlaceholder(m_descriptions[i], asFloatText(hp[0] > 0.0f ? hp[i] / hp[0] : 0.0f));
        }
        else if (branch == kBranchB)
        {
            static const char* const kPrefixes[] = {"soldier_lvl_", "moto_lvl_", "tank_light_lvl_", "tank_heavy_lvl_"};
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
            if (i == 1)
            {
                a = firstNumber(first, "health");
                b = second ? firstNumber(second, "health") : a;
            }
            else
            {
                Engine::iXML* bullets = getExistingXml("game/bullets.xml");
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

void cBaseUpgradeLevelButton::loadSelection(Engine::iXML* page)
{
    if (!page)
        return;
    Engine::iXML* selection = nullptr;
    if (page->getChild("selection", selection) && selection)
        m_selectionSprite = std::make_unique<gfxSprite>(selection, nullptr);
    else
        m_selectionSprite.reset();
    float delta[2] = {0.0f, 0.0f};
    if (wstringToFloat2(delta, page->getAttribute("rank_delta")))
        m_rankDelta = Engine::cVector2(delta[0], delta[1]);
    Engine::iXML* particles = nullptr;
    if (page->getChild("particles", particles) && particles)
    {
        wstringToString(m_starsEffect, particles->getAttribute("stars"));
        wstringToString(m_iconsEffect, particles->getAttribute("icons"));
    }
}

int cBaseUpgradeLevelButton::getLevel() const
{
    return m_node ? m_node->getLevel() : -1;
}

const std::wstring& cBaseUpgradeLevelButton::getDescription(int level) const
{
    return m_descriptions[std::clamp(level, 0, 3)];
}

Engine::cVector2 cBaseUpgradeLevelButton::screenPoint()
{
    const Engine::cVector2& own = m_currentLayer ? m_currentLayer->getPosition() : getPosition();
    Engine::cVector2 p(own.x + m_offset.x, own.y + m_offset.y);
    if (m_currentLayer)
        m_currentLayer->applyAnchor(p.x, p.y);
    return p;
}

void cBaseUpgradeLevelButton::getStarPosition(int index, Engine::cVector2& out)
{
    const int width = m_rankIcon ? m_rankIcon->getDrawnWidth() : 0;
    const Engine::cVector2& own = m_currentLayer ? m_currentLayer->getPosition() : getPosition();
    out = Engine::cVector2(m_offset.x + m_rankDelta.x + own.x - static_cast<float>(width) + static_cast<float>(index * width),
                           m_offset.y + m_rankDelta.y + own.y);
}

void cBaseUpgradeLevelButton::setLevel(int level, bool effects)
{
    if (m_node)
        m_node->setLevel(level);
    if (level <= 0 || !effects)
        return;
    Engine::cVector2 at;
    getStarPosition(level - 1, at);
    if (m_currentLayer)
        m_currentLayer->applyAnchor(at.x, at.y);
    explodeAt(m_starsEffect, at);
    playNamedSound(m_starsEffect);
}

void cBaseUpgradeLevelButton::playUnlock()
{
    explodeAt(m_iconsEffect, screenPoint());
    playNamedSound(m_iconsEffect);
    setLevel(0, false);
}

void cBaseUpgradeLevelButton::setProgress(float value)
{
    if (m_progressBar)
        m_progressBar->setProgress(value);
}

bool cBaseUpgradeLevelButton::showsNewMarker() const
{
    const cGameState* state = getGameState();
    if (!m_node || m_node->getParent() || !state)
        return false;
    return state->getInt(formatProfileKey1(kKeyBaseUpgradesNewShopIcon, m_node->getBranch() >= 0 && m_node->getBranch() <= 3 ? m_node->getBranch() + 1 : 1), 0) == 0;
}

void cBaseUpgradeLevelButton::markSeen()
{
    cGameState* state = getGameState();
    if (!showsNewMarker() || !state)
        return;
    state->setInt(formatProfileKey1(kKeyBaseUpgradesNewShopIcon, m_node->getBranch() >= 0 && m_node->getBranch() <= 3 ? m_node->getBranch() + 1 : 1), 1);
    state->save();
}

bool cBaseUpgradeLevelButton::setPressed(bool down)
{
    guiButton::setPressed(down);
    if (down && m_alwaysShown)
        markSeen();
    return true;
}

void cBaseUpgradeLevelButton::applyAlpha()
{
    if (m_selectionSprite)
        m_selectionSprite->setAlpha(m_alpha);
    if (m_rankIcon)
        m_rankIcon->setAlpha(m_alpha);
}

void cBaseUpgradeLevelButton::activate()
{
    if (!m_alwaysShown)
    {
        m_alpha = m_instant ? 1.0f : 0.0f;
        m_fadeState = m_instant ? 0 : 1;
        applyAlpha();
    }
    if (m_isNew && m_alwaysShown)
        markSeen();
    m_active = true;
}

void cBaseUpgradeLevelButton::deactivate()
{
    if (!m_alwaysShown)
    {
        m_alpha = m_instant ? 0.0f : 1.0f;
        m_fadeState = m_instant ? 0 : 2;
        applyAlpha();
    }
    m_active = false;
}

void cBaseUpgradeLevelButton::updateReload()
{
    m_reloading = false;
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
    const int64_t total = static_cast<int64_t>(branch == kBranchD ? hierarchy->getReloadTimeoutD(slot) : hierarchy->getReloadTimeoutB(slot)) * 60;
    if (over || left <= 0 || total <= 0)
        return;
    m_progressBar->setProgress(std::min(1.0f, static_cast<float>(total - left) / static_cast<float>(total)));
    m_reloading = true;
}

int cBaseUpgradeLevelButton::update(float dt)
{
    guiButton::update(dt);
    if (m_fadeState != 0)
    {
        if (m_particles && getLevel() >= 0)
            m_particles->update(dt);
        if (m_fadeState == 1)
        {
            m_alpha = std::min(1.0f, m_alpha + kFadeSpeed * dt);
            if (m_alpha >= 1.0f)
                m_fadeState = 0;
        }
        else
        {
            m_alpha = std::max(0.0f, m_alpha - kFadeSpeed * dt);
            if (m_alpha <= 0.0f)
                m_fadeState = 0;
        }
        applyAlpha();
    }
    updateReload();
    guiButton::update(dt);
    return m_id;
}

bool cBaseUpgradeLevelButton::isInside(const Engine::cVector2& point)
{
    // The levels of a hidden branch stay in their manager while they fade out: they take no
    // pointer, so they never hold it from the shown branch below them.
    return m_active && guiButton::isInside(point);
}

void cBaseUpgradeLevelButton::draw()
{
    // Every branch's root sits at the same place and never fades: a hidden one draws nothing.
    if (m_alpha <= 0.0f || !m_currentLayer || (m_alwaysShown && !m_active))
        return;
    const int level = getLevel();
    const int complete = m_node ? m_node->getMaxSubLevel() + 1 : 0;
    const Engine::cVector2& own = m_currentLayer->getPosition();
    const float px = static_cast<float>(static_cast<int>(own.x + m_offset.x));
    const float py = static_cast<float>(static_cast<int>(own.y + m_offset.y));
    if (m_selected && m_selectionSprite)
        m_selectionSprite->renderAt(px, py);
    if (m_arrow && m_active)
    {
        m_arrow->setFrame(level != complete ? 1 : 0);
        m_arrow->setAlpha(m_alpha);
        m_arrow->renderAt(px, py);
    }
    if (m_shopIcon)
    {
        m_shopIcon->setFrame(level < 0 ? 1 : 0);
        m_shopIcon->setAlpha(m_alpha);
        m_shopIcon->renderAt(px, py);
    }
    const uint32_t tint = (static_cast<uint32_t>(m_alpha * 255.0f) << 24) | 0x00FFFFFFu;
    gfxSprite* const stateLayer = m_currentLayer;
    if (level < 0 && m_grayedSprite)
    {
        m_grayedSprite->setPosition(stateLayer->getPosition());
        m_currentLayer = m_grayedSprite.get();
    }
    const uint32_t oldColor = m_currentLayer->getColor();
    m_currentLayer->setColor(tint);
    guiButton::draw();
    m_currentLayer->setColor(oldColor);
    m_currentLayer = stateLayer;
    if (m_reloading && m_progressBar)
    {
        m_progressBar->setOffset(m_offset);
        m_progressBar->draw();
    }
    if (level >= 0)
    {
        if (m_particles)
            m_particles->draw();
        if (m_rankIcon)
        {
            m_rankIcon->setAlpha(m_alpha);
            for (int i = 0; i < level; ++i)
            {
                Engine::cVector2 at;
                getStarPosition(i, at);
                m_rankIcon->setFrame(i);
                m_rankIcon->renderAt(at.x, at.y);
            }
        }
    }
    if (m_newMarker && showsNewMarker())
    {
        Engine::cVector2 at(px, py);
        if (m_shopIcon)
            m_shopIcon->applyAnchor(at.x, at.y);
        m_newMarker->renderAt(at.x, at.y);
    }
}
