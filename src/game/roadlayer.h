// The battlefield's roads, drawn over the ground and under everything else along the points the
// units follow: a soft dark edge band under a lighter surface, every road's edge before any
// surface so that crossing and forking roads merge into one way.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cPath;
class gfxSprite;

class cRoadLayer
{
public:
    cRoadLayer();
    ~cRoadLayer();

    cRoadLayer(const cRoadLayer&) = delete;
    cRoadLayer& operator=(const cRoadLayer&) = delete;

    // Takes the pictures and widths from the worlds description's "road" element: children
    // "edge" and "surface", each with a "strip" (stretched along the road; its height is the
    // road's breadth) and a "joint" (a disc laid at every bend); "step" is the length of the
    // straight pieces. Without the element, or a layer's pictures, nothing of it is drawn.
    void load(Engine::iXML* element);
    // Draws the roads; the pieces are cut again when a road's points changed (the editor's).
    void draw(const std::vector<std::unique_ptr<cPath>>& paths);
    void setColor(uint32_t argb);

    // The bends of the roads last drawn (a test's view of where the road runs).
    const std::vector<std::vector<Engine::cVector2>>& getBends() const { return m_bends; }

private:
    struct sLayer
    {
        std::unique_ptr<gfxSprite> strip;
        std::unique_ptr<gfxSprite> joint;
        float width = 0.0f;
    };

    void loadLayer(Engine::iXML* element, const char* name, sLayer& layer);
    void cut(const std::vector<std::unique_ptr<cPath>>& paths);
    void drawLayer(sLayer& layer);

    sLayer m_edge;
    sLayer m_surface;
    float m_step = 16.0f;
    std::vector<std::vector<Engine::cVector2>> m_bends;
    // What the bends were cut from: every road's point count and base points.
    std::vector<float> m_cutFrom;
};
