// An image flown from a start point to a target in a spinning arc, then grown and faded out:
// the mission-over dialog's heart animation.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>

class guiImage;

namespace Engine
{
    class iXML;
}

class cArcFlight
{
public:
    enum eState : int32_t
    {
        kNotLoaded = 0,
        kWaiting = 1,
        kFlying = 2,
        kFading = 3,
    };

    // The defaults, then load.
    cArcFlight(Engine::iXML* node, const char* elementName);
    ~cArcFlight();

    cArcFlight(const cArcFlight&) = delete;
    cArcFlight& operator=(const cArcFlight&) = delete;

    // Reads the named child of the node and its "heart_image", then waits at the start; nothing
    // without node, name or child.
    void load(Engine::iXML* node, const char* elementName);
    // Back to the start, waiting, opaque; nothing while already waiting.
    void reset();
    // Flies to the point less the medal offset.
    void flyTo(const Engine::cVector2& point);
    // One step of the flight or the fade, then the image's own update.
    void update(float dt);
    // The image spun and scaled at the current position, while flying or fading.
    void draw();

    int getState() const { return m_state; }
    const Engine::cVector2& getCurrentPosition() const { return m_current; }
    const Engine::cVector2& getTarget() const { return m_target; }
    // Degrees.
    float getAngle() const { return m_angle; }
    // The drawing scale: from the initial scale toward the maximum as the fade runs.
    float getScale() const;
    // The image, or null.
    guiImage* getImage() const { return m_image.get(); }

private:
    int32_t m_state = kNotLoaded;
    float m_movingTime = 0.0f;
    float m_flightLeft = 0.0f;
    float m_scalingTime = 0.0f;
    float m_fadeLeft = 0.0f;
    float m_maxScale = 2.0f;
    float m_initialScale = 1.0f;
    // Degrees, and degrees per second.
    float m_angle = 0.0f;
    float m_angleStep = 46.0f;
    Engine::cVector2 m_arc{-210.0f, 0.0f};
    Engine::cVector2 m_current;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    float m_loadedWidth = 0.0f;
    float m_loadedHeight = 0.0f;
    Engine::cVector2 m_medalOffset;
    std::unique_ptr<guiImage> m_image;
};
