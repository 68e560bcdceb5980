// An invisible widget that clips the siblings drawn after it to its own box through the
// renderer's clip rectangle; one of zero size switches clipping off. There is no nesting: the
// last one drawn is in force.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>

namespace Engine
{
    class iXML;
}

class cGuiScissors : public guiObject
{
public:
    // "deep", "position", "scissors_size", "anchor", "visible" and "enable" of the element.
    cGuiScissors(int id, Engine::iXML* node);

    // Flushes what was queued under the previous clipping, then clips to the box (or stops
    // clipping for a zero size); nothing at all while hidden.
    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return static_cast<int>(m_anchor); }
    void setAnchor(int anchor) override { m_anchor = static_cast<uint32_t>(anchor); }
    bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    void reload() override {}

private:
    Engine::cVector2 m_position;
    Engine::cVector2 m_size;
    bool m_anchorRelativeParent = true;
    uint32_t m_anchor = 0;
};
