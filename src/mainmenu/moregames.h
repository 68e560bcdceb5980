// The main menu's more-games view: the games of "mainmenu/moregames.xml" as a paged grid of
// icons that the player drags sideways; a tap on an icon opens that game's configured address in
// the browser.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cPageMarker;
class cSlidePage;
class gfxFont;
class gfxSprite;
class guiManager;
class guiText;
namespace Engine
{
    class iXML;
}

// One game of the list: its address (the configured address under its "id"), its name for the
// report, and its pictures and texts, drawn about the place the grid gives it.
struct sMoreGamesItem
{
    // Reads "id", "name", the children of "images" and "texts", and "msgAppStore".
    explicit sMoreGamesItem(Engine::iXML* node);
    ~sMoreGamesItem();
    sMoreGamesItem(const sMoreGamesItem&) = delete;
    sMoreGamesItem& operator=(const sMoreGamesItem&) = delete;

    // Each picture and text at the item's place plus its own position.
    void draw();
    // Whether one of its pictures holds the point, at the item's place.
    bool isHit(const Engine::cVector2& point);

    std::string m_url;
    std::string m_name;
    Engine::cVector2 m_position;
    std::vector<std::unique_ptr<gfxSprite>> m_images;
    std::vector<std::unique_ptr<gfxFont>> m_texts;
};

class cMoregames
{
public:
    // Reads the layout: the background, the back button (1), the title, the grid's settings of
    // "game_selector" and the games of "gameslist"; a page marker when there is more than one
    // page. A row or column count below 1 counts as 1.
    explicit cMoregames(const char* layoutFile = "mainmenu/moregames.xml");
    virtual ~cMoregames();
    cMoregames(const cMoregames&) = delete;
    cMoregames& operator=(const cMoregames&) = delete;

    // Shown and taking input, or not; showing it reports "show_moregames".
    void activate(bool active);
    bool isActive() const { return m_active; }
    // While active: the background, the icons, the page marker, the back button and the title.
    void draw();
    // True when done (inactive, its back button or the back key pressed); a tap on an icon with an
    // address opens it.
    bool processInput(float dt);

    // Places every game on the grid for the slider's page and drag.
    void layoutGames();
    // The index of the first game whose icon holds the point at the current layout; -1 for none.
    int findGameAt(const Engine::cVector2& point);

    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    int getPageCount() const;
    bool hasPages() const { return m_hasPages; }
    cPageMarker* getPageMarker() const { return m_pageMarker.get(); }
    cSlidePage& getSlider() { return *m_slider; }
    const std::vector<std::unique_ptr<sMoreGamesItem>>& getGames() const { return m_games; }

private:
    // The width of one page's icons and the gaps between them.
    float gridWidth() const;

    int m_columns = 1;
    int m_rows = 1;
    Engine::cVector2 m_iconsDelta;
    Engine::cVector2 m_iconSize;
    float m_nextPageOffset = 0.0f;
    float m_yOffset = 0.0f;
    bool m_active = false;
    bool m_hasPages = false;
    std::vector<std::unique_ptr<sMoreGamesItem>> m_games;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<cSlidePage> m_slider;
    std::unique_ptr<guiText> m_title;
    std::unique_ptr<cPageMarker> m_pageMarker;
};
