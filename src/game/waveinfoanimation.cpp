// The grow-and-fade run of the wave number and the wave splash.
#include "game/waveinfoanimation.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void sWaveInfoAnimation::readPrefs(Engine::iXML* prefs)
{
    if (!prefs)
        return;
    // The growth ends at scale 1: a factor below it would hold the sign up for ever.
    wstringToFloatWithin(scaleFactor, prefs->getAttribute("scale_factor"), 1.0f, 100.0f);
    // Seconds; each is a divisor where it is above 0.
    wstringToFloatWithin(scaleTime, prefs->getAttribute("scale_time"), 0.0f, 3600.0f);
    wstringToFloatWithin(alphaTimeUp, prefs->getAttribute("alpha_time_up"), 0.0f, 3600.0f);
    wstringToFloatWithin(alphaTimeDown, prefs->getAttribute("alpha_time_down"), 0.0f, 3600.0f);
    wstringToFloatWithin(flatTime, prefs->getAttribute("flat_time"), 0.0f, 3600.0f);
}

void sWaveInfoAnimation::start()
{
    state = 1;
    alpha = 0.0f;
    scale = 0.0f;
    phase = 0.0f;
    holdTime = 0.0f;
}

void sWaveInfoAnimation::update(float dt)
{
    if (state == 0)
        return;
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    // A scale time that is not positive grows at once (0 / 0 would leave the phase undefined).
    phase = scaleTime > 0.0f ? std::min(phase + dt / scaleTime, quarter) : quarter;
    scale = std::sin(phase) * scaleFactor;
    if (state == 1)
    {
        alpha += dt / alphaTimeUp;
        if (scale >= 1.0f)
        {
            alpha = std::min(alpha, 1.0f);
            state = 2;
        }
    }
    if (state == 2)
    {
        holdTime += dt;
        if (holdTime >= flatTime)
            state = 3;
    }
    if (state == 3)
    {
        alpha -= dt / alphaTimeDown;
        if (alpha <= 0.0f)
        {
            alpha = 0.0f;
            state = 0;
        }
    }
}
