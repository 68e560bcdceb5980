// A text widget showing a whole number that counts toward each new value over a set time instead
// of jumping, with an optional pulsing glow. The battle's money and lives counters, the
// end-of-mission screens and the bank and shop views show their figures through it.
#pragma once

#include "gui/guitext.h"

#include <memory>

class cGlow;

class cAnimatedText : public guiText
{
public:
    // The text from the node, then its settings ("speed" and the glow) from the node.
    cAnimatedText(int id, Engine::iXML* node);
    // The text from the node's child of that name, then the settings from that child when it
    // exists; without it the speed stays 1 s and there is no glow.
    cAnimatedText(int id, Engine::iXML* node, const char* childName);
    ~cAnimatedText() override;

    // The text inside the glow.
    void draw() override;
    // Advances the glow and the count; answers the widget's id.
    int update(float dt) override;
    // True when the shown value, truncated, is the target.
    bool isFinished() override;
    // At once: shows the value now. Animated: counts from the shown whole number to the value
    // in the speed's time (nothing when the value is already the target).
    virtual void setValue(int value, bool atOnce);
    // The position of the text's font.
    virtual void getTextPosition(Engine::cVector2& out);
    // Switches the glow on or off.
    virtual void glow(bool on);
    // The glow's colour (channels 0 to 1).
    void setGlowColor(float r, float g, float b);
    // Counting and the glow run this many times faster (1 is their own pace). A factor that is
    // not a positive number is refused with a warning and the pace stays 1.
    void setCountingSpeed(float factor);
    float getCountingSpeed() const { return m_countingSpeed; }
    // Reads "speed" and makes a new glow, switched off.
    void loadSettings(Engine::iXML* node);

    float getSpeed() const { return m_speed; }
    float getRate() const { return m_rate; }
    float getCurrent() const { return m_current; }
    int getTarget() const { return m_target; }
    cGlow* getGlow() const { return m_glow.get(); }

protected:
    // The text becomes ceil(current).
    void refreshText();

    // Seconds one count takes, whatever its distance.
    float m_speed = 1.0f;
    // Units per second while counting; 0 when idle.
    float m_rate = 0.0f;
    float m_countingSpeed = 1.0f;
    float m_current = 0.0f;
    int m_target = 0;
    std::unique_ptr<cGlow> m_glow;
};
