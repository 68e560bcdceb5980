// The container built from a screen element: its keys, then one child per child element in the
// element's child order (by element name, then document order), each filed by its tag.
#include "ui/guiunion.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "gui/guimanager.h"
#include "ui/guifactory.h"
#include "xml/xml.h"

namespace
{
    // How many loads are running, one inside the other.
    int s_loadNesting = 0;

    struct sNestingGuard
    {
        sNestingGuard() { ++s_loadNesting; }
        ~sNestingGuard() { --s_loadNesting; }
    };

    void readPoint(Engine::iXML* node, const char* key, Engine::cVector2& point)
    {
        float values[2] = {point.x, point.y};
        wstringToFloat2Within(values, node->getAttribute(key), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        point = Engine::cVector2(values[0], values[1]);
    }
}

void guiUnion::load(Engine::iXML* node)
{
    if (!node)
        return;
    m_screenSize = currentScreenSize();

    readPoint(node, "position", m_position);
    wstringToBool(m_allChildrenRelative, node->getAttribute("all_children_relative"));
    wstringToBool(m_withOptimization, node->getAttribute("with_optimization"));
    bool relative = isAnchorRelativeParent();
    wstringToBool(relative, node->getAttribute("anchor_relative_parent"));
    setAnchorRelativeParent(relative);
    unsigned int anchor = static_cast<unsigned int>(getAnchor());
    wstringToUIntWithin(anchor, node->getAttribute("anchor"), 0u, static_cast<unsigned>(kMaxAnchor));
    setAnchor(static_cast<int>(anchor));

    // "autocenter" wins over "anchor" and "position", whatever their order in the element.
    bool autocenter = false;
    wstringToBool(autocenter, node->getAttribute("autocenter"));
    if (autocenter)
    {
        setAnchor(4);
        setPosition(Engine::cVector2(0.0f, 0.0f));
    }

    // The hotspot falls back to the middle on every load, so a second load without "hotspot"
    // forgets the one an earlier load read.
    wstringToIntPairWithin(m_size, node->getAttribute("size"), 0, static_cast<int>(kMaxLayoutCoordinate));
    m_hotspot = Engine::cVector2(static_cast<float>(m_size[0] / 2), static_cast<float>(m_size[1] / 2));
    readPoint(node, "hotspot", m_hotspot);

    wstringToBool(m_visible, node->getAttribute("visible"));
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);

    m_children = std::make_unique<guiManager>();
    m_names.clear();

    const sNestingGuard nesting;
    const int count = s_loadNesting > kMaxNesting ? 0 : node->getChildCount();
    if (count == 0 && node->getChildCount() > 0)
        Engine::debugLog("guiUnion::load, containers nested deeper than %d: children skipped", kMaxNesting);
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* element = nullptr;
        std::string type;
        if (!node->getChildAt(static_cast<unsigned>(i), element, &type) || !element)
            continue;
        std::string name = type;
        wstringToString(name, element->getAttribute("tag"));
        if (guiObject* widget = createChild(element, type))
            addChild(widget, name);
    }

    onLoaded();
    relayout();
}

guiObject* guiUnion::createChild(Engine::iXML* node, const std::string& type)
{
    return buildWidget(getNextChildId(), node, type, eWidgetBuilder::kUnion);
}

void guiUnion::addChild(guiObject* widget, const std::string& name)
{
    if (!widget)
        return;
    m_children->add(widget);
    // The container decides: a child union's own "anchor_relative_parent" does not count here.
    widget->setAnchorRelativeParent(m_allChildrenRelative);
    m_names[getNextChildId()] = name;
    const int box[2] = {m_size[0], m_size[1]};
    placeChild(widget, Engine::cVector2(static_cast<float>(m_size[0] / 2), static_cast<float>(m_size[1] / 2)), box);
}
