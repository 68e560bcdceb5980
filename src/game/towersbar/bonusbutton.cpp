// The flying bonus button and its check-box form.
#include "game/towersbar/bonusbutton.h"

#include "common/gamesoundmanager.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "xml/xml.h"

#include <climits>

// Runs a button through three phases driven by update: a wait, a timed flight that also changes
// its scale, then hiding. load fills the target and times, setPosition keeps the flight point and
// the layers together, and draw renders the layer at the moving scale. The check box builds on
// this by exchanging the button's three layer pointers for a second set of sprites that it owns.
// The tick and the installed set are tracked apart, and setChecked brings them into line.
cBonusButton::cBonusButton(int id, Engine::iXML* node) : guiButton(id, node)
{
    cBonusButton::load(node);
}

cBonusButton::cBonusButton(int id, Engine::iXML* node, const char* childName) : guiButton(id, node, childName)
{
    if (Engine::iXML* child = findXmlChild(node, childName))
        cBonusButton::load(child);
}

cBonusButton::~cBonusButton() = default;

void cBonusButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    if (!node->getAttribute("to_pos").empty())
        m_target = readXmlPoint(node, "to_pos");
    // A fly_time of 0 means no flight: the button hides on the first visible update after the
    // wait.
    wstringToFloatWithin(m_delay, node->getAttribute("delay"), 0.0f, 3600.0f);
    wstringToFloatWithin(m_flyTime, node->getAttribute("fly_time"), 0.0f, 3600.0f);
    wstringToFloatWithin(m_targetScale, node->getAttribute("to_scale"), 0.0f, 100.0f);
}

void cBonusButton::setPosition(const Engine::cVector2& position)
{
    for (gfxSprite* layer : {m_normalLayer, m_pressedLayer, m_disabledLayer})
        if (layer)
            layer->setPosition(position);
    m_current = position;
}

int cBonusButton::update(float dt)
{
    // Hidden time doesn't count, so the wait starts when the button is shown.
    if (!m_visible)
        return guiButton::update(dt);
    // With a delay of 0.5 and steps of 0.2 the value goes 0.3, 0.1, -0.1, and the flight starts on
    // the fourth update. The overshoot isn't carried into the flight.
    if (m_delay >= 0.0f)
        m_delay -= dt;
    else if (m_flyTime > 0.0f)
    {
        if (!m_soundPlayed)
        {
            // Set before the manager is asked for, so the take-off is tried once even when there
            // is no manager.
            m_soundPlayed = true;
            if (cGameSoundManager* sounds = getGameSoundManager())
                sounds->play("zvezda_fly", false);
        }
        // Each step covers dt / time left of the distance left, which gives an even speed. For 100
        // units, 1 s and steps of 0.25 that is 25 of 100, then a third of 75, again 25.
        const float r = 1.0f / m_flyTime;
        Engine::cVector2 p = m_current;
        p.x += (m_target.x - p.x) * dt * r;
        p.y += (m_target.y - p.y) * dt * r;
        setPosition(p);
        m_scale += (m_targetScale - m_scale) * dt / m_flyTime;
        // Must come last, since position and scale both divide by the time left at the start of
        // the step.
        m_flyTime -= dt;
    }
    else
        m_visible = false;
    return guiButton::update(dt);
}

void cBonusButton::draw()
{
    if (!m_currentLayer)
        return;
    const Engine::cVector2& position = m_currentLayer->getPosition();
    m_currentLayer->renderTransformed(position.x + m_offset.x, position.y + m_offset.y, 0.0f, m_scale, m_scale);
    const Engine::cVector2 p = anchoredLayerPoint(m_currentLayer);
    if (m_emitter && m_currentLayer != m_disabledLayer)
    {
        // Moved just before drawing, so the effect follows the button in flight.
        m_emitter->setTranslation(Engine::cVector2(p.x + m_particleDelta.x, p.y + m_particleDelta.y));
        m_emitter->draw(-1);
    }
    for (guiText* caption : m_captions)
        if (caption && caption->isVisible())
        {
            // A caption's own position is an offset from the layer's point and isn't multiplied by
            // m_scale.
            const Engine::cVector2& own = caption->getPosition();
            caption->drawAt(Engine::cVector2(p.x + own.x, p.y + own.y));
        }
}

// --- cBonusCheckBox ---

cBonusCheckBox::cBonusCheckBox(int id, Engine::iXML* node) : cBonusButton(id, node)
{
    // The base constructor can't reach this class's load override, so the check-box part is read
    // here.
    loadCheckBox(node);
}

cBonusCheckBox::cBonusCheckBox(int id, Engine::iXML* node, const char* childName) : cBonusButton(id, node, childName)
{
    if (Engine::iXML* child = findXmlChild(node, childName))
        loadCheckBox(child);
}

// The second sprites are destroyed after this body but before the base destructor, which would
// otherwise be left with pointers to freed sprites.
cBonusCheckBox::~cBonusCheckBox()
{
    // Give the button its own set back before the second set goes.
    if (m_shown)
        swapLayers();
}

void cBonusCheckBox::load(Engine::iXML* node)
{
    cBonusButton::load(node);
    loadCheckBox(node);
}

void cBonusCheckBox::loadCheckBox(Engine::iXML* node)
{
    // Starts from the present tick, so a missing "state" keeps it on a reload.
    bool ticked = m_ticked;
    if (Engine::iXML* button = findXmlChild(node, "button"))
    {
        // The installed set must be the button's own while sprites are replaced.
        if (m_shown)
            swapLayers();
        int state = 0;
        // A flag: any number but 0 sets it.
        if (wstringToIntWithin(state, button->getAttribute("state"), INT_MIN, INT_MAX))
            ticked = state != 0;
        if (findXmlChild(button, "out2"))
            m_secondOut = std::make_unique<gfxSprite>(button, "out2");
        if (findXmlChild(button, "pressed2"))
            m_secondPressed = std::make_unique<gfxSprite>(button, "pressed2");
        if (findXmlChild(button, "disabled2"))
            m_secondDisabled = std::make_unique<gfxSprite>(button, "disabled2");
    }
    // Also puts the second set back if it was taken out above and the tick stays on.
    setChecked(ticked);
}

void cBonusCheckBox::swapLayers()
{
    if (!m_shown)
    {
        m_firstOut = m_normalLayer;
        m_firstPressed = m_pressedLayer;
        m_firstDisabled = m_disabledLayer;
        m_normalLayer = m_secondOut.get();
        m_pressedLayer = m_secondPressed.get();
        m_disabledLayer = m_secondDisabled.get();
    }
    else
    {
        m_normalLayer = m_firstOut;
        m_pressedLayer = m_firstPressed;
        m_disabledLayer = m_firstDisabled;
    }
    m_shown = !m_shown;
}

void cBonusCheckBox::setChecked(bool on)
{
    m_ticked = on;
    // Swapping only on a difference makes a repeated call with the same value harmless to the
    // layers.
    if (on != m_shown)
        swapLayers();
    updateLayer();
}

bool cBonusCheckBox::setPressed(bool down)
{
    if (!guiButton::setPressed(down))
        return false;
    setChecked(!m_ticked);
    return true;
}
