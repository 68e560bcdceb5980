// The shared part of the goals view's enemy and supply panels.
#include "missionselector/missiontypespanel.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <string>

cMissionTypesPanel::cMissionTypesPanel() : guiUnion(0) {}

cMissionTypesPanel::~cMissionTypesPanel() = default;

bool cMissionTypesPanel::loadOrderAndLayouts(Engine::iXML* node, const char* orderName)
{
    guiUnion::load(node);
    m_order.clear();
    m_layouts.clear();
    Engine::iXML* order = nullptr;
    if (!node || !node->getChild(orderName, order) || !order)
        return false;
    // Every entry gives each layout a point: a damaged file with thousands of both would take
    // the memory of their product, so entries past the cap are ignored.
    const int entries = std::min(order->getChildCount(), kMaxOrderEntries);
    for (int i = 0; i < entries; ++i)
    {
        Engine::iXML* child = nullptr;
        unsigned type = 0;
        if (order->getChildAt(static_cast<unsigned>(i), child, nullptr) && child)
            // A kind compared only for equality, kept within the int it is stored in.
            wstringToUIntWithin(type, child->getAttribute("type"), 0u, INT_MAX);
        m_order[i] = static_cast<int>(type);
    }
    Engine::iXML* positions = nullptr;
    if (!node->getChild("positions", positions) || !positions)
        return false;
    Engine::iXML* layout = nullptr;
    for (unsigned i = 0; positions->getChildAt(i, layout, nullptr); ++i)
    {
        std::vector<Engine::cVector2> points(static_cast<size_t>(entries));
        for (int k = 0; k < entries; ++k)
        {
            float values[2] = {0.0f, 0.0f};
            wstringToFloat2Within(values, layout->getAttribute(("pos_" + std::to_string(k)).c_str()), -1.0e6f, 1.0e6f);
            points[static_cast<size_t>(k)] = Engine::cVector2(values[0], values[1]);
        }
        m_layouts.push_back(std::move(points));
    }
    return true;
}

void cMissionTypesPanel::forgetShown()
{
    m_icons.clear();
    m_texts.clear();
    m_shownKinds.clear();
}

void cMissionTypesPanel::addShown(guiObject* icon, guiText* text)
{
    const int box[2] = {m_size[0], m_size[1]};
    const Engine::cVector2 centre(static_cast<float>(m_size[0] / 2), static_cast<float>(m_size[1] / 2));
    for (guiObject* widget : {icon, static_cast<guiObject*>(text)})
    {
        m_children->add(widget);
        widget->setAnchorRelativeParent(m_allChildrenRelative);
        placeChild(widget, centre, box);
    }
    m_icons.push_back(icon);
    m_texts.push_back(text);
}

void cMissionTypesPanel::moveShown(int kind, const Engine::cVector2& point)
{
    const auto found = m_shownKinds.find(kind);
    if (found == m_shownKinds.end())
        return;
    for (guiObject* widget : {m_icons[found->second], static_cast<guiObject*>(m_texts[found->second])})
        widget->setPosition(widget->getPosition() + point);
}
