// The lives counter's heart and its beat.
#include "game/healthsinfo.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxfont.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// --- sHeartBeat ---

void sHeartBeat::attach(guiText* target)
{
    // A target without a font is refused and the earlier attachment stays as it was.
    if (!target || !target->getFont())
        return;
    text = target;
    gfxFont* font = target->getFont();
    // The position and size taken here are the resting ones. update measures the heart's growth
    // against them and reset returns to this position, so the text must already be in its place.
    base = font->getPosition();
    width = font->getLineWidth(font->getText(), false);
    height = font->getTextHeight(font->getText(), false);
    active = false;
    time = 0.0f;
    font->setPosition(base);
}

void sHeartBeat::reset()
{
    active = false;
    time = 0.0f;
    if (text && text->getFont())
        text->getFont()->setPosition(base);
}

float sHeartBeat::halfPeriod() const
{
    // The frequency is in radians a second, and one beat is a single hump of |sin|, which ends at
    // pi / frequency. A frequency of 6.28 therefore gives beats of about half a second.
    return std::numbers::pi_v<float> / frequency;
}

void sHeartBeat::measure(float& outWidth, float& outHeight) const
{
    outWidth = 0.0f;
    outHeight = 0.0f;
    if (!text || !text->getFont())
        return;
    gfxFont* font = text->getFont();
    outWidth = font->getLineWidth(font->getText(), false);
    outHeight = font->getTextHeight(font->getText(), false);
}

float sHeartBeat::peek() const
{
    return std::fabs(std::sin(frequency * time)) * amplitude;
}

void sHeartBeat::update(float dt)
{
    gfxFont* font = text ? text->getFont() : nullptr;
    if (!active)
    {
        if (font)
            font->setMultiplier(1.0f);
        return;
    }
    const float half = halfPeriod();
    // Time is first held at the half period and the beat ends on the following update. That call
    // sets time to 0, so the code below still runs once with multiplier 1 and brings the text back
    // to rest.
    if (time >= half)
    {
        time = 0.0f;
        active = false;
    }
    else
        time = std::min(time + dt, half);
    if (!font)
        return;
    font->setMultiplier(peek() + 1.0f);
    float w = 0.0f;
    float h = 0.0f;
    measure(w, h);
    // Half of the growth is taken off x and added to y, which keeps the heart centred as it
    // swells. Growing from 20 by 10 to 24 by 12 moves it 2 left and adds 1 to y.
    font->setPosition(Engine::cVector2(base.x - (w - width) * 0.5f, base.y + (h - height) * 0.5f));
}

// --- cHealthsInfo ---

cHealthsInfo::cHealthsInfo(int id, Engine::iXML* node, const char* childName) : cGameMoneyHealthsInfo(id, node, childName)
{
    load(node, childName);
}

cHealthsInfo::~cHealthsInfo() = default;

void cHealthsInfo::load(Engine::iXML* node, const char* childName)
{
    if (!node)
        return;
    Engine::iXML* child = findXmlChild(node, childName);
    if (!child)
        return;
    // The heart is a second text built from the counter's own node, so the beat can scale and move
    // it without touching the digits.
    m_heart = std::make_shared<guiText>(1, child);
    m_heart->setStringAfter(L"");
    m_heart->setText(L"");
    setStringBefore(L"");

    Engine::cVector2 position;
    getTextPosition(position);
    // Setting the counter's own position again goes through the override below, which makes room
    // for the heart, places it and attaches the beat. It has to follow the creation of m_heart.
    setPosition(position);

    // Lives counts, as a mission gives them.
    wstringToIntWithin(m_lastChanceThreshold, child->getAttribute("heart_beating_last_chance_threshold"), 0, 100000);
    wstringToIntWithin(m_mediumThreshold, child->getAttribute("heart_beating_medium_threshold"), 0, 100000);
    wstringToIntWithin(m_lightThreshold, child->getAttribute("heart_beating_light_threshold"), 0, 100000);
    // Beats a second and the beat's scale.
    wstringToFloatWithin(m_baseHitFrequency, child->getAttribute("enemy_hit_base_heart_frequency"), 0.0f, 100.0f);
    wstringToFloatWithin(m_lightFrequency, child->getAttribute("heart_beating_light_frequency"), 0.0f, 100.0f);
    wstringToFloatWithin(m_mediumFrequency, child->getAttribute("heart_beating_medium_frequency"), 0.0f, 100.0f);
    wstringToFloatWithin(m_lastChanceFrequency, child->getAttribute("heart_beating_last_chance_frequency"), 0.0f, 100.0f);
    wstringToFloatWithin(m_lastChanceIncrement, child->getAttribute("heart_beating_last_chance_inc_frequency"), 0.0f, 100.0f);
    wstringToFloatWithin(m_beatingScale, child->getAttribute("beating_heart_scale"), 0.0f, 100.0f);
    wstringToFloatWithin(m_baseHitScale, child->getAttribute("enemy_hit_base_scale"), 0.0f, 100.0f);
    float interval = 0.0f;
    wstringToFloatWithin(interval, child->getAttribute("enemy_hit_interval"), 0.0f, 3600.0f);
    m_beat.frequency = m_baseHitFrequency;
    m_beat.amplitude = m_baseHitScale;
    m_hitCountdown.setDuration(interval);
}

void cHealthsInfo::setPosition(const Engine::cVector2& position)
{
    cGameMoneyHealthsInfo::setPosition(Engine::cVector2(position.x + m_heartGap, position.y));
    if (!m_heart)
        return;
    m_heart->setPosition(position);
    // Attaching comes after the move because it records the heart's font position as the resting
    // one. It also ends a beat in progress.
    m_beat.attach(m_heart.get());
}

void cHealthsInfo::draw()
{
    cGameMoneyHealthsInfo::draw();
    if (m_heart)
        m_heart->draw();
}

void cHealthsInfo::stopBeating(const cGameState& state)
{
    m_beat.reset();
    // Taking over the current count keeps the next update from seeing a loss that happened before
    // the stop.
    m_lastLives = state.getLives();
    m_hitCountdown.m_timeLeft = 0.0f;
    m_hitPending = false;
}

void cHealthsInfo::onBaseHit()
{
    // Hits within the interval of the last shown hit are dropped, not queued: with an interval of
    // 2 seconds, a life lost 1 second later starts no new beat.
    if (m_hitCountdown.m_timeLeft > 0.0f)
        return;
    // A hit that arrives during a beat waits, and update calls again until that beat has ended.
    m_hitPending = m_beat.isActive();
    if (m_hitPending)
        return;
    m_beat.frequency = m_baseHitFrequency;
    m_beat.amplitude = m_baseHitScale;
    m_hitCountdown.restart();
    m_beat.reset();
    m_beat.start();
}

int cHealthsInfo::update(float dt)
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    const int lives = state->getLives();
    bool thresholds = true;
    if (m_lastLives > lives || m_hitPending)
    {
        onBaseHit();
        if (m_hitPending)
            thresholds = false;
    }
    // The hit's beat keeps its own frequency and scale, and no threshold beat starts until the
    // interval has run out.
    if (m_hitCountdown.m_timeLeft > 0.0f)
        thresholds = false;
    if (thresholds)
    {
        m_chosenScale = m_beatingScale;
        // The lowest threshold is tested first and the first match wins. With thresholds 3, 6 and
        // 10, 5 lives give level 4 and 11 give level 1, which means no beating.
        if (lives <= m_lastChanceThreshold)
        {
            m_beatLevel = 5;
            m_chosenFrequency = std::max(m_chosenFrequency, m_lastChanceFrequency);
            // With a threshold of 5, a base frequency of 6 and an increment of 1, a change to 3
            // lives gives 6 + 2 * 1 = 8. The maximum above then keeps that value while the count
            // stays the same.
            if (lives != m_lastLives)
                m_chosenFrequency = m_lastChanceFrequency + static_cast<float>(m_lastChanceThreshold - lives) * m_lastChanceIncrement;
        }
        else if (lives <= m_mediumThreshold)
        {
            m_beatLevel = 4;
            m_chosenFrequency = m_mediumFrequency;
        }
        else if (lives <= m_lightThreshold)
        {
            m_beatLevel = 2;
            m_chosenFrequency = m_lightFrequency;
        }
        else
            m_beatLevel = 1;
        // New values wait for the end of a beat, since changing the frequency midway would make
        // the heart's size jump.
        if (!m_beat.isActive())
        {
            m_beat.frequency = m_chosenFrequency;
            m_beat.amplitude = m_chosenScale;
        }
        if (m_beatLevel != 1)
            m_beat.start();
    }
    if (m_heart)
        m_heart->update(dt);
    m_hitCountdown.update(dt);
    // Lives gained while the level is 1 cut the beat short and clear the hit interval.
    if (m_beatLevel == 1 && m_lastLives < lives)
        stopBeating(*state);
    m_beat.update(dt);
    // Stored last, because the loss, change and gain checks above compare with the count of the
    // previous call.
    m_lastLives = lives;
    return cGameMoneyHealthsInfo::update(dt);
}
