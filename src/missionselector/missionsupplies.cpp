// The starting supplies panel.
#include "missionselector/missionsupplies.h"

#include "common/appsettings.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "missionselector/missiongoals.h"
#include "xml/xml.h"

#include <algorithm>
#include <string>

namespace
{
    // Turns the supply amounts of a mission's goals into a row of icon and count pairs. load must
    // run first: it keeps the template nodes that fill builds from, along with the order and the
    // layouts. fill creates the pairs by kind number, then walks the configured order and gives
    // each kind it finds the next point of one layout.
    constexpr int kSupplyKinds = 6;
}

cMissionSupplies::cMissionSupplies() = default;

cMissionSupplies::~cMissionSupplies() = default;

void cMissionSupplies::load(Engine::iXML* node)
{
    m_iconsNode = nullptr;
    m_textNode = nullptr;
    if (!loadOrderAndLayouts(node, "supply_types_orders"))
        return;
    Engine::iXML* child = nullptr;
    if (node->getChild("icons", child))
        m_iconsNode = child;
    if (node->getChild("text_proto", child))
        m_textNode = child;
}

void cMissionSupplies::fill(const sMissionGoals& goals)
{
    forgetShown();
    if (!m_iconsNode || !m_textNode)
    {
        Engine::debugLog("supplies: no icons or count text to show");
        return;
    }
    for (int kind = 0; kind < kSupplyKinds; ++kind)
        if (const unsigned count = goals.m_suppliesStart[kind])
        {
            // The index is taken before addShown appends the pair, so it is the pair's place in
            // both lists.
            m_shownKinds[kind] = m_icons.size();
            auto* icon = new guiButton(0, m_iconsNode, ("supply_type" + std::to_string(kind)).c_str());
            auto* text = new guiText(0, m_textNode);
            text->setText(std::to_wstring(count));
            addShown(icon, text);
        }

    // Nothing to place, or no layout: the icons keep their template positions.
    if (m_icons.empty() || m_layouts.empty())
    {
        relayout();
        return;
    }
    // Three icons with five layouts use index 2; with only two layouts they use index 1. Icons
    // hidden further down count here too.
    const std::vector<Engine::cVector2>& layout = m_layouts[std::min(m_icons.size(), m_layouts.size()) - 1];
    const size_t shown = getAppSettings().suppliesCountOnMissionGoalView;
    size_t point = 0;
    for (const auto& [entry, kind] : m_order)
    {
        const auto found = m_shownKinds.find(kind);
        if (found == m_shownKinds.end() || point >= layout.size())
            continue;
        moveShown(kind, layout[point]);
        // With a limit of 2 and four kinds, points 0 and 1 stay visible, while 2 and 3 are placed
        // but hidden.
        if (point >= shown)
        {
            m_icons[found->second]->setVisible(false);
            m_texts[found->second]->setVisible(false);
        }
        ++point;
    }
    relayout();
}
