// The object places mode's dragging, drawing, reading and saving.
#include "editor/objectseditormode.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxrenderer.h"
#include "xml/xml.h"

#include <climits>

// Lets the pointer move a level's object places. Reading the node builds one playing animation per
// kind and a list of places, each naming its kind by id; drawing and hit-testing share those
// animations. While the pointer is down, update picks a place through hitTest and moves it, and
// saving writes the list back into the node. m_selected is an index into m_places, so both are
// reset together.
cObjectsEditorMode::cObjectsEditorMode() = default;

cObjectsEditorMode::~cObjectsEditorMode()
{
    clear();
}

void cObjectsEditorMode::clear()
{
    m_places.clear();
    m_kinds.clear();
    m_selected = -1;
    m_dragging = false;
}

gfxAnimation2* cObjectsEditorMode::kindOf(const sObjectPlace& place) const
{
    // Ids wrap around the kinds: with three kinds, id 7 picks kind 1. The empty check also keeps
    // the remainder from dividing by zero. The animation stays owned by m_kinds and is gone after
    // clear.
    return m_kinds.empty() ? nullptr : m_kinds[place.id % m_kinds.size()].get();
}

void cObjectsEditorMode::setNode(Engine::iXML* node)
{
    // Comes before the background check, so a level without one shows no places of the last level.
    clear();
    m_node = node;
    Engine::iXML* background = findXmlChild(node, "background");
    if (!background)
        return;
    m_origin = getBackgroundOffset(gfxSprite(background, nullptr));
    forEachXmlChild(findXmlChild(background, "objectslist"), [&](Engine::iXML* item) {
        auto kind = std::make_unique<gfxAnimation2>(item);
        kind->setPlaying(true);
        m_kinds.push_back(std::move(kind));
    });
    forEachXmlChild(findXmlChild(background, "objects"), [&](Engine::iXML* item) {
        sObjectPlace place;
        unsigned int id = 0;
        // Any id picks a kind by its remainder by their count: held at the int's end as the
        // mission reads it; a negative or unreadable id counts as 0.
        wstringToUIntWithin(id, item->getAttribute("id"), 0, INT_MAX);
        place.id = id;
        place.position = readXmlPoint(item, "position");
        m_places.push_back(place);
    });
}

// Expects a point already relative to m_origin. A selected place is tested alone, and missing it
// drops the selection without trying the others. With nothing selected, the first match in list
// order wins.
bool cObjectsEditorMode::hitTest(float x, float y)
{
    const Engine::cVector2 point(x, y);
    auto inside = [&](const sObjectPlace& place) {
        gfxAnimation2* kind = kindOf(place);
        return kind && kind->isInsideScaled(point - place.position, 1.0f, 1.0f);
    };
    if (m_selected >= 0 && m_selected < static_cast<int>(m_places.size()))
    {
        if (inside(m_places[static_cast<size_t>(m_selected)]))
        {
            m_dragging = true;
            return true;
        }
        m_selected = -1;
        return false;
    }
    for (size_t i = 0; i < m_places.size(); ++i)
        if (inside(m_places[i]))
        {
            m_selected = static_cast<int>(i);
            m_dragging = true;
            return true;
        }
    return false;
}

bool cObjectsEditorMode::holdsPointer(const Engine::cVector2& screen)
{
    if (m_dragging)
        return true;
    const Engine::cVector2 at = editorToLocal(screen, m_origin);
    // Only looks and selects nothing, so asking who owns a press does not start a drag.
    for (const sObjectPlace& place : m_places)
        if (gfxAnimation2* kind = kindOf(place); kind && kind->isInsideScaled(at - place.position, 1.0f, 1.0f))
            return true;
    return false;
}

void cObjectsEditorMode::update(float)
{
    Engine::cVector2 pointer;
    bool changed = false;
    if (!readEditorPointer(m_origin, pointer, changed))
    {
        // The release ends the selection as well, so the next press picks afresh.
        m_dragging = false;
        m_selected = -1;
        return;
    }
    // Repeated each frame while nothing is selected, so a press begun on empty ground picks up the
    // first place it is dragged onto.
    if (m_selected < 0)
        hitTest(pointer.x, pointer.y);
    if (m_selected >= 0)
    {
        // The place takes the pointer's own position, without keeping the grab offset: one at
        // (100, 100) pressed at (110, 95) moves to (110, 95) at once.
        m_places[static_cast<size_t>(m_selected)].position = pointer;
        m_dragging = true;
    }
}

void cObjectsEditorMode::draw()
{
    const float zoom = getEditorZoom();
    for (const sObjectPlace& place : m_places)
        if (gfxAnimation2* kind = kindOf(place))
        {
            const Engine::cVector2 at = editorToScreen(place.position + m_origin);
            // Drawn at the camera's zoom, while hit tests use scale 1 because their point has
            // already been taken back through the camera.
            kind->renderTransformed(at.x, at.y, 0.0f, zoom, zoom);
        }
}

std::wstring cObjectsEditorMode::getInfo() const
{
    return L"Object places editor mode";
}

void cObjectsEditorMode::save()
{
    auto* objects = dynamic_cast<Engine::cXML*>(findXmlChild(findXmlChild(m_node, "background"), "objects"));
    // Unlike the crossroads mode, this one does not create a missing list, so its places are then
    // not written.
    if (!objects)
        return;
    objects->clearChildren();
    for (const sObjectPlace& place : m_places)
    {
        Engine::cXML* element = objects->addChild("object");
        // Writes the id as it was held on reading, so a negative one comes back as 0.
        element->getAttributes()["id"] = std::to_wstring(place.id);
        element->getAttributes()["position"] = formatEditorPoint(place.position);
    }
}
