// The bridges mode's two sub-modes, drawing, reading and saving.
#include "editor/bridgeseditormode.h"

#include "common/xmldocuments.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "xml/xml.h"

namespace
{
    // The mode's one button, standing at the screen's bottom-right corner.
    const std::vector<sEditorButton>& bridgeButtons()
    {
        // The list is built once and serves both to create the button and to place it again in
        // update, so the two uses agree.
        static const std::vector<sEditorButton> s_buttons = {{cBridgesEditorMode::kToggleSubMode, L"(b)move bridges/points", -240, 0, true}};
        return s_buttons;
    }
}

cBridgesEditorMode::cBridgesEditorMode() : m_gui(std::make_unique<guiManager>())
{
    addEditorButtons(*m_gui, bridgeButtons());
}

cBridgesEditorMode::~cBridgesEditorMode()
{
    m_bridges.clear();
    m_gui.reset();
}

void cBridgesEditorMode::setNode(Engine::iXML* node)
{
    m_bridges.clear();
    // The selection is an index into m_bridges and means nothing once the list is rebuilt, so it
    // is cleared along with it.
    m_selected = -1;
    m_dragging = false;
    m_node = node;
    Engine::iXML* background = findXmlChild(node, "background");
    if (!background)
        return;
    // The sprite is a temporary, built only to work out the background's offset. Bridge points are
    // relative to this origin, which draw adds and the pointer conversions receive.
    m_origin = getBackgroundOffset(gfxSprite(background, nullptr));
    Engine::iXML* list = findXmlChild(background, "bridges");
    Engine::iXML* item = nullptr;
    for (unsigned i = 0; list && list->getChildAt(i, item, nullptr); ++i)
    {
        sEditorBridge bridge;
        bridge.index = static_cast<int>(i);
        // The element is borrowed, and save writes into it later. The document must therefore
        // outlive these entries, or setNode must be called again first.
        bridge.node = item;
        bridge.animation = std::make_unique<gfxAnimation2>(item);
        bridge.position = bridge.animation->getPosition();
        // Without attributes the entry and exit points lie 20 units to the left and right: a
        // bridge at (300, 150) gets (280, 150) and (320, 150). Each attribute replaces its own
        // point only.
        bridge.enterPos = bridge.position - Engine::cVector2(20.0f, 0.0f);
        bridge.exitPos = bridge.position + Engine::cVector2(20.0f, 0.0f);
        if (!item->getAttribute("enter_pos").empty())
            bridge.enterPos = readXmlPoint(item, "enter_pos");
        if (!item->getAttribute("exit_pos").empty())
            bridge.exitPos = readXmlPoint(item, "exit_pos");
        m_bridges.push_back(std::move(bridge));
    }
}

bool cBridgesEditorMode::hitTest(float x, float y)
{
    const Engine::cVector2 point(x, y);
    if (m_selected >= 0 && m_selected < static_cast<int>(m_bridges.size()))
    {
        if (m_bridges[static_cast<size_t>(m_selected)].animation->isInsideScaled(point, 1.0f, 1.0f))
        {
            m_dragging = true;
            return true;
        }
        // A miss ends the call without trying the other bridges, so picking another one takes a
        // second call. update relies on knowing this and saves the selection beforehand.
        m_selected = -1;
        return false;
    }
    // The first match in list order wins, so where bridges overlap the one with the lower index is
    // picked.
    for (size_t i = 0; i < m_bridges.size(); ++i)
        if (m_bridges[i].animation->isInsideScaled(point, 1.0f, 1.0f))
        {
            m_selected = static_cast<int>(i);
            m_dragging = true;
            return true;
        }
    return false;
}

bool cBridgesEditorMode::holdsPointer(const Engine::cVector2& screen)
{
    // A running drag holds the pointer even when it is off the bridge, and the buttons count only
    // while they are shown. Nothing is selected by this test.
    if (m_dragging || (m_guiVisible && isOverEditorButton(m_gui.get(), screen)))
        return true;
    const Engine::cVector2 at = editorToLocal(screen, m_origin);
    for (const sEditorBridge& bridge : m_bridges)
        if (bridge.animation->isInsideScaled(at, 1.0f, 1.0f))
            return true;
    return false;
}

void cBridgesEditorMode::update(float dt)
{
    // With the buttons hidden this stays 0, which is not a command here, so only the key can
    // switch the sub-mode.
    int clicked = 0;
    if (m_guiVisible && m_gui)
    {
        placeEditorButtons(*m_gui, bridgeButtons());
        clicked = m_gui->update(dt);
    }
    if (isKeyTyped('b') || clicked == kToggleSubMode)
    {
        m_moveBridges = !m_moveBridges;
        // Returning here keeps the press that hit the button from also picking a bridge or placing
        // a point in the same update.
        return;
    }
    Engine::cVector2 pointer;
    bool changed = false;
    const bool down = readEditorPointer(m_origin, pointer, changed);
    if (m_moveBridges)
    {
        // In this sub-mode a selection lasts only as long as the press, so letting go drops the
        // bridge.
        if (!down)
        {
            m_dragging = false;
            m_selected = -1;
            return;
        }
        // The hit test runs only until a bridge is caught. Repeating it would clear the selection
        // as soon as it missed, while this way the bridge follows the pointer however fast it
        // moves. A press that starts on empty ground picks up the first bridge it slides onto.
        if (m_selected < 0)
            hitTest(pointer.x, pointer.y);
        if (m_selected >= 0)
        {
            sEditorBridge& bridge = m_bridges[static_cast<size_t>(m_selected)];
            // Both copies of the position are needed: draw and save use the bridge's field, the
            // hit tests use the animation.
            bridge.position = pointer;
            bridge.animation->setPosition(pointer);
            m_dragging = true;
        }
        return;
    }
    // Only a change to pressed counts. Otherwise one long press would set the entry point and, in
    // the next update, the exit point.
    if (!down || !changed)
        return;
    // A press on a bridge selects it; with a bridge selected, a press elsewhere places its
    // entry point, then its exit point.
    const int before = m_selected;
    if (hitTest(pointer.x, pointer.y) || before < 0)
        return;
    // The miss in hitTest has just cleared the selection, so it is restored. With bridge 2
    // selected, a press elsewhere sets its entry point and keeps 2 selected; the next such press
    // sets the exit point. A press on a different bridge also counts as elsewhere.
    m_selected = before;
    sEditorBridge& bridge = m_bridges[static_cast<size_t>(m_selected)];
    if (!m_nextIsExit)
    {
        bridge.enterPos = pointer;
        m_nextIsExit = true;
        return;
    }
    bridge.exitPos = pointer;
    m_nextIsExit = false;
    // The pair is complete, so the next press selects a bridge again instead of placing a point.
    m_selected = -1;
}

void cBridgesEditorMode::draw()
{
    if (m_guiVisible && m_gui)
        m_gui->draw();
    const float zoom = getEditorZoom();
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    for (size_t i = 0; i < m_bridges.size(); ++i)
    {
        const sEditorBridge& bridge = m_bridges[i];
        const Engine::cVector2 at = editorToScreen(bridge.position + m_origin);
        // The sprite is drawn at the converted point and scaled by the zoom, while the animation's
        // own position stays in local coordinates for the hit tests.
        bridge.animation->renderTransformed(at.x, at.y, 0.0f, zoom, zoom);
        // Without the developer overlay the bridges still appear, but not the circles of their
        // entry and exit points.
        if (!overlay)
            continue;
        const uint32_t color = static_cast<int>(i) == m_selected ? 0xFF00FF00u : 0xFF0000FFu;
        overlay->drawCircle(2, editorToScreen(bridge.enterPos + m_origin), 50.0f * zoom, color);
        overlay->drawCircle(2, editorToScreen(bridge.exitPos + m_origin), 50.0f * zoom, color);
    }
    if (gfxRenderer* renderer = gfxRenderer::getInstance())
        renderer->flush();
}

std::wstring cBridgesEditorMode::getInfo() const
{
    return L"bridges editor mode";
}

void cBridgesEditorMode::save()
{
    for (const sEditorBridge& bridge : m_bridges)
    {
        // The attributes are reached through the concrete cXML class, so a node of another type is
        // skipped and keeps its values.
        auto* element = dynamic_cast<Engine::cXML*>(bridge.node);
        if (!element)
            continue;
        // These are the names setNode reads, so points that began as the 20-unit defaults become
        // explicit attributes after a save. Only the elements in memory change here; no file is
        // written.
        element->getAttributes()["exit_pos"] = formatEditorPoint(bridge.exitPos);
        element->getAttributes()["enter_pos"] = formatEditorPoint(bridge.enterPos);
        element->getAttributes()["position"] = formatEditorPoint(bridge.position);
    }
}
