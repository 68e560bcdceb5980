// The hero tower slot: icons found along the tower's upgrade path, drawn over the slot.
#include "controls/towerheroslotbase.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "gfx/gfxanimation.h"

#include <algorithm>

namespace
{
    constexpr int kMediumRankIcon = 1;
    constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

    // The node the tower's upgrade steps lead to from the root of its kind; null when the
    // hierarchy has no such root or a step's sub-level names no child.
    const cNode* pathNode(const cHeroTowerProperties& tower)
    {
        // The walk starts at the kind's root and goes down one child per step: two steps with
        // sub-levels 0 and 1 lead to the root's child 0, then to that node's child 1. No steps
        // give the root itself, and a negative sub-level is read as 0.
        const cTowersHierarchy* hierarchy = getTowersHierarchy(tower.m_shopNumber);
        const cNode* node = hierarchy ? hierarchy->getRootNode(tower.m_kind) : nullptr;
        for (int step = 0; step < tower.m_steps && node; ++step)
            node = node->getChild(std::max(tower.getSubLevel(step), 0));
        return node;
    }
}

cTowerHeroSlotBase::cTowerHeroSlotBase(int id, const Engine::cVector2& heroIconOffset, const Engine::cVector2& rankIconOffset)
    : guiObject(id), m_rankIconOffset(rankIconOffset), m_heroIconOffset(heroIconOffset)
{
}

cTowerHeroSlotBase::~cTowerHeroSlotBase() = default;

void cTowerHeroSlotBase::setBackgroundAnchor(int anchor)
{
    m_backgroundAnchor = anchor;
    // The background has to be set before this call to receive the anchor, because setBackground
    // only stores its pointer and does not pass on a stored anchor.
    if (m_background)
        m_background->setAnchor(static_cast<uint32_t>(anchor));
}

void cTowerHeroSlotBase::setTower(const cHeroTowerProperties* tower)
{
    if (!tower)
        return;
    // Only the pointer is kept, so the tower must stay alive as long as the slot can draw it. Null
    // does not empty the slot; a tower of kind -1 does.
    m_tower = tower;
    // Both icons are cleared before the lookups, so that no early return below leaves the previous
    // tower's icons showing.
    m_rankIcon = nullptr;
    m_heroIcon = nullptr;
    if (tower->m_kind == -1)
        return;
    // A sub-level digit above 1 leads out of the two-child tree: there is no perk to show.
    const cNode* node = pathNode(*tower);
    if (!node)
        return;
    if (const cPerks* perks = getPerks())
    {
        m_rankIcon = perks->getRankIcon(node->getTowerName(), tower->m_shopNumber, kMediumRankIcon);
        m_heroIcon = perks->getHeroIcon(node->getTowerName(), tower->m_shopNumber);
    }
    else
        Engine::debugLog("(WW:cTowerHeroSlotBase::setTower) no perks: the slot shows no icons");
    Engine::iXML* slotTemplate = getExistingXml("game/slots/tower_hero_slot_base.xml");
    m_frame = std::make_unique<gfxAnimation2>(slotTemplate, "icon_game_frame");
}

void cTowerHeroSlotBase::draw()
{
    drawSlot(nullptr);
}

void cTowerHeroSlotBase::drawWithIconAnchor(uint32_t iconAnchor)
{
    drawSlot(&iconAnchor);
}

void cTowerHeroSlotBase::drawSlot(const uint32_t* iconAnchor)
{
    const Engine::cVector2 p = m_position + m_offset;
    // An occupied slot needs the background too, although it is not drawn then: its anchor turns
    // the icon offsets into the points where the icons go.
    if (!m_background)
        return;
    const bool hasTower = m_tower && m_tower->m_kind != -1;
    if (!hasTower)
        m_background->renderAt(p.x, p.y);
    if (m_rankIcon)
    {
        Engine::cVector2 q = p + m_rankIconOffset;
        m_background->applyAnchorToPoint(q);
        // The frame is taken from the tower at every draw, so a changed rank shows without another
        // setTower.
        if (m_tower)
            m_rankIcon->setFrame(m_tower->m_rank);
        m_rankIcon->setColor(kOpaqueWhite);
        const uint32_t anchor = m_rankIcon->getAnchor();
        m_rankIcon->setAnchor(iconAnchor ? *iconAnchor : 0);
        m_rankIcon->renderAt(q.x, q.y);
        // The slot does not own the icon, so the anchor it came with is put back after the
        // drawing.
        m_rankIcon->setAnchor(anchor);
    }
    // A tower without upgrade steps shows its rank icon alone; the hero icon and its frame need at
    // least one step.
    if (hasTower && m_tower->m_steps > 0 && m_heroIcon)
    {
        Engine::cVector2 r = p + m_heroIconOffset;
        m_background->applyAnchorToPoint(r);
        const uint32_t anchor = m_heroIcon->getAnchor();
        if (iconAnchor)
            m_heroIcon->setAnchor(*iconAnchor);
        m_heroIcon->renderAt(r.x, r.y);
        m_heroIcon->setAnchor(anchor);
        // The frame uses the hero icon's point and is drawn after it, so it lies on top.
        if (m_frame)
            m_frame->renderAt(r.x, r.y);
    }
}
