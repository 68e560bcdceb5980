// The main menu's button of the message centre: the unread and total counts, a marker while a
// reward waits, and, while unread messages exist, a shake after every cool-down that rocks the
// button and the count text to draw the player's eye. A glow can pulse around it.
#pragma once

#include "ui/guiunion.h"

#include <memory>

class cGlow;

class cMessageCenterButton : public guiUnion
{
public:
    // The union with that id loaded from the node, the counts shown at once.
    cMessageCenterButton(int id, Engine::iXML* node);
    ~cMessageCenterButton() override;

    // The children inside the glow.
    void draw() override;
    // The counts, the shake cycle, the children ("button" opens the centre and ends the glow),
    // the glow. Returns the button's id.
    int update(float dt) override;
    // The union, then "glow_color", "shake_cooldown", "shake_time", "max_shake_angle" and
    // "shakes_count"; an absent number keeps its value.
    void load(Engine::iXML* node) override;

    // "number" and "number_back" show the unread count (hidden at 0), "all_messages_count" the
    // number of messages, "action_image" whether a reward waits.
    void refreshCounters();
    // One step of the rocking: the angle turns at the speed, back at the turning points.
    void shakeStep(float dt);
    void setGlow(bool on);

    int getUnreadCount() const { return m_unreadCount; }
    float getShakeTimer() const { return m_shakeTimer; }
    float getAngle() const { return m_angle; }
    float getAngularSpeed() const { return m_angularSpeed; }
    cGlow& getGlow() { return *m_glow; }

private:
    // The rotation undone: the count text back where it rested, timer and angle 0.
    void resetShake();

    int m_unreadCount = 0;
    float m_shakeTimer = 0.0f;
    float m_shakeTime = 0.0f;
    float m_shakeCooldown = 10.0f;
    float m_angle = 0.0f;
    float m_angularSpeed = 0.0f;
    float m_maxShakeAngle = 0.0f;
    unsigned m_shakesCount = 1;
    std::unique_ptr<cGlow> m_glow;
    // Where the count text rests, taken when a shake moves it first; the reset puts it back.
    Engine::cVector2 m_counterRest;
    bool m_counterShaken = false;
    // The counts the trace told last.
    int m_tracedUnread = -1;
    int m_tracedTotal = -1;
};
