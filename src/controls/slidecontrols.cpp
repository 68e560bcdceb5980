// The slide controls: a dragged, eased column of items beside a scroll bar.
#include "controls/slidecontrols.h"

#include "common/pointer.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gui/guiimage.h"
#include "gui/xmlpoint.h"
#include "ui/guislider.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

// Keeps a column of widgets whose scroll position is counted in items, not units, so one item
// height of pointer travel changes it by one. The slider is the reference for that position: drags
// and easing write to it and read the accepted value back, while a move of the bar is noticed in
// update as a difference from m_scroll. One manager holds the items, a second the bar and its
// background, and both take offset plus position as origin. m_items repeats the items in column
// order, so it has to change together with the item manager, followed by updateSlider and
// relayout.
cSlideControls::cSlideControls(int id, Engine::iXML* node) : guiObject(id)
{
    if (node)
    {
        wstringToFloatWithin(m_depth, node->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
        Engine::iXML* sliderNode = nullptr;
        Engine::iXML* background = nullptr;
        if (node->getChild("slider", sliderNode) && sliderNode && sliderNode->getChild("bg", background) && background)
            m_controlGui.add(new guiImage(0, background));
        Engine::iXML* selected = nullptr;
        if (node->getChild("selected_item", selected) && selected)
            m_selectionImage = std::make_unique<guiImage>(0, selected);
        m_extents = readXmlPoint(node, "extents");
        wstringToUIntWithin(m_itemHeight, node->getAttribute("item_height"), 0, static_cast<unsigned>(readRanges::kMostScreenUnits));
        wstringToFloatWithin(m_speed, node->getAttribute("speed"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        m_position = readXmlPoint(node, "position");
    }
    // Built even without a node, because the other methods use m_slider without testing it.
    m_slider = new guiSlider(0, node, "slider");
    m_controlGui.add(m_slider);
    // Starting from the bar's own value keeps the first update from taking a difference for a move
    // of the bar.
    m_scroll = m_slider->getValue();
    relayout();
    updateClip();
}

cSlideControls::~cSlideControls()
{
    m_selectionImage.reset();
    m_itemGui.clear();
    m_controlGui.clear();
}

guiObject* cSlideControls::getItem(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

Engine::cVector2 cSlideControls::getItemPosition(int index) const
{
    // With a height of 40 and a scroll of 1.5, item 3 sits at 1.5 * 40 - 1 = 59 and item 1 at -21,
    // partly above the box.
    return Engine::cVector2(0.0f, (static_cast<float>(index) - m_scroll) * static_cast<float>(m_itemHeight) - 1.0f);
}

void cSlideControls::relayout()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setPosition(getItemPosition(static_cast<int>(i)));
    // The same origin places the clip box, so whatever moves the widget has to call updateClip as
    // well.
    const Engine::cVector2 origin = m_offset + m_position;
    m_itemGui.setOffset(origin);
    m_controlGui.setOffset(origin);
}

void cSlideControls::updateClip()
{
    const Engine::cVector2 origin = m_offset + m_position;
    m_clipRect = Engine::cRect::fromPositionSize({clipCoordinate(origin.x), clipCoordinate(origin.y)}, clipCoordinate(m_extents.x),
                                                 clipCoordinate(m_extents.y));
    m_itemGui.setClipRect(&m_clipRect);
}

void cSlideControls::updateSlider()
{
    const float total = static_cast<float>(m_items.size()) * static_cast<float>(m_itemHeight);
    // Items without height take no room: everything fits.
    if (m_extents.y - total > 0.0f || m_itemHeight == 0)
    {
        // Only the bar goes back to 0 here; m_scroll follows when update next compares the two.
        m_slider->setVisible(false);
        m_slider->setValue(0.0f);
        return;
    }
    m_slider->setVisible(true);
    // The range ends where the last item shows in full: 8 items of 40 in a box of 190 give 8 -
    // floor(4.75) = 4, and items 4 to 7 take 160. Rounding the quotient up would cut the last one
    // off.
    m_slider->setRange(0.0f, static_cast<float>(m_items.size()) - std::floor(m_extents.y / static_cast<float>(m_itemHeight)));
}

void cSlideControls::applyScroll(float scroll)
{
    // Write first, then read back: a scroll past the range becomes the bar's limit, and the two
    // stay equal, so update does not mistake this for a move of the bar.
    m_slider->setValue(scroll);
    m_scroll = m_slider->getValue();
    relayout();
}

void cSlideControls::addItem(guiObject* item)
{
    if (!item)
        return;
    m_itemGui.add(item);
    m_items.push_back(item);
    updateSlider();
    relayout();
}

void cSlideControls::eraseAt(size_t index)
{
    // The pointer is kept aside and leaves m_items before the widget is deleted, so the column
    // never holds a dead one.
    guiObject* item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    // Deleted by id as long as it is the first child with that id; otherwise it stays with the
    // manager, hidden, so nothing is deleted twice.
    if (m_itemGui.getObject(item->getId()) == item)
        m_itemGui.deleteObject(item->getId());
    else
        item->setVisible(false);
    // Removing one of 5 items while the last is selected moves the selection from 4 to 3; removing
    // the only item gives -1, no selection.
    const int count = static_cast<int>(m_items.size());
    if (m_selected >= count)
        m_selected = count - 1;
    updateSlider();
    relayout();
}

void cSlideControls::removeItemAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    eraseAt(static_cast<size_t>(index));
}

void cSlideControls::removeItem(guiObject* item)
{
    // Found by pointer, not by id, so items that share an id are told apart.
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (!item || it == m_items.end())
        return;
    eraseAt(static_cast<size_t>(it - m_items.begin()));
}

void cSlideControls::clear()
{
    m_itemGui.clear();
    m_items.clear();
    m_selected = -1;
    updateSlider();
    relayout();
}

void cSlideControls::scrollToSelected()
{
    // The next update takes the bar's value as both scroll and target, so the column jumps there
    // without easing.
    if (m_selected >= 0)
        m_slider->setValue(static_cast<float>(m_selected));
}

int cSlideControls::update(float dt)
{
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    const bool unblocked = down && !isPointerBlocked(0);
    const bool changed = isPointerChanged(0);
    // A press on the bar is left to the bar; elsewhere only the frame in which the pointer goes
    // down starts a drag.
    if (unblocked && changed && !m_slider->isInside(pointer))
    {
        m_lastPointer = pointer;
        m_dragging = true;
    }

    bool dragStep = false;
    if (m_dragging)
    {
        if (changed && !down)
        {
            m_dragging = false;
            // Rounds to the nearest item: 2.4 eases back to 2, 2.5 goes on to 3.
            m_target = std::trunc(m_scroll + 0.5f);
        }
        else
        {
            // Set even while the pointer rests, so neither the bar nor the easing moves a held
            // column.
            dragStep = true;
            if (down && pointer.y != m_lastPointer.y && m_itemHeight != 0)
            {
                // Moving up 20 units with a height of 40 adds half an item, so the column keeps
                // pace with the pointer.
                m_scroll -= (pointer.y - m_lastPointer.y) / static_cast<float>(m_itemHeight);
                // Advanced even when the scroll is held at a limit, so turning back moves the
                // column at once.
                m_lastPointer = pointer;
                applyScroll(m_scroll);
                // Blocked before the items update below, and only after vertical movement, so a
                // still press remains theirs.
                blockPointer(0);
            }
        }
    }

    if (!dragStep)
    {
        m_controlGui.update(dt);
        const float value = m_slider->getValue();
        if (value != m_scroll)
        {
            m_scroll = value;
            // Without this the easing would pull the column back from where the bar was put.
            m_target = value;
            relayout();
        }
        else
        {
            const float remaining = m_target - m_scroll;
            // Speed is in items per second: 10 with a dt of 0.02 gives 0.2 items.
            const float step = m_speed * dt;
            if (remaining > step)
                applyScroll(m_scroll + step);
            else if (remaining < -step)
                applyScroll(m_scroll - step);
        }
    }

    m_lastCommand = m_itemGui.update(dt);
    // 0 means no command, so an item with id 0 cannot become the selection; of several with one id
    // the first is taken.
    if (m_lastCommand != 0)
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->getId() == m_lastCommand)
            {
                m_selected = static_cast<int>(i);
                break;
            }
    return m_id;
}

void cSlideControls::draw()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Sprites queued earlier have to go out before the clip changes, and the column's own before
    // it is lifted.
    renderer->flush();
    renderer->setClipRect(&m_clipRect);
    // Drawn from m_items, not through the manager, so a removed item that the manager still holds
    // is left out.
    for (guiObject* item : m_items)
        item->draw();
    if (m_selectionImage && m_selected >= 0)
    {
        const Engine::cVector2 origin = m_offset + m_position;
        m_selectionImage->setOffset(
            Engine::cVector2(origin.x, origin.y + (static_cast<float>(m_selected) - m_scroll) * static_cast<float>(m_itemHeight) - 1.0f));
        m_selectionImage->draw();
    }
    renderer->flush();
    renderer->setClipRect(nullptr);
    // The bar's visibility decides for its background too: when everything fits, neither is drawn.
    if (m_slider->isVisible())
        m_controlGui.draw();
}

void cSlideControls::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    relayout();
    updateClip();
}

const Engine::cVector2& cSlideControls::getPosition()
{
    return m_position;
}

void cSlideControls::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    relayout();
    updateClip();
}

void cSlideControls::reload() {}
