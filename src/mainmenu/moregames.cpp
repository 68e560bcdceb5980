// The more-games view: its layout, the icon grid on the pages of the slider, and the taps.
#include "mainmenu/moregames.h"

#include "common/gamestate.h"
#include "common/shellservices.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "controls/dialog.h"
#include "controls/pagemarker.h"
#include "controls/slidepage.h"
#include "debug.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"

#include "boundedconvert.h"
#include "convert.h"
#include "engine/reportsystem.h"
#include "platform/platform.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int kBackId = 1;
    constexpr int kTitleId = 100;
    constexpr int kMostCellsAcross = 1000;

    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        // A null node gives null just like a missing child, so callers can test the result
        // directly in a condition.
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // The first word of an attribute, as the string readers of layouts take it.
    std::string firstWord(Engine::iXML* node, const char* name)
    {
        std::string word;
        wstringToString(word, node->getAttribute(name));
        return word;
    }

    // A length, offset or size on the screen.
    float readFloat(Engine::iXML* node, const char* name, float fallback)
    {
        float value = fallback;
        wstringToFloatWithin(value, node->getAttribute(name), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return value;
    }

    Engine::cVector2 readPair(Engine::iXML* node, const char* name)
    {
        float values[2] = {0.0f, 0.0f};
        wstringToFloat2Within(values, node->getAttribute(name), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return Engine::cVector2(values[0], values[1]);
    }
}

// Builds one game from its node of "gameslist". Without a game state the address stays empty; the
// icon is still drawn, but processInput() ignores taps on it.
sMoreGamesItem::sMoreGamesItem(Engine::iXML* node)
{
    const std::string id = firstWord(node, "id");
    if (cGameState* state = getGameState())
        m_url = state->getConfigUrl(id);
    m_name = firstWord(node, "name");
    Engine::iXML* child = nullptr;
    if (Engine::iXML* images = childOf(node, "images"))
        for (unsigned i = 0; images->getChildAt(i, child, nullptr); ++i)
            if (child)
            {
                auto sprite = std::make_unique<gfxSprite>();
                sprite->load(child);
                m_images.push_back(std::move(sprite));
            }
    if (Engine::iXML* texts = childOf(node, "texts"))
        for (unsigned i = 0; texts->getChildAt(i, child, nullptr); ++i)
            if (child)
                m_texts.push_back(std::make_unique<gfxFont>(child));
    // Appended after the children of "texts", so draw() paints it last, over them.
    if (Engine::iXML* store = childOf(node, "msgAppStore"))
        m_texts.push_back(std::make_unique<gfxFont>(store));
}

sMoreGamesItem::~sMoreGamesItem() = default;

void sMoreGamesItem::draw()
{
    for (const auto& image : m_images)
    {
        // Positions in the layout are relative to the item. With the item at (200, 100), a picture
        // at (10, 5) is drawn at (210, 105).
        const Engine::cVector2 at = m_position + image->getPosition();
        image->renderTransformed(at.x, at.y, 0.0f, 1.0f, 1.0f);
    }
    for (const auto& text : m_texts)
        text->renderAt(m_position + text->getPosition());
}

// Only pictures take taps; the texts do not. The answer depends on m_position, so layoutGames()
// must have run for the current scroll.
bool sMoreGamesItem::isHit(const Engine::cVector2& point)
{
    for (const auto& image : m_images)
        if (image->isInside(point, m_position))
            return true;
    return false;
}

// The order matters: the grid settings come first because the page width and page count are
// computed from them, and the games are read before the pages are counted. A missing layout leaves
// an empty view with its button manager and slider in place, so draw() and processInput() can
// still be called on it.
cMoregames::cMoregames(const char* layoutFile) : m_buttons(std::make_unique<guiManager>()), m_slider(std::make_unique<cSlidePage>())
{
    Engine::iXML* document = getExistingXml(layoutFile);
    if (!document)
    {
        Engine::debugLog("(EE) cMoregames: %s is missing", layoutFile ? layoutFile : "(none)");
        return;
    }
    m_background = std::make_unique<gfxSprite>(document, "background");
    if (childOf(document, "btnback"))
        m_buttons->add(new guiButtonEx(kBackId, document, "btnback"));
    if (childOf(document, "title"))
        m_title = std::make_unique<guiText>(kTitleId, document, "title");

    Engine::iXML* selector = childOf(document, "game_selector");
    if (selector)
    {
        m_slider->readMotion(selector);
        // One column by one row stands when the attribute gives nothing.
        int scheme[2] = {1, 1};
        // A page holds at least one column and one row (the page count divides by them), and
        // no more than a screen could show many times over (the layout walks every cell).
        wstringToIntPairWithin(scheme, selector->getAttribute("icons_scheme"), 1, kMostCellsAcross);
        m_columns = scheme[0];
        m_rows = scheme[1];
        m_iconsDelta = readPair(selector, "icons_delta");
        m_iconSize = readPair(selector, "icon_size");
        m_nextPageOffset = readFloat(selector, "next_page_offset", 0.0f);
        m_yOffset = readFloat(selector, "y_offset", 0.0f);
    }
    // The slider's page width is the same distance that layoutGames() puts between pages, so a
    // full page turn moves the grid by exactly one page. Four columns of 100 with gaps of 20 make
    // 460; an offset of 40 gives 500.
    m_slider->setPageWidth(gridWidth() + m_nextPageOffset);

    Engine::iXML* child = nullptr;
    if (Engine::iXML* list = childOf(document, "gameslist"))
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
            if (child)
                m_games.push_back(std::make_unique<sMoreGamesItem>(child));

    const int pages = getPageCount();
    m_slider->m_pageCount = pages;
    // The marker reads its look from the selector node, so it needs that node as well as a second
    // page. With one page m_pageMarker stays null and draw() skips it.
    if (pages > 1 && selector)
    {
        m_hasPages = true;
        m_pageMarker = std::make_unique<cPageMarker>(selector);
        m_pageMarker->m_pageCount = pages;
    }
    m_slider->setCurrentPage(0);
    m_buttons->activateAll();
    // Released last, because the sprites, buttons, texts and marker above are all built from nodes
    // of this document.
    releaseXml(document);
}

cMoregames::~cMoregames() = default;

// Rounds up, so a partly filled last page counts. On a grid of 4 by 3, 13 games give (13 + 11) /
// 12 = 2 pages, 12 games give 1, and an empty list gives 0.
int cMoregames::getPageCount() const
{
    const size_t perPage = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    return static_cast<int>((m_games.size() + perPage - 1) / perPage);
}

// There is one gap fewer than there are columns: three columns of 100 with gaps of 20 are 340
// wide.
float cMoregames::gridWidth() const
{
    const float columns = static_cast<float>(m_columns);
    return (columns - 1.0f) * m_iconsDelta.x + columns * m_iconSize.x;
}

void cMoregames::activate(bool active)
{
    m_active = active;
    if (!active)
        return;
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_moregames", static_cast<const char*>(nullptr));
    Engine::debugLog("cMoregames: shown, %u games on %d pages", static_cast<unsigned>(m_games.size()), getPageCount());
}

// Gives every game its screen position from the slider's current page and offset. Both draw() and
// processInput() call it first, so what is painted and what is tapped use the same rule.
void cMoregames::layoutGames()
{
    const float width = static_cast<float>(gfxRenderer::getScreenWidth());
    const float height = static_cast<float>(gfxRenderer::getScreenHeight());
    const float scroll = m_slider->getOffset();
    const int current = m_slider->getCurrentPage();
    const float rows = static_cast<float>(m_rows);
    // Centres the rows vertically, then shifts them by the layout's offset. Three rows of 100 with
    // gaps of 20 take 340, so on a screen 768 high the first starts at 214.
    const float top = (height - ((rows - 1.0f) * m_iconsDelta.y + rows * m_iconSize.y)) * 0.5f + m_yOffset;
    const size_t perPage = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    for (int page = 0; page < getPageCount(); ++page)
    {
        // The current page is centred when the scroll is 0, and the others stand whole page widths
        // to either side. On a screen 1024 wide with a grid of 460 and an offset of 40, the
        // current page starts at 282 and the next at 782.
        const float left = (width - gridWidth()) * 0.5f + static_cast<float>(page - current) * (gridWidth() + m_nextPageOffset) + scroll;
        for (int row = 0; row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column)
            {
                // Games fill a page row by row, then go on to the next. On a grid of 4 by 3, page
                // 1, row 2, column 3 is 12 + 8 + 3 = 23.
                const size_t index = static_cast<size_t>(page) * perPage + static_cast<size_t>(row) * m_columns + column;
                // This leaves only the column loop. Any later row of the last page starts past the
                // end too and stops at its first cell.
                if (index >= m_games.size())
                    break;
                m_games[index]->m_position = Engine::cVector2(left + static_cast<float>(column) * (m_iconSize.x + m_iconsDelta.x),
                                                              top + static_cast<float>(row) * (m_iconSize.y + m_iconsDelta.y));
            }
    }
}

// Where icons overlap, the earlier game in the list wins, although draw() paints the later one on
// top.
int cMoregames::findGameAt(const Engine::cVector2& point)
{
    for (size_t i = 0; i < m_games.size(); ++i)
        if (m_games[i]->isHit(point))
            return static_cast<int>(i);
    return -1;
}

void cMoregames::draw()
{
    if (!m_active)
        return;
    if (m_background)
        m_background->render();
    // The slider may have moved since the last frame, so the positions are worked out again before
    // painting.
    layoutGames();
    for (const auto& game : m_games)
        game->draw();
    if (m_pageMarker)
    {
        // Compared before the marker is updated below, so a page change is traced once and not on
        // every frame. Pages count from 0, hence the 1 added for the log.
        if (m_pageMarker->m_currentPage != m_slider->getCurrentPage())
            Engine::debugLog("cMoregames: page %d of %d shows", m_slider->getCurrentPage() + 1, getPageCount());
        m_pageMarker->m_currentPage = m_slider->getCurrentPage();
        m_pageMarker->render();
    }
    m_buttons->draw();
    if (m_title)
        m_title->draw();
}

// Input goes to the buttons first, then to the slider, and only what neither takes can be a tap on
// an icon. True tells the owner that the view is done; m_active is not changed here, so closing it
// takes activate(false).
bool cMoregames::processInput(float dt)
{
    if (!m_active)
        return true;
    bool captured = false;
    // The back key closes the view as its back button does, rather than asking to quit the game.
    if (m_buttons->update(dt, &captured) == kBackId || isBackPressed())
    {
        // The press is used up here, so the same one is not answered again elsewhere.
        clearBackPressed();
        setBannerShown(true);
        return true;
    }
    // A press captured by a button ends the frame before the slider is updated, so it cannot also
    // drag the page. While the slider moves or is dragged, no icon is opened.
    if (captured || m_slider->update(dt) || m_slider->isDragging())
        return false;
    Engine::cVector2 tap;
    if (!m_slider->getTapPosition(&tap))
        return false;
    // The slider was updated just above, so the positions of the last drawing may be out of date
    // for this tap.
    layoutGames();
    const int index = findGameAt(tap);
    if (index < 0)
        return false;
    const sMoreGamesItem& game = *m_games[static_cast<size_t>(index)];
    if (game.m_url.empty())
        return false;
    Engine::platform::openUrlInBrowser(game.m_url);
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("tap_link_in_moregames", "game", game.m_name.c_str(), nullptr);
    // Opening an address does not finish the view: it is still there when the player returns from
    // the browser.
    return false;
}
