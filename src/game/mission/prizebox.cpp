// The prize box and its button.
#include "game/mission/prizebox.h"

#include "common/gamesoundmanager.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/explodingmanager.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    constexpr float kDegree = 0.017453292f;
    constexpr float kPi = 3.14159265f;
    constexpr float kTwoPi = 6.2831855f;
    // Rocking goes on until the swing is within this angle of upright.
    constexpr float kUpright = 5.0f * kDegree;
    // The state of an emitter that is created but not yet released: draw() skips it, and the first
    // flight step sets it to 0.
    constexpr int kHeldEmitter = 2;
    // The bounds of the layout's times (seconds) and of its points (screen units).
    constexpr float kMaxTime = 3600.0f;
    constexpr float kMaxCoordinate = 1.0e6f;

    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& out)
    {
        // Parsed into a copy, so a pair that is missing or out of bounds leaves the caller's value
        // as it was.
        float pair[2] = {out.x, out.y};
        if (wstringToFloat2Within(pair, node->getAttribute(name), -kMaxCoordinate, kMaxCoordinate))
            out = Engine::cVector2(pair[0], pair[1]);
    }

    void playSound(const std::string& name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager(); sounds && !name.empty())
            sounds->play(name, false);
    }

    // start + (end - start) t + arc sin(pi t) on each axis.
    Engine::cVector2 arcPoint(const Engine::cVector2& start, const Engine::cVector2& end, const Engine::cVector2& arc, float t)
    {
        // The sine is 0 at both ends and 1 halfway, so the arc bends the path without moving its
        // ends. From (0, 0) to (100, 0) with arc (0, -40), t = 0.5 gives (50, -40).
        const float s = std::sin(kPi * t);
        return Engine::cVector2(start.x + (end.x - start.x) * t + arc.x * s, start.y + (end.y - start.y) * t + arc.y * s);
    }
}

// ---- cPrizeBoxButton ----

cPrizeBoxButton::cPrizeBoxButton(int id, Engine::iXML* element) : guiButton(id, element)
{
    load(element);
}

cPrizeBoxButton::~cPrizeBoxButton() = default;

void cPrizeBoxButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    wstringToFloatWithin(m_delay, node->getAttribute("delay"), 0.0f, kMaxTime);
    wstringToFloatWithin(m_rockTime, node->getAttribute("rock_time"), 0.0f, kMaxTime);
    wstringToFloatWithin(m_rockPeriod, node->getAttribute("rock_period"), 0.0f, kMaxTime);
    float sector = 0.0f;
    // The layout gives the whole swing in degrees; update() takes half of it to each side, so 60
    // rocks the box 30 degrees either way.
    if (wstringToFloatWithin(sector, node->getAttribute("sector"), 0.0f, 360.0f))
        m_sector = sector * kDegree;
    wstringToString(m_dropSound, node->getAttribute("drop_sound"));
    wstringToString(m_flySound, node->getAttribute("fly_sound"));
    wstringToFloatWithin(m_flightTime, node->getAttribute("fly_to_hide_time"), 0.0f, kMaxTime);
    // update() counts this down and keeps m_flightTime as the divisor, so the two must start
    // equal.
    m_flightTimeLeft = m_flightTime;
    readPair(node, "hide_pos", m_hidePosition);
    readPair(node, "max_arc", m_arc);
    readPair(node, "rock_left_up", m_rockLeftUp);
    readPair(node, "rock_right_down", m_rockRightDown);
    Engine::iXML* particle = nullptr;
    std::string effect;
    if (node->getChild("fly_particle", particle))
        wstringToString(effect, particle->getAttribute("name"));
    if (cExplodingManager* effects = getExplodingManager(); effects && !effect.empty())
    {
        // Created along with the button but held, so that the trail appears only once the box
        // flies.
        m_flyEmitter.reset(effects->createEmitter(effect.c_str(), nullptr, false));
        if (m_flyEmitter)
            m_flyEmitter->m_state = kHeldEmitter;
    }
    playSound(m_dropSound);
}

void cPrizeBoxButton::setPosition(const Engine::cVector2& position)
{
    // All the layers move together, so the box does not jump when a change of state shows another
    // one.
    for (gfxSprite* layer : {m_normalLayer, m_pressedLayer, m_disabledLayer})
        if (layer)
            layer->setPosition(position);
}

void cPrizeBoxButton::startFlight()
{
    m_flightStart = getPosition();
    playSound(m_flySound);
}

bool cPrizeBoxButton::setPressed(bool down)
{
    cGame* mission = getRunningMission();
    cPanZoom* camera = mission ? mission->getPanZoom() : nullptr;
    // Without a running mission's camera or the sound manager the press is refused before the base
    // button changes state.
    if (!camera || !getGameSoundManager())
        return false;
    if (!guiButton::setPressed(down))
        return false;
    blockPointer(0);
    // Ends any camera drag, so that the press on the box does not also move the map.
    camera->clearDragState();
    // Recorded here because a box pressed while nearly upright skips the rocking branch, and with
    // it startFlight().
    m_flightStart = getPosition();
    m_rockTime = 0.0f;
    // Zero still counts as waiting in update(), so one more pass goes through the delay branch
    // before the box moves on.
    m_delay = 0.0f;
    playSound(m_flySound);
    return true;
}

// Runs one phase per call: delay, rocking, flight, then hiding. The time left over when a phase
// ends is not carried into the next, and the base button's command is returned whatever the phase.
int cPrizeBoxButton::update(float dt)
{
    if (!getGameSoundManager())
        return 0;
    const int command = guiButton::update(dt);
    if (!m_visible)
        return command;
    if (m_delay >= 0.0f)
    {
        setEnabled(true);
        // The delay ends by turning negative: 0.05 with steps of 0.02 goes 0.03, 0.01, -0.01, and
        // the third step notes the drop position.
        m_delay -= dt;
        if (m_delay < 0.0f)
            m_dropPosition = m_currentLayer ? m_currentLayer->getPosition() : Engine::cVector2();
    }
    else if (m_rockTime > 0.0f || std::fabs(m_angleNow) > kUpright)
    {
        setEnabled(true);
        m_rockPhase += dt;
        if (m_rockPhase > m_rockPeriod)
            m_rockPhase -= m_rockPeriod;
        // With a period of 2 seconds and a 60 degree sector, a phase of 0.5 gives a sine of 1 and
        // an angle of 30 degrees. A zero period keeps the box upright instead of dividing by zero.
        m_angleNow = m_rockPeriod != 0.0f ? std::sin(m_rockPhase * kTwoPi / m_rockPeriod) * m_sector * 0.5f : 0.0f;
        setAngle(m_angleNow);
        m_rockTime -= dt;
        if (m_rockTime <= 0.0f)
            startFlight();
    }
    else if (m_flightTimeLeft > 0.0f)
    {
        // From the first flight step on the box can no longer be taken.
        setEnabled(false);
        if (m_flightTime != 0.0f)
        {
            // Taken before the time is reduced: a 1 second flight in steps of 0.4 is placed at t =
            // 0, 0.4 and 0.8, and the next pass hides the box.
            const float t = (m_flightTime - m_flightTimeLeft) / m_flightTime;
            setPosition(arcPoint(m_flightStart, m_hidePosition, m_arc, t));
        }
        if (m_flyEmitter)
        {
            // Released only from the held state, so an emitter that has moved on to another state
            // is not restarted.
            if (m_flyEmitter->m_state == kHeldEmitter)
                m_flyEmitter->m_state = 0;
            const Engine::cVector2 at = getPosition();
            m_flyEmitter->setPosition(&at);
        }
        m_flightTimeLeft -= dt;
    }
    else
        setVisible(false);
    return command;
}

void cPrizeBoxButton::draw()
{
    // Drawn before the button so that the trail lies behind the box.
    if (m_flyEmitter && m_flyEmitter->m_state != kHeldEmitter)
        m_flyEmitter->draw(-1);
    guiButton::draw();
}

// ---- cPrizeBox ----

cPrizeBox::cPrizeBox(Engine::iXML* element) : guiObject(0)
{
    if (!element)
        return;
    Engine::iXML* child = nullptr;
    if (element->getChild("prize", child))
        m_sprite = std::make_unique<gfxSprite>(child, nullptr);
    if (element->getChild("effect", child))
    {
        wstringToString(m_flyingSound, child->getAttribute("flying_sound"));
        wstringToFloatWithin(m_delay, child->getAttribute("deployment_delay"), 0.0f, kMaxTime);
        wstringToFloatWithin(m_duration, child->getAttribute("deployment_time"), 0.0f, kMaxTime);
        readPair(child, "deployment_max_arc", m_arc);
        readPair(child, "deployment_to", m_target);
    }
    // Plays at creation, before the deployment delay has run; an empty name stays silent.
    playSound(m_flyingSound);
}

cPrizeBox::~cPrizeBox() = default;

const Engine::cVector2& cPrizeBox::getPosition()
{
    static const Engine::cVector2 kOrigin;
    // update() deletes the sprite when the flight ends, so the returned reference should not be
    // kept across updates.
    return m_sprite ? m_sprite->getPosition() : kOrigin;
}

void cPrizeBox::setPosition(const Engine::cVector2& position)
{
    if (m_sprite)
        m_sprite->setPosition(position);
    // The flight is computed from this point, so a call in mid-flight shifts the rest of the path
    // without restarting its time.
    m_start = position;
}

void cPrizeBox::draw()
{
    if (m_sprite)
        m_sprite->render();
}

int cPrizeBox::update(float dt)
{
    if (m_delay > 0.0f)
    {
        // Clamped at 0, which here means the delay is over. The step that ends it does not move
        // the box, and its surplus time is dropped.
        m_delay = m_delay - dt > 0.0f ? m_delay - dt : 0.0f;
        return 0;
    }
    // A zero duration means no flight: the sprite stays where it was put, and the division below
    // is never reached.
    if (m_elapsed >= m_duration || m_duration == 0.0f)
        return 0;
    m_elapsed += dt;
    if (m_elapsed > m_duration)
    {
        m_elapsed = m_duration;
        // Once the time is exceeded the sprite is freed, so draw() has nothing left to render and
        // getPosition() falls back to its fixed point.
        m_sprite.reset();
    }
    if (m_sprite)
        m_sprite->setPosition(arcPoint(m_start, m_target, m_arc, m_elapsed / m_duration));
    return 0;
}
