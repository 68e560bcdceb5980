// A widget showing a fraction as a pie-shaped sector of a round texture: a triangle fan from the
// centre along the rim, rebuilt when the fraction, the position or the origin changes.
#pragma once

#include "graphics/spritevertex.h"
#include "gui/guiobject.h"
#include "rect.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    class iXML;
    class cTexture;
}

class cRadialProgressBar : public guiObject
{
public:
    // Eight rim steps per turn unless the element says otherwise.
    cRadialProgressBar(int id, Engine::iXML* node);
    // Twenty-four rim steps per turn unless the node's named child says otherwise; without
    // that child the bar stays empty.
    cRadialProgressBar(int id, Engine::iXML* node, const char* childName);
    ~cRadialProgressBar() override;

    // Draws the fan in one call outside the sprite batch; nothing without a texture or sector.
    void draw() override;
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override { return m_position; }
    // Moves the centre and rebuilds.
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    void reload() override {}

    // Reads the element's keys and rebuilds; nothing while no resource manager exists.
    void load(Engine::iXML* node);
    // Value 0..1: the filled share ("increase") or its complement, clamped, then a rebuild.
    void setProgress(float value);
    // Recomputes the fan's vertices.
    void rebuild();

    float getProgress() const { return m_progress; }
    const std::vector<Engine::sSpriteVertex>& getVertices() const { return m_vertices; }

private:
    int32_t m_anchor = 0;
    bool m_anchorRelativeParent = false;
    float m_progress = 0.0f;
    float m_angleOffset = 0.0f;
    bool m_clockwise = false;
    bool m_increase = false;
    Engine::cVector2 m_position;
    uint32_t m_color = 0xFFFFFFFFu;
    Engine::cRect m_rect;
    uint32_t m_corners;
    float m_width = 0.0f;
    Engine::cTexture* m_texture = nullptr;
    std::vector<Engine::sSpriteVertex> m_vertices;
};
