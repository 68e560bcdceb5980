// Lists derived from guiList: guiListAdv, a list of its own type that behaves as guiList, and
// guiExtendedList, whose items can be dragged out: the pointer's distance and direction from the
// press decide whether a gesture carries the selected item away or scrolls the list, and the
// list answers where a carried item would land.
#pragma once

#include "ui/guilist.h"

class guiListAdv : public guiList
{
public:
    guiListAdv(int id, Engine::iXML* node);
    ~guiListAdv() override;
};

class guiExtendedList : public guiList
{
public:
    // Gesture states.
    enum : int32_t
    {
        kUndecided = 0,
        kDraggingItem = 1,
        kScrolling = 2,
    };

    // The list, then "sector_start", "sector_end" (degrees), "distance_to_change_list_state"
    // and "distance_to_drop".
    guiExtendedList(int id, Engine::iXML* node);
    ~guiExtendedList() override;

    // Decides the gesture of a held press, scrolls only while scrolling is decided, and takes
    // the selection from clicks on the items; a press the list scrolls with, one that carries an
    // item and one held outside the box click nothing. Returns the list's id.
    int update(float dt) override;
    // True inside the list's clip box.
    bool isInside(const Engine::cVector2& point) override;

    // The index of the item whose centre (for items of that size) is nearest to the point;
    // the lower index on a tie; -1 for an empty list.
    int findNearestItem(const Engine::cVector2& point, const Engine::cVector2& itemSize);
    // The nearest item's index when its centre is closer than the drop distance, else -1.
    int findDropIndex(const Engine::cVector2& point, const Engine::cVector2& itemSize);

    int getState() const { return m_state; }
    const Engine::cVector2& getPressPoint() const { return m_pressPoint; }

private:
    // The centre of item i for items of that size.
    Engine::cVector2 itemCentre(size_t index, const Engine::cVector2& itemSize) const;
    // Moves from undecided to dragging or scrolling once the pointer at p is far enough from
    // the press point.
    void decideGesture(const Engine::cVector2& p);

    int32_t m_state = kUndecided;
    Engine::cVector2 m_pressPoint;
    float m_changeStateDistance = 0.0f;
    float m_dropDistance = 0.0f;
    float m_sectorStart = 0.0f;
    float m_sectorEnd = 0.0f;
};
