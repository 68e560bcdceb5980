// A bullet's type, flight, sounds, effects and drawing; the bomb's shrinking fall.
#include "game/bullets/bulletbase.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/game.h"
#include "gfx/gfxsprite.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // Flies a bullet in a straight line from its start to a fixed impact point. The constructors
    // measure the flight and read values, picture, sounds and effects from XML; each update then
    // moves the bullet and, once the remaining distance is used up, plays the end sounds, hits
    // once and reports the end. That remaining distance links moving, scaling and hitting. The
    // bomb reuses all of this but takes its own picture and shrinks as it falls, where the plain
    // bullet grows and shrinks again.
    constexpr float kPi = 3.14159265f;
    // The largest scale a bullet's picture is drawn at.
    constexpr float kMaxScale = 100.0f;

    // The holiday's own version of a sound when the battle has one ("feast<H>_<name>").
    std::string resolveHolidaySound(const std::string& name)
    {
        cGameState* state = getGameState();
        const int holiday = state ? getBattleHolidayKind(state->getCurrentWorld()) : 0;
        cGameSoundManager* sounds = getGameSoundManager();
        if (holiday != 0 && sounds && !name.empty())
        {
            // Holiday 2 and the name "shot" look for "feast2_shot"; when no such sound exists, the
            // plain name is used.
            const std::string feast = "feast" + std::to_string(holiday) + "_" + name;
            if (sounds->hasSound(feast))
                return feast;
        }
        return name;
    }

    void playSound(const std::string& name)
    {
        cGameSoundManager* sounds = getGameSoundManager();
        if (sounds && !name.empty())
            sounds->play(name);
    }

    std::string readString(Engine::iXML* element, const char* key)
    {
        std::string value;
        wstringToString(value, element->getAttribute(key));
        return value;
    }
}

cBulletBase::cBulletBase(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                         unsigned level, cNode* node)
    : m_startPosition(start)
    , m_position(start)
    , m_targetPosition(impact)
    , m_targetKind(0)
    , m_node(node)
    , m_level(level)
{
    load(element, level);
}

// Level 0 makes the load read the first value of each list. The factor is applied afterwards
// because the load sets the power: 40 with a factor of 1.5 becomes 60.
cBulletBase::cBulletBase(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                         float powerFactor, int targetKind)
    : m_startPosition(start)
    , m_position(start)
    , m_targetPosition(impact)
    , m_targetKind(targetKind)
{
    load(element, 0);
    m_power *= powerFactor;
}

// The trail was taken off the emitter register when it was loaded, so the bullet owns it and must
// delete it here.
cBulletBase::~cBulletBase()
{
    delete m_flyEffect;
}

float cBulletBase::readLevelValue(Engine::iXML* element, const char* key, unsigned level, float lo, float hi)
{
    cArray<float, 3> values;
    values.load(element->getAttribute(key), lo, hi);
    if (level > 3)
        Engine::debugLog("Assert Message('%s') at %s:%d", "PARAMETERS COUNT DOES NOT CORRESPOND TO SUB LEVEL COUNT",
                         __FILE__, __LINE__);
    // The remainder keeps the index within the three values: level 0 reads the first, level 2 the
    // third.
    return values[static_cast<int>(level % 3)];
}

void cBulletBase::load(Engine::iXML* element, unsigned level)
{
    // Measured before the element is checked, so even a bullet without one has a direction and a
    // distance. A flight from (100, 100) to (400, 500) is 500 long.
    const Engine::cVector2 flight = m_targetPosition - m_position;
    m_angle = flight.getAngle();
    m_rotation = m_angle;
    m_distanceLeft = flight.length();
    m_distance = m_distanceLeft;
    if (!element)
        return;
    m_range = readLevelValue(element, "range", level, 0.0f, readRanges::kMostScreenUnits);
    m_power = readLevelValue(element, "power", level, 0.0f, readRanges::kMostHitPoints);
    // Pixels a second: a bullet always moves, so that its flight ends.
    m_speed = readLevelValue(element, "speed", level, 1.0f, readRanges::kMostScreenUnits);

    Engine::iXML* sound = nullptr;
    if (element->getChild("sound", sound) && sound)
    {
        cGameState* state = getGameState();
        if (state && state->isSpeedUp())
            m_sound = resolveHolidaySound(readString(sound, "name_fast"));
        // Reached with an empty name at normal speed, and also when the sped-up game has no
        // "name_fast" to offer.
        if (m_sound.empty())
            m_sound = resolveHolidaySound(readString(sound, "name"));
        m_soundEnd = resolveHolidaySound(readString(sound, "name_end"));
        wstringToBool(m_soundAtEnd, sound->getAttribute("sound_at_end"));
        // Otherwise the same sound is held back until the update in which the bullet arrives.
        if (!m_soundAtEnd)
            playSound(m_sound);
    }

    float scaleMax = 1.0f;
    Engine::iXML* picture = nullptr;
    if (element->getChild("bullet", picture) && picture)
    {
        m_sprite = std::make_unique<gfxSprite>(picture, nullptr);
        wstringToFloatWithin(m_scaleMin, picture->getAttribute("scale_min"), 0.0f, kMaxScale);
        wstringToFloatWithin(scaleMax, picture->getAttribute("scale_max"), 0.0f, kMaxScale);
        // Radians a second.
        wstringToFloatWithin(m_rotateSpeed, picture->getAttribute("rotate_speed"), -1000.0f, 1000.0f);
        // Only a positive spin starts at a random turn; other pictures start along the line of
        // flight.
        if (m_rotateSpeed > 0.0f)
            m_rotation = Engine::randomFloat(-kPi, kPi);
    }

    m_startEffect.clear();
    m_endEffect.clear();
    Engine::iXML* effect = nullptr;
    if (element->getChild("effect", effect) && effect)
    {
        const std::string flyName = readString(effect, "fly_effect");
        cExplodingManager* effects = getExplodingManager();
        if (effects && !flyName.empty())
        {
            m_flyEffect = effects->createEmitter(flyName.c_str(), nullptr, false);
            if (m_flyEffect)
            {
                // The bullet advances its trail itself, in step with its flight.
                unregisterEmitter(m_flyEffect);
                // The trail's origin stays at the start point, which is why each move passes it
                // only the offset flown since then.
                m_flyEffect->setTranslation(m_position);
            }
        }
        m_startEffect = readString(effect, "start_effect");
        m_endEffect = readString(effect, "end_effect");
    }
    // The plain bullet keeps the difference: scales of 0.5 and 1.2 store 0.7. At zero or below,
    // the move leaves the scale alone.
    m_scaleRange = scaleMax - m_scaleMin;
    // The share of the power lost at the edge of the reach.
    wstringToFloatWithin(m_rangePowerLoss, element->getAttribute("range_power_loss"), 0.0f, 1.0f);
}

// The effect is turned to the direction of flight, not to the picture's current spin.
void cBulletBase::explodeTurned(const std::string& name, const Engine::cVector2& point)
{
    cExplodingManager* effects = getExplodingManager();
    if (!effects || name.empty())
        return;
    if (cEmitter* emitter = effects->explode(name.c_str(), &point, false))
        emitter->setAngle(m_angle);
}

bool cBulletBase::update(float dt)
{
    if (m_firstUpdate)
    {
        m_firstUpdate = false;
        // Played before the first move, so the effect appears where the bullet starts and not one
        // step further on.
        explodeTurned(m_startEffect, m_position);
    }
    move(dt);
    if (m_distanceLeft <= 0.0f)
    {
        if (m_soundAtEnd)
        {
            // Cleared so that the delayed sound is heard once, even if the update is called again
            // after arrival.
            m_soundAtEnd = false;
            playSound(m_sound);
        }
        playSound(m_soundEnd);
    }
    if (!m_hitDone && m_distanceLeft <= 0.0f)
    {
        // The flag keeps the hit and the end effect to one time. Both use the position after the
        // last step, which can lie past the impact point: a flight of 500 at speed 300 and dt 0.1
        // moves 30 a step and ends on the 17th, 10 too far.
        hit();
        m_hitDone = true;
        explodeTurned(m_endEffect, m_position);
    }
    return m_distanceLeft <= 0.0f;
}

void cBulletBase::move(float dt)
{
    const float step = m_speed * dt;
    const Engine::cVector2 before = m_position;
    m_position.x += std::cos(m_angle) * step;
    m_position.y += std::sin(m_angle) * step;
    m_rotation += m_rotateSpeed * dt;
    const float d = (m_position - before).length();
    m_distanceLeft -= d;
    if (m_distanceLeft > 0.0f && m_scaleRange > 0.0f && m_distance > 0.0f)
    {
        // Half a sine wave over the flight: with a minimum of 0.5 and a range of 0.7 the scale is
        // 0.5 at the start, 1.2 halfway and near 0.5 again at the end. The distance flown is
        // increased afterwards, so the scale belongs to the point before this step.
        m_scale = std::sin(m_travelled / m_distance * kPi) * m_scaleRange + m_scaleMin;
        m_travelled += d;
    }
    if (m_flyEffect)
    {
        m_flyEffect->setAngle(m_angle);
        const Engine::cVector2 local = m_position - m_startPosition;
        m_flyEffect->setPosition(&local);
        // No manager advances the trail any more, so without this call it would stand still.
        m_flyEffect->update(dt);
    }
}

void cBulletBase::draw()
{
    if (m_sprite)
        m_sprite->renderTransformed(m_position.x, m_position.y, m_rotation, m_scale, 0.0f);
    if (m_flyEffect)
        m_flyEffect->draw(-1);
}

cBombBullet::cBombBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                         unsigned level, cNode* node)
    : cBulletBase(element, start, impact, level, node)
{
    // Must follow the base constructor, whose load has already set the picture and scales that are
    // replaced here.
    loadBomb(element);
}

cBombBullet::cBombBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                         float powerFactor, int targetKind)
    : cBulletBase(element, start, impact, powerFactor, targetKind)
{
    loadBomb(element);
}

void cBombBullet::loadBomb(Engine::iXML* element)
{
    Engine::iXML* bomb = nullptr;
    // Without a "bomb_bullet" child the picture and scales read by the base load stay in place.
    if (!element || !element->getChild("bomb_bullet", bomb) || !bomb)
        return;
    m_sprite = std::make_unique<gfxSprite>(bomb, nullptr);
    wstringToFloatWithin(m_scaleMin, bomb->getAttribute("scale_min"), 0.0f, kMaxScale);
    // Kept as the start scale itself, not as a difference.
    wstringToFloatWithin(m_scaleRange, bomb->getAttribute("scale_max"), 0.0f, kMaxScale);
}

void cBombBullet::move(float dt)
{
    const float step = m_speed * dt;
    const Engine::cVector2 before = m_position;
    m_position.x += std::cos(m_angle) * step;
    m_position.y += std::sin(m_angle) * step;
    m_rotation += m_rotateSpeed * dt;
    const float d = (m_position - before).length();
    m_distanceLeft -= d;
    // Shrinking stops once the scale has fallen below the minimum, and the arriving step keeps the
    // last scale.
    if (m_distanceLeft > 0.0f && m_scale >= m_scaleMin && m_distance > 0.0f)
    {
        // A quarter sine wave, so the shrinking is fast at first and levels off near the ground.
        // From 1.0 down to 0.4, halfway gives a sine of about 0.707 and a scale of about 0.58.
        const float s = std::sin(m_travelled / m_distance * kPi / 2.0f);
        m_scale = m_scaleRange - s * (m_scaleRange - m_scaleMin);
        m_travelled += d;
    }
    if (m_flyEffect)
    {
        m_flyEffect->setAngle(m_angle);
        const Engine::cVector2 local = m_position - m_startPosition;
        m_flyEffect->setPosition(&local);
        m_flyEffect->update(dt);
    }
}
