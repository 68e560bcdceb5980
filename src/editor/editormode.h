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

    void setGuiVisible(bool visible) { m_guiVisible = visible; }
    bool isGuiVisible() const { return m_guiVisible; }
    Engine::iXML* getNode() const { return m_node; }

protected:
    Engine::iXML* m_node = nullptr;
    bool m_guiVisible = true;
};
