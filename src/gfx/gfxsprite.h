// The textured quad of the drawing layer: a texture (or none), a source rectangle, position,
// hotspot, drawn size, vertex colour and blend pair, queued into the batching renderer.
#pragma once

#include "gfx/gfxobject.h"
#include "gfx/gfxrenderer.h"
#include "rect.h"
#include "vector2.h"

#include <cstdint>

namespace Engine
{
    class iXML;
    class cTexture;
}

// Two ints of a hotspot, in drawn pixels from the quad's top-left corner.
struct sHotspot
{
    int32_t x = 0;
    int32_t y = 0;
};

class gfxSprite : public gfxObject
{
public:
    // No texture, empty rect, scale 0: draws nothing until load or setSize.
    gfxSprite();
    // Scale 1 and loaded from the node's child of that name (the node itself when it has no
    // such child, or when childName is null); a null node loads nothing.
    gfxSprite(Engine::iXML* node, const char* childName);
    // A copy holding one more use of the texture; anchor, flips and alpha start fresh.
    gfxSprite(const gfxSprite& other);
    // Copies the state block and scale, not the anchor, flips or alpha.
    gfxSprite& operator=(const gfxSprite& other);
    // Gives back the sprite's use of its texture.
    ~gfxSprite() override;

    Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    bool& getUseFilter() override { return m_drawState.m_useFilter; }
    void setUseFilter(bool useFilter) override { m_drawState.m_useFilter = useFilter; }
    uint32_t& getColor() override { return m_drawState.m_vertices[0].m_color; }
    // All four corners take the colour; its alpha byte becomes the alpha.
    void setColor(uint32_t argb) override;
    float getAlpha() override { return m_alpha; }
    // Alpha clamped to 0..1, written into the alpha byte of every corner.
    void setAlpha(float alpha) override;
    // Stores the flips and recomputes the texture coordinates when either changes.
    void setFlip(bool flipV, bool flipH) override;
    // Re-creates the texture's device texture after a display reset.
    void reload() override;

    // A new sprite copied from this one.
    virtual gfxSprite* clone();
    // Draws at (x, y) unrotated and unscaled.
    virtual void renderAt(float x, float y);
    // Draws at the sprite's own position.
    virtual void render();
    // Draws this class's quad unrotated and unscaled at every point (xs[i], ys[j]), row j by row:
    // what renderAt queues at each in turn, in one call (a repeated tile). A subclass's own
    // renderAt or renderTransformed is not called.
    void renderTiles(const float* xs, uint32_t across, const float* ys, uint32_t down);
    // Queues the quad at (x, y), rotated (radians) and scaled around the hotspot; vscale 0
    // means hscale.
    virtual void renderTransformed(float x, float y, float rotation, float hscale, float vscale);
    // Stores the hotspot.
    virtual void setHotspot(int x, int y);
    // The hotspot.
    virtual sHotspot& getHotspot() { return m_hotspot; }
    // Sets the source rectangle (x, y, width, height) and its texture coordinates.
    virtual void setRect(const Engine::cRect& rect);
    // Copies the source rectangle.
    virtual void getRect(Engine::cRect& rect);
    // The box of the unscaled rect placed with its hotspot at point.
    virtual void getCorners(const Engine::cVector2& point, Engine::cRect& box);
    // True when point lies in the drawn box shifted by offset (right and bottom excluded).
    virtual bool isInside(const Engine::cVector2& point, const Engine::cVector2& offset);
    // True when point lies in the drawn box grown by (sx, sy) from its top-left corner.
    virtual bool isInsideScaled(const Engine::cVector2& point, float sx, float sy);
    // The blend pair of the quad.
    virtual void setBlend(uint32_t src, uint32_t dst);
    // Takes over a texture use with whole-texture coordinates; the rect is kept.
    virtual void setTexture(Engine::cTexture* texture);
    // Reads the sprite's XML attributes.
    virtual void load(Engine::iXML* node);

    // Sets the drawn size in logical units; the hotspot keeps its relative place.
    void setSize(float width, float height);
    // Stores the rect and recomputes the texture coordinates from it and the flips.
    void applyRect(const Engine::cRect& rect);
    // True when a texture with a device texture is held.
    bool hasDeviceTexture() const;
    // Gives back the texture use; the texture field becomes null.
    void releaseTexture();

    // The drawn width: trunc(trunc(rect width) x scale x).
    int getDrawnWidth() const;
    // The drawn height.
    int getDrawnHeight() const;
    // The texture held, or null.
    Engine::cTexture* getTexture() const { return m_texture; }
    // The quad record as it is queued.
    const sSpriteDrawState& getDrawState() const { return m_drawState; }
    // The scale of the drawn size over the rect.
    const Engine::cVector2& getScale() const { return m_scale; }

protected:
    Engine::cTexture* m_texture = nullptr;
    sSpriteDrawState m_drawState;
    Engine::cRect m_rect;
    Engine::cVector2 m_position;
    sHotspot m_hotspot;
    Engine::cVector2 m_scale;
};
