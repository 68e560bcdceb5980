// The battlefield camera of a running mission and the accessor through which the rest of the
// game reaches it. Widgets that take a click clear its drag state, so the same press never
// also drags the battlefield.
#pragma once

#include <cstdint>

class cPanZoom
{
public:
    cPanZoom() = default;
    virtual ~cPanZoom() = default;

    cPanZoom(const cPanZoom&) = delete;
    cPanZoom& operator=(const cPanZoom&) = delete;

    // Forgets any drag in progress.
    void clearDragState() { m_dragState = 0; }
    uint32_t getDragState() const { return m_dragState; }
    void setDragState(uint32_t state) { m_dragState = state; }

private:
    uint32_t m_dragState = 0;
};

// The running mission's camera, or null when no mission exists.
cPanZoom* getPanZoom();
// Installs the running mission's camera (null when the mission ends); the mission owns it.
void setPanZoom(cPanZoom* camera);
