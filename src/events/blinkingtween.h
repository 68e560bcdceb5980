// A one-shot blink of a sprite's transparency: it rises from a low to a high alpha with a bounce,
// then falls back along an exponential curve, and stays at 0 afterwards. cBlinkingSprite owns a
// sprite and such a tween and draws the sprite under the camera it had when the blink started.
#pragma once

#include "vector2.h"

#include <memory>

class gfxSprite;

namespace Engine
{
    class iXML;
}

// The easing curves of the blink over (t elapsed, b begin, c change, d duration); the tween
// engine's bounce and exponential curves.
float bounceEaseIn(float t, float b, float c, float d);
float bounceEaseOut(float t, float b, float c, float d);
float bounceEaseInOut(float t, float b, float c, float d);
float expoEaseOut(float t, float b, float c, float d);

class cBlinkingTween
{
public:
    // From and to are the alpha values; the bounce ends at bounceEnd and the fall at fallEnd
    // (points in time from the start, not durations: "time" and "time2" of the layout).
    cBlinkingTween(float from, float to, float bounceEnd, float fallEnd);
    virtual ~cBlinkingTween() = default;

    // Advances by dt seconds and gives the alpha value.
    float step(float dt);

    float getElapsed() const { return m_elapsed; }
    float getFrom() const { return m_from; }
    float getTo() const { return m_to; }

private:
    float m_from;
    float m_to;
    float m_bounceEnd;
    float m_fallEnd;
    float m_elapsed = 0.0f;
};

class cBlinkingSprite
{
public:
    cBlinkingSprite();
    ~cBlinkingSprite();

    cBlinkingSprite(const cBlinkingSprite&) = delete;
    cBlinkingSprite& operator=(const cBlinkingSprite&) = delete;

    // Reads "time", "time2", "alpha_high_bound" and "alpha_low_bound", takes the sprite of the
    // child "s" when there is one, then starts.
    void load(Engine::iXML* element);
    // With the renderer: alpha 0, the renderer's zoom and camera remembered, a new tween.
    void start();
    void update(float dt);
    // With the renderer and a sprite: draws it under the remembered zoom and camera, then puts
    // the renderer's own back.
    void draw();

    gfxSprite* getSprite() const { return m_sprite.get(); }
    cBlinkingTween* getTween() const { return m_tween.get(); }
    float getStartZoom() const { return m_startZoom; }
    const Engine::cVector2& getStartCameraOffset() const { return m_startCameraOffset; }

private:
    // "time" and "time2": where the bounce and the fall end.
    float m_bounceEnd = 0.0f;
    float m_fallEnd = 0.0f;
    float m_alphaHighBound = 0.0f;
    float m_alphaLowBound = 0.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    Engine::cVector2 m_startCameraOffset;
    float m_startZoom = 1.0f;
    std::unique_ptr<cBlinkingTween> m_tween;
};
