// cWorldSelector: the selection screen's strip of world icons, dragged page by page and tapped
// to choose a world. Building the strip also opens the next world once every mission of the
// world before it was reached, and marks the worlds the player has not reached yet.
#pragma once

#include <memory>
#include <vector>

class cPageMarker;
class cSlidePage;
class cWorldIcon;
class gfxSprite;
class guiManager;

namespace Engine
{
    class iXML;
}

class cWorldSelector
{
public:
    // Keeps the screen file's root (not owned); the page and world come from the profile and
    // the game state when there is one.
    explicit cWorldSelector(Engine::iXML* layout);
    virtual ~cWorldSelector();
    cWorldSelector(const cWorldSelector&) = delete;
    cWorldSelector& operator=(const cWorldSelector&) = delete;

    // Builds the strip from "game/worlds.xml" and the map files.
    void show();
    // Deletes the icons, the lock overlay, the widget container and the paging.
    void hide();
    // 1 when the player tapped an open world (which becomes the current one), else 0.
    int update(float dt);
    // Lays the icons out and draws them with their overlays, then the page dots.
    void draw();
    // Re-reads the page and the world from the profile and the game state.
    void reloadPosition();
    int getCurrentWorld() const { return m_world; }
    // Opens every world and every mission that is not open yet.
    void openAllWorlds();
    // Opens the world after every world whose configured missions were all reached.
    void unlockReachedWorlds();
    // Marks the worlds (but the first) with no mission reached as unreached.
    void lockUnreachedWorlds();

    unsigned int getPage() const { return m_page; }
    int getIconsPerPage() const { return m_iconsPerPage; }
    bool isMarkerShown() const { return m_showMarker; }
    cPageMarker* getPageMarker() const { return m_pageMarker.get(); }
    cSlidePage* getSlidePage() const { return m_slidePage.get(); }
    const std::vector<cWorldIcon*>& getIcons() const { return m_icons; }

private:
    void drawOverlay(int state, float x, float y, float scale);

    Engine::iXML* m_layout = nullptr;
    unsigned int m_page = 0;
    int m_world = 0;
    float m_iconsDelta = 200.0f;
    int m_iconsPerPage = 1;
    bool m_showMarker = false;
    std::unique_ptr<cPageMarker> m_pageMarker;
    std::unique_ptr<cSlidePage> m_slidePage;
    std::unique_ptr<guiManager> m_gui;
    std::unique_ptr<gfxSprite> m_lockSprite;
    std::unique_ptr<gfxSprite> m_comingSoonSprite;
    std::unique_ptr<gfxSprite> m_notAllLevelsSprite;
    std::unique_ptr<gfxSprite> m_notReachedSprite;
    std::vector<cWorldIcon*> m_icons;
};
