// The message centre's button: its counts, its shake and its glow.
#include "messagecenter/messagecenterbutton.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "dxcolor.h"
#include "gfx/gfxfont.h"
#include "gui/glow.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "messagecenter/messagecenter.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // The layout's angle and m_angle are in degrees, while the button and the font are given
    // radians: 90 degrees become about 1.571.
    constexpr float kRadiansPerDegree = 0.017453292f;
}

// The glow is made before load, which may set its colour. The speed is worked out here alone, so a
// later load changes the angle and times but not the speed. One shake runs from 0 to one side, to
// the other and back, four times the largest angle: 10 degrees, 3 shakes and 0.6 seconds give 10 *
// 4 * 3 / 0.6 = 200 degrees per second.
cMessageCenterButton::cMessageCenterButton(int id, Engine::iXML* node) : guiUnion(id), m_glow(std::make_unique<cGlow>(0.0f, 0.0f, 0.0f))
{
    load(node);
    // Without a shake time the speed stays 0: the timer passes the cool-down and resets at once.
    if (m_shakeTime > 0.0f)
        m_angularSpeed = m_maxShakeAngle * 4.0f * static_cast<float>(m_shakesCount) / m_shakeTime;
    refreshCounters();
}

cMessageCenterButton::~cMessageCenterButton() = default;

void cMessageCenterButton::load(Engine::iXML* node)
{
    guiUnion::load(node);
    if (!node)
        return;
    DXColor color;
    // The glow keeps its colour when the attribute is empty or does not parse.
    const std::wstring glowColor = node->getAttribute("glow_color");
    if (!glowColor.empty() && wstringToColor(color, glowColor))
        m_glow->setColor(color.r, color.g, color.b);
    wstringToFloatWithin(m_shakeCooldown, node->getAttribute("shake_cooldown"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_shakeTime, node->getAttribute("shake_time"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_maxShakeAngle, node->getAttribute("max_shake_angle"), -readRanges::kMostDegrees, readRanges::kMostDegrees);
    wstringToUIntWithin(m_shakesCount, node->getAttribute("shakes_count"), 0, readRanges::kMostMenuItems);
}

void cMessageCenterButton::draw()
{
    m_glow->beginRender();
    guiUnion::draw();
    m_glow->endRender();
}

void cMessageCenterButton::refreshCounters()
{
    cMessageCenter* center = getMessageCenter();
    m_unreadCount = center ? center->getUnreadCount() : 0;
    for (const char* name : {"number", "number_back"})
        if (guiObject* child = getChild(name))
            child->setVisible(m_unreadCount > 0);
    // At 0 the old number stays in the text, which was hidden just above.
    if (auto* number = dynamic_cast<guiText*>(getChild("number")); number && m_unreadCount > 0)
        number->setText(intToWString(m_unreadCount));
    if (auto* all = dynamic_cast<guiText*>(getChild("all_messages_count")))
        all->setText(center ? intToWString(center->getMessageCount()) : std::wstring());
    if (guiObject* marker = getChild("action_image"))
        marker->setVisible(center && center->hasPendingRewardEvents());
    const int total = center ? center->getMessageCount() : 0;
    // This runs every frame, so the log is written only when a count changed. The traced counts
    // start at -1, which makes the first call log.
    if (m_unreadCount != m_tracedUnread || total != m_tracedTotal)
    {
        m_tracedUnread = m_unreadCount;
        m_tracedTotal = total;
        Engine::debugLog("cMessageCenterButton: %d unread of %d", m_unreadCount, total);
    }
}

// The speed keeps its sign, so the next shake starts in the direction the last one was moving. The
// count text is put back only after a shake moved it, because m_counterRest holds no resting place
// before that.
void cMessageCenterButton::resetShake()
{
    if (auto* all = dynamic_cast<guiText*>(getChild("all_messages_count")))
    {
        if (m_counterShaken)
            all->setPosition(m_counterRest);
        if (gfxFont* font = all->getFont())
            font->setAngle(0.0f);
    }
    m_counterShaken = false;
    m_shakeTimer = 0.0f;
    m_angle = 0.0f;
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setAngle(0.0f);
}

void cMessageCenterButton::shakeStep(float dt)
{
    // With a largest angle of 10, a speed of 200 and a dt of 0.1, the angle goes from 0 to 20, is
    // held at 10, and the speed becomes -200. Setting the sign through fabs, not flipping it,
    // keeps the next step heading inwards.
    m_angle += m_angularSpeed * dt;
    if (m_angle > m_maxShakeAngle)
    {
        m_angle = m_maxShakeAngle;
        m_angularSpeed = -std::fabs(m_angularSpeed);
    }
    else if (m_angle < -m_maxShakeAngle)
    {
        m_angle = -m_maxShakeAngle;
        m_angularSpeed = std::fabs(m_angularSpeed);
    }
    if (auto* all = dynamic_cast<guiText*>(getChild("all_messages_count")))
    {
        // The count turns about the button's corner by the angle (the other way), always from
        // where it rested: turning it step by step would let the clamped turning points and
        // the rounding add up, and the reset would not bring it home.
        if (!m_counterShaken)
        {
            m_counterRest = all->getPosition();
            m_counterShaken = true;
        }
        // The turn is made on a copy, so the resting place stays as it was taken.
        Engine::cVector2 position = m_counterRest;
        all->setPosition(position.rotate(-m_angle));
        if (gfxFont* font = all->getFont())
            font->setAngle(m_angle * kRadiansPerDegree);
    }
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setAngle(m_angle * kRadiansPerDegree);
}

int cMessageCenterButton::update(float dt)
{
    refreshCounters();
    if (m_unreadCount > 0)
        m_shakeTimer += dt;
    else
        m_shakeTimer = 0.0f;
    // With a cool-down of 10 and a shake time of 0.6 the button rocks while the timer is between
    // 10 and 10.6, then the reset sets the timer to 0 and the wait begins again. Reading the last
    // message zeroes the timer, which ends a running shake in the same frame.
    if (m_shakeTimer > m_shakeCooldown)
    {
        if (m_shakeTimer < m_shakeCooldown + m_shakeTime)
            shakeStep(dt);
        else
            resetShake();
    }
    else if (m_unreadCount == 0)
        resetShake();
    // 0 means that no child fired; testing it first keeps an idle frame from matching a child id
    // of 0.
    const int clicked = guiUnion::update(dt);
    if (clicked != 0 && clicked == getChildId("button"))
    {
        if (cMessageCenter* center = getMessageCenter())
            center->show();
        m_glow->setEnabled(false);
    }
    m_glow->update(dt);
    return getId();
}

void cMessageCenterButton::setGlow(bool on)
{
    m_glow->setEnabled(on);
}
