// The wave trails: when a wave starts, a row of dim markers along each path its enemies take and
// a brighter pulse running along it from start to end, path after path, the next path's pulse
// starting as the current one nears its end. Styles come from "game/wave_trails.xml": the pulse
// and the dim markers of paths without following paths (air) and with them (ground).
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

class cPath;
class gfxSprite;

struct sWaveTrailStyle
{
    float trailSpeed = 0.0f;
    float minAlpha = 100.0f;
    float distanceToMinAlpha = 50.0f;
    float trailTime = 5.0f;
    bool forward = true;
    float deltaFromStart = 0.0f;
    float deltaFromEnd = 0.0f;
    float spriteStep = 60.0f;
    float deltaToNextTrail = 30.0f;
    std::unique_ptr<gfxSprite> sprite;
};

class cWaveTrails
{
public:
    // Style indices: the pulse and the dim markers of air and ground paths.
    enum eStyle
    {
        kAirPulse = 0,
        kAirDim = 1,
        kGroundPulse = 2,
        kGroundDim = 3,
        kStyleCount = 4,
    };

    // One marker drawn along a path: where (battlefield), turned how, in what colour.
    struct sMark
    {
        Engine::cVector2 position;
        // The spline index it sits at.
        float index = 0.0f;
        float angle = 0.0f;
        uint32_t colour = 0;
        bool pulse = false;
    };

    // The styles of the file when it exists; inactive.
    cWaveTrails();
    ~cWaveTrails();
    cWaveTrails(const cWaveTrails&) = delete;
    cWaveTrails& operator=(const cWaveTrails&) = delete;

    // Runs the trails over the paths from the first; refused (nothing changes) unless all four
    // styles loaded with their sprites.
    void start(const std::vector<const cPath*>& paths);
    // Battle time (already at the battle's speed).
    void update(float dt);
    // Draws the run under the camera and advances it from path to path.
    void draw();

    // The dim markers and the lit pulse markers of a path at that pulse time.
    void collectMarks(const cPath& path, float pulseTime, std::vector<sMark>& out) const;

    bool isActive() const { return m_active; }
    // The paths of the run, in order.
    const std::vector<const cPath*>& getPaths() const { return m_paths; }
    size_t getStyleCount() const { return m_styles.size(); }
    const sWaveTrailStyle& getStyle(size_t i) const { return *m_styles[i]; }
    size_t getCurrentPath() const { return m_current; }
    float getPulseTime() const { return m_pulseTime; }
    float getNextPulseTime() const { return m_nextPulseTime; }
    void setOrigin(const Engine::cVector2& origin) { m_origin = origin; }

private:
    bool isReady() const;
    const sWaveTrailStyle& pulseStyle(const cPath& path) const;
    void drawPath(const cPath& path, float pulseTime);

    std::vector<const cPath*> m_paths;
    std::vector<std::unique_ptr<sWaveTrailStyle>> m_styles;
    float m_pulseTime = 0.0f;
    float m_nextPulseTime = -1.0f;
    bool m_active = false;
    Engine::cVector2 m_origin;
    size_t m_current = 0;
};
