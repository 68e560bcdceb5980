// The slider: track geometry from XML, the value from the pointer, the flick scroll, and the
// wheel over the slider where it is drawn.
#include "ui/guislider.h"

#include "common/pointer.h"
#include "ui/progressbar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/flickscroll.h"
#include "input/input.h"
#include "mathutil.h"
#include "platform/inputcodes.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // Half the thickness of the track box across the track.
    constexpr int kTrackHalfWidth = 20;

    // A layout coordinate toward zero as a whole number; one past any screen (a damaged layout,
    // not a number among them) is held at a million units, where the int arithmetic of the
    // track's boxes stays exact.
    constexpr int kFarUnits = 1000000;
    int trunc(float v)
    {
        constexpr float kFar = static_cast<float>(kFarUnits);
        return v > -kFar && v < kFar ? static_cast<int>(v) : (v > 0.0f ? kFarUnits : -kFarUnits);
    }
}

guiSlider::guiSlider(int id, Engine::iXML* node, const char* childName) : guiButton(id, node, childName)
{
    Engine::iXML* child = nullptr;
    Engine::iXML* button = nullptr;
    if (node && childName && node->getChild(childName, child) && child && child->getChild("button", button) && button)
    {
        wstringToBool(m_vertical, button->getAttribute("vertical"));
        m_flick = std::make_unique<cFlickScroll>(m_vertical ? 0 : 1);
        m_position = readXmlPoint(button, "position");
        // Held where the int sums of the track's box stay exact, as the positions are.
        wstringToIntWithin(m_length, button->getAttribute("length"), -kFarUnits, kFarUnits);
        wstringToFloatWithin(m_min, button->getAttribute("min"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        wstringToFloatWithin(m_max, button->getAttribute("max"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);

        const Engine::sIntPoint2 start{trunc(m_position.x), trunc(m_position.y)};
        if (m_vertical)
            m_trackRect = std::make_unique<Engine::cRect>(
                Engine::cRect::fromPositionSize({start.x - kTrackHalfWidth, start.y}, 2 * kTrackHalfWidth, m_length));
        else
            m_trackRect = std::make_unique<Engine::cRect>(
                Engine::cRect::fromPositionSize({start.x, start.y - kTrackHalfWidth}, m_length, 2 * kTrackHalfWidth));
        m_wheelRect = std::make_unique<Engine::cRect>(*m_trackRect);

        m_extraHotspot = readXmlPoint(button, "slider_extra_hotspot");
        m_extraSize = readXmlPointWithin(button, "slider_extra_size", 0.0f, kMaxLayoutCoordinate);
        if (m_extraSize.x != 0.0f && m_extraSize.y != 0.0f)
            *m_wheelRect = Engine::cRect::fromPositionSize(
                {trunc(m_extraHotspot.x + m_position.x), trunc(m_extraHotspot.y + m_position.y)}, trunc(m_extraSize.x), trunc(m_extraSize.y));
    }
    Engine::iXML* progress = nullptr;
    if (child && child->getChild("progress", progress) && progress)
        m_progressBar = std::make_unique<guiProgressBar>(0, child, "progress");

    updateKnobScreenPos();
    if (Engine::iInput* input = Engine::iInput::getInstance())
    {
        input->addMouseHandler(&guiSlider::onWheel, this);
        m_wheelRegistered = true;
    }
}

guiSlider::~guiSlider()
{
    if (m_wheelRegistered)
        if (Engine::iInput* input = Engine::iInput::getInstance())
            input->removeMouseHandler(&guiSlider::onWheel, this);
}

float guiSlider::knobTravel() const
{
    const float range = m_max - m_min;
    if (range == 0.0f)
        return 0.0f;
    return (m_value - m_min) * static_cast<float>(m_length) / range;
}

void guiSlider::setValue(float value)
{
    // Not a number (from a bad layout or a broken division) counts as the minimum.
    m_value = std::isnan(value) ? m_min : value;
    if (m_value < m_min)
        m_value = m_min;
    if (m_value > m_max)
        m_value = m_max;
    if (m_progressBar)
    {
        // Worked out wide: a layout's ends near the float range's would overflow the difference.
        const double range = static_cast<double>(m_max) - static_cast<double>(m_min);
        const double percent = range == 0.0 ? 0.0 : (static_cast<double>(m_value) - static_cast<double>(m_min)) * 100.0 / range;
        m_progressBar->setValue(Engine::truncateToInt(static_cast<float>(percent)));
    }
    // A value set from outside replaces whatever the flick scroll had pending; left there it
    // would be applied as a drag while the pointer is held outside the flick area.
    if (m_flick)
        m_flick->setDelta(Engine::cVector2());
}

float guiSlider::getValue()
{
    return m_value;
}

void guiSlider::setRange(float min, float max)
{
    m_min = min;
    m_max = max;
    setValue(m_value);
}

void guiSlider::setFlickArea(const Engine::cRect& area)
{
    if (m_flick)
        m_flick->setArea(area);
}

void guiSlider::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    if (m_flick)
        m_flick->setOrigin(offset);
    updateKnobScreenPos();
}

void guiSlider::updateKnobScreenPos()
{
    // The track's start where the knob is drawn: from the origin, anchored as the knob's layer
    // anchors it, moved to the wheel box's corner when the layout gives the box.
    Engine::cVector2 point = m_position + m_offset;
    if (gfxSprite* layer = m_currentLayer ? m_currentLayer : m_normalLayer)
        layer->applyAnchor(point.x, point.y);
    if (m_extraSize.x != 0.0f && m_extraSize.y != 0.0f)
        point += m_extraHotspot;
    m_knobScreenPos = point;
}

bool guiSlider::isInWheelBox(const Engine::cVector2& point)
{
    if (!m_wheelRect)
        return false;
    // Taken afresh: the origin and the screen the anchor measures may have changed since.
    updateKnobScreenPos();
    Engine::cVector2 a = m_knobScreenPos;
    if (m_vertical)
        a.x -= static_cast<float>(kTrackHalfWidth);
    else
        a.y -= static_cast<float>(kTrackHalfWidth);
    const Engine::cVector2 b = a + m_wheelRect->getSize();
    // The top edge is left out, the other three count.
    return point.x >= a.x && point.y > a.y && point.x <= b.x && point.y <= b.y;
}

bool guiSlider::isInside(const Engine::cVector2& point)
{
    return guiButton::isInside(point) || (m_trackRect && m_trackRect->contains(point - m_offset));
}

void guiSlider::onMouseMove(const Engine::cVector2& point)
{
    // An empty track maps every point to the minimum.
    if (m_length == 0)
    {
        setValue(m_min);
        return;
    }
    const float along = m_vertical ? point.y - m_offset.y - m_position.y : point.x - m_offset.x - m_position.x;
    setValue(m_min + along * (m_max - m_min) / static_cast<float>(m_length));
}

int guiSlider::update(float dt)
{
    m_idle = true;
    if (!m_pressed && m_flick)
    {
        m_idle = m_flick->update(dt);
        const float travel = m_flick->getAxisDelta();
        const float range = m_max - m_min;
        if (travel != 0.0f)
        {
            if (m_flickLength * range != 0.0f)
                m_value += travel / m_flickLength * range;
            setValue(m_value);
        }
    }
    const int result = guiButton::update(dt);
    if (m_pressed && !m_mouseOver)
    {
        Engine::cVector2 pointer;
        m_pressed = isPointerDownUnblocked(0, &pointer);
        if (m_pressed)
            onMouseMove(pointer);
    }
    return result;
}

bool guiSlider::isDragging() const
{
    return m_flick && m_flickLength != 0.0f && m_max != m_min && m_flick->isDragging();
}

void guiSlider::draw()
{
    updateKnobScreenPos();
    if (m_currentLayer)
    {
        Engine::cVector2 knob = m_position;
        if (m_vertical)
            knob.y += knobTravel();
        else
            knob.x += knobTravel();
        m_currentLayer->setPosition(knob);
    }
    if (m_progressBar)
        m_progressBar->draw();
    guiButton::draw();
}

void guiSlider::onWheel(int32_t code, int32_t delta, void* instance)
{
    auto* slider = static_cast<guiSlider*>(instance);
    if (code != Engine::input::kMouseWheel || !slider || !slider->m_wheelRect)
        return;
    // The pointer in game units, as clicks see it, against the box where the slider is drawn.
    Engine::cVector2 pointer;
    if (!getPointerPosition(pointer) || !slider->isInWheelBox(pointer))
        return;
    float value = slider->m_value;
    if (delta > 0)
        value -= 1.0f;
    else if (delta < 0)
        value += 1.0f;
    slider->setValue(value);
}
