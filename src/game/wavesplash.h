// A sign in the middle of the screen: after an optional delay it grows along a sine while it
// fades in, holds, then fades out (the wave number's run with one sprite).
#pragma once

#include "game/waveinfoanimation.h"

#include <memory>

class gfxSprite;

class cWaveSplash
{
public:
    // Reads the sign file: root "delay", "prefs" and the "sign" sprite; a missing file leaves
    // the defaults and no sign.
    explicit cWaveSplash(const char* fileName);
    virtual ~cWaveSplash();

    cWaveSplash(const cWaveSplash&) = delete;
    cWaveSplash& operator=(const cWaveSplash&) = delete;

    // Starts the run from nothing with a fresh delay.
    void start();
    void update(float dt);
    // The sign centred on the screen at the current scale and alpha; nothing without a sign.
    void draw();

    const sWaveInfoAnimation& getAnimation() const { return m_animation; }
    float getDelay() const { return m_delay; }
    float getDelayLeft() const { return m_delayLeft; }
    gfxSprite* getSign() const { return m_sign.get(); }

private:
    sWaveInfoAnimation m_animation;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    float m_delay = 0.0f;
    float m_delayLeft = 0.0f;
    std::unique_ptr<gfxSprite> m_sign;
};
