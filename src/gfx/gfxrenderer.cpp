// The batching renderer: the quad batches, the device-state caches, projection and stencil clips.
#include "gfx/gfxrenderer.h"

#include "gfx/gfxbatchqueue.h"
#include "clock.h"
#include "debug.h"
#include "graphics/graphics.h"
#include "mathutil.h"
#include "resource/texture.h"

#include <algorithm>

namespace
{
    // The renderer goes away with destroyInstance, but the other values here are statics of their
    // own: the logical size, the stencil counter and the particle flush carry over to the next
    // instance.
    gfxRenderer* s_instance = nullptr;
    int s_screenWidth = 960;
    int s_screenHeight = 640;
    bool s_screenSizeChanged = false;
    // The stencil value the next clip rectangle gets. Rectangles use 1 to 254; 0 is kept for
    // pixels that belong to none, since the full stencil clear writes it.
    uint8_t s_stencilRef = 1;
    void (*s_particleFlush)() = nullptr;

    // The indices are 16-bit and a quad takes four vertices: 16384 * 4 = 65536, so the last vertex
    // is 65535, the highest index that fits.
    constexpr uint32_t kMaxQuads = 16384;

    // The box of four vertices (every queued quad's, every tile of a tiled image: the comparisons
    // are written out, with what std::min and std::max would pick, so that the sanitizer builds
    // keep no box in memory for references to point at).
    gfxBatchQueue::sBox boxOf(const Engine::sSpriteVertex* v)
    {
        // Starting from the first vertex rather than from fixed limits makes the box right for any
        // corner order, so sprite and particle quads can share this.
        gfxBatchQueue::sBox box{v[0].m_x, v[0].m_y, v[0].m_x, v[0].m_y};
        for (int i = 1; i < 4; ++i)
        {
            const float x = v[i].m_x;
            const float y = v[i].m_y;
            box.m_minX = x < box.m_minX ? x : box.m_minX;
            box.m_maxX = box.m_maxX < x ? x : box.m_maxX;
            box.m_minY = y < box.m_minY ? y : box.m_minY;
            box.m_maxY = box.m_maxY < y ? y : box.m_maxY;
        }
        return box;
    }

    // Null without a graphics instance or when it is of another class, so callers test the result
    // before using it.
    Engine::cGraphics* graphics()
    {
        return dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::getInstance());
    }
}

gfxRenderer::gfxRenderer() : m_batches(std::make_unique<gfxBatchQueue>())
{
    // The device is fetched once, here. Without one the renderer still queues quads and keeps its
    // caches, and the device calls are skipped.
    if (Engine::cGraphics* g = graphics())
        m_device = g->getDevice();
    m_developerMode = std::make_unique<gfxDeveloperMode>();
    m_fpsStart = Engine::getClock().monotonicMicroseconds();
}

gfxRenderer::~gfxRenderer() = default;

gfxRenderer* gfxRenderer::getInstance()
{
    if (!s_instance)
        s_instance = new gfxRenderer();
    return s_instance;
}

gfxRenderer* gfxRenderer::findInstance()
{
    return s_instance;
}

void gfxRenderer::destroyInstance()
{
    delete s_instance;
    // Cleared so that findInstance answers null and getInstance builds a new renderer instead of
    // handing out the deleted one.
    s_instance = nullptr;
}

// The renderer owns the returned object, so the pointer must not be kept past destroyInstance.
gfxDeveloperMode* gfxRenderer::getDeveloperMode()
{
    return getInstance()->m_developerMode.get();
}

int gfxRenderer::getScreenWidth() { return s_screenWidth; }
int gfxRenderer::getScreenHeight() { return s_screenHeight; }
bool gfxRenderer::isScreenSizeChanged() { return s_screenSizeChanged; }
void gfxRenderer::setParticleFlush(void (*flush)()) { s_particleFlush = flush; }
float gfxRenderer::getFps() { return s_instance ? s_instance->m_fps : 21.0f; }

// A failed call is logged with its text and code and nothing more: no retry, and the caller
// carries on.
void gfxRenderer::report(Engine::eDeviceResult result, const char* call)
{
    if (Engine::failed(result))
        Engine::debugLog("[EE] Call %s with error %d", call, Engine::resultCode(result));
}

bool gfxRenderer::init(int quads, int width, int height)
{
    // A negative count becomes 0, with which queue drops each quad; 20000 becomes 16384.
    const uint32_t count = std::min<uint32_t>(quads > 0 ? static_cast<uint32_t>(quads) : 0u, kMaxQuads);
    m_batches->clear();
    m_capacity = count;
    m_indices.assign(count * 6, 0);
    for (uint32_t q = 0; q < count; ++q)
    {
        // Quad 1 gets the indices 4, 5, 6 and 5, 6, 7: two triangles sharing the edge between its
        // second and third vertices. The pattern is the same for every quad, so it is built once
        // and serves any batch from its start.
        const uint16_t v = static_cast<uint16_t>(q * 4);
        uint16_t* i = &m_indices[q * 6];
        i[0] = v; i[1] = v + 1; i[2] = v + 2;
        i[3] = v + 1; i[4] = v + 2; i[5] = v + 3;
    }
    if (width != -1)
        s_screenWidth = width;
    if (height != -1)
        s_screenHeight = height;
    if (m_device)
    {
        m_device->setRenderState(Engine::eRenderState::kLighting, 0);
        // The two triangles of the index pattern wind in opposite directions for sprite corners,
        // so culling either side would lose half of each quad.
        m_device->setRenderState(Engine::eRenderState::kCullMode, static_cast<uint32_t>(Engine::eCull::kNone));
    }
    setAlphaBlend(true);
    setBlend(kDefaultSrcBlend, kDefaultDstBlend);
    clear(0.0f, 0.0f, 0.0f, 1.0f);
    m_developerMode->setEnabled(true);
    return true;
}

bool gfxRenderer::beginScene()
{
    // Quads still waiting at this point are discarded, not drawn, so queue only after the scene
    // has begun or flush before it.
    m_batches->clear();
    if (Engine::cGraphics* g = graphics())
    {
        if (g->getWidth() != s_screenWidth || g->getHeight() != s_screenHeight)
        {
            s_screenWidth = g->getWidth();
            s_screenHeight = g->getHeight();
            s_screenSizeChanged = true;
        }
    }
    if (m_device)
        m_device->beginScene();
    return true;
}

void gfxRenderer::endScene()
{
    // Sprites and particles queued last are drawn before the scene closes.
    flush();
    // Unbinding through the cache keeps it in step with the device, so the next scene's first
    // textured batch really sets its texture.
    if (m_stageTexture[0])
        setTexture(nullptr, 0);
    if (m_device)
        m_device->endScene();
    s_screenSizeChanged = false;

    ++m_fpsFrames;
    const uint64_t now = Engine::getClock().monotonicMicroseconds();
    // The times are unsigned: with an earlier time the subtraction below would wrap round to a
    // huge span.
    if (now < m_fpsStart)
    {
        // Another clock was installed: measure from here on.
        m_fpsStart = now;
        m_fpsFrames = 0;
    }
    else if (now >= m_fpsStart + 1000000)
    {
        // For example, 61 scenes in 1016667 microseconds give 61 * 1e6 / 1016667, about 60. Until
        // a full second has passed the previous rate stands.
        m_fps = static_cast<float>(static_cast<double>(m_fpsFrames) * 1e6 / static_cast<double>(now - m_fpsStart));
        m_fpsFrames = 0;
        m_fpsStart = now;
    }
}

void gfxRenderer::clear(float r, float g, float b, float a)
{
    // Truncates rather than rounds: 0.5 gives 127. The mask keeps one channel from spilling into
    // the bits of the next.
    auto byte = [](float c) { return static_cast<uint32_t>(Engine::truncateToInt(c * 255.0f)) & 0xFFu; };
    // Packed as alpha, red, green, blue from the top byte down; opaque black is 0xFF000000.
    const uint32_t color = (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
    if (m_device)
        m_device->clear(0, nullptr, Engine::kClearTarget, color, 1.0f, 0);
}

uint32_t gfxRenderer::getQueuedQuads() const
{
    return m_batches->getQuads();
}

void gfxRenderer::addQuad(const sSpriteDrawState& quad)
{
    // The box decides the drawing order twice: against the waiting particles here and against the
    // later batches in the queue.
    const gfxBatchQueue::sBox box = boxOf(quad.m_vertices);
    // Particles queued under the quad go first; those elsewhere may wait for more of their kind.
    if (s_particleFlush && m_particleCover.overlaps(box.m_minX, box.m_minY, box.m_maxX, box.m_maxY))
        s_particleFlush();
    sBatchState state;
    // Only the pointer is stored, and flushBatches asks it for the device texture when drawing, so
    // the texture must live until then.
    state.m_texture = quad.m_texture;
    state.m_srcBlend = quad.m_srcBlend;
    state.m_dstBlend = quad.m_dstBlend;
    state.m_useFilter = quad.m_useFilter;
    queue(state, quad.m_vertices, box, false);
}

void gfxRenderer::addQuadsAt(sSpriteDrawState& quad, const float (&corners)[4][2], const float* xs, uint32_t across, const float* ys,
                             uint32_t down)
{
    // An empty grid leaves the quad's vertices as they were.
    if (across == 0 || down == 0)
        return;
    // Adding a point's coordinate to each corner keeps their order (rounding is monotonic), so the
    // moved corners' box is the corners' box moved, to the bit.
    Engine::sSpriteVertex origin[4];
    for (int i = 0; i < 4; ++i)
    {
        origin[i].m_x = corners[i][0];
        origin[i].m_y = corners[i][1];
    }
    const gfxBatchQueue::sBox box = boxOf(origin);
    sBatchState state;
    state.m_texture = quad.m_texture;
    state.m_srcBlend = quad.m_srcBlend;
    state.m_dstBlend = quad.m_dstBlend;
    state.m_useFilter = quad.m_useFilter;
    Engine::sSpriteVertex* v = quad.m_vertices;
    for (uint32_t j = 0; j < down; ++j)
    {
        // The y coordinates hold for the whole row, so they are written once here and only x
        // changes from tile to tile.
        const float y = ys[j];
        for (int k = 0; k < 4; ++k)
            v[k].m_y = y + corners[k][1];
        for (uint32_t i = 0; i < across; ++i)
        {
            const float x = xs[i];
            for (int k = 0; k < 4; ++k)
                v[k].m_x = x + corners[k][0];
            // Corners spanning 0 to 32 at x = 64 give a box from 64 to 96.
            const gfxBatchQueue::sBox moved{x + box.m_minX, y + box.m_minY, x + box.m_maxX, y + box.m_maxY};
            // Tested for each tile, not once for the grid, so particles lying beside the tiles can
            // go on waiting.
            if (s_particleFlush && m_particleCover.overlaps(moved.m_minX, moved.m_minY, moved.m_maxX, moved.m_maxY))
                s_particleFlush();
            queue(state, v, moved, false);
        }
    }
}

void gfxRenderer::addParticleQuads(const Engine::sSpriteVertex* vertices, uint32_t quads, Engine::iTexture* texture,
                                   bool alphaBlend, uint32_t srcBlend, uint32_t dstBlend)
{
    sBatchState state;
    // Particles bring a device texture directly; flushBatches uses it when the state has no
    // m_texture.
    state.m_deviceTexture = texture;
    state.m_alphaBlend = alphaBlend;
    state.m_srcBlend = srcBlend;
    state.m_dstBlend = dstBlend;
    for (uint32_t q = 0; q < quads; ++q)
    {
        const Engine::sSpriteVertex* p = vertices + 4 * q;
        // Unlike addQuad, this does not ask for the particle flush: these quads are what that
        // flush hands over, and asking again would re-enter it.
        queue(state, p, boxOf(p), true);
    }
}

void gfxRenderer::queue(const sBatchState& state, const Engine::sSpriteVertex* vertices, const gfxBatchQueue::sBox& box,
                        bool aroundCorners)
{
    // Batches too small for even one quad keep nothing.
    if (m_capacity == 0)
        return;
    // Checked before adding, so the batches together never exceed the capacity and the index
    // pattern covers any one of them. With a capacity of 2, the third quad first draws the other
    // two. It calls flushBatches, not flush, because the particle flush may be what is queueing
    // here.
    if (m_batches->getQuads() + 1 > m_capacity)
        flushBatches();
    m_batches->add(state, vertices, box, aroundCorners);
}

void gfxRenderer::queueParticleQuad(float minX, float minY, float maxX, float maxY)
{
    m_particleCover.mark(minX, minY, maxX, maxY);
}

void gfxRenderer::flush()
{
    // Sprites already batched are drawn before the particle flush adds its quads, and the last
    // call then draws those.
    flushBatches();
    if (s_particleFlush)
        s_particleFlush();
    // The particles handed over by the library's flush.
    flushBatches();
}

void gfxRenderer::flushBatches()
{
    for (size_t b = 0; b < m_batches->getCount(); ++b)
    {
        const gfxBatchQueue::sBatch& batch = m_batches->getBatch(b);
        const sBatchState& state = batch.m_state;
        // Texture, blending and blend pair go through the caches, so neighbouring batches that
        // share a value send it to the device once.
        setTexture(state.m_texture ? state.m_texture->getDeviceTexture() : state.m_deviceTexture, 0);
        setAlphaBlend(state.m_alphaBlend);
        setBlend(state.m_srcBlend, state.m_dstBlend);
        setLinearFilter();
        setVertexFormat(Engine::kSpriteVertexFormat);
        const auto quads = static_cast<uint32_t>(batch.m_vertices.size() / 4);
        // Ten quads are 40 vertices and 60 indices. Each batch has its own vertex array, so its
        // indices start from 0.
        drawPrimitives(static_cast<uint32_t>(Engine::ePrimitiveType::kTriangleList), quads * 6, sizeof(Engine::sSpriteVertex),
                       batch.m_vertices.data(), m_indices.data());
    }
    // Emptied only after the loop, because the draws read the vertices straight from the batches.
    m_batches->clear();
}

void gfxRenderer::setTexture(Engine::iTexture* texture, uint32_t stage)
{
    // The cache has two entries; the mask keeps the index inside it, so stage 2 means stage 0.
    stage &= 1u;
    // Compares with what was last set through here. Code that sets a texture on the device
    // directly leaves this cache behind, and a needed call may then be skipped.
    if (m_stageTexture[stage] == texture)
        return;
    m_stageTexture[stage] = texture;
    if (m_device)
        report(m_device->setTexture(stage, texture), "m_device->SetTexture(_stage, _tex)");
}

void gfxRenderer::setAlphaBlend(bool enable)
{
    if (m_alphaBlend == enable)
        return;
    m_alphaBlend = enable;
    if (m_device)
        m_device->setRenderState(Engine::eRenderState::kAlphaBlendEnable, enable ? 1u : 0u);
}

void gfxRenderer::setBlend(uint32_t src, uint32_t dst)
{
    // The cached pair is 64-bit and starts at -1, which no 32-bit value equals, so the first pair
    // always gets through.
    if (m_srcBlend == src && m_dstBlend == dst)
        return;
    m_srcBlend = src;
    m_dstBlend = dst;
    if (m_device)
    {
        m_device->setRenderState(Engine::eRenderState::kSrcBlend, src);
        m_device->setRenderState(Engine::eRenderState::kDestBlend, dst);
    }
}

void gfxRenderer::setVertexFormat(uint32_t fvf)
{
    // Only remembered here; drawPrimitives passes it to the device just before drawing.
    m_vertexFormat = fvf;
}

void gfxRenderer::applyVertexFormat(uint32_t fvf)
{
    m_vertexFormat = fvf;
    if (!m_device || m_lastVertexFormat == fvf)
        return;
    m_device->setVertexFormat(fvf);
    m_lastVertexFormat = fvf;
}

void gfxRenderer::drawPrimitives(uint32_t type, uint32_t count, uint32_t stride, const void* vertices, const uint16_t* indices)
{
    if (count == 0 || !m_device)
        return;
    applyVertexFormat(m_vertexFormat);
    // Counted before the device answers, so failed draws are included.
    ++m_drawCalls;
    const auto primitive = static_cast<Engine::ePrimitiveType>(type);
    // With indices, count is the number of indices: 60 give 40 vertices and 20 triangles. A
    // remainder counts as one more quad, so 9 indices give 8 vertices.
    if (indices)
    {
        // The index pattern addresses four vertices per six indices.
        const uint32_t vertexCount = count / 6 * 4 + (count % 6 ? 4 : 0);
        report(m_device->drawIndexedPrimitiveUP(primitive, 0, vertexCount, count / 3, indices, vertices, stride),
               "m_device->DrawIndexedPrimitiveUP((D3DPRIMITIVETYPE)_type, 0, _count, _count / 3, _ib, D3DFMT_INDEX16, _vb, _stride)");
    }
    else
    {
        report(m_device->drawPrimitiveUP(primitive, count, vertices, stride),
               "m_device->DrawPrimitiveUP((D3DPRIMITIVETYPE)_type, _count,_vb, _stride)");
    }
}

void gfxRenderer::setLinearFilter()
{
    if (!m_device)
        return;
    m_device->setTextureStageState(0, Engine::eTextureStageState::kMagFilter, static_cast<uint32_t>(Engine::eTextureFilter::kLinear));
    m_device->setTextureStageState(0, Engine::eTextureStageState::kMinFilter, static_cast<uint32_t>(Engine::eTextureFilter::kLinear));
}

void gfxRenderer::getCameraOffset(float& x, float& y) const
{
    x = m_cameraX;
    y = m_cameraY;
}

void gfxRenderer::setCameraOffset(float x, float y)
{
    m_cameraX = x;
    m_cameraY = y;
}

void gfxRenderer::setZoom(float zoom)
{
    m_zoom = zoom;
}

void gfxRenderer::updateProjection()
{
    // The flag lets the first call through even when camera and zoom still equal their starting
    // values.
    if (m_projectionApplied && m_zoom == m_appliedZoom && m_cameraX == m_appliedCameraX && m_cameraY == m_appliedCameraY)
        return;
    m_projectionApplied = true;
    m_appliedZoom = m_zoom;
    m_appliedCameraX = m_cameraX;
    m_appliedCameraY = m_cameraY;
    const float inv = 1.0f / m_zoom;
    // The waiting quads were queued for the old view, so they must be drawn before the projection
    // changes. The new values are already recorded, so a nested call from the particle flush would
    // return at once.
    flush();
    // Zoom divides the visible size: at zoom 2 a width of 960 shows 480 units, from 100 to 580
    // with the camera at 100. The top-left corner stays at the camera offset. Zoom must not be 0.
    const float w = static_cast<float>(s_screenWidth) * inv;
    const float h = static_cast<float>(s_screenHeight) * inv;
    Engine::cMatrix4 projection;
    Engine::cGraphics* g = graphics();
    // With a non-zero orientation the axes trade places: the horizontal range comes from the
    // camera's y and the vertical one from its x.
    if (g && g->getOrientation() != 0)
        projection = Engine::makeOrthoOffCenterLH(m_cameraY, m_cameraY + h, m_cameraX + w, m_cameraX, -8000.0f, 8000.0f);
    else
        projection = Engine::makeOrthoOffCenterLH(m_cameraX, m_cameraX + w, m_cameraY + h, m_cameraY, -8000.0f, 8000.0f);
    if (m_device)
        m_device->setTransform(Engine::eTransform::kProjection, projection);
}

// The recorded camera and zoom are left alone, so updateProjection brings the camera view back
// only once one of them changes.
void gfxRenderer::setOrthoRect(const Engine::cVector2& topLeft, const Engine::cVector2& bottomRight)
{
    flush();
    if (m_device)
        m_device->setTransform(Engine::eTransform::kProjection,
                               Engine::makeOrthoOffCenterLH(topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, -8000.0f, 8000.0f));
}

void gfxRenderer::setClipRect(const Engine::cRect* rect)
{
    if (!m_device)
        return;
    if (!rect)
    {
        m_device->setRenderState(Engine::eRenderState::kStencilEnable, 0);
        return;
    }
    m_device->setRenderState(Engine::eRenderState::kStencilEnable, 1);
    // The values have run out: wiping the whole stencil to 0 removes old marks that would
    // otherwise match when counting restarts at 1.
    if (s_stencilRef == 255)
    {
        m_device->clear(0, nullptr, Engine::kClearStencil, 0, 1.0f, 0);
        s_stencilRef = 1;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    if (Engine::cGraphics* g = graphics())
    {
        // The rectangle is in logical units but the clear works in back-buffer pixels: with 1920
        // pixels for a width of 960, a left edge of 100 becomes 200.
        sx = static_cast<float>(g->getBackBufferWidth()) / static_cast<float>(s_screenWidth);
        sy = static_cast<float>(g->getBackBufferHeight()) / static_cast<float>(s_screenHeight);
    }
    // Edges beyond the int range stop at its ends (the device clips to the viewport).
    const Engine::sDeviceRect area{Engine::truncateToInt(rect->left * sx), Engine::truncateToInt(rect->top * sy),
                                   Engine::truncateToInt(rect->right * sx), Engine::truncateToInt(rect->bottom * sy)};
    // Writes this rectangle's own value into its pixels. Older rectangles hold other values and
    // fail the equal test, so no full clear is needed each time, and a new rectangle replaces the
    // previous one rather than intersecting it.
    m_device->clear(1, &area, Engine::kClearStencil, 0, 1.0f, s_stencilRef);
    m_device->setRenderState(Engine::eRenderState::kStencilRef, s_stencilRef);
    m_device->setRenderState(Engine::eRenderState::kStencilFunc, static_cast<uint32_t>(Engine::eCompare::kEqual));
    // Drawing must leave the marks unchanged, or later quads in the same rectangle would fail the
    // test.
    m_device->setRenderState(Engine::eRenderState::kStencilPass, static_cast<uint32_t>(Engine::eStencilOp::kKeep));
    ++s_stencilRef;
}
