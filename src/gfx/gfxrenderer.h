// The game's 2D renderer: in-memory batches of sprite and particle quads, one per state, drawn
// with one call each (a quad joins the latest batch of its state unless a later batch overlaps
// it), caches of the device states it touches, camera and zoom, stencil clip rectangles, and the
// inert developer overlay.
#pragma once

#include "device/device.h"
#include "gfx/gfxbatchqueue.h"
#include "gfx/gfxoverlapgrid.h"
#include "graphics/spritevertex.h"
#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cTexture;
}

class gfxSprite;

// The blend pair of sprites and glyphs unless they set their own: straight alpha.
inline constexpr uint32_t kDefaultSrcBlend = static_cast<uint32_t>(Engine::eBlend::kSrcAlpha);
inline constexpr uint32_t kDefaultDstBlend = static_cast<uint32_t>(Engine::eBlend::kInvSrcAlpha);

// One quad as sprites and glyphs queue it: corners top-left, top-right, bottom-left,
// bottom-right, the texture (or none), the blend pair and the filter flag.
struct sSpriteDrawState
{
    Engine::sSpriteVertex m_vertices[4];
    Engine::cTexture* m_texture = nullptr;
    uint32_t m_srcBlend = kDefaultSrcBlend;
    uint32_t m_dstBlend = kDefaultDstBlend;
    bool m_useFilter = false;
};

// Where game code reports debugging information; its markers are drawn at once (the layer is
// not kept).
class gfxDeveloperMode
{
public:
    gfxDeveloperMode();
    virtual ~gfxDeveloperMode();

    gfxDeveloperMode(const gfxDeveloperMode&) = delete;
    gfxDeveloperMode& operator=(const gfxDeveloperMode&) = delete;

    // Accepts a log line of a channel; nothing is kept.
    void log(int channel, const char* format, ...);
    // Outlines a circle.
    void drawCircle(int layer, const Engine::cVector2& centre, float radius, uint32_t color);
    // Draws a line of that width.
    void drawLine(int layer, const Engine::cVector2& from, const Engine::cVector2& to, uint32_t color, float width);
    // Outlines a box centred on the position, turned by the angle (radians).
    void drawRect(int layer, const Engine::cVector2& position, float width, float height, uint32_t color, float angle, bool flag);
    // Unused report hooks; empty.
    void draw();
    void update();
    // Stores the enabled flag and its process-wide copy.
    void setEnabled(bool enabled);
    // The enabled flag.
    bool isEnabled() const { return m_enabled; }
    // Whether the markers (lines, circles, boxes) are drawn: only while a developer tool such as
    // the world editor shows them; otherwise every report is accepted and nothing is drawn.
    void setMarkersShown(bool shown) { m_markersShown = shown; }
    bool areMarkersShown() const { return m_markersShown; }
    // Scrolls the log up by one line while there is room.
    void scrollUp();
    // Scrolls the log down by one line while there is room.
    void scrollDown();
    // Inverts a channel switch (indices below 5).
    void toggleChannel(uint32_t index);
    // A channel switch; false for indices of 5 and above.
    bool isChannelOn(uint32_t index) const { return index < 5 && m_channels[index]; }
    // Empties the log.
    void clearLog();
    // The scroll position of the log.
    int getScroll() const { return m_scroll; }
    // Builds the tower-range sprite from "game/towerinfo.xml", child "range".
    void loadTowerRange();
    // The tower-range sprite, or null.
    gfxSprite* getTowerRange() const { return m_towerRange.get(); }

private:
    bool m_enabled = false;
    bool m_markersShown = false;
    std::list<std::string> m_log;
    int m_scroll = 0;
    bool m_channels[5] = {false, false, true, false, false};
    std::unique_ptr<gfxSprite> m_towerRange;
    std::unique_ptr<gfxSprite> m_empty;
    sSpriteDrawState m_quad;
};

class gfxRenderer
{
public:
    virtual ~gfxRenderer();

    gfxRenderer(const gfxRenderer&) = delete;
    gfxRenderer& operator=(const gfxRenderer&) = delete;

    // The renderer, created on first use from the graphics device's drawing device.
    static gfxRenderer* getInstance();
    // The renderer when one exists, else null (for code that must not create one, such as a
    // clean-up after the renderer was deleted).
    static gfxRenderer* findInstance();
    // Deletes the renderer; the next getInstance makes a new one.
    static void destroyInstance();
    // The developer overlay, creating the renderer first when needed.
    static gfxDeveloperMode* getDeveloperMode();
    // The logical screen width anchors and projection measure against (960 until set).
    static int getScreenWidth();
    // The logical screen height (640 until set).
    static int getScreenHeight();
    // True between the scene begin that found a new logical size and the scene end.
    static bool isScreenSizeChanged();
    // The particle library's flush of its queued particles, run before a queued quad that
    // overlaps them, before every projection change and by flush, so particles drawn earlier stay
    // below; null for none.
    static void setParticleFlush(void (*flush)());
    // The frame rate measured over the scenes ended: once at least a second has passed since the
    // last measurement, frames ÷ elapsed seconds; 21 before the first measurement or without a
    // renderer.
    static float getFps();

    // Sizes the batch (at most 16384 quads), sets the logical size (-1 keeps a side) and the
    // fixed device state, clears to black. Returns true.
    bool init(int quads, int width, int height);
    // Empties the batch, takes the graphics device's game size and opens the device scene.
    bool beginScene();
    // Flushes, clears the stage-0 texture and closes the device scene.
    void endScene();
    // Clears the whole target to the colour (channels 0..1).
    void clear(float r, float g, float b, float a);
    // Queues one quad: it joins the latest batch of its texture, blend pair and filter flag unless
    // a batch queued after that one overlaps it, else it opens a batch of its own after the
    // others. The particle library's queue goes into the batches first when the quad overlaps it;
    // every batch is drawn first when the batches hold as many quads as init allowed.
    void addQuad(const sSpriteDrawState& quad);
    // Queues the quad at every point (xs[i], ys[j]), row j by row, exactly as addQuad would queue
    // it at each in turn: the corners, in the vertices' order, are offsets from the point, written
    // into the quad's vertices before it is queued (the quad keeps the last point's). The box of
    // each is the corners' box moved to its point, worked out once.
    void addQuadsAt(sSpriteDrawState& quad, const float (&corners)[4][2], const float* xs, uint32_t across, const float* ys,
                    uint32_t down);
    // Queues particle quads of the particle library (vertices in its corner order: top-left,
    // top-right, bottom-right, bottom-left) with their texture, alpha blending and blend pair, by
    // the same rule as addQuad; additive quads pass over the additive batches they overlap (the
    // sum does not depend on the order).
    void addParticleQuads(const Engine::sSpriteVertex* vertices, uint32_t quads, Engine::iTexture* texture, bool alphaBlend,
                          uint32_t srcBlend, uint32_t dstBlend);
    // Draws and empties the batches in their order, then the particles queued; nothing when both
    // are empty.
    void flush();
    // The sprites and the particle library's queue wait side by side as long as they do not
    // overlap: the box (game units) of a particle quad the library queued, so that a sprite
    // queued over it has the library's queue go into the batches first.
    void queueParticleQuad(float minX, float minY, float maxX, float maxY);
    // Draws and empties the batches alone, leaving the particle library's queue (for a device
    // that draws particles itself).
    void flushBatches();
    // The particle library drew its queue.
    void particlesDrawn() { m_particleCover.clear(); }
    // Sets the texture of stage (lowest bit) when it differs from the cached one.
    void setTexture(Engine::iTexture* texture, uint32_t stage);
    // Switches alpha blending when it differs from the cached value.
    void setAlphaBlend(bool enable);
    // Sets the blend pair when it differs from the cached pair.
    void setBlend(uint32_t src, uint32_t dst);
    // The vertex format of the next drawPrimitives.
    void setVertexFormat(uint32_t fvf);
    // Sets the vertex format on the device now when it differs from the cached one: for a device
    // that draws from buffers of its own (the particles' ring), so that the cache stays true.
    void applyVertexFormat(uint32_t fvf);
    // Draws from memory: count 16-bit indices with indices, else count primitives; nothing for 0.
    void drawPrimitives(uint32_t type, uint32_t count, uint32_t stride, const void* vertices, const uint16_t* indices);
    // Linear magnification and minification on stage 0.
    void setLinearFilter();
    // The camera offset.
    void getCameraOffset(float& x, float& y) const;
    // Sets the camera offset; applied by updateProjection.
    void setCameraOffset(float x, float y);
    // Sets the zoom; applied by updateProjection.
    void setZoom(float zoom);
    // The zoom.
    float getZoom() const { return m_zoom; }
    // Applies camera offset and zoom to the projection when they changed.
    void updateProjection();
    // Flushes and shows the box from topLeft to bottomRight.
    void setOrthoRect(const Engine::cVector2& topLeft, const Engine::cVector2& bottomRight);
    // Clips later drawing to the rectangle through the stencil; null stops clipping. The caller
    // flushes first.
    void setClipRect(const Engine::cRect* rect);

    // The drawing device the renderer draws on, or null without a graphics device. Code that
    // sets device states of its own flushes the batch first.
    Engine::iDevice* getDevice() const { return m_device; }

    // Draw calls made since the renderer was created (a figure for tests and benchmarks).
    uint32_t getDrawCallCount() const { return m_drawCalls; }
    // Quads waiting in the batches.
    uint32_t getQueuedQuads() const;

private:
    gfxRenderer();
    void report(Engine::eDeviceResult result, const char* call);
    // Adds one quad lying in the box to the batches, drawing them first when full: its vertices
    // in the sprite corner order or, with aroundCorners, in the particles' order round it.
    void queue(const sBatchState& state, const Engine::sSpriteVertex* vertices, const gfxBatchQueue::sBox& box, bool aroundCorners);

    Engine::iDevice* m_device = nullptr;
    Engine::iTexture* m_stageTexture[2] = {nullptr, nullptr};
    int64_t m_srcBlend = -1;
    int64_t m_dstBlend = -1;
    uint32_t m_vertexFormat = 0;
    uint32_t m_lastVertexFormat = 0;
    bool m_alphaBlend = false;

    float m_cameraX = 0.0f;
    float m_cameraY = 0.0f;
    float m_zoom = 1.0f;
    float m_appliedCameraX = 0.0f;
    float m_appliedCameraY = 0.0f;
    float m_appliedZoom = 1.0f;
    bool m_projectionApplied = false;

    // The batches waiting to be drawn, in their order.
    std::unique_ptr<gfxBatchQueue> m_batches;
    // The quads the batches may hold together (init's count) and the index pattern of as many.
    uint32_t m_capacity = 0;
    std::vector<uint16_t> m_indices;
    uint32_t m_drawCalls = 0;
    // Where the particle library's queue lies.
    gfxOverlapGrid m_particleCover;

    std::unique_ptr<gfxDeveloperMode> m_developerMode;

    // The frame-rate measurement: scenes ended since it started, when it started (monotonic
    // microseconds) and the last rate.
    uint32_t m_fpsFrames = 0;
    uint64_t m_fpsStart = 0;
    float m_fps = 21.0f;
};
