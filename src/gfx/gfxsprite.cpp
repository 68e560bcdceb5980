// Sprites: loading from XML, texture coordinates, colours, and the quad handed to the renderer.
#include "gfx/gfxsprite.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxlayouttexture.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace
{
    // The farthest a sprite's place, size or rectangle may reach, in pixels, and its hotspot.
    constexpr float kMostCoordinate = 1.0e6f;
    // Far below 2^24, so a hotspot read from XML converts to float without rounding. setHotspot
    // and setSize do not apply this bound.
    constexpr int kMostHotspot = 1000000;
    // The anchor kinds, 0 to 8.
    constexpr unsigned kLastAnchor = 8;

    // The attributes a sprite reads, in byte order for one walk over the element's attributes.
    enum eSpriteAttribute
    {
        kAlpha,
        kAnchor,
        kColor,
        kFlipH,
        kFlipV,
        kHotspot,
        kPosition,
        kRect,
        kSpriteSize,
        kTexture,
        kUseFilter,
        // The count of the names above, not an attribute. It sizes the name table and the array of
        // values in load, so it has to stay last.
        kSpriteAttributes
    };
    // Indexed by eSpriteAttribute: a new attribute needs its enumerator and its name at the same
    // place in both lists.
    constexpr std::string_view kSpriteAttributeNames[kSpriteAttributes] = {
        "alpha", "anchor", "color", "flip_h", "flip_v", "hotspot", "position", "rect", "sprite_size", "texture", "use_filter"};
    // Catches a name out of byte order at build time. It cannot see an enumerator that no longer
    // lines up with its name.
    static_assert(std::is_sorted(std::begin(kSpriteAttributeNames), std::end(kSpriteAttributeNames)));
}

gfxSprite::gfxSprite() = default;

// load is virtual, but a call made during construction runs gfxSprite's own version, also when a
// derived sprite is being built.
gfxSprite::gfxSprite(Engine::iXML* node, const char* childName) : m_scale(1.0f, 1.0f)
{
    if (!node)
        return;
    Engine::iXML* target = node;
    if (childName)
    {
        Engine::iXML* child = nullptr;
        if (node->getChild(childName, child) && child)
            target = child;
    }
    load(target);
}

// The members already hold their defaults here, so the assignment finds a null m_texture and has
// nothing to give back.
gfxSprite::gfxSprite(const gfxSprite& other) : gfxObject()
{
    *this = other;
}

gfxSprite& gfxSprite::operator=(const gfxSprite& other)
{
    if (this == &other)
        return *this;
    // Must come before m_texture is overwritten, or the old use could no longer be given back. If
    // both sprites hold the same texture, the other's use still counts while this one is dropped
    // and taken again.
    releaseTexture();
    m_texture = other.m_texture;
    m_drawState = other.m_drawState;
    m_rect = other.m_rect;
    m_rect.empty = other.m_rect.empty;
    m_position = other.m_position;
    m_hotspot = other.m_hotspot;
    m_scale = other.m_scale;
    if (m_texture)
        m_texture->addRef();
    return *this;
}

gfxSprite::~gfxSprite()
{
    releaseTexture();
}

// When release returns true, deleting the texture falls to the caller, which happens here.
// m_drawState.m_texture is left alone, so code that goes on drawing the sprite has to set it
// afterwards.
void gfxSprite::releaseTexture()
{
    if (m_texture && m_texture->isUsed())
    {
        if (m_texture->release())
            delete m_texture;
    }
    m_texture = nullptr;
}

void gfxSprite::setColor(uint32_t argb)
{
    for (Engine::sSpriteVertex& v : m_drawState.m_vertices)
        v.m_color = argb;
    // For example 0x80FFFFFF gives 128 / 255, about 0.502.
    m_alpha = static_cast<float>(argb >> 24) / 255.0f;
}

void gfxSprite::setAlpha(float alpha)
{
    // Values outside 0..1 would wrap around in the alpha byte.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    m_alpha = alpha;
    // The product is cut, not rounded: 0.5 gives 127.5 and so the byte 0x7F, while m_alpha keeps
    // 0.5. Red, green and blue come from corner 0, which serves for all four because the setters
    // here always colour them alike.
    const uint32_t color = ((static_cast<uint32_t>(Engine::truncateToInt(alpha * 255.0f)) & 0xFFu) << 24) |
                           (m_drawState.m_vertices[0].m_color & 0xFFFFFFu);
    for (Engine::sSpriteVertex& v : m_drawState.m_vertices)
        v.m_color = color;
}

void gfxSprite::setFlip(bool flipV, bool flipH)
{
    if (flipV == m_flipV && flipH == m_flipH)
        return;
    m_flipV = flipV;
    m_flipH = flipH;
    // Sending the stored rect through setRect again redoes the texture coordinates with the new
    // flips. The corner positions do not change, so the picture is mirrored inside the same box.
    setRect(m_rect);
}

void gfxSprite::reload()
{
    if (m_texture)
        m_texture->restore();
}

gfxSprite* gfxSprite::clone()
{
    return new gfxSprite(*this);
}

void gfxSprite::renderAt(float x, float y)
{
    // A vscale of 0 stands for hscale, so this draws at 1 by 1.
    renderTransformed(x, y, 0.0f, 1.0f, 0.0f);
}

void gfxSprite::render()
{
    renderAt(m_position.x, m_position.y);
}

void gfxSprite::renderTiles(const float* xs, uint32_t across, const float* ys, uint32_t down)
{
    if (m_anchor != 0)
    {
        // The anchor moves each point on its own: drawn one by one.
        for (uint32_t j = 0; j < down; ++j)
            for (uint32_t i = 0; i < across; ++i)
                gfxSprite::renderTransformed(xs[i], ys[j], 0.0f, 1.0f, 0.0f);
        return;
    }
    const int width = getDrawnWidth();
    const int height = getDrawnHeight();
    if (width == 0 || height == 0 || across == 0 || down == 0)
        return;
    // The corners renderTransformed works out for no rotation and a scale of 1.
    const float hx = static_cast<float>(m_hotspot.x);
    const float hy = static_cast<float>(m_hotspot.y);
    const float tx2 = static_cast<float>(width) - hx;
    const float ty2 = static_cast<float>(height) - hy;
    // Top left, top right, bottom left, bottom right: the order in which applyRect fills the
    // texture coordinates. A 16 by 16 sprite with hotspot (4, 4) reaches from -4 to 12 on both
    // axes around each point.
    const float corners[4][2] = {{-hx, -hy}, {tx2, -hy}, {-hx, ty2}, {tx2, ty2}};
    gfxRenderer::getInstance()->addQuadsAt(m_drawState, corners, xs, across, ys, down);
}

// Works out the four corners relative to the hotspot, scales them, turns them if asked, moves them
// to (x, y) and queues the quad. The positions are written into m_drawState, so it keeps those of
// the latest draw.
void gfxSprite::renderTransformed(float x, float y, float rotation, float hscale, float vscale)
{
    const int width = getDrawnWidth();
    const int height = getDrawnHeight();
    if (width == 0 || height == 0)
        return;
    // Changes only the local x and y; m_position stays as it was set.
    if (m_anchor != 0)
        applyAnchor(x, y);
    if (vscale == 0.0f)
        vscale = hscale;
    // In floats: a layout's far-off hotspot must not overflow the ints.
    const float hx = static_cast<float>(m_hotspot.x);
    const float hy = static_cast<float>(m_hotspot.y);
    // The hotspot is the fixed point of the scaling: a 100 by 50 sprite with hotspot (50, 25) and
    // scale 2 spans -100 to 100 across and -50 to 50 down.
    const float tx1 = -hx * hscale;
    const float tx2 = (static_cast<float>(width) - hx) * hscale;
    const float ty1 = -hy * vscale;
    const float ty2 = (static_cast<float>(height) - hy) * vscale;
    const float corners[4][2] = {{tx1, ty1}, {tx2, ty1}, {tx1, ty2}, {tx2, ty2}};
    Engine::sSpriteVertex* v = m_drawState.m_vertices;
    if (rotation == 0.0f)
    {
        for (int i = 0; i < 4; ++i)
        {
            v[i].m_x = x + corners[i][0];
            v[i].m_y = y + corners[i][1];
        }
    }
    else
    {
        // With y growing downwards a positive angle turns clockwise on screen: a quarter turn
        // takes the corner (10, 0) to (0, 10), below the hotspot.
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        for (int i = 0; i < 4; ++i)
        {
            v[i].m_x = x + corners[i][0] * c - corners[i][1] * s;
            v[i].m_y = y + corners[i][0] * s + corners[i][1] * c;
        }
    }
    gfxRenderer::getInstance()->addQuad(m_drawState);
}

void gfxSprite::setHotspot(int x, int y)
{
    m_hotspot.x = x;
    m_hotspot.y = y;
}

void gfxSprite::setRect(const Engine::cRect& rect)
{
    applyRect(rect);
}

void gfxSprite::getRect(Engine::cRect& rect)
{
    rect = m_rect;
    rect.empty = m_rect.empty;
}

void gfxSprite::getCorners(const Engine::cVector2& point, Engine::cRect& box)
{
    // right and bottom hold the width and height of the rect, not its far edges. Scale, anchor and
    // m_position play no part: a 20 by 10 rect with hotspot (5, 5) placed at (100, 100) gives 95
    // to 115 across and 95 to 105 down.
    const float w = m_rect.right;
    const float h = m_rect.bottom;
    const float hx = static_cast<float>(m_hotspot.x);
    const float hy = static_cast<float>(m_hotspot.y);
    box = Engine::cRect();
    box.empty = true;
    box.include(point.x - hx, point.y - hy);
    box.include(point.x + w - hx, point.y - hy);
    box.include(point.x + w - hx, point.y + h - hy);
    box.include(point.x - hx, point.y + h - hy);
}

bool gfxSprite::isInside(const Engine::cVector2& point, const Engine::cVector2& offset)
{
    // A copy, so that the anchor does not move the sprite itself.
    Engine::cVector2 p = m_position;
    if (m_anchor != 0)
        applyAnchorToPoint(p);
    // The edge is cut to a whole pixel and the far edge is counted from it, so the box is exactly
    // as wide as the drawn width. At position 10.7 with hotspot 4 and width 20 it covers 6 up to,
    // but not including, 26.
    const float left = static_cast<float>(Engine::truncateToInt(offset.x + p.x - static_cast<float>(m_hotspot.x)));
    const float top = static_cast<float>(Engine::truncateToInt(offset.y + p.y - static_cast<float>(m_hotspot.y)));
    const float right = left + static_cast<float>(getDrawnWidth());
    const float bottom = top + static_cast<float>(getDrawnHeight());
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

bool gfxSprite::isInsideScaled(const Engine::cVector2& point, float sx, float sy)
{
    if (sy == 0.0f)
        sy = sx;
    Engine::cVector2 p = m_position;
    if (m_anchor != 0)
        applyAnchorToPoint(p);
    const float left = static_cast<float>(Engine::truncateToInt(p.x - static_cast<float>(m_hotspot.x)));
    const float top = static_cast<float>(Engine::truncateToInt(p.y - static_cast<float>(m_hotspot.y)));
    // Only the size is scaled, not the hotspot offset, so the top-left corner stays in place: a
    // drawn width of 30 at sx 1.5 reaches 45 pixels to the right of it.
    const float right = left + static_cast<float>(Engine::truncateToInt(static_cast<float>(getDrawnWidth()) * sx));
    const float bottom = top + static_cast<float>(Engine::truncateToInt(static_cast<float>(getDrawnHeight()) * sy));
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

void gfxSprite::setBlend(uint32_t src, uint32_t dst)
{
    m_drawState.m_srcBlend = src;
    m_drawState.m_dstBlend = dst;
}

// No use is added for the new texture and none is given back for the old one. The caller hands
// over a use it owns and must have dealt with the previous texture first, as
// gfxWebSprite::onTextureLoaded does.
void gfxSprite::setTexture(Engine::cTexture* texture)
{
    m_texture = texture;
    if (!texture)
        return;
    m_drawState.m_texture = texture;
    gfxRenderer::getInstance()->setTexture(texture->getDeviceTexture(), 0);
    // The flips are not looked at here; they take effect with the next applyRect.
    Engine::sSpriteVertex* v = m_drawState.m_vertices;
    v[0].m_u = 0.0f; v[0].m_v = 0.0f;
    v[1].m_u = 1.0f; v[1].m_v = 0.0f;
    v[2].m_u = 0.0f; v[2].m_v = 1.0f;
    v[3].m_u = 1.0f; v[3].m_v = 1.0f;
}

// The order matters: applyRect needs the texture and the flips, and setSize needs the hotspot
// already read, because it rescales it.
void gfxSprite::load(Engine::iXML* node)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources || !node)
        return;
    std::wstring values[kSpriteAttributes];
    node->getAttributes().values(kSpriteAttributeNames, kSpriteAttributes, values);

    float pair[2] = {m_position.x, m_position.y};
    wstringToFloat2Within(pair, values[kPosition], -kMostCoordinate, kMostCoordinate);
    m_position = Engine::cVector2(pair[0], pair[1]);
    int hotspot[2] = {m_hotspot.x, m_hotspot.y};
    wstringToIntPairWithin(hotspot, values[kHotspot], -kMostHotspot, kMostHotspot);
    m_hotspot.x = hotspot[0];
    m_hotspot.y = hotspot[1];
    wstringToUIntWithin(m_anchor, values[kAnchor], 0u, kLastAnchor);

    float alpha = 1.0f;
    wstringToFloatWithin(alpha, values[kAlpha], 0.0f, 1.0f);
    DXColor color(1.0f, 1.0f, 1.0f, alpha);
    wstringToColor(color, values[kColor]);
    // Also sets m_alpha, taken from the alpha byte of the finished colour.
    setColor(color.toArgb());

    std::string textureName;
    wstringToString(textureName, values[kTexture]);
    if (!textureName.empty())
    {
        // The lookup hands over a use of its own. If it returns the texture already held, that
        // extra use is released below and the sprite still owns exactly one.
        Engine::cTexture* texture = gfxGetLayoutTexture(textureName, "Sprite");
        // The sprite's previous texture use is given back before the new one is taken over.
        if (texture != m_texture)
            releaseTexture();
        else if (texture)
            texture->release();
        m_texture = texture;
        m_drawState.m_texture = texture;
        if (texture)
            gfxRenderer::getInstance()->setTexture(texture->getDeviceTexture(), 0);
    }
    else
    {
        m_drawState.m_texture = nullptr;
    }

    bool flipV = false;
    bool flipH = false;
    wstringToBool(flipV, values[kFlipV]);
    wstringToBool(flipH, values[kFlipH]);
    // Stored directly rather than through setFlip, since applyRect below computes the coordinates
    // once with everything in place.
    m_flipV = flipV;
    m_flipH = flipH;

    float rectValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const bool hasRect = wstringToFloat4Within(rectValues, values[kRect], -kMostCoordinate, kMostCoordinate) != nullptr;
    Engine::cRect rect;
    rect.empty = true;
    if (hasRect)
    {
        rect = Engine::cRect(rectValues[0], rectValues[1], rectValues[2], rectValues[3]);
    }
    // Kept before getTextureRect may replace rect. The width and height from the XML give the
    // drawn size when sprite_size does not, while the resource's rect says which part of the
    // texture to cut.
    const float readWidth = rect.right;
    const float readHeight = rect.bottom;
    float size[2] = {readWidth, readHeight};
    wstringToFloat2Within(size, values[kSpriteSize], 0.0f, kMostCoordinate);
    if (!textureName.empty())
        resources->getTextureRect(textureName, rect);
    // Absent a texture there is nothing to cut; an untextured quad keeps its coordinates.
    m_scale = Engine::cVector2(1.0f, 1.0f);
    applyRect(rect);
    const int rectW = Engine::truncateToInt(m_rect.right);
    const int rectH = Engine::truncateToInt(m_rect.bottom);
    // Makes the drawn size equal the XML rect first, so that setSize rescales the hotspot from
    // there. With an XML rect of 64 by 32 over a 128 by 64 resource rect the scale is 0.5; a
    // sprite_size of 32 by 16 then makes it 0.25 and halves the hotspot.
    m_scale.x = rectW != 0 ? readWidth / static_cast<float>(rectW) : 0.0f;
    m_scale.y = rectH != 0 ? readHeight / static_cast<float>(rectH) : 0.0f;
    // A width or height of 0 counts as no size given: the sprite is drawn at its rect's own size
    // and the hotspot stays as read.
    if (size[0] == 0.0f || size[1] == 0.0f)
        m_scale = Engine::cVector2(1.0f, 1.0f);
    else
        setSize(size[0], size[1]);

    bool useFilter = false;
    wstringToBool(useFilter, values[kUseFilter]);
    setUseFilter(useFilter);
}

void gfxSprite::setSize(float width, float height)
{
    // Read before m_scale changes, since the hotspot moves by the ratio of new to old size. Going
    // from 64 to 100 wide takes a hotspot x of 32 to 50.
    const int oldW = getDrawnWidth();
    const int oldH = getDrawnHeight();
    const int rectW = Engine::truncateToInt(m_rect.right);
    const int rectH = Engine::truncateToInt(m_rect.bottom);
    // A zero-sized rect has no scale that gives the size; it stays undrawn.
    m_scale.x = rectW != 0 ? width / static_cast<float>(rectW) : 0.0f;
    m_scale.y = rectH != 0 ? height / static_cast<float>(rectH) : 0.0f;
    // With no old width there is no ratio, and the hotspot stays. The result is cut to whole
    // pixels, so resizing back may not restore it: 5 at width 10 becomes 1 at width 3, then 3 at
    // width 10.
    if (oldW != 0)
        m_hotspot.x = Engine::truncateToInt(width / static_cast<float>(oldW) * static_cast<float>(m_hotspot.x));
    if (oldH != 0)
        m_hotspot.y = Engine::truncateToInt(height / static_cast<float>(oldH) * static_cast<float>(m_hotspot.y));
}

void gfxSprite::applyRect(const Engine::cRect& rect)
{
    m_rect = rect;
    m_rect.empty = rect.empty;
    // The rect is stored even so, because the drawn size depends on it with or without a texture.
    if (!m_texture)
        return;
    const float w = static_cast<float>(m_texture->getTextureWidth());
    const float h = static_cast<float>(m_texture->getTextureHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    // Pulled in by 0.49 of a texel on each side so that filtering does not pick up neighbouring
    // pixels of a shared texture. A 32 wide rect at 64 in a 256 wide texture runs from 64.49 / 256
    // to 95.51 / 256.
    const float uL = rect.left / w + 0.49f / w;
    const float uR = (rect.left + rect.right) / w - 0.49f / w;
    const float vT = rect.top / h + 0.49f / h;
    const float vB = (rect.top + rect.bottom) / h - 0.49f / h;
    Engine::sSpriteVertex* v = m_drawState.m_vertices;
    // flipH swaps the left and right coordinates, flipV the top and bottom ones.
    v[0].m_u = m_flipH ? uR : uL; v[0].m_v = m_flipV ? vB : vT;
    v[1].m_u = m_flipH ? uL : uR; v[1].m_v = m_flipV ? vB : vT;
    v[2].m_u = m_flipH ? uR : uL; v[2].m_v = m_flipV ? vT : vB;
    v[3].m_u = m_flipH ? uL : uR; v[3].m_v = m_flipV ? vT : vB;
}

bool gfxSprite::hasDeviceTexture() const
{
    return m_texture && m_texture->getDeviceTexture();
}

int gfxSprite::getDrawnWidth() const
{
    // The rect's width is cut before scaling, and setSize divides by the same cut width: 10.9 at
    // scale 1.5 gives 15, not 16.
    return Engine::truncateToInt(static_cast<float>(Engine::truncateToInt(m_rect.right)) * m_scale.x);
}

int gfxSprite::getDrawnHeight() const
{
    return Engine::truncateToInt(static_cast<float>(Engine::truncateToInt(m_rect.bottom)) * m_scale.y);
}
