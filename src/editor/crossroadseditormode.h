// The editor mode for the level's crossroads: circles dragged out from their centre, a press
// inside one deletes it, and the list written back under "crossroads".
#pragma once

#include "editor/editormode.h"

#include <list>

struct sEditorCrossroad
{
    Engine::cVector2 position;
    float radius = 0.0f;
};

class cCrossroadsEditorMode : public cEditorMode
{
public:
    void update(float dt) override;
    bool holdsPointer(const Engine::cVector2& screen) override;
    void draw() override;
    std::wstring getInfo() const override;
    void save() override;
    void setNode(Engine::iXML* node) override;

    void addCrossroad(const sEditorCrossroad& crossroad) { m_crossroads.push_back(crossroad); }
    const std::list<sEditorCrossroad>& getCrossroads() const { return m_crossroads; }
    const Engine::cVector2& getOrigin() const { return m_origin; }

private:
    std::list<sEditorCrossroad> m_crossroads;
    bool m_dragging = false;
    Engine::cVector2 m_dragStart;
    float m_dragRadius = 0.0f;
    Engine::cVector2 m_origin;
};
