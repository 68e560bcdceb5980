// The scrolling list: loading, layout for the scroll position, the items and the selection.
#include "ui/guilist.h"

#include "common/anchors.h"
#include "common/pointer.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gui/guiimage.h"
#include "ui/guiscrollbutton.h"
#include "ui/guislider.h"
#include "ui/guibuttonex.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Ids of the list's own controls.
    constexpr int kBackButtonId = 1, kForwardButtonId = 2, kBeginButtonId = 3, kEndButtonId = 4;

    // Accepts a null node.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // The list a button's listener was registered with.
    guiList* listOf(guiButton* button, const char* type, guiActionListener listener)
    {
        // The data is found by event type and listener together, so the caller must name the same
        // pair it was registered with. The number stored there is the list's address.
        return button ? reinterpret_cast<guiList*>(button->getData(type, listener)) : nullptr;
    }
}

// Builds the controls first and reads the layout after them. Each control is optional, and without
// a node the list keeps its member defaults and has no controls.
guiList::guiList(int id, Engine::iXML* node) : guiObject(id)
{
    if (!node)
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);

    // The listeners are static functions, so the list's address travels with each registration and
    // listOf turns it back into a pointer.
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    if (Engine::iXML* sliderNode = childOf(node, "slider"))
    {
        if (Engine::iXML* background = childOf(sliderNode, "bg"))
            m_controls.add(new guiImage(0, background));
        m_slider = new guiSlider(0, node, "slider");
        // m_slider is a second pointer to a control held by m_controls; the list does not delete
        // it separately.
        m_controls.add(m_slider);
    }
    if (Engine::iXML* left = childOf(node, "left_btn"))
    {
        auto* button = new guiScrollButton(kBackButtonId, left);
        button->addActionListener("press", &guiList::onBackPressed, self);
        button->addActionListener("release", &guiList::onScrollReleased, self);
        m_controls.add(button);
    }
    if (Engine::iXML* right = childOf(node, "right_btn"))
    {
        auto* button = new guiScrollButton(kForwardButtonId, right);
        button->addActionListener("press", &guiList::onForwardPressed, self);
        button->addActionListener("release", &guiList::onScrollReleased, self);
        m_controls.add(button);
    }
    if (Engine::iXML* begin = childOf(node, "begin_btn"))
    {
        auto* button = new guiButtonEx(kBeginButtonId, begin);
        button->addActionListener("release", &guiList::onBeginReleased, self);
        m_controls.add(button);
    }
    if (Engine::iXML* end = childOf(node, "end_btn"))
    {
        auto* button = new guiButtonEx(kEndButtonId, end);
        button->addActionListener("release", &guiList::onEndReleased, self);
        m_controls.add(button);
    }
    if (Engine::iXML* selected = childOf(node, "selected_item"))
        m_selectedImage = std::make_unique<guiImage>(0, selected);

    wstringToBool(m_selectionImageBefore, node->getAttribute("selection_image_before"));
    wstringToBool(m_vertical, node->getAttribute("vertical"));
    m_extents = readXmlPointWithin(node, "extents", 0.0f, kMaxLayoutCoordinate);
    wstringToUIntWithin(m_itemOffset, node->getAttribute("item_offset"), 0u, static_cast<unsigned>(kMaxLayoutCoordinate));
    wstringToIntWithin(m_topScissorsOffset, node->getAttribute("top_scissors_offset"), -static_cast<int>(kMaxLayoutCoordinate), static_cast<int>(kMaxLayoutCoordinate));
    wstringToIntWithin(m_bottomScissorsOffset, node->getAttribute("bottom_scissors_offset"), -static_cast<int>(kMaxLayoutCoordinate), static_cast<int>(kMaxLayoutCoordinate));

    if (m_slider)
    {
        // The flick area takes the list's size, so this has to come after the extents are read.
        m_slider->setFlickArea(Engine::cRect(0.0f, 0.0f, m_extents.x, m_extents.y));
        m_scroll = m_slider->getValue();
    }
    wstringToUIntWithin(m_anchor, node->getAttribute("anchor"), 0u, static_cast<unsigned>(kMaxAnchor));
    m_position = readXmlPoint(node, "position");
    // Needs the position, anchor, extents and scissor offsets read above, since the origin and the
    // clip box are computed from them.
    updateScroll();
}

guiList::~guiList()
{
    m_selectedImage.reset();
    m_controls.clear();
    m_itemManager.clear();
}

float guiList::visibleLength() const
{
    return m_vertical ? m_extents.y : m_extents.x;
}

// Returns the first match when items share an id, and -1 when there is none.
int guiList::indexOfId(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->getId() == id)
            return static_cast<int>(i);
    return -1;
}

// The shift along the scroll axis from the item's own position. With a pitch of 50 and a scroll of
// 2, item 3 is shifted by (3 - 2) * 50 - 1 = 49 and item 0 by -101.
Engine::cVector2 guiList::getItemOffset(int index) const
{
    const float d = (static_cast<float>(index) - m_scroll) * static_cast<float>(m_itemOffset) - 1.0f;
    return m_vertical ? Engine::cVector2(0.0f, d) : Engine::cVector2(d, 0.0f);
}

// Adds the shift to the stored base position rather than to the item's current one, so repeated
// scrolling does not accumulate.
void guiList::placeItems(size_t from)
{
    for (size_t i = from; i < m_items.size(); ++i)
        m_items[i]->setPosition(m_itemPositions[i] + getItemOffset(static_cast<int>(i)));
}

// The anchor is applied to the list's position first and m_offset is added afterwards, so the
// offset is a plain shift in screen units.
Engine::cVector2 guiList::getOrigin() const
{
    const int screenW = gfxRenderer::getScreenWidth(), screenH = gfxRenderer::getScreenHeight();
    const int screenSize[2] = {screenW, screenH};
    float x = m_position.x, y = m_position.y;
    anchorToRect(static_cast<int>(m_anchor), Engine::cVector2(screenW * 0.5f, screenH * 0.5f), screenSize, x, y);
    return Engine::cVector2(x + m_offset.x, y + m_offset.y);
}

// Recomputes item positions, the origin and the clip box from the current scroll, position, offset
// and anchor. Whoever changes one of these must call it, or drawing and the pointer test keep
// using the old layout.
void guiList::updateScroll()
{
    placeItems(0);
    const Engine::cVector2 point = getOrigin();
    m_itemManager.setOffset(point);
    m_controls.setOffset(point);

    const int top = m_topScissorsOffset, bottom = m_bottomScissorsOffset;
    // The top offset raises the upper edge and the bottom offset lowers the lower one. With y 100,
    // height 300, top 10 and bottom 20, the box starts at 90, is 330 high and ends at 420.
    m_clipRect = Engine::cRect::fromPositionSize({clipCoordinate(point.x), clipCoordinate(point.y - static_cast<float>(top))},
                                                 clipCoordinate(m_extents.x), clipCoordinate(m_extents.y + static_cast<float>(bottom) + static_cast<float>(top)));
    m_itemManager.setClipRect(&m_clipRect);
}

// Fits the slider to the item count. Ten items at a pitch of 50 in a length of 200 give over =
// -300, a range of 0 to 10 - 200 / 50 = 6 and a flick length of 300. At scroll 6 the last item is
// shifted by 149, so its slot ends at 199, just within the list.
void guiList::relayout()
{
    if (!m_slider)
        return;
    const float count = static_cast<float>(m_items.size());
    const float length = visibleLength();
    const float over = length - count * static_cast<float>(m_itemOffset);
    // Without a pitch nothing takes room: the list counts as fitting. A list that fits has
    // nothing to scroll: the empty range and flick length keep the hidden slider, which still
    // takes the pointer and the wheel, and whatever sets it (the selection, the end button) at 0.
    if (over >= 0.0f || m_itemOffset == 0)
    {
        m_slider->setVisible(false);
        m_slider->setRange(0.0f, 0.0f);
        m_slider->setValue(0.0f);
        m_slider->setFlickLength(0.0f);
        return;
    }
    m_slider->setVisible(true);
    m_slider->setRange(0.0f, count - length / static_cast<float>(m_itemOffset));
    m_slider->setFlickLength(std::fabs(over));
}

void guiList::addItem(guiObject* item)
{
    insertItem(m_items.size(), item);
}

void guiList::insertItem(size_t index, guiObject* item)
{
    if (!item)
        return;
    // An index past the end appends.
    index = std::min(index, m_items.size());
    m_itemManager.add(item);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    // The position must be stored before placeItems overwrites it with the scrolled one.
    m_itemPositions.insert(m_itemPositions.begin() + static_cast<std::ptrdiff_t>(index), item->getPosition());
    // Only the new item and those after it move: an append places one item, so filling a list
    // takes time linear in its items. The origin and the clip box stay as they are.
    item->setOffset(getOrigin());
    placeItems(index);
    // This changes only the slider; should its value move, m_scroll catches up in followSlider.
    relayout();
}

void guiList::removeItem(guiObject* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (!item || it == m_items.end())
        return;
    const size_t index = static_cast<size_t>(it - m_items.begin());
    m_itemPositions.erase(m_itemPositions.begin() + static_cast<std::ptrdiff_t>(index));
    m_items.erase(it);
    // Items are deleted by id; should another item share the id and come first, this one is
    // hidden instead and goes with the list, so nothing is deleted twice or left dangling.
    if (m_itemManager.getObject(item->getId()) == item)
        m_itemManager.deleteObject(item->getId());
    else
    {
        Engine::debugLog("(WW:guiList::removeItem) another item has the id %d", item->getId());
        item->setVisible(false);
    }
    const int count = static_cast<int>(m_items.size());
    // Keeps the selection in range: with item 4 of five selected, removing one item leaves four
    // and selects 3. Removing the last remaining item gives -1, no selection.
    if (m_selection >= count)
        m_selection = count - 1;
    relayout();
    // The items behind the removed one have each moved up a slot and need placing again.
    updateScroll();
}

void guiList::clear()
{
    m_itemManager.clear();
    m_items.clear();
    m_itemPositions.clear();
    m_selection = -1;
    relayout();
    updateScroll();
}

guiObject* guiList::getItem(int index) const
{
    // The negative test comes first because the cast would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

guiObject* guiList::findItem(int id)
{
    return m_itemManager.getObject(id);
}

void guiList::scrollTo(float value)
{
    if (!m_slider)
        return;
    m_slider->setValue(value);
    // The value is read back, so m_scroll matches what the slider actually holds rather than what
    // was asked for.
    m_scroll = m_slider->getValue();
    updateScroll();
}

// Sets only the slider; the items move when followSlider notices the new value in the next update.
// scrollTo, by contrast, lays out at once.
void guiList::scrollToSelected()
{
    if (m_selection >= 0 && m_slider)
        m_slider->setValue(static_cast<float>(m_selection));
}

// Scrolls so that the item's slot ends at the far edge of the list. With a pitch of 50 and a
// length of 200, index 3 needs exactly 200 and scrolls to 0, while index 9 scrolls to 10 - 4 = 6.
// False means there is no slider to scroll.
bool guiList::scrollToItem(uint16_t index)
{
    if (!m_slider)
        return false;
    const float length = visibleLength();
    const float needed = static_cast<float>(index + 1) * static_cast<float>(m_itemOffset);
    if (m_itemOffset == 0 || needed <= length)
        scrollTo(0.0f);
    else
        scrollTo(static_cast<float>(index + 1) - length / static_cast<float>(m_itemOffset));
    return true;
}

// The comparison must be a strict weak ordering, as std::stable_sort requires; items that compare
// equal keep their order.
void guiList::sortItems(ItemLess less)
{
    if (!less)
        return;
    std::stable_sort(m_items.begin(), m_items.end(), less);
    updateScroll();
}

// The controls go first, so the slider's drag state is known before the items see the pointer. The
// selection comes next, and the layout follows the slider last.
int guiList::update(float dt)
{
    m_controls.update(dt);
    letGoOfScrollingPress(m_slider && m_slider->isDragging());
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    // A held pointer reaches the items only inside the clip box, so hidden parts cannot be
    // pressed. Once it is up they are updated wherever it is, so a release outside is still
    // noticed.
    if (!down || m_clipRect.contains(pointer))
        m_clickedId = m_itemManager.update(dt);
    // Must follow the items' update: the flag has to survive the release frame so that the press
    // is cancelled before the items handle the release.
    endScrollingPress(down);
    // A click that ends a drag or a coast is no choice of an item.
    if (!m_slider || m_slider->isIdle())
        selectClickedItem();
    followSlider();
    return m_id;
}

void guiList::letGoOfScrollingPress(bool scrolling)
{
    // A press beginning now is a new one, even when the list was not updated at the last release.
    if (isPointerChanged(0) && isPointerDown(0))
        m_pressScrolled = false;
    // Once a press has scrolled it stays marked until the release, so a drag that pauses does not
    // become a click.
    m_pressScrolled = m_pressScrolled || scrolling;
    if (m_pressScrolled)
        m_itemManager.cancelPress();
}

void guiList::endScrollingPress(bool pointerDown)
{
    if (!pointerDown)
        m_pressScrolled = false;
}

void guiList::selectClickedItem()
{
    // Zero stands for no click, so an item needs a nonzero id to be selectable this way. An id not
    // found in the list leaves the selection alone.
    if (m_clickedId == 0)
        return;
    const int index = indexOfId(m_clickedId);
    if (index >= 0)
        m_selection = index;
}

void guiList::followSlider()
{
    // Catches changes made directly on the slider, such as a drag or scrollToSelected. The exact
    // comparison works because m_scroll is a copy of the slider's earlier value.
    if (m_slider && m_slider->getValue() != m_scroll)
    {
        m_scroll = m_slider->getValue();
        updateScroll();
    }
}

void guiList::draw()
{
    // The anchored origin depends on the screen size, so the layout is redone before drawing.
    if (gfxRenderer::isScreenSizeChanged())
        updateScroll();
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Flushes what was queued earlier, so that the list's clip box does not apply to it.
    renderer->flush();
    renderer->setClipRect(&m_clipRect);

    auto drawMark = [this]() {
        if (!m_selectedImage || m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size())
            return;
        m_selectedImage->setOffset(m_offset + m_position + getItemOffset(m_selection));
        m_selectedImage->draw();
    };
    // Drawn first, the mark lies under the items; drawn after the loop, it covers them.
    if (m_selectionImageBefore)
        drawMark();
    for (guiObject* item : m_items)
        item->draw();
    if (!m_selectionImageBefore)
        drawMark();

    // The items must be flushed while the clip box is still set, or they would be drawn unclipped.
    renderer->flush();
    renderer->setClipRect(nullptr);
    if (gfxDeveloperMode* developer = gfxRenderer::getDeveloperMode(); developer && developer->isEnabled())
        developer->drawRect(0, Engine::cVector2(m_clipRect.left, m_clipRect.top), m_clipRect.getWidth(), m_clipRect.getHeight(), 0xFFFFFFFFu,
                            0.0f, false);
    // The buttons share the slider's visibility, so a list whose items all fit shows no controls.
    if (m_slider && m_slider->isVisible())
        m_controls.draw();
}

void guiList::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    updateScroll();
}

const Engine::cVector2& guiList::getPosition()
{
    return m_position;
}

void guiList::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    updateScroll();
}

int guiList::getAnchor()
{
    return static_cast<int>(m_anchor);
}

void guiList::setAnchor(int anchor)
{
    m_anchor = static_cast<uint32_t>(anchor);
    updateScroll();
}

bool guiList::isAnchorRelativeParent()
{
    return m_anchorRelativeParent;
}

void guiList::setAnchorRelativeParent(bool relative)
{
    m_anchorRelativeParent = relative;
}

void guiList::reload() {}

void guiList::onBeginReleased(guiButton* button)
{
    if (guiList* list = listOf(button, "release", &guiList::onBeginReleased))
        list->scrollTo(0.0f);
}

void guiList::onEndReleased(guiButton* button)
{
    guiList* list = listOf(button, "release", &guiList::onEndReleased);
    if (!list || list->m_itemOffset == 0)
        return;
    // The same upper end as the range in relayout. The check above keeps a zero pitch out of this
    // division.
    list->scrollTo(static_cast<float>(list->m_items.size()) - list->visibleLength() / static_cast<float>(list->m_itemOffset));
}

// Shared by both arrows. The listener is passed in because listOf needs the one this button was
// registered with, and a step of 1 is one item.
void guiList::stepFromArrow(guiButton* button, guiActionListener listener, float step)
{
    guiList* list = listOf(button, "press", listener);
    if (!list || !list->m_slider)
        return;
    // The arrow keeps the list and slider as its target until onScrollReleased clears them.
    if (auto* arrow = dynamic_cast<guiScrollButton*>(button))
        arrow->setTarget(list, list->m_slider);
    list->scrollTo(list->m_scroll + step);
}

void guiList::onBackPressed(guiButton* button)
{
    stepFromArrow(button, &guiList::onBackPressed, -1.0f);
}

void guiList::onForwardPressed(guiButton* button)
{
    stepFromArrow(button, &guiList::onForwardPressed, 1.0f);
}

void guiList::onScrollReleased(guiButton* button)
{
    if (auto* arrow = dynamic_cast<guiScrollButton*>(button))
        arrow->setTarget(nullptr, nullptr);
}
