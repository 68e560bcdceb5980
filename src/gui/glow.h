// The pulsing highlight of buttons and game objects: while enabled, whatever its owner draws
// between beginRender and endRender gets a colour added whose strength follows a sine.
#pragma once

namespace Engine
{
    class iXML;
}

class cGlow
{
public:
    // A disabled glow of that colour (channels 0 to 1), speed 3 radians per second, phase 0.
    cGlow(float r, float g, float b);
    // The colour from "color" (red, green and blue; black when missing), the speed from
    // "speed" (3 when missing). Disabled, phase 0.
    explicit cGlow(Engine::iXML* node);
    // Leaves texture stage 1 disabled when the glow is still on.
    virtual ~cGlow();

    cGlow(const cGlow&) = delete;
    cGlow& operator=(const cGlow&) = delete;

    // Switches the glow; switching on restarts the pulse at phase 0, switching off flushes
    // the batch and disables texture stage 1. The state it already has changes nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Advances the phase by speed x dt while enabled.
    void update(float dt);
    // While enabled: flushes what was queued before, then makes texture stage 1 add the pulse
    // colour through the texture factor.
    void beginRender();
    // While enabled: flushes the owner's sprites (drawn with the glow), then disables stage 1.
    void endRender();

    // The pulse colour at the current phase, 0xFFRRGGBB.
    unsigned getPulseColor() const;

    float getPhase() const { return m_phase; }
    void setPhase(float phase) { m_phase = phase; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    void setColor(float r, float g, float b);

private:
    // Flushes the batch and disables texture stage 1.
    void restoreDevice();

    bool m_enabled = false;
    float m_phase = 0.0f;
    float m_speed = 3.0f;
    float m_color[3] = {0.0f, 0.0f, 0.0f};
};
