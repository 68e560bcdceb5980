// The battlefield camera of a running mission and the accessor through which the rest of the
// game reaches it: one zoom and one offset mapping battlefield points to the logical screen and
// back, reset to a view that centres the map. Widgets that take a click clear its drag state,
// so the same press never also drags the battlefield; the dialogs do it through the pointer hook
// that installing the camera sets.
#pragma once

#include "vector2.h"

#include <cstdint>

class cWorld;

class cPanZoom
{
public:
    // The least camera (zoom 1, no world); what widgets need before a mission exists.
    cPanZoom() = default;
    // The camera of a world (not owned; it must outlive the camera): zoom and initial zoom both
    // initialZoom, the upper bound maxZoom, the current logical screen size remembered. The
    // mission resets the view when it starts.
    cPanZoom(const cWorld* world, float maxZoom, float initialZoom);
    virtual ~cPanZoom() = default;

    cPanZoom(const cPanZoom&) = delete;
    cPanZoom& operator=(const cPanZoom&) = delete;

    // Forgets any drag in progress.
    void clearDragState() { m_dragState = 0; }
    uint32_t getDragState() const { return m_dragState; }
    void setDragState(uint32_t state) { m_dragState = state; }

    // In place: (point - offset) x zoom.
    Engine::cVector2& worldToScreen(Engine::cVector2& point) const;
    // In place: point / zoom + offset.
    Engine::cVector2& screenToWorld(Engine::cVector2& point) const;
    // Recomputes the fit zoom, returns to the initial zoom within the bounds and centres the map.
    void resetView();
    // Recomputes the fit zoom; when it changed, clamps the zoom and the offset.
    void updateFitZoom();
    void clampZoom();
    // Keeps the visible rectangle inside the map (the far edge wins on a map smaller than it).
    void clampOffset();
    // Sets the zoom unclamped and centres the map on it.
    void setZoomCentered(float zoom);
    // Re-clamps the offset when the logical screen size changed since the last check.
    void checkScreenSize(float ignored);
    // Hands the zoom and offset to the renderer and updates its projection.
    void applyToRenderer() const;
    void update(float) {}

    float getZoom() const { return m_zoom; }
    float getMinZoom() const { return m_minZoom; }
    float getMaxZoom() const { return m_maxZoom; }
    const Engine::cVector2& getOffset() const { return m_offset; }
    bool getLastFlag() const { return m_lastFlag; }
    void setLastFlag(bool on) { m_lastFlag = on; }

private:
    float computeFitZoom() const;
    float mapWidth() const;
    float mapHeight() const;

    float m_zoom = 1.0f;
    float m_initialZoom = 1.0f;
    Engine::cVector2 m_offset;
    const cWorld* m_world = nullptr;
    float m_minZoom = 1.0f;
    float m_maxZoom = 1.0f;
    uint32_t m_dragState = 0;
    bool m_lastFlag = true;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
};

// The running mission's camera, or null when no mission exists.
cPanZoom* getPanZoom();
// Installs the running mission's camera (null when the mission ends), with the dialogs' pointer
// hook that drops its drag (removed with it); the mission owns the camera.
void setPanZoom(cPanZoom* camera);
