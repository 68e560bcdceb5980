// The container widget at run time: placement against the screen or the parent, the relayout
// cascade, drawing with off-screen culling, updates, and the lookups of children by name.
#include "ui/guiunion.h"

#include "common/anchors.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "mathutil.h"

namespace
{
    // getChildName returns a reference, so an id without a name needs a string that outlives the
    // call.
    const std::string kNoName;

    // The position converted by the anchor against a screen of that size.
    Engine::cVector2 anchoredOnScreen(int anchor, const Engine::cVector2& position, const Engine::cVector2& screen)
    {
        // anchorToRect changes the coordinates in place, so it works on a copy of the caller's
        // position. The box is in whole units, while the centre keeps the exact halves.
        const int box[2] = {Engine::truncateToInt(screen.x), Engine::truncateToInt(screen.y)};
        Engine::cVector2 point = position;
        anchorToRect(anchor, Engine::cVector2(screen.x * 0.5f, screen.y * 0.5f), box, point.x, point.y);
        return point;
    }
}

Engine::cVector2 guiUnion::currentScreenSize()
{
    return Engine::cVector2(static_cast<float>(gfxRenderer::getScreenWidth()), static_cast<float>(gfxRenderer::getScreenHeight()));
}

guiUnion::guiUnion(int id) : guiObject(id), m_children(std::make_unique<guiManager>()), m_screenSize(currentScreenSize()) {}

guiUnion::~guiUnion()
{
    if (m_enabled && m_children)
        m_children->deactivateAll();
    m_names.clear();
    m_children.reset();
}

void guiUnion::draw()
{
    // The size check precedes the visibility test, so a hidden union follows a size change too.
    // relayout stores the new size, so this re-placing runs once per change, not on each frame.
    const Engine::cVector2 screen = currentScreenSize();
    if (screen.x != m_screenSize.x || screen.y != m_screenSize.y)
        relayout();
    if (!m_visible)
        return;

    bool drawChildren = true;
    if (m_withOptimization)
    {
        // A relative union has anchor 0 once placed, so the same conversion serves both kinds.
        const Engine::cVector2 topLeft = anchoredOnScreen(m_anchor, m_position, screen) + m_offset - m_hotspot;
        // The comparisons are strict, so a box that just touches the screen still draws: 100 wide
        // at x -100 ends at 0 and is drawn, at x -101 it ends at -1 and is skipped. Only the
        // union's own size counts, so a child reaching outside it is skipped as well.
        const float right = topLeft.x + static_cast<float>(m_size[0]);
        const float bottom = topLeft.y + static_cast<float>(m_size[1]);
        drawChildren = !(topLeft.x > screen.x || topLeft.y > screen.y || right < 0.0f || bottom < 0.0f);
    }
    if (drawChildren && m_children)
        m_children->draw();

    Engine::cVector2 corner;
    getScreenPosition(corner);
    gfxRenderer::getDeveloperMode()->drawRect(3, corner, static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), 0x3200C800u, 0.0f, false);
}

int guiUnion::update(float dt)
{
    if (m_children && m_visible && m_enabled)
        return m_children->update(dt);
    // Child ids start at 1, so 0 cannot be mistaken for a child.
    return 0;
}

void guiUnion::cancelPress()
{
    // Unlike update, this does not test for visible or enabled, so a press is let go even after
    // the union was hidden.
    if (m_children)
        m_children->cancelPress();
}

void guiUnion::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    relayout();
}

void guiUnion::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    relayout();
}

Engine::cVector2& guiUnion::getHotspot(Engine::cVector2& point)
{
    point = m_hotspot;
    return point;
}

void guiUnion::relayout()
{
    // The size is refreshed first because getScreenPosition anchors against it. A child union
    // receiving the corner through setOffset runs its own relayout, which carries the change down
    // the tree.
    m_screenSize = currentScreenSize();
    if (m_allChildrenRelative && m_children)
    {
        Engine::cVector2 corner;
        getScreenPosition(corner);
        m_children->setOffset(corner);
    }
}

void guiUnion::getScreenPosition(Engine::cVector2& point)
{
    // A relative union measures its position from the parent's corner, which arrives as the
    // offset: position (100, 50), offset (300, 200) and hotspot (20, 10) give the corner (380,
    // 240).
    Engine::cVector2 p;
    if (isAnchorRelativeParent())
        p = m_position + m_offset;
    else
        p = anchoredOnScreen(m_anchor, m_position, m_screenSize) + m_offset;
    point = p - m_hotspot;
}

void guiUnion::setActive(bool active)
{
    m_visible = active;
    m_enabled = active;
    if (m_children)
    {
        if (active)
            m_children->activateAll();
        else
            m_children->deactivateAll();
    }
    relayout();
}

void guiUnion::setChildVisible(const std::string& name, bool visible)
{
    if (m_children)
        m_children->setObjectVisible(getChildId(name), visible);
}

void guiUnion::setSize(float width, float height)
{
    // The hotspot is half the untruncated size: width 101.5 gives size 101 and hotspot 50.75.
    // Children receive the corner shifted by the new hotspot only at the next relayout.
    m_size[0] = Engine::truncateToInt(width);
    m_size[1] = Engine::truncateToInt(height);
    m_hotspot = Engine::cVector2(width * 0.5f, height * 0.5f);
}

void guiUnion::placeChild(guiObject* child, const Engine::cVector2& centre, const int box[2])
{
    if (!child || !child->isAnchorRelativeParent())
        return;
    // The anchor is cleared once the position includes it; otherwise a later conversion would
    // apply it a second time.
    Engine::cVector2 position = child->getPosition();
    anchorToRect(child->getAnchor(), centre, box, position.x, position.y);
    child->setAnchor(0);
    child->setPosition(position);
}

guiObject* guiUnion::removeChild(int id)
{
    // Removing the highest id frees it for reuse: of 1, 2 and 3, removing 3 makes the next id 3
    // again, while removing 2 leaves it at 4.
    m_names.erase(id);
    return m_children ? m_children->removeObject(id) : nullptr;
}

void guiUnion::removeAllChildren()
{
    if (m_enabled && m_children)
        m_children->deactivateAll();
    // Pointers from getChild and the reference from getChildren are dangling after this.
    m_children = std::make_unique<guiManager>();
    m_names.clear();
}

int guiUnion::getNextChildId() const
{
    // The map is ordered, so its last key is the highest id. createChild and addChild each ask for
    // this number and agree only while nothing is filed in between.
    return m_names.empty() ? 1 : m_names.rbegin()->first + 1;
}

int guiUnion::getChildId(const char* name) const
{
    if (!name)
        return 0;
    // Ids are walked in ascending order, so of two children named alike under 2 and 5, only 2 is
    // found by name.
    for (const auto& [id, childName] : m_names)
        if (childName == name)
            return id;
    return 0;
}

int guiUnion::getChildId(const std::string& name) const
{
    return getChildId(name.c_str());
}

guiObject* guiUnion::getChild(const char* name)
{
    const int id = getChildId(name);
    return (id != 0 && m_children) ? m_children->getObject(id) : nullptr;
}

guiObject* guiUnion::getChild(const std::string& name)
{
    return getChild(name.c_str());
}

const guiObject* guiUnion::getChild(const char* name) const
{
    // The cast is harmless because the non-const lookup changes nothing in the union.
    return const_cast<guiUnion*>(this)->getChild(name);
}

const guiObject* guiUnion::getChild(const std::string& name) const
{
    return getChild(name.c_str());
}

bool guiUnion::hasChild(const std::string& name) const
{
    return getChildId(name) != 0;
}

const std::string& guiUnion::getChildName(int id) const
{
    auto it = m_names.find(id);
    return it == m_names.end() ? kNoName : it->second;
}

void guiUnion::addActionListener(const std::string& childName, const std::string& type, guiActionListener listener, intptr_t data)
{
    if (guiObject* child = getChild(childName))
        child->addActionListener(type, listener, data);
}
