// The marker of one path's entry point for one wave: a queue of unit-kind markers along the edge
// of the visible battlefield where the path comes in, one per upcoming group (at most "max count"
// at a time), each growing as its group comes near and leaving when the group has spawned, the
// queue sliding to close the gap; and a blinking arrow from the view's centre toward the path.
#pragma once

#include "common/array.h"
#include "game/markertweens.h"
#include "game/wave.h"
#include "vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cPanZoom;
class cTypeMarker;
class cWorld;
class gfxSprite;

namespace Engine
{
    class iXML;
}

using tKindDescriptions = std::map<int, Engine::iXML*>;

// Where the segment from the path's first point to the centre of the visible battlefield crosses
// the view's 4:3 frame inset by the borders (battlefield coordinates). When the point lies inside
// the frame it is pushed outward once along the same line. False (with the trace line) when no
// edge is crossed or the world has no such path; alongX tells a top or bottom edge.
bool findEntryEdge(const cWorld* world, const cPanZoom* camera, int pathId, const cArray<float, 4>& borders, Engine::cVector2& outPoint,
                   bool& alongX, Engine::cVector2* outStart = nullptr, Engine::cVector2* outCentre = nullptr);

class cEntryPointMarkerExt
{
public:
    // The path's records (copied), the manager's kind descriptions, borders and flying delta
    // (kept by reference: the manager outlives its entry markers), and the per-world node (the
    // arrow "pointer", "pointer_borders", "shift_time", "speed"), which may be null.
    cEntryPointMarkerExt(const std::vector<sUpcomingSpawn>& records, const tKindDescriptions& descriptions, int pathId, cWorld* world,
                         cPanZoom* camera, const cArray<float, 4>& borders, const Engine::cVector2& flyingDelta, unsigned maxCount,
                         Engine::iXML* worldNode);
    ~cEntryPointMarkerExt();
    cEntryPointMarkerExt(const cEntryPointMarkerExt&) = delete;
    cEntryPointMarkerExt& operator=(const cEntryPointMarkerExt&) = delete;

    // Places and turns the arrow at the frame's edge toward the path.
    void placePointer();
    // The group of that unit and start time has fully spawned: its marker leaves, the queue is
    // refilled and slides; true when a marker left. The arrow goes with the last marker.
    bool onUnitSpawned(int enemyId, float initialStartTime);
    void update(float dt);
    // The queue and the arrow under the camera.
    void draw();
    // Draws the queue chained from the x cursor (40 apart while it is above 0).
    void drawChained(float& cursor);

    // Slot i of the queue along the entry edge (battlefield coordinates); (0, 0) without an edge.
    Engine::cVector2 getSlotPosition(size_t i) const;

    int getPathId() const { return m_pathId; }
    const std::vector<std::shared_ptr<cTypeMarker>>& getMarkers() const { return m_markers; }
    size_t getPendingCount() const { return m_pending.size(); }
    gfxSprite* getArrow() const { return m_arrow.get(); }
    float getArrowAngle() const { return m_arrowAngle; }
    float getArrowAlpha() const { return m_arrowAlpha; }

private:
    void fillMarkers();
    void relayout();

    std::vector<sUpcomingSpawn> m_pending;
    const tKindDescriptions& m_descriptions;
    unsigned m_maxCount;
    std::vector<std::shared_ptr<cTypeMarker>> m_markers;
    int m_pathId;
    cWorld* m_world;
    cPanZoom* m_camera;
    const cArray<float, 4>& m_borders;
    const Engine::cVector2& m_spacing;
    cMarkerTweens m_slide;
    float m_shiftTime = 0.0f;
    std::unique_ptr<gfxSprite> m_arrow;
    float m_arrowAngle = 0.0f;
    cArray<float, 4> m_arrowBorders;
    float m_blinkSpeed = 0.0f;
    float m_arrowAlpha = 0.0f;
    bool m_alphaRising = false;
    uint32_t m_arrowColour = 0xFFFFFFFFu;
};
