// The advanced list and the extended list with its drag-or-scroll gesture and drop answers.
#include "ui/guilistadv.h"

#include "common/pointer.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "ui/guislider.h"
#include "xml/xml.h"

namespace
{
    constexpr float kRadiansPerDegree = 0.017453292f;
    constexpr float kPi = 3.1415927f;
    constexpr float kFarAway = 3.4e38f;
}

guiListAdv::guiListAdv(int id, Engine::iXML* node) : guiList(id, node) {}

guiListAdv::~guiListAdv() = default;

guiExtendedList::guiExtendedList(int id, Engine::iXML* node) : guiList(id, node)
{
    if (!node)
        return;
    float degrees = 0.0f;
    wstringToFloatWithin(degrees, node->getAttribute("sector_start"), -kMaxLayoutDegrees, kMaxLayoutDegrees);
    m_sectorStart = degrees * kRadiansPerDegree;
    degrees = 0.0f;
    wstringToFloatWithin(degrees, node->getAttribute("sector_end"), -kMaxLayoutDegrees, kMaxLayoutDegrees);
    m_sectorEnd = degrees * kRadiansPerDegree;
    wstringToFloatWithin(m_changeStateDistance, node->getAttribute("distance_to_change_list_state"), 0.0f, kMaxLayoutCoordinate);
    wstringToFloatWithin(m_dropDistance, node->getAttribute("distance_to_drop"), 0.0f, kMaxLayoutCoordinate);
}

guiExtendedList::~guiExtendedList() = default;

bool guiExtendedList::isInside(const Engine::cVector2& point)
{
    return m_clipRect.contains(point);
}

Engine::cVector2 guiExtendedList::itemCentre(size_t index, const Engine::cVector2& itemSize) const
{
    guiObject* item = m_items[index];
    return item->getOffset() + item->getPosition() + itemSize * 0.5f;
}

int guiExtendedList::findNearestItem(const Engine::cVector2& point, const Engine::cVector2& itemSize)
{
    float best = kFarAway;
    int bestIndex = -1;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const float d = (point - itemCentre(i, itemSize)).length();
        if (d < best)
        {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

int guiExtendedList::findDropIndex(const Engine::cVector2& point, const Engine::cVector2& itemSize)
{
    const int nearest = findNearestItem(point, itemSize);
    if (nearest < 0)
        return -1;
    const float d = (point - itemCentre(static_cast<size_t>(nearest), itemSize)).length();
    return m_dropDistance > d ? nearest : -1;
}

void guiExtendedList::decideGesture(const Engine::cVector2& p)
{
    const Engine::cVector2 move = p - m_pressPoint;
    if (move.length() < m_changeStateDistance)
        return;
    float a = m_sectorStart, b = m_sectorEnd;
    Engine::cVector2 reference(1.0f, 0.0f);
    if (a >= kPi)
    {
        a -= kPi;
        b -= kPi;
        reference = Engine::cVector2(-1.0f, 0.0f);
    }
    // The angle is unsigned: a sector stands for itself and its mirror about the horizontal.
    const float g = move.getAngle(reference);
    guiObject* selected = getItem(m_selection);
    if (a < g && g < b && selected && selected->isInside(p))
    {
        m_state = kDraggingItem;
        // Program tests move a carried item on only after this line.
        Engine::debugLog("guiExtendedList: item %d is carried", m_selection);
        return;
    }
    if (isInside(m_pressPoint) && m_slider && m_slider->isVisible())
        m_state = kScrolling;
}

int guiExtendedList::update(float dt)
{
    // The controls advance once a frame whatever the gesture does, so button timers and the
    // flick tracking run at the frame's pace.
    bool controlsUpdated = false;
    if (m_state == kUndecided)
    {
        m_controls.update(dt);
        controlsUpdated = true;
    }
    Engine::cVector2 p;
    const bool down = isPointerDown(0, &p);
    if (down)
    {
        if (m_state == kUndecided)
        {
            if (m_pressPoint.x == 0.0f && m_pressPoint.y == 0.0f)
                m_pressPoint = p;
            else
                decideGesture(p);
        }
        // While an item is carried the list does not scroll.
        if (m_state == kScrolling && !controlsUpdated)
            m_controls.update(dt);
    }
    // Unlike a plain list, the items are updated wherever the pointer is. A press the list
    // scrolls with, decided or still undecided, clicks nothing.
    letGoOfScrollingPress(m_state == kScrolling || (m_state == kUndecided && m_slider && m_slider->isDragging()));
    m_clickedId = m_itemManager.update(dt);
    endScrollingPress(down);
    if (!down)
    {
        m_pressPoint = Engine::cVector2();
        m_state = kUndecided;
    }
    // A click selects its item, also while an item is carried; the slider's idle flag is not
    // asked here.
    selectClickedItem();
    followSlider();
    return m_id;
}
