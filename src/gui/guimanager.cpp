// The GUI manager: ownership and depth order of the children, and the routing of pointer 0.
#include "gui/guimanager.h"

#include "common/pointer.h"
#include "debug.h"
#include "gui/guiobject.h"

#include <algorithm>
#include <cmath>

guiManager::~guiManager()
{
    clear();
}

bool guiManager::lessByDepth(const guiObject* left, const guiObject* right)
{
    return left->m_depth < right->m_depth;
}

void guiManager::add(guiObject* widget)
{
    if (!widget)
        return;
    if (widget->m_depth == 0.0f)
    {
        ++m_autoDepthCount;
        widget->m_depth = static_cast<float>(m_autoDepthCount) * 0.00001f;
    }
    // Children of equal depth always keep the order in which they were added, however many
    // there are. While the children are in order (a depth changed afterwards may have undone
    // it) and every depth is a number, the new one goes after every child not deeper than it,
    // where a stable sort puts it; otherwise the stable sort itself decides.
    bool ordered = !std::isnan(widget->m_depth);
    for (size_t i = 0; ordered && i < m_objects.size(); ++i)
        ordered = !std::isnan(m_objects[i]->m_depth) && (i == 0 || !lessByDepth(m_objects[i], m_objects[i - 1]));
    if (ordered)
    {
        m_objects.insert(std::upper_bound(m_objects.begin(), m_objects.end(), widget, lessByDepth), widget);
        return;
    }
    m_objects.push_back(widget);
    std::stable_sort(m_objects.begin(), m_objects.end(), lessByDepth);
}

guiObject* guiManager::getObject(int id)
{
    for (guiObject* child : m_objects)
        if (child->m_id == id)
            return child;
    return nullptr;
}

guiObject* guiManager::removeObject(int id)
{
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [id](const guiObject* child) { return child->m_id == id; });
    if (it == m_objects.end())
        return nullptr;
    guiObject* child = *it;
    m_objects.erase(it);
    if (child == m_captured)
        m_captured = nullptr;
    return child;
}

void guiManager::deleteObject(int id)
{
    delete removeObject(id);
}

void guiManager::clear()
{
    while (!m_objects.empty())
    {
        guiObject* last = m_objects.back();
        m_objects.pop_back();
        delete last;
    }
    m_wasDown = false;
    m_captured = nullptr;
}

void guiManager::setObjectEnabled(int id, bool enabled)
{
    if (guiObject* child = getObject(id))
        child->m_enabled = enabled;
}

void guiManager::setObjectVisible(int id, bool visible)
{
    guiObject* child = getObject(id);
    if (!child)
        return;
    child->m_visible = visible;
    if (!visible && child == m_captured)
    {
        child->setMouseOver(false);
        m_captured = nullptr;
    }
}

void guiManager::setObjectPosition(int id, const Engine::cVector2& position)
{
    if (guiObject* child = getObject(id))
        child->setPosition(position);
}

void guiManager::activateAll()
{
    for (guiObject* child : m_objects)
        child->activate();
}

void guiManager::forgetPointer()
{
    m_wasDown = false;
    m_captured = nullptr;
}

void guiManager::deactivateAll()
{
    forgetPointer();
    for (guiObject* child : m_objects)
        child->deactivate();
}

void guiManager::resetAll()
{
    forgetPointer();
    for (guiObject* child : m_objects)
        child->reset();
}

void guiManager::cancelPress()
{
    for (guiObject* child : m_objects)
        child->cancelPress();
}

void guiManager::letGoOfPress()
{
    cancelPress();
    if (m_captured)
        m_captured->setMouseOver(false);
    forgetPointer();
    m_pressTaken = true;
}

void guiManager::reloadAll()
{
    for (guiObject* child : m_objects)
        child->reload();
}

void guiManager::setColor(uint32_t argb)
{
    for (guiObject* child : m_objects)
        child->setColor(argb);
}

void guiManager::setOffset(const Engine::cVector2& offset)
{
    for (guiObject* child : m_objects)
        child->setOffset(offset);
}

void guiManager::setClipRect(const Engine::cRect* rect)
{
    if (rect)
    {
        m_clipRect = *rect;
        m_hasClip = true;
    }
    else
        m_hasClip = false;
}

void guiManager::draw()
{
    for (guiObject* child : m_objects)
        if (child->m_visible)
            child->draw();
}

int guiManager::update(float dt, bool* outCaptured)
{
    Engine::cVector2 position;
    bool down = isPointerDown(0, &position);
    // A press taken by something else stays taken until the pointer is up; a press beginning
    // this frame is a new one.
    if (m_pressTaken && (!down || isPointerChanged(0)))
        m_pressTaken = false;
    if (m_pressTaken)
        down = false;
    if (down)
        m_pointer = position;
    // The pointer is routed from its press to its release, the frame of the release included
    // (a click completes there). Once it is up, the last press's place is no pointer any more:
    // nothing takes it, so it is not blocked for what lies under the widgets.
    const bool routed = down || m_wasDown;
    int result = 0;
    // Highest depth first: the topmost child under the pointer takes it. The list is walked by
    // index so that a child's update may not invalidate the walk.
    for (size_t i = m_objects.size(); i-- > 0;)
    {
        if (i >= m_objects.size())
            continue;
        guiObject* child = m_objects[i];
        child->update(dt);
        if (m_hasClip && !m_clipRect.contains(m_pointer))
            continue;
        if (!child->m_visible)
            continue;
        if (!routed || (m_captured && m_captured != child) || !child->isInside(m_pointer))
        {
            child->setMouseOver(false);
            continue;
        }
        m_captured = child;
        blockPointer(0);
        if (!child->m_enabled)
            continue;
        child->setMouseOver(true);
        if (down)
            child->onMouseMove(m_pointer);
        // The id is read first: a click's listeners may delete the child (a screen that closes).
        const int id = child->m_id;
        if (down != m_wasDown && result == 0 && child->setPressed(down))
            result = id;
    }
    if (outCaptured)
        *outCaptured = m_captured != nullptr;
    if (!down && m_captured)
    {
        m_captured->setMouseOver(false);
        m_captured = nullptr;
    }
    m_wasDown = down;
    return result;
}

void guiManager::dumpDepths()
{
    for (const guiObject* child : m_objects)
        Engine::debugLog("%f %s", static_cast<double>(child->m_depth), "");
}
