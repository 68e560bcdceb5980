// Cutting a picture into nine pieces and drawing them repeated into a frame.
#include "gui/guitiledimage.h"

#include "common/anchors.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "mathutil.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The repeats that fit a length; 0 for a tile size of 0 (nothing can repeat) and for
    // non-finite input, at most kMaxTilesCount, and negative only when the frame is too small
    // by a whole tile or more.
    int fittingCount(float length, float tile, const char* axis)
    {
        if (tile == 0.0f)
        {
            Engine::debugLog("guiTiledImage::create, tile_size.%s is 0 and tiles_count.%s is 0. Set Value to 0", axis, axis);
            return 0;
        }
        const float count = length / tile;
        if (!std::isfinite(count))
            return 0;
        return Engine::truncateToInt(std::fmax(-2.0f, std::fmin(count, static_cast<float>(guiTiledImage::kMaxTilesCount))));
    }

    void readPair(Engine::iXML* node, const char* key, float out[2], float min, float max)
    {
        wstringToFloat2Within(out, node->getAttribute(key), min, max);
    }
}

guiTiledImage::guiTiledImage(int id, Engine::iXML* node) : guiObject(id)
{
    if (node)
        wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    create(node);
}

guiTiledImage::~guiTiledImage()
{
    for (gfxSprite*& sprite : m_sprites)
    {
        delete sprite;
        sprite = nullptr;
    }
}

void guiTiledImage::create(Engine::iXML* node)
{
    auto* first = new gfxSprite(node, nullptr);
    m_sprites[0] = first;
    m_anchor = first->getAnchor();
    first->setAnchor(0);
    first->setHotspot(0, 0);
    for (int i = 1; i < 9; ++i)
        m_sprites[i] = first->clone();
    if (!node)
        return;

    Engine::cRect source;
    first->getRect(source);
    const float rx = source.left, ry = source.top, rw = source.right, rh = source.bottom;
    int tileSize[2] = {0, 0};
    wstringToIntPairWithin(tileSize, node->getAttribute("tile_size"), 0, static_cast<int>(kMaxLayoutCoordinate));
    float unused[2] = {0.0f, 0.0f};
    readPair(node, "top_left", unused, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    readPair(node, "bottom_right", unused, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    // A negative count is told and taken as 1 below.
    wstringToIntPairWithin(m_tiles_count, node->getAttribute("tiles_count"), -1, kMaxTilesCount);
    float extents[2] = {0.0f, 0.0f};
    readPair(node, "extents", extents, 0.0f, kMaxLayoutCoordinate);
    float position[2] = {m_position.x, m_position.y};
    readPair(node, "position", position, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    m_position = Engine::cVector2(position[0], position[1]);

    const float tw = static_cast<float>(tileSize[0]), th = static_cast<float>(tileSize[1]);
    const float ew = extents[0], eh = extents[1];
    // Column widths and row heights of the nine pieces; the far column and row take what the
    // extents leave when both the count and the extents are given.
    float widths[3] = {(rw - tw) * 0.5f, tw, 0.0f};
    float heights[3] = {(rh - th) * 0.5f, th, 0.0f};
    widths[2] = (m_tiles_count[0] != 0 && ew != 0.0f) ? ew - widths[0] - static_cast<float>(m_tiles_count[0]) * tw : widths[0];
    heights[2] = (m_tiles_count[1] != 0 && eh != 0.0f) ? eh - heights[0] - static_cast<float>(m_tiles_count[1]) * th : heights[0];

    if (m_tiles_count[0] == 0)
        m_tiles_count[0] = fittingCount(ew - widths[0] - widths[2], tw, "x");
    if (m_tiles_count[1] == 0)
        m_tiles_count[1] = fittingCount(eh - heights[0] - heights[2], th, "y");
    if (m_tiles_count[0] < 0)
    {
        m_tiles_count[0] = 1;
        Engine::debugLogString("guiTiledImage::create, m_tiles_count.x < 0. Set Value to 1");
    }
    if (m_tiles_count[1] < 0)
    {
        m_tiles_count[1] = 1;
        Engine::debugLogString("guiTiledImage::create, m_tiles_count.y < 0. Set Value to 1");
    }
    for (int32_t& count : m_tiles_count)
        if (count > kMaxTilesCount)
        {
            Engine::debugLog("guiTiledImage::create, tiles_count %d above %d. Set Value to %d", count, kMaxTilesCount, kMaxTilesCount);
            count = kMaxTilesCount;
        }

    // A tile as large as the whole picture in one direction leaves that direction uncut.
    float x = rx;
    for (int c = 0; c < 3; ++c)
    {
        float y = ry;
        for (int k = 0; k < 3; ++k)
        {
            m_sprites[c + 3 * k]->setRect(Engine::cRect(x, y, widths[c], heights[k]));
            if (th != rh)
                y += heights[k];
        }
        if (tw != rw)
            x += widths[c];
    }
}

bool guiTiledImage::isAnchorRelativeParent()
{
    return m_sprites[0]->isAnchorRelativeParent();
}

void guiTiledImage::setAnchorRelativeParent(bool relative)
{
    for (gfxSprite* sprite : m_sprites)
        sprite->setAnchorRelativeParent(relative);
}

void guiTiledImage::reload()
{
    m_sprites[0]->reload();
}

void guiTiledImage::draw()
{
    float px = m_position.x + m_offset.x;
    float py = m_position.y + m_offset.y;
    if (!isAnchorRelativeParent())
        anchorToScreen(static_cast<int>(m_anchor), px, py);

    // The pieces' sizes that place the others, read once: drawing changes none of them.
    float w[5] = {};
    float h[5] = {};
    for (int s : {0, 1, 3, 4})
    {
        w[s] = static_cast<float>(m_sprites[s]->getDrawnWidth());
        h[s] = static_cast<float>(m_sprites[s]->getDrawnHeight());
    }
    const int across = m_tiles_count[0];
    const int down = m_tiles_count[1];

    const float dy = h[3] * static_cast<float>(down) + h[0];
    m_sprites[0]->renderAt(px, py);
    m_sprites[6]->renderAt(px, py + dy);
    float x1 = px + w[0];
    for (int i = 0; i < across; ++i)
    {
        m_sprites[1]->renderAt(x1, py);
        m_sprites[7]->renderAt(x1, py + dy);
        x1 += w[1];
    }
    m_sprites[2]->renderAt(x1, py);
    m_sprites[8]->renderAt(x1, py + dy);

    float y1 = py + h[0];
    const float xr = px + w[1] * static_cast<float>(across) + w[0];
    for (int j = 0; j < down; ++j)
    {
        m_sprites[3]->renderAt(px, y1);
        m_sprites[5]->renderAt(xr, y1);
        y1 += h[3];
    }

    // The centre, row by row, in one call: most of the quads by far (create holds the counts
    // to 0..kMaxTilesCount).
    float xs[kMaxTilesCount];
    float ys[kMaxTilesCount];
    const int columns = std::clamp(across, 0, kMaxTilesCount);
    const int rows = std::clamp(down, 0, kMaxTilesCount);
    for (int i = 0; i < columns; ++i)
        xs[i] = px + w[0] + static_cast<float>(i) * w[4];
    for (int j = 0; j < rows; ++j)
        ys[j] = py + h[0] + static_cast<float>(j) * h[4];
    m_sprites[4]->renderTiles(xs, static_cast<uint32_t>(columns), ys, static_cast<uint32_t>(rows));
}
