// The base of the world editor's modes and the helpers they share: typed keys, the world size
// and where the world lies inside a level's background picture.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class gfxSprite;
class guiManager;

// True when the key code was typed since the previous frame.
bool isKeyTyped(uint16_t key);
// The standard battlefield's size ("world_size" of "game/worlds.xml"), truncated.
int getWorldWidth();
int getWorldHeight();
// Where the world rectangle lies inside the background picture, the picture centred on it.
Engine::cVector2 getBackgroundOffset(const gfxSprite& background);

// The camera's zoom, 1 without a camera.
float getEditorZoom();
// A battlefield point on the screen through the camera.
Engine::cVector2 editorToScreen(Engine::cVector2 point);
// Pointer 0 as the modes see it: true while it is down and no widget took it, with its
// battlefield position minus origin in local and whether it went down or up this frame in
// changed.
bool readEditorPointer(const Engine::cVector2& origin, Engine::cVector2& local, bool& changed);
// A screen point on the battlefield through the camera, minus origin.
Engine::cVector2 editorToLocal(Engine::cVector2 screen, const Engine::cVector2& origin);
// "x y" as the map files hold a point (default stream formatting).
std::wstring formatEditorPoint(const Engine::cVector2& point);
// The screen's width and height in game units as it is now (the graphics' game size; the
// "graphics" constants, 960 x 640 by default, before there is one).
void getLogicalScreen(float& width, float& height);

// One label and command of an editor button. From the top-left corner, x and y place it on the
// screen; from the bottom-right corner, they are added to the screen's width and height and the
// button is lifted by its own height, so that the lowest one stands on the screen's bottom edge.
struct sEditorButton
{
    int command;
    const wchar_t* label;
    float x;
    float y;
    bool fromBottomRight = false;
};
// Adds one button per entry, in order, built from "btninternalleditor" of
// "game/in_game_menu.xml", and places them; nothing without that document.
void addEditorButtons(guiManager& gui, const std::vector<sEditorButton>& buttons);
// Places the buttons for the screen as it is now (after a window or full-screen switch).
void placeEditorButtons(guiManager& gui, const std::vector<sEditorButton>& buttons);
// True when the point is over one of the manager's visible widgets.
bool isOverEditorButton(guiManager* gui, const Engine::cVector2& point);

class cEditorMode
{
public:
    cEditorMode() = default;
    virtual ~cEditorMode() = default;

    cEditorMode(const cEditorMode&) = delete;
    cEditorMode& operator=(const cEditorMode&) = delete;

    virtual void update(float) {}
    virtual void draw() {}
    // True when a press at this screen point is the mode's: one of its buttons or an item it
    // picks there, or while one of its drags runs. What lies under the editor leaves it alone.
    virtual bool holdsPointer(const Engine::cVector2&) { return false; }
    virtual std::wstring getInfo() const;
    // Writes the mode's data into the level node held in memory.
    virtual void save() {}
    virtual void setNode(Engine::iXML* node) { m_node = node; }
    // Drops unsaved edits: reads the level node again.
    void reload() { setNode(m_node); }

    // Why the last save could not write what it keeps outside the level node; empty when it did.
    const std::string& getSaveError() const { return m_saveError; }

    void setGuiVisible(bool visible) { m_guiVisible = visible; }
    bool isGuiVisible() const { return m_guiVisible; }
    Engine::iXML* getNode() const { return m_node; }

protected:
    Engine::iXML* m_node = nullptr;
    bool m_guiVisible = true;
    std::string m_saveError;
};
