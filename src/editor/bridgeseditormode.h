// The editor mode for the level's bridges: in one sub-mode bridges are dragged, in the other a
// selected bridge takes its entry and then its exit point; the three points are written back
// into each bridge's own element.
#pragma once

#include "editor/editormode.h"

#include <memory>
#include <vector>

class gfxAnimation2;
class guiManager;

struct sEditorBridge
{
    int index = 0;
    Engine::cVector2 position;
    Engine::iXML* node = nullptr;
    Engine::cVector2 enterPos;
    Engine::cVector2 exitPos;
    std::unique_ptr<gfxAnimation2> animation;
};

class cBridgesEditorMode : public cEditorMode
{
public:
    static constexpr int kToggleSubMode = 1;

    cBridgesEditorMode();
    ~cBridgesEditorMode() override;

    void update(float dt) override;
    bool holdsPointer(const Engine::cVector2& screen) override;
    void draw() override;
    std::wstring getInfo() const override;
    void save() override;
    void setNode(Engine::iXML* node) override;

    // Picks the bridge under the local point; with a selection only that bridge is tested, and
    // a miss clears it.
    bool hitTest(float x, float y);

    const std::vector<sEditorBridge>& getBridges() const { return m_bridges; }
    int getSelected() const { return m_selected; }
    bool isMovingBridges() const { return m_moveBridges; }
    bool isNextExit() const { return m_nextIsExit; }
    const Engine::cVector2& getOrigin() const { return m_origin; }
    guiManager* getGui() const { return m_gui.get(); }

private:
    std::vector<sEditorBridge> m_bridges;
    std::unique_ptr<guiManager> m_gui;
    bool m_dragging = false;
    int m_selected = -1;
    bool m_moveBridges = true;
    bool m_nextIsExit = false;
    Engine::cVector2 m_origin;
};
