// The scrolling list: a row or column of item widgets at a fixed pitch, clipped to a box and
// scrolled by a slider (which also takes drags, flicks and the wheel), by arrow buttons that
// repeat while held and by jump-to-start and jump-to-end buttons; one selected item may be
// marked by an image under or over it. Screens fill it by code; the XML gives its frame.
#pragma once

#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class guiImage;
class guiSlider;

class guiList : public guiObject
{
public:
    // Order of two items: true when the first goes first.
    using ItemLess = bool (*)(guiObject* first, guiObject* second);

    // Builds the frame, the slider and the buttons from the list element. Without a "slider"
    // child the list has no slider and no background: it never scrolls.
    guiList(int id, Engine::iXML* node);
    // Deletes the selection image, then the controls and the items.
    ~guiList() override;

    // The items clipped to the box, the selection mark under or over them, then the controls
    // while the slider shows.
    void draw() override;
    // The controls, the items (unless the pointer is held outside the box), the selection and
    // the scroll position from the slider; a press dragged into a scroll or out of the box
    // clicks nothing in the items. Returns the list's id.
    int update(float dt) override;
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    bool isAnchorRelativeParent() override;
    void setAnchorRelativeParent(bool relative) override;
    void reload() override;

    // Takes ownership of an item and appends it; its current position is its base position.
    void addItem(guiObject* item);
    // As addItem, at that index (the end when beyond it); the items after it move one pitch on.
    void insertItem(size_t index, guiObject* item);
    // Removes and deletes an item; null or a widget not in the list is ignored.
    void removeItem(guiObject* item);
    // Deletes every item; no selection.
    void clear();
    // The item at the index, or null out of range.
    guiObject* getItem(int index) const;
    // The first item with that id, or null.
    guiObject* findItem(int id);
    size_t getItemCount() const { return m_items.size(); }
    // Scrolls the selected item to the start of the box; nothing without a selection.
    void scrollToSelected();
    // Scrolls so that the item of that index is the last one in view; false only without a
    // slider.
    bool scrollToItem(uint16_t index);
    // Stable sort of the items; the base positions stay with their indexes.
    void sortItems(ItemLess less);
    // The displacement of item index from its base position at the current scroll.
    Engine::cVector2 getItemOffset(int index) const;
    // Places the items and the controls for the scroll position and recomputes the clip box.
    void updateScroll();
    // Shows or hides the slider and sets its range for the item count.
    void relayout();
    const Engine::cRect& getClipRect() const { return m_clipRect; }

    int getSelection() const { return m_selection; }
    void setSelection(int index) { m_selection = index; }
    float getScroll() const { return m_scroll; }
    guiSlider* getSlider() const { return m_slider; }
    guiManager& getControls() { return m_controls; }
    guiManager& getItemManager() { return m_itemManager; }
    bool isVertical() const { return m_vertical; }
    unsigned getPitch() const { return m_itemOffset; }

    // Listeners of the list's own buttons; each finds its list through the button's data.
    static void onBackPressed(guiButton* button);
    static void onForwardPressed(guiButton* button);
    static void onScrollReleased(guiButton* button);
    static void onBeginReleased(guiButton* button);
    static void onEndReleased(guiButton* button);

protected:
    // The visible length along the axis.
    float visibleLength() const;
    // The point the items and the controls hang from: the list's anchored position plus its
    // offset.
    Engine::cVector2 getOrigin() const;
    // Places the items from that index on for the scroll position.
    void placeItems(size_t from);
    // The index of the first item with that id, or -1.
    int indexOfId(int id) const;
    // Sets the slider, takes its value as the scroll position and places the items.
    void scrollTo(float value);
    // The selection becomes the item with the id clicked this frame, when there is one.
    void selectClickedItem();
    // Takes the slider's value as the scroll position when it changed.
    void followSlider();
    // A press the list gave up clicks nothing inside it: one that turned into a scroll (or, in a
    // list whose items are carried, into a carry), or one held outside the box. From the frame
    // the list sees that until the pointer is up, every item lets go of the press before the
    // items are updated, so its release completes no click on the button it began on (which
    // moved along under the pointer, or last saw the pointer over it before it left the box)
    // and selects nothing, wherever the press comes back to.
    void letGoOfPress(bool givenUp);
    // After the items' update: a press is over once the pointer is up.
    void endPress(bool pointerDown);
    // An arrow's press: the arrow repeats for its list, which moves one step.
    static void stepFromArrow(guiButton* button, guiActionListener listener, float step);

    std::vector<Engine::cVector2> m_itemPositions;
    int32_t m_topScissorsOffset = 0;
    int32_t m_bottomScissorsOffset = 0;
    std::unique_ptr<guiImage> m_selectedImage;
    Engine::cVector2 m_extents;
    Engine::cVector2 m_position;
    Engine::cRect m_clipRect;
    bool m_anchorRelativeParent = false;
    uint32_t m_anchor = 0;
    uint32_t m_itemOffset = 0;
    bool m_vertical = false;
    std::vector<guiObject*> m_items;
    guiManager m_controls;
    guiManager m_itemManager;
    guiSlider* m_slider = nullptr;
    float m_scroll = 0.0f;
    int32_t m_selection = -1;
    int32_t m_clickedId = 0;
    bool m_selectionImageBefore = false;
    // The press held (or released this frame) was given up: it scrolled the list, carried an
    // item or left the box.
    bool m_pressGivenUp = false;
};
