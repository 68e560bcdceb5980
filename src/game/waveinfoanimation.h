// The grow-and-fade run shared by the wave number and the wave splash: after a start the scale
// rises along a quarter sine to its factor while the alpha fades in, the alpha holds once the
// scale has reached 1, then fades out.
#pragma once

namespace Engine
{
    class iXML;
}

struct sWaveInfoAnimation
{
    // 0 idle, 1 growing and fading in, 2 holding, 3 fading out.
    int state = 0;
    float alpha = 0.0f;
    float scale = 0.0f;
    float phase = 0.0f;
    float holdTime = 0.0f;
    // The final scale (the sine's amplitude).
    float scaleFactor = 2.0f;
    // Seconds per radian of the scale's phase.
    float scaleTime = 1.0f;
    float alphaTimeUp = 1.0f;
    float alphaTimeDown = 1.0f;
    float flatTime = 1.0f;

    // "scale_factor", "scale_time", "alpha_time_up", "alpha_time_down" and "flat_time" of the
    // element; absent ones keep their values. Nothing for a null element.
    void readPrefs(Engine::iXML* prefs);
    // State 1 from nothing: alpha, scale, phase and hold time 0.
    void start();
    // Advances a running animation by dt seconds.
    void update(float dt);
};
