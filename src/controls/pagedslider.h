// Paged sliders: cSlider holds widgets laid out in a grid page after page on a horizontal strip,
// moves them by the strip's scroll every frame and owns the page dots and the paging physics;
// cSliderCompositor is its layout strategy (a subclass may order the items first).
#pragma once

#include "vector2.h"

#include <cstdint>
#include <list>
#include <memory>

class cPageMarker;
class cSlidePage;
class cSlider;
class guiObject;

namespace Engine
{
    class iXML;
}

class cSliderCompositor
{
public:
    virtual ~cSliderCompositor() = default;
    // Places the slider's visible items cell by cell, page by page, counts the pages and keeps
    // the current page among them; hidden items keep their places and take no cell.
    virtual void layout(cSlider* slider);
};

class cSlider
{
public:
    // The layout defaults (2 x 2 cells, step and first cell (100, 100), anchor 0); a null
    // compositor becomes a plain one. Nothing is loaded yet.
    explicit cSlider(cSliderCompositor* compositor);
    // Forgets the items (their owner deletes them) and deletes the compositor, the paging and
    // the page dots.
    virtual ~cSlider();
    cSlider(const cSlider&) = delete;
    cSlider& operator=(const cSlider&) = delete;

    // Makes the page dots and the paging from the node and reads the layout keys; the page
    // count follows the items added so far.
    virtual void load(Engine::iXML* node);
    // Draws the page dots; the owner draws the items.
    virtual void render();
    // Advances the paging, carries the strip's scroll into the items' origins, and lays them
    // out again when auto-arranging. True while the strip moves.
    virtual bool update(float dt);
    virtual void addItem(guiObject* item);
    // Removes every entry of the item.
    virtual void removeItem(guiObject* item);
    virtual void setScroll(float x, float y);
    // The paging's page width; 0 before load.
    virtual int getPageWidth();
    virtual void arrange();
    virtual void setAutoArrange(bool on);
    virtual const Engine::cVector2& getCellStep() { return m_cellStep; }
    // Goes to a page at rest; the items' origins take the new scroll at the next update.
    virtual void setPage(int page);
    // The paging's current page; 0 before load.
    virtual int getCurrentPage();
    virtual std::list<guiObject*>& getItems() { return m_items; }

    // Sets the page count of the dots and of the paging, and keeps the current page in range.
    void setPageCount(int pages);
    cPageMarker* getMarker() const { return m_marker.get(); }
    cSlidePage* getSlidePage() const { return m_page.get(); }
    const Engine::cVector2& getScroll() const { return m_scroll; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    const Engine::cVector2& getDelta() const { return m_delta; }
    uint32_t getAnchor() const { return m_anchor; }

private:
    bool m_autoArrange = true;
    Engine::cVector2 m_scroll;
    int32_t m_columns = 2;
    int32_t m_rows = 2;
    Engine::cVector2 m_cellStep{100.0f, 100.0f};
    Engine::cVector2 m_delta{100.0f, 100.0f};
    uint32_t m_anchor = 0;
    std::unique_ptr<cPageMarker> m_marker;
    std::unique_ptr<cSlidePage> m_page;
    std::unique_ptr<cSliderCompositor> m_compositor;
    std::list<guiObject*> m_items;
};
