// cPageMarker: the row of page dots under a paged view: one copy of a two-frame animation per
// page, evenly spaced and centred on a fixed point, the current page's dot in frame 0 and the
// others in frame 1. A single page shows no dots.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>

class gfxAnimation2;

namespace Engine
{
    class iXML;
}

class cPageMarker
{
public:
    // Reads the node's child "page_marker" ("position_y", "delta", the dot from its child
    // "marker") and fixes the row's centre.
    explicit cPageMarker(Engine::iXML* node);
    virtual ~cPageMarker();
    cPageMarker(const cPageMarker&) = delete;
    cPageMarker& operator=(const cPageMarker&) = delete;

    // Draws one dot per page from two pages on; nothing without a dot animation.
    void render();

    gfxAnimation2* getAnimation() const { return m_animation.get(); }
    const Engine::cVector2& getCenter() const { return m_center; }

    // Written by the owner.
    int32_t m_pageCount = 0;
    int32_t m_currentPage = 0;

private:
    float m_positionY = 0.0f;
    float m_delta = 0.0f;
    std::unique_ptr<gfxAnimation2> m_animation;
    Engine::cVector2 m_center;
};
