// The enemy kinds panel of the goals view.
#include "missionselector/missionenemiestypes.h"

#include "common/gamestate.h"
#include "common/worldtable.h"
#include "debug.h"
#include "gui/guitext.h"
#include "missionselector/missiongoals.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr int kEnemyKinds = 4;

    // The first child with that world wins; null when none matches.
    Engine::iXML* findIconsFor(Engine::iXML* icons, const std::wstring& world)
    {
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; icons->getChildAt(i, child, nullptr); ++i)
            if (child && child->getAttribute("world") == world)
                return child;
        return nullptr;
    }
}

cMissionEnemiesTypes::cMissionEnemiesTypes() = default;

cMissionEnemiesTypes::~cMissionEnemiesTypes() = default;

void cMissionEnemiesTypes::load(Engine::iXML* node)
{
    // Both nodes are cleared first, so that after a load that stops early fill shows nothing
    // instead of using nodes of an earlier document. They are borrowed from the document, which
    // must stay alive as long as fill may be called.
    m_iconsNode = nullptr;
    m_textNode = nullptr;
    if (!loadOrderAndLayouts(node, "enemies_types_orders"))
        return;
    loadIcons(node);
    Engine::iXML* text = nullptr;
    if (node->getChild("text", text))
        m_textNode = text;
}

void cMissionEnemiesTypes::loadIcons(Engine::iXML* node)
{
    m_iconsNode = nullptr;
    Engine::iXML* icons = nullptr;
    if (!node || !node->getChild("enemies_icons", icons) || !icons)
        return;
    const cGameState* state = getGameState();
    // Without a game state the world counts as number 0, which still falls back to "default" when
    // no icons carry that number.
    const int world = state ? getWorldNumber(state->getCurrentWorld()) : 0;
    m_iconsNode = findIconsFor(icons, std::to_wstring(world));
    if (!m_iconsNode)
        m_iconsNode = findIconsFor(icons, L"default");
}

// Counts of 0, 5, 0 and 3 build the icons for kinds 1, 3, 0 and 2 in that order. The earlier icons
// are forgotten first, so fill can be called again for another mission.
void cMissionEnemiesTypes::fill(const sMissionGoals& goals)
{
    forgetShown();
    if (!m_iconsNode || !m_textNode)
    {
        Engine::debugLog("enemy types: no icons or count text to show");
        return;
    }
    // The kinds the mission sends first, then the absent ones greyed with an empty count.
    for (const bool present : {true, false})
        for (int type = 0; type < kEnemyKinds; ++type)
        {
            const unsigned count = goals.m_enemiesCountByType[type];
            if ((count != 0) != present)
                continue;
            // The kind remembers the index its icon is about to take, so this must come before
            // addShown.
            m_shownKinds[type] = m_icons.size();
            auto* icon = new guiButtonEx(0, m_iconsNode, ("enemy_type" + std::to_string(type)).c_str());
            if (!present)
                icon->setState(1);
            auto* text = new guiText(0, m_textNode);
            text->setText(present ? std::to_wstring(count) : std::wstring());
            addShown(icon, text);
        }

    // Without a layout the icons keep their template positions.
    if (m_layouts.empty())
    {
        Engine::debugLog("enemy types: no layout, icons left in place");
        relayout();
        return;
    }
    // The layout for n icons is at index n - 1: four icons take index 3. The remainder keeps the
    // index in range when fewer layouts exist, so a single layout serves any number.
    const std::vector<Engine::cVector2>& layout = m_layouts[(m_icons.size() - 1) % m_layouts.size()];
    size_t point = 0;
    // Places are given out in the configured order, present kinds before absent ones. Looking the
    // kind up in m_shownKinds first keeps an unknown kind from indexing the counts. Icons left
    // when the points run out are not moved.
    for (const bool present : {true, false})
        for (const auto& [entry, type] : m_order)
        {
            if (m_shownKinds.count(type) == 0 || (goals.m_enemiesCountByType[type] != 0) != present || point >= layout.size())
                continue;
            moveShown(type, layout[point++]);
        }
    relayout();
}
