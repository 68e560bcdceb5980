// cSlidePage: the paging physics of a paged slider: the strip follows a drag of pointer 0, a
// release past the threshold turns the page at a constant speed, a shorter one snaps back, a
// press held and released in place is a tap, and the mouse wheel turns pages (at once in mode 1,
// animated in mode 2).
#pragma once

#include "vector2.h"

#include <cstdint>
#include <string>

namespace Engine
{
    class cSoundResource;
    class iXML;
}

class cSlidePage
{
public:
    enum
    {
        kNoTurn = 0,
        kTurnToNext = 1,
        kTurnToPrevious = 2,
    };
    enum
    {
        kWheelTurnsAtOnce = 1,
        kWheelAnimates = 2,
    };

    // At rest on page 0 of 0; registers the wheel handler with the input device.
    cSlidePage();
    // Removes the wheel handler and gives back the sound.
    virtual ~cSlidePage();
    cSlidePage(const cSlidePage&) = delete;
    cSlidePage& operator=(const cSlidePage&) = delete;

    // The page-turn sound of that name (none without a resource manager).
    void setSound(const std::string& name);
    // The strip's motion from a layout: "slider_speed" (3000 when absent, held between 1 and a
    // million units a second, so that every turn ends) and "slider_threshold" (100 when absent).
    void readMotion(Engine::iXML* node);
    // The width of a page, held between 0 and 100,000 units (beyond any screen; page offsets
    // stay exact there).
    void setPageWidth(float width);
    // One frame of the strip; true while it is dragged with a turn pending.
    bool update(float dt);
    // Whether the last release was a tap, with the pointer's last held position when asked.
    bool getTapPosition(Engine::cVector2* point) const;
    // The input device's mouse-axis handler: the wheel (code 530) turns pages.
    static void onWheel(int32_t code, int32_t value, void* instance);

    int getCurrentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    int getPageCount() const { return m_pageCount; }
    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    bool isAnimating() const { return m_animating; }
    void setKick(float kick) { m_kick = kick; }
    float getOffset() const { return m_offset; }
    int getDirection() const { return m_direction; }
    bool isDragging() const { return m_dragging; }

    // Written by the slider.
    float m_speed = 100.0f;
    float m_threshold = 20.0f;
    int32_t m_pageCount = 0;
    int32_t m_pageWidth = 100;

private:
    void wheel(int32_t delta);

    float m_kick = 0.0f;
    bool m_animating = false;
    int32_t m_mode = kWheelAnimates;
    Engine::cVector2 m_lastPointer;
    bool m_dragging = false;
    float m_grab = 0.0f;
    // Horizontal offset of the strip from the current page's rest place; positive = moved right.
    float m_offset = 0.0f;
    int32_t m_direction = kNoTurn;
    int32_t m_currentPage = 0;
    bool m_wasHeld = false;
    bool m_tap = false;
    Engine::cSoundResource* m_sound = nullptr;
};
