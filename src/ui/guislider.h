// The slider: a button whose knob runs along a straight track and sets a value between a minimum
// and a maximum. The value follows the held knob, jumps to a pressed track point, steps by one
// per wheel notch over the slider and follows drags and flicks in a flick area; an optional
// progress bar shows it as a percentage.
#pragma once

#include "gui/guibutton.h"
#include "rect.h"

#include <memory>

class cFlickScroll;
class guiProgressBar;

class guiSlider : public guiButton
{
public:
    // Builds from the node's child of that name: its "button" section gives the track, the
    // value range and the wheel box, its "progress" child the bar. The wheel handler is
    // registered with the input device for the slider's whole life.
    guiSlider(int id, Engine::iXML* node, const char* childName);
    // Unregisters the wheel handler and deletes the bar, the flick scroll and the boxes.
    ~guiSlider() override;

    // Places the knob at the value, then the bar and the knob.
    void draw() override;
    // Applies the flick displacement, then the button's update; a held knob follows the pointer
    // after it slipped off the knob, until the release. Returns the button's result.
    int update(float dt) override;
    // The knob, or the track box around the track.
    bool isInside(const Engine::cVector2& point) override;
    // The value under the pointer along the track.
    void onMouseMove(const Engine::cVector2& point) override;
    // Stores the origin and hands it to the flick scroll.
    void setOffset(const Engine::cVector2& offset) override;
    // Stores the range, then clamps the current value into it.
    virtual void setRange(float min, float max);
    virtual float getValue();
    // Stores the value clamped to the range, updates the bar and drops any pending flick
    // displacement.
    virtual void setValue(float value);

    bool isVertical() const { return m_vertical; }
    // False while a drag or a coast of the flick scroll is under way.
    bool isIdle() const { return m_idle; }
    // A held press is dragging the value along: the flick scroll follows it past the tap
    // threshold and there is a range to move through.
    bool isDragging() const;
    // The screen travel that moves the value across the whole range; 0 turns flicking off.
    void setFlickLength(float length) { m_flickLength = length; }
    float getFlickLength() const { return m_flickLength; }
    // The area (relative to the origin) in which a drag or flick must begin.
    void setFlickArea(const Engine::cRect& area);
    // The track's start in game units as drawn (the origin and the knob's anchor applied), at
    // the wheel box's corner when the layout gives the box; refreshed with the origin, at each
    // drawing and at each wheel notch.
    const Engine::cVector2& getKnobScreenPos() const { return m_knobScreenPos; }
    // Whether a point in game units lies in the wheel box where the slider is drawn now.
    bool isInWheelBox(const Engine::cVector2& point);
    // The box whose size gives the wheel area; null without a "button" section.
    const Engine::cRect* getWheelRect() const { return m_wheelRect.get(); }
    const Engine::cRect* getTrackRect() const { return m_trackRect.get(); }
    float getMin() const { return m_min; }
    float getMax() const { return m_max; }
    int getLength() const { return m_length; }
    cFlickScroll* getFlickScroll() const { return m_flick.get(); }
    guiProgressBar* getProgressBar() const { return m_progressBar.get(); }

    // The input device's mouse handler: one wheel notch over the slider moves the value by one,
    // toward the minimum for a positive delta.
    static void onWheel(int32_t code, int32_t delta, void* slider);

private:
    // The knob's offset along the track for the current value; 0 for an empty track or range.
    float knobTravel() const;
    void updateKnobScreenPos();

    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
    float m_flickLength = 0.0f;
    bool m_vertical = false;
    bool m_idle = true;
    int32_t m_length = 0;
    Engine::cVector2 m_position;
    Engine::cVector2 m_knobScreenPos;
    Engine::cVector2 m_extraHotspot;
    Engine::cVector2 m_extraSize;
    std::unique_ptr<Engine::cRect> m_trackRect;
    std::unique_ptr<Engine::cRect> m_wheelRect;
    std::unique_ptr<cFlickScroll> m_flick;
    std::unique_ptr<guiProgressBar> m_progressBar;
    bool m_wheelRegistered = false;
};
