// The selection screen's seasonal event buttons: a union whose child "button" swings every few
// seconds, with a glow behind it. While the season runs a click previews the reward earned so
// far; once it is over a click posts the season's rewards message.
#pragma once

#include "ui/guiunion.h"

#include <memory>

class cGlow;

class cSeasonalButton : public guiUnion
{
public:
    cSeasonalButton(int id, Engine::iXML* node);
    ~cSeasonalButton() override;

    void draw() override;
    // Shaking, then the children and the click; the button's own id.
    int update(float dt) override;
    // The union, then "shake_time", "shake_cooldown", "max_shake_angle", "shakes_count" and
    // "glow_color".
    void load(Engine::iXML* node) override;

    void setGlowEnabled(bool on);
    bool isGlowEnabled() const;
    // One swing step, without the cool-down.
    void stepShake(float dt);
    // The current tilt in degrees.
    float getShakeAngle() const { return m_angle; }
    float getAngularSpeed() const { return m_angularSpeed; }

protected:
    // The season's answer to a click on "button".
    virtual void onClicked() = 0;

private:
    void setButtonAngle(float degrees);

    float m_shakeTimer = 0.0f;
    float m_shakeTime = 0.0f;
    float m_shakeCooldown = 10.0f;
    float m_angle = 0.0f;
    float m_angularSpeed = 0.0f;
    float m_maxShakeAngle = 0.0f;
    unsigned m_shakesCount = 1;
    std::unique_ptr<cGlow> m_glow;
};

class cHalloweenButton : public cSeasonalButton
{
public:
    cHalloweenButton(int command, Engine::iXML* node) : cSeasonalButton(command, node) {}

protected:
    void onClicked() override;
};

class cNewYear2015Button : public cSeasonalButton
{
public:
    cNewYear2015Button(int command, Engine::iXML* node) : cSeasonalButton(command, node) {}

protected:
    void onClicked() override;
};
