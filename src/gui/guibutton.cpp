// Buttons: layers, pointer handling, listeners and drawing. Reading from XML is in
// guibutton_load.cpp.
#include "gui/guibutton.h"

#include "debug.h"
#include "effects/emitters/emitter.h"
#include "file/resource.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guitext.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"

#include <algorithm>

namespace
{
    // getPosition returns a reference, so its fallback needs static lifetime; a local would be
    // gone by the time the caller reads it.
    const Engine::cVector2 kNoPosition;

    // The layers of every group, present ones only.
    template <typename Visit>
    void forEachSprite(std::map<int, sButtonGroup>& groups, Visit visit)
    {
        // Visits the groups that are not showing too, so an anchor set once still holds after
        // setState switches groups.
        for (auto& [id, group] : groups)
            for (gfxSprite* sprite : {group.m_out.get(), group.m_pressed.get(), group.m_disabled.get()})
                if (sprite)
                    visit(sprite);
    }
}

guiButton::~guiButton()
{
    // Must come before the emitter is deleted, because reset restarts it.
    guiButton::reset();
    clearCaptions();
    if (m_clickSound)
        m_clickSound->release();
    delete m_emitter;
}

void guiButton::clearCaptions()
{
    for (guiText* caption : m_captions)
        delete caption;
    m_captions.clear();
}

Engine::cVector2 guiButton::anchoredLayerPoint(gfxSprite* layer)
{
    const Engine::cVector2& position = layer->getPosition();
    // Works on a copy because applyAnchor changes its arguments in place; the sprite's own
    // position stays as it is.
    Engine::cVector2 p(position.x + m_offset.x, position.y + m_offset.y);
    layer->applyAnchor(p.x, p.y);
    return p;
}

void guiButton::draw()
{
    drawLayers(nullptr);
}

void guiButton::drawLayers(const std::list<gfxSprite*>* extras, bool effectUnder)
{
    m_glow->beginRender();
    if (m_currentLayer)
    {
        // The emitter, extras and captions are placed from this anchored point, while the layer
        // itself is handed its unanchored position plus the origin.
        const Engine::cVector2 p = anchoredLayerPoint(m_currentLayer);
        // Tests the layer shown, not the enabled flag: a disabled button without a disabled layer
        // falls back to another look and keeps its effect.
        const bool effect = m_emitter && m_currentLayer != m_disabledLayer;
        if (effect)
            m_emitter->setTranslation(Engine::cVector2(p.x + m_particleDelta.x, p.y + m_particleDelta.y));
        if (effect && effectUnder)
            m_emitter->draw(-1);
        const Engine::cVector2& position = m_currentLayer->getPosition();
        m_currentLayer->renderTransformed(position.x + m_offset.x, position.y + m_offset.y, getAngle(), 1.0f, 0.0f);
        if (effect && !effectUnder)
            m_emitter->draw(-1);
        if (extras)
            for (gfxSprite* extra : *extras)
            {
                // Positions of extras are relative to the anchored point: an extra at (5, 0) on a
                // button anchored at (100, 40) is drawn at (105, 40).
                const Engine::cVector2& own = extra->getPosition();
                extra->renderTransformed(own.x + p.x, own.y + p.y, getAngle(), 1.0f, 0.0f);
            }
        for (guiText* caption : m_captions)
            if (caption->isVisible())
            {
                const Engine::cVector2& own = caption->getPosition();
                caption->drawAt(Engine::cVector2(own.x + p.x, own.y + p.y));
            }
    }
    m_glow->endRender();
}

int guiButton::update(float dt)
{
    m_glow->update(dt);
    return m_id;
}

void guiButton::activate() {}

void guiButton::deactivate() {}

void guiButton::reset()
{
    m_groups.clear();
    // The layer pointers are borrowed from the groups just cleared, so all four must be nulled
    // along with them.
    m_normalLayer = nullptr;
    m_pressedLayer = nullptr;
    m_disabledLayer = nullptr;
    m_currentLayer = nullptr;
    if (m_emitter)
        m_emitter->restart();
    m_pressed = false;
    m_mouseOver = false;
    // No group is selected now; with -1 here, the next setState(0) counts as a change and looks
    // its layers up again.
    m_state = -1;
}

bool guiButton::isInside(const Engine::cVector2& point)
{
    if (!m_currentLayer)
        return false;
    // Has to be a copy: the sprite is moved to its place on screen for the hit test, and a
    // reference would follow that move and lose the layout position to put back.
    const Engine::cVector2 saved = m_currentLayer->getPosition();
    m_currentLayer->setPosition(Engine::cVector2(saved.x + m_offset.x, saved.y + m_offset.y));
    const bool inside = m_currentLayer->isInsideScaled(point, 1.0f, 0.0f);
    m_currentLayer->setPosition(saved);
    return inside;
}

bool guiButton::setPressed(bool down)
{
    // Without hover the pressed flag stays untouched, so a press survives the pointer leaving and
    // returning; cancelPress is the way to drop it.
    if (m_mouseOver)
    {
        if (m_pressed && !down)
        {
            // Flag and layer are settled before the sound and the listeners, so a release listener
            // already finds the button up.
            m_pressed = false;
            updateLayer();
            if (m_clickSound)
                if (Engine::cSoundManager* sound = Engine::cSoundManager::getInstance())
                    sound->playSoundResource(m_clickSound);
            fireRelease();
            return true;
        }
        // A release with no press before it ends here with the flag still false: nothing fires and
        // no click is reported. Press listeners run before the layer is chosen again below.
        m_pressed = down;
        if (down)
            firePress();
    }
    updateLayer();
    return false;
}

void guiButton::cancelPress()
{
    m_pressed = false;
    updateLayer();
}

void guiButton::setMouseOver(bool over)
{
    m_mouseOver = over;
    updateLayer();
    // Fires on each call with false, even if the button was not hovered before.
    if (!over)
        fireUnhover();
}

const Engine::cVector2& guiButton::getPosition()
{
    for (gfxSprite* layer : {m_normalLayer, m_pressedLayer, m_disabledLayer})
        if (layer)
            return layer->getPosition();
    return kNoPosition;
}

void guiButton::setPosition(const Engine::cVector2& position)
{
    // With a pressed offset of (0, 2), moving to (100, 50) puts the out and disabled layers there
    // and the pressed layers at (100, 52).
    const Engine::cVector2 pressed(position.x + m_pressedOffset.x, position.y + m_pressedOffset.y);
    for (auto& [id, group] : m_groups)
    {
        if (group.m_out)
            group.m_out->setPosition(position);
        if (group.m_disabled)
            group.m_disabled->setPosition(position);
        if (group.m_pressed)
            group.m_pressed->setPosition(pressed);
    }
}

int guiButton::getAnchor()
{
    for (gfxSprite* layer : {m_normalLayer, m_pressedLayer, m_disabledLayer})
        if (layer)
            return static_cast<int>(layer->getAnchor());
    return 0;
}

void guiButton::setAnchor(int anchor)
{
    forEachSprite(m_groups, [anchor](gfxSprite* sprite) { sprite->setAnchor(static_cast<uint32_t>(anchor)); });
}

bool guiButton::isAnchorRelativeParent()
{
    // Asks the disabled layer first, unlike getAnchor; the order matters only while the layers'
    // flags differ, and load ends by giving them all the same one.
    for (gfxSprite* layer : {m_disabledLayer, m_normalLayer, m_pressedLayer})
        if (layer)
            return layer->isAnchorRelativeParent();
    return false;
}

void guiButton::setAnchorRelativeParent(bool relative)
{
    forEachSprite(m_groups, [relative](gfxSprite* sprite) { sprite->setAnchorRelativeParent(relative); });
}

guiButton::ListenerTable* guiButton::listenerTable(const std::string& type)
{
    if (type == "release")
        return &m_releaseListeners;
    if (type == "press")
        return &m_pressListeners;
    if (type == "unhover")
        return &m_unhoverListeners;
    return nullptr;
}

void guiButton::addActionListener(const std::string& type, guiActionListener listener, intptr_t data)
{
    ListenerTable* table = listenerTable(type);
    if (!table)
    {
        Engine::debugLogString("Invalid action type in 'addActionListener' (type = " + type + ").");
        return;
    }
    // Null listeners are kept out because fire calls each entry without checking it.
    if (listener)
        table->emplace(listener, data);
}

void guiButton::removeActionListener(const std::string& type, guiActionListener listener)
{
    ListenerTable* table = listenerTable(type);
    if (!table)
    {
        Engine::debugLogString("Invalid action type in 'removeActionListener' (type = " + type + ").");
        return;
    }
    table->erase(listener);
}

intptr_t guiButton::getData(const std::string& type, guiActionListener listener)
{
    ListenerTable* table = listenerTable(type);
    if (!table)
    {
        Engine::debugLogString("Invalid action type in 'guiButton::getData' (type = " + type + ").");
        return 0;
    }
    auto it = table->find(listener);
    // A result of 0 can also mean a listener registered with data 0.
    return it == table->end() ? 0 : it->second;
}

void guiButton::fire(const ListenerTable& table)
{
    // A copy, so that a listener may add or remove listeners while the table is walked.
    const ListenerTable listeners = table;
    // The data is not passed along; a listener gets it through getData. One removed during the
    // walk is still called this time, one added waits for the next.
    for (const auto& [listener, data] : listeners)
        listener(this);
}

void guiButton::firePress()
{
    fire(m_pressListeners);
}

void guiButton::fireRelease()
{
    fire(m_releaseListeners);
}

void guiButton::fireUnhover()
{
    fire(m_unhoverListeners);
}

void guiButton::reload()
{
    forEachSprite(m_groups, [](gfxSprite* sprite) { sprite->reload(); });
    for (guiText* caption : m_captions)
        caption->reload();
}

void guiButton::spareHook() {}

void guiButton::setText(const std::wstring& text, unsigned index)
{
    if (index < m_captions.size())
        m_captions[index]->setText(text);
}

void guiButton::setState(int n)
{
    if (n != m_state)
    {
        // Stored before the lookup, so a missing group is traced once and repeating the same
        // number only refreshes the layer.
        m_state = n;
        auto it = m_groups.find(n);
        if (it == m_groups.end())
        {
            Engine::debugLog("(WW:guiButton::setState) it == m_groups.end()");
            return;
        }
        // A layer the group lacks keeps the previous group's sprite.
        if (it->second.m_out)
            m_normalLayer = it->second.m_out.get();
        if (it->second.m_pressed)
            m_pressedLayer = it->second.m_pressed.get();
        if (it->second.m_disabled)
            m_disabledLayer = it->second.m_disabled.get();
    }
    updateLayer();
}

void guiButton::setAngle(float angle)
{
    m_angle = angle;
}

float guiButton::getAngle()
{
    return m_angle;
}

void guiButton::getAnchoredPosition(Engine::cVector2& out)
{
    // Starts from the out layer's position when there is one, so the point does not shift by the
    // pressed offset while the button is held.
    const Engine::cVector2& position = getPosition();
    out = Engine::cVector2(position.x + m_offset.x, position.y + m_offset.y);
    if (m_currentLayer)
        m_currentLayer->applyAnchor(out.x, out.y);
}

void guiButton::updateLayer()
{
    // The disabled look wins over hover and press, but only if that layer exists. The pressed look
    // needs both flags. Without an out layer the last case leaves null, and the button neither
    // draws nor takes hits.
    if (!m_enabled && m_disabledLayer)
        m_currentLayer = m_disabledLayer;
    else if (m_mouseOver && m_pressed)
        m_currentLayer = m_pressedLayer ? m_pressedLayer : m_normalLayer;
    else
        m_currentLayer = m_normalLayer;
}

void guiButton::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

void guiButton::setAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Reaches only the selected layers; sprites of other groups keep their alpha, so it has to be
    // set again after setState brings in different ones.
    for (gfxSprite* layer : {m_normalLayer, m_pressedLayer, m_disabledLayer})
        if (layer)
            layer->setAlpha(alpha);
}

float guiButton::getAlpha()
{
    return m_normalLayer ? m_normalLayer->getAlpha() : 0.0f;
}
