// The seasonal event buttons: the swing of their "button" child, the glow and the click.
#include "events/seasonalbuttons.h"

#include "common/readranges.h"

#include "events/seasonalmanagers.h"
#include "events/seasonalrewardsdialog.h"
#include "gui/glow.h"
#include "gui/guibutton.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "dxcolor.h"
#include "xml/xml.h"

#include <cmath>

// Swings the "button" child at intervals and answers a click on it. Construction reads the layout
// first and then derives the swing speed from it. On each update the timer picks rest, swing or
// reset, the union's own update reports the clicked child, and a click on "button" goes to the
// season's onClicked, which asks that season's manager for the event state. The glow is created
// before load runs, because load may set its colour.
cSeasonalButton::cSeasonalButton(int id, Engine::iXML* node) : guiUnion(id), m_glow(std::make_unique<cGlow>(0.0f, 0.0f, 0.0f))
{
    // The speed below needs these values. One swing goes 0, +max, -max, 0, which is four times the
    // angle: 10 degrees, 3 swings and 2 seconds give 10 * 4 * 3 / 2 = 60 degrees a second.
    load(node);
    // An empty shaking period never swings: its speed is not used.
    if (m_shakeTime > 0.0f)
        m_angularSpeed = m_maxShakeAngle * 4.0f * static_cast<float>(m_shakesCount) / m_shakeTime;
}

// Defined here, where cGlow is a complete type, since the header only forward-declares it for the
// unique_ptr.
cSeasonalButton::~cSeasonalButton() = default;

void cSeasonalButton::load(Engine::iXML* node)
{
    guiUnion::load(node);
    if (!node)
        return;
    wstringToFloatWithin(m_shakeTime, node->getAttribute("shake_time"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_shakeCooldown, node->getAttribute("shake_cooldown"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_maxShakeAngle, node->getAttribute("max_shake_angle"), -readRanges::kMostDegrees, readRanges::kMostDegrees);
    wstringToUIntWithin(m_shakesCount, node->getAttribute("shakes_count"), 0, readRanges::kMostMenuItems);
    DXColor color;
    if (wstringToColor(color, node->getAttribute("glow_color")))
        m_glow->setColor(color.r, color.g, color.b);
}

void cSeasonalButton::draw()
{
    m_glow->beginRender();
    guiUnion::draw();
    m_glow->endRender();
}

void cSeasonalButton::setGlowEnabled(bool on)
{
    m_glow->setEnabled(on);
}

bool cSeasonalButton::isGlowEnabled() const
{
    return m_glow->isEnabled();
}

void cSeasonalButton::setButtonAngle(float degrees)
{
    // The widget is given radians: the factor is pi / 180, so 90 degrees become about 1.5708.
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setAngle(degrees * 0.017453292f);
}

void cSeasonalButton::stepShake(float dt)
{
    m_angle += m_angularSpeed * dt;
    if (m_angle > m_maxShakeAngle)
    {
        m_angle = m_maxShakeAngle;
        // The sign is forced with fabs instead of flipped, so the swing heads back inward whatever
        // the sign was. At 60 degrees a second, 9.5 plus a step of 0.96 passes a limit of 10: the
        // angle is held at 10 and the speed becomes -60.
        m_angularSpeed = -std::fabs(m_angularSpeed);
    }
    else if (m_angle < -m_maxShakeAngle)
    {
        m_angle = -m_maxShakeAngle;
        m_angularSpeed = std::fabs(m_angularSpeed);
    }
    setButtonAngle(m_angle);
}

int cSeasonalButton::update(float dt)
{
    // Without its "button" the union neither swings nor opens anything.
    const bool hasButton = dynamic_cast<guiButton*>(getChild("button")) != nullptr;
    if (hasButton)
    {
        m_shakeTimer += dt;
        // With a cool-down of 10 and a shake time of 2, the button rests up to 10 seconds, swings
        // until 12, and is then set upright with the timer back at 0.
        if (m_shakeTimer > m_shakeCooldown && m_shakeTimer < m_shakeCooldown + m_shakeTime)
        {
            if (m_angle == 0.0f)
                Engine::debugLog("cSeasonalButton %d: swinging", getId());
            stepShake(dt);
        }
        else if (m_shakeTimer > m_shakeCooldown)
        {
            m_shakeTimer = 0.0f;
            m_angle = 0.0f;
            setButtonAngle(0.0f);
        }
    }
    const int clicked = guiUnion::update(dt);
    // The id is compared after the union's update, which reports the clicked child; 0 means no
    // click.
    if (hasButton && clicked != 0 && clicked == getChildId("button"))
    {
        onClicked();
        setGlowEnabled(false);
    }
    m_glow->update(dt);
    // Returned on each call, clicked or not.
    return getId();
}

void cHalloweenButton::onClicked()
{
    cHalloween2014Manager* manager = getHalloween2014Manager();
    if (!manager)
        return;
    const int state = manager->getEventState();
    if (state == 1)
    {
        sHalloweenReward reward;
        // The count goes in before load, which multiplies it into the amounts. This is a preview:
        // nothing is paid here.
        reward.count = manager->getPumpkinsCount();
        reward.load();
        openHalloween2014RewardsDialog("reward_dialog_start", reward, false);
    }
    else if (state == 2)
        manager->postRewardsMessage();
}

// Same choice as for Halloween, with gifts as the units; in state 0 the click does nothing beyond
// turning the glow off.
void cNewYear2015Button::onClicked()
{
    cNewYear2015Manager* manager = getNewYear2015Manager();
    if (!manager)
        return;
    const int state = manager->getEventState();
    if (state == 1)
    {
        sNewYear2015Reward reward;
        reward.count = manager->getGiftsCount();
        reward.load();
        openNewYear2015RewardsDialog("reward_dialog_start", reward, false);
    }
    else if (state == 2)
        manager->postRewardsMessage();
}
