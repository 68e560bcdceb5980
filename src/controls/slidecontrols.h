// A vertical scrolling column of equal-height widgets with a scroll bar: the items are stacked
// from the top of a clipped box, the bar shows and sets the scroll position in items, the column
// follows a dragged pointer and eases to a whole item afterwards, and a clicked item becomes the
// selection with a picture behind it.
#pragma once

#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class guiImage;
class guiSlider;

class cSlideControls : public guiObject
{
public:
    // Reads "deep", "extents", "item_height", "speed", "position", the "selected_item"
    // picture, and builds the bar from the "slider" child (with its "bg" picture).
    cSlideControls(int id, Engine::iXML* node);
    // Deletes the selection picture, the items and the bar.
    ~cSlideControls() override;

    // The items clipped to the box, the selection picture, then the bar while it shows.
    void draw() override;
    // Drag, bar and easing, then the items and the selection. Returns the widget's id.
    int update(float dt) override;
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    void reload() override;

    // Takes ownership of a widget and appends it to the column.
    void addItem(guiObject* item);
    // Removes and deletes the item at the index; an index out of range does nothing.
    void removeItemAt(int index);
    // Removes and deletes the widget; one that is not in the column does nothing.
    void removeItem(guiObject* item);
    // Deletes every item; no selection.
    void clear();
    // Sets the bar to the selection; the column follows at the next update.
    void scrollToSelected();
    // Where item index sits relative to the box at the current scroll.
    Engine::cVector2 getItemPosition(int index) const;

    int getSelected() const { return m_selected; }
    int getLastCommand() const { return m_lastCommand; }
    float getScroll() const { return m_scroll; }
    float getTarget() const { return m_target; }
    bool isDragging() const { return m_dragging; }
    guiSlider* getSlider() const { return m_slider; }
    const Engine::cRect& getClipRect() const { return m_clipRect; }
    size_t getItemCount() const { return m_items.size(); }
    guiObject* getItem(int index) const;

private:
    // Places every item for the scroll position and gives both managers the origin.
    void relayout();
    // The box on screen, which also limits the items' pointer tests.
    void updateClip();
    // Shows or hides the bar and sets its range for the item count.
    void updateSlider();
    // Takes the item at the index out of the column and deletes it.
    void eraseAt(size_t index);
    // Sets the bar and takes its clamped value back as the scroll position.
    void applyScroll(float scroll);

    std::vector<guiObject*> m_items;
    std::unique_ptr<guiImage> m_selectionImage;
    int32_t m_selected = -1;
    int32_t m_lastCommand = 0;
    uint32_t m_itemHeight = 0;
    bool m_dragging = false;
    Engine::cVector2 m_extents;
    Engine::cVector2 m_position;
    Engine::cVector2 m_lastPointer;
    Engine::cRect m_clipRect;
    float m_scroll = 0.0f;
    float m_speed = 10.0f;
    float m_target = 0.0f;
    guiManager m_itemGui;
    guiManager m_controlGui;
    guiSlider* m_slider = nullptr;
};
