// The paged slider: items, grid layout, and the strip's scroll carried into the items' origins.
#include "controls/pagedslider.h"

#include "common/anchors.h"
#include "common/readranges.h"
#include "controls/pagemarker.h"
#include "controls/slidepage.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gui/guiobject.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    // A page holds at most a million cells: their count, and a cell's index on a page, stay far
    // inside the int range.
    constexpr int kMostCellsAcross = 1000;

    // Integer division rounded up: at 4 cells a page, 5 cells give (5 + 3) / 4 = 2 pages, 4 give 1
    // and 0 give 0. perPage must be at least 1, which the 2 x 2 defaults and the clamps in load
    // guarantee.
    int pagesFor(int cells, int perPage) { return (cells + perPage - 1) / perPage; }

    // Reads a pair of two floats into a vector; an absent or damaged text keeps it.
    void readPair(Engine::iXML* node, const char* key, Engine::cVector2& out)
    {
        float pair[2] = {out.x, out.y};
        wstringToFloat2Within(pair, node->getAttribute(key), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        out = Engine::cVector2(pair[0], pair[1]);
    }
}

void cSliderCompositor::layout(cSlider* slider)
{
    if (!slider)
        return;
    const int size[2] = {gfxRenderer::getScreenWidth(), gfxRenderer::getScreenHeight()};
    const Engine::cVector2 centre(static_cast<float>(size[0]) * 0.5f, static_cast<float>(size[1]) * 0.5f);
    Engine::cVector2 origin = slider->getDelta();
    anchorToRect(static_cast<int>(slider->getAnchor()), centre, size, origin.x, origin.y);

    const unsigned columns = static_cast<unsigned>(slider->getColumns());
    const unsigned perPage = columns * static_cast<unsigned>(slider->getRows());
    const float pageWidth = static_cast<float>(slider->getPageWidth());
    const Engine::cVector2& step = slider->getCellStep();
    // Counts visible items only, so hiding one lets the later items move up into its cell.
    unsigned cell = 0;
    for (guiObject* item : slider->getItems())
    {
        if (!item->isVisible())
            continue;
        // With 2 x 2 cells, cell 5 gives page 1, inPage 1, row 0 and column 1: one page width plus
        // one step to the right of the origin.
        const unsigned page = cell / perPage;
        const unsigned inPage = cell % perPage;
        const unsigned row = inPage / columns;
        const unsigned column = inPage % columns;
        // This is the place on the unscrolled strip; update carries the scroll separately, in the
        // item's offset.
        item->setPosition(Engine::cVector2(pageWidth * static_cast<float>(page) + static_cast<float>(column) * step.x + origin.x,
                                           static_cast<float>(row) * step.y + origin.y));
        ++cell;
    }
    // Replaces the count from load, which takes in hidden items too.
    slider->setPageCount(pagesFor(static_cast<int>(cell), static_cast<int>(perPage)));
}

// The slider owns the compositor from here on, so it must come from new and not be shared between
// sliders.
cSlider::cSlider(cSliderCompositor* compositor) : m_compositor(compositor ? compositor : new cSliderCompositor())
{
}

cSlider::~cSlider() = default;

void cSlider::load(Engine::iXML* node)
{
    // Built even for a null node, so once load has run both the marker and the paging exist;
    // update relies on that.
    m_marker = std::make_unique<cPageMarker>(node);
    m_page.reset();
    m_page = std::make_unique<cSlidePage>();
    m_page->readMotion(node);
    // The screen's width stands unless the node gives a readable "page_width".
    float pageWidth = static_cast<float>(gfxRenderer::getScreenWidth());
    if (node)
    {
        if (const std::wstring& sound = node->getAttribute("sound"); !sound.empty())
            m_page->setSound(Engine::wideToUtf8(sound));
        // A kind compared only for equality.
        wstringToUIntWithin(m_anchor, node->getAttribute("anchor"), 0, std::numeric_limits<unsigned int>::max());
        wstringToFloatWithin(pageWidth, node->getAttribute("page_width"), 0.0f, readRanges::kMostScreenUnits);
        int scheme[2] = {m_columns, m_rows};
        wstringToIntPairWithin(scheme, node->getAttribute("icons_scheme"), 1, kMostCellsAcross);
        m_columns = scheme[0];
        m_rows = scheme[1];
        readPair(node, "icons_padding", m_cellStep);
        readPair(node, "icons_delta", m_delta);
    }
    m_page->setPageWidth(pageWidth);
    // A scheme of 0 (or less) rows or columns would leave no cell to place an item in.
    m_columns = std::clamp(m_columns, 1, kMostCellsAcross);
    m_rows = std::clamp(m_rows, 1, kMostCellsAcross);
    const int pages = pagesFor(static_cast<int>(m_items.size()), m_columns * m_rows);
    m_marker->m_pageCount = pages;
    m_page->m_pageCount = pages;
    m_marker->m_currentPage = 0;
    m_page->setCurrentPage(0);
}

void cSlider::render()
{
    if (m_marker)
        m_marker->render();
}

bool cSlider::update(float dt)
{
    if (!m_page)
        return false;
    const bool held = m_page->update(dt);
    const bool moving = held || m_page->getOffset() != 0.0f;
    // On page 2 of an 800 wide strip with an offset of 30, the scroll is 30 - 1600 = -1570.
    const float scroll = m_page->getOffset() - static_cast<float>(m_page->getCurrentPage()) * static_cast<float>(m_page->m_pageWidth);
    for (guiObject* item : m_items)
    {
        const Engine::cVector2& origin = item->getOffset();
        // Adds the new scroll and takes out the one stored last, so an offset of the item's own
        // survives. Going from -1600 to -1570 moves an item by 30. m_scroll may therefore change
        // only after the loop.
        item->setOffset(Engine::cVector2(origin.x + scroll - m_scroll.x, origin.y - m_scroll.y));
    }
    setScroll(scroll, 0.0f);
    m_marker->m_currentPage = m_page->getCurrentPage();
    // Laying out every frame picks up items added, removed, shown or hidden since the last one,
    // and the page count with them.
    if (m_autoArrange)
        arrange();
    return moving;
}

void cSlider::addItem(guiObject* item)
{
    m_items.push_back(item);
}

void cSlider::removeItem(guiObject* item)
{
    // Must happen before the owner deletes the item, because update and layout use every pointer
    // in the list.
    m_items.remove(item);
}

void cSlider::setScroll(float x, float y)
{
    m_scroll = Engine::cVector2(x, y);
}

int cSlider::getPageWidth()
{
    return m_page ? m_page->m_pageWidth : 0;
}

void cSlider::arrange()
{
    m_compositor->layout(this);
}

void cSlider::setAutoArrange(bool on)
{
    m_autoArrange = on;
}

// The page is not checked against the count here; the next layout brings it into range through
// setPageCount.
void cSlider::setPage(int page)
{
    setScroll(0.0f, 0.0f);
    if (m_marker)
        m_marker->m_currentPage = page;
    if (m_page)
        m_page->setCurrentPage(page);
}

int cSlider::getCurrentPage()
{
    return m_page ? m_page->getCurrentPage() : 0;
}

void cSlider::setPageCount(int pages)
{
    if (!m_page || !m_marker)
        return;
    m_marker->m_pageCount = pages;
    m_page->m_pageCount = pages;
    // With every item hidden there are no pages; the current page stays 0 rather than -1.
    const int current = std::max(std::min(m_page->getCurrentPage(), pages - 1), 0);
    // The paging is touched only on a real change, so the layout of an ordinary frame leaves a
    // moving strip alone. When 3 pages shrink to 2 while page 2 is current, page 1 becomes
    // current.
    if (current != m_page->getCurrentPage())
    {
        m_page->setCurrentPage(current);
        m_marker->m_currentPage = current;
    }
}
