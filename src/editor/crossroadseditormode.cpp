// The crossroads mode's dragging, drawing, reading and saving.
#include "editor/crossroadseditormode.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <sstream>

namespace
{
    // The largest radius a crossroad may name, in pixels.
    constexpr float kMaxRadius = 1.0e6f;
}

// Rebuilds the circle list from the level node. The list is emptied before the background check,
// so a node without a background leaves no circles of the previous level behind. The inherited
// reload comes through here too, which is how unsaved circles are dropped.
void cCrossroadsEditorMode::setNode(Engine::iXML* node)
{
    m_crossroads.clear();
    m_node = node;
    Engine::iXML* background = findXmlChild(node, "background");
    if (!background)
        return;
    m_origin = getBackgroundOffset(gfxSprite(background, nullptr));
    forEachXmlChild(findXmlChild(background, "crossroads"), [&](Engine::iXML* item) {
        sEditorCrossroad crossroad;
        crossroad.position = readXmlPoint(item, "position");
        // An entry whose radius stays 0 is still kept and saved, but the strict comparisons in
        // holdsPointer and update can never hit it.
        wstringToFloatWithin(crossroad.radius, item->getAttribute("radius"), 0.0f, kMaxRadius);
        m_crossroads.push_back(crossroad);
    });
}

bool cCrossroadsEditorMode::holdsPointer(const Engine::cVector2& screen)
{
    // A running drag keeps the press wherever the pointer goes, even outside every finished
    // circle.
    if (m_dragging)
        return true;
    const Engine::cVector2 at = editorToLocal(screen, m_origin);
    for (const sEditorCrossroad& crossroad : m_crossroads)
        if (crossroad.radius > (crossroad.position - at).length())
            return true;
    return false;
}

void cCrossroadsEditorMode::update(float)
{
    Engine::cVector2 pointer;
    bool changed = false;
    const bool down = readEditorPointer(m_origin, pointer, changed);
    if (down && m_dragging)
    {
        // With the centre pressed at (100, 100) and the pointer now at (130, 140), the radius is
        // 50. Returning here leaves the list alone until the release.
        m_dragRadius = (pointer - m_dragStart).length();
        return;
    }
    if (down)
    {
        // A press inside a crossroad deletes it (the first one only) and starts a new drag.
        for (auto it = m_crossroads.begin(); it != m_crossroads.end(); ++it)
            if (it->radius > (it->position - pointer).length())
            {
                // Erasing invalidates the iterator, so the loop has to end before it is advanced.
                m_crossroads.erase(it);
                break;
            }
        m_dragging = true;
        m_dragStart = pointer;
        m_dragRadius = 0.0f;
        return;
    }
    // Reached only when no press is read. A drag of 10 or less adds nothing, so a plain click
    // inside a circle just deletes it.
    if (m_dragging && m_dragRadius > 10.0f)
        addCrossroad({m_dragStart, m_dragRadius});
    m_dragging = false;
    m_dragStart = Engine::cVector2();
    m_dragRadius = 0.0f;
}

void cCrossroadsEditorMode::draw()
{
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    if (!overlay)
        return;
    const float zoom = getEditorZoom();
    // Positions are stored relative to m_origin, so it is added back before the camera conversion;
    // the radius is a length and only needs the zoom.
    for (const sEditorCrossroad& crossroad : m_crossroads)
        overlay->drawCircle(2, editorToScreen(crossroad.position + m_origin), crossroad.radius * zoom, 0xB400FF00u);
    if (m_dragging)
        overlay->drawCircle(2, editorToScreen(m_dragStart + m_origin), m_dragRadius * zoom, 0xB400FF00u);
    if (gfxRenderer* renderer = gfxRenderer::getInstance())
        renderer->flush();
}

std::wstring cCrossroadsEditorMode::getInfo() const
{
    return L"crossroads editor mode";
}

void cCrossroadsEditorMode::save()
{
    auto* background = dynamic_cast<Engine::cXML*>(findXmlChild(m_node, "background"));
    if (!background)
        return;
    Engine::iXML* found = findXmlChild(background, "crossroads");
    Engine::cXML* list = found ? dynamic_cast<Engine::cXML*>(found) : background->addChild("crossroads");
    if (!list)
        return;
    // The list is written afresh from m_crossroads, which is what makes deleted circles vanish
    // from the document.
    list->clearChildren();
    for (const sEditorCrossroad& crossroad : m_crossroads)
    {
        Engine::cXML* element = list->addChild("crossroad");
        std::wostringstream radius;
        // Default stream formatting keeps six significant digits: 123.4567 is written as 123.457.
        radius << crossroad.radius;
        element->getAttributes()["radius"] = radius.str();
        element->getAttributes()["position"] = formatEditorPoint(crossroad.position);
    }
}
