// A frame of any size drawn from one small picture, the nine-patch way: the picture's source
// rectangle is cut into four corners, four edges and a centre; the corners are drawn once and
// the edges and centre repeated a whole number of times.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>

class gfxSprite;

namespace Engine
{
    class iXML;
}

class guiTiledImage : public guiObject
{
public:
    // "deep", then the nine pieces from the element (which is also the picture's sprite element).
    guiTiledImage(int id, Engine::iXML* node);
    // Deletes the nine sprites.
    ~guiTiledImage() override;

    // Corners and edges of the top and bottom rows, then the sides, then the centre.
    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    int getAnchor() override { return static_cast<int>(m_anchor); }
    void setAnchor(int anchor) override { m_anchor = static_cast<uint32_t>(anchor); }
    // The flag of the first piece.
    bool isAnchorRelativeParent() override;
    // Sets the flag on all nine pieces.
    void setAnchorRelativeParent(bool relative) override;
    // Reloads the first piece (the others share its texture resource).
    void reload() override;

    // Builds the nine pieces and their source rectangles; called once, from the constructor.
    void create(Engine::iXML* node);

    // Repeats of the edge and centre tiles across (x) and down (y).
    int getTilesCountX() const { return m_tiles_count[0]; }
    int getTilesCountY() const { return m_tiles_count[1]; }
    // A piece: column + 3 x row (0 top-left, 4 centre, 8 bottom-right).
    gfxSprite* getSprite(int index) const { return (index >= 0 && index < 9) ? m_sprites[index] : nullptr; }

    // The most repeats in one direction: a damaged layout asking for more would make every
    // frame draw millions of quads.
    static constexpr int kMaxTilesCount = 1024;

private:
    Engine::cVector2 m_position;
    gfxSprite* m_sprites[9] = {};
    int32_t m_tiles_count[2] = {0, 0};
    uint32_t m_anchor = 0;
};
