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
// "x y" as the map files hold a point (default stream formatting).
std::wstring formatEditorPoint(const Engine::cVector2& point);
// The logical screen's width and height ("graphics" of the constants, 960 x 640 by default).
void getLogicalScreen(float& width, float& height);

// One label and command of an editor button, placed at a logical-screen position.
struct sEditorButton
{
    int command;
    const wchar_t* label;
    float x;
    float y;
};
// Adds one button per entry, in order, built from "btninternalleditor" of
// "game/in_game_menu.xml"; nothing without that document.
void addEditorButtons(guiManager& gui, const std::vector<sEditorButton>& buttons);

class cEditorMode
{
public:
    cEditorMode() = default;
    virtual ~cEditorMode() = default;

    cEditorMode(const cEditorMode&) = delete;
    cEditorMode& operator=(const cEditorMode&) = delete;

    virtual void update(float) {}
    virtual void draw() {}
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
