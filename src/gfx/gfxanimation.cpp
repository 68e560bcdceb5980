// Frame animations: timing and play modes, cells cut from one texture, and frame lists.
#include "gfx/gfxanimation.h"

#include "boundedconvert.h"
#include "debug.h"
#include "convert.h"
#include "mathutil.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    constexpr int kMostSheetFrames = 1000000;
    // Every mode bit (once, backwards, ping-pong); the farthest a place or a hotspot may reach.
    constexpr unsigned kAllModes = kAnimationOnce | kAnimationBackwards | kAnimationPingPong;
    constexpr float kMostCoordinate = 1.0e6f;
    constexpr int kMostHotspot = 1000000;
    // Far beyond any display: a frame's update catches up at most a few dozen frames, where a
    // damaged rate would step through billions of them in one update.
    constexpr float kMostFramesPerSecond = 1000.0f;

    // The shared end-of-sequence rule; returns false when playing stops.
    template <typename SetFrame>
    void advance(bool& playing, uint32_t mode, int frameCount, int& frame, int& step, float frameTime, float& elapsed, float dt,
                 SetFrame setFrame)
    {
        if (!playing || frameCount <= 1)
            return;
        elapsed += dt;
        if (elapsed < frameTime)
            return;
        // A non-positive frame time would never use the elapsed time up.
        if (frameTime <= 0.0f)
        {
            elapsed = 0.0f;
            return;
        }
        while (elapsed >= frameTime)
        {
            elapsed -= frameTime;
            const int next = frame + step;
            if (next == frameCount || next < 0)
            {
                if (mode & kAnimationOnce)
                {
                    playing = false;
                    return;
                }
                if (mode & kAnimationPingPong)
                    step = -step;
                else
                    frame = (mode & kAnimationBackwards) ? frameCount : -1;
            }
            setFrame(frame + step);
        }
    }

    float readFrameTime(Engine::iXML* node)
    {
        float fps = 30.0f;
        // 0 (a still) and below leave the frame as it is.
        wstringToFloatWithin(fps, node->getAttribute("fps"), -kMostFramesPerSecond, kMostFramesPerSecond);
        return 1.0f / fps;
    }
}

gfxAnimation2::gfxAnimation2(Engine::iXML* node) : gfxSprite(node, nullptr)
{
    if (node)
        load(node);
}

gfxAnimation2::gfxAnimation2(Engine::iXML* node, const char* childName) : gfxSprite(node, childName)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child) && child)
        load(child);
}

void gfxAnimation2::load(Engine::iXML* node)
{
    if (!node)
        return;
    m_frameTime = readFrameTime(node);
    wstringToUIntWithin(m_mode, node->getAttribute("mode"), 0u, kAllModes);
    // A sheet of a million frames is far beyond any texture; the bound keeps the cells' offsets exact.
    wstringToIntWithin(m_frameCount, node->getAttribute("frames"), 0, kMostSheetFrames);
    m_baseRect = m_rect;
    m_baseRect.empty = m_rect.empty;
}

void gfxAnimation2::update(float dt)
{
    advance(m_playing, m_mode, m_frameCount, m_frame, m_step, m_frameTime, m_elapsed, dt, [this](int f) { setFrame(f); });
}

void gfxAnimation2::setPlaying(bool playing)
{
    if (m_frameCount <= 1)
        return;
    m_playing = playing;
}

void gfxAnimation2::setMode(uint32_t mode)
{
    m_mode = mode;
    m_step = (mode & kAnimationBackwards) ? -1 : 1;
}

void gfxAnimation2::setFrame(int index)
{
    if (m_frameCount <= 0)
        return;
    int f = index % m_frameCount;
    if (f < 0)
        f += m_frameCount;
    m_frame = f;
    const int cw = Engine::truncateToInt(m_rect.right);
    const int ch = Engine::truncateToInt(m_rect.bottom);
    // Cells need a size, a texture of their own and an image at least one cell wide.
    if (cw <= 0 || ch <= 0 || !m_texture || m_texture->isAtlas())
        return;
    const int iw = m_texture->getImageWidth();
    const int columns = iw / cw;
    if (columns <= 0)
        return;
    Engine::cRect r = m_baseRect;
    r.empty = m_baseRect.empty;
    // Offsets are worked out wide: the base rect comes from a file and may sit anywhere.
    r.left = static_cast<float>(static_cast<double>(cw) * f) + m_baseRect.left;
    if (r.left > static_cast<float>(iw - cw))
    {
        const long long first = Engine::truncateToInt(static_cast<float>(iw) - m_baseRect.left) / cw;
        const long long g = f - first;
        r.left = static_cast<float>(cw * (g % columns));
        r.top = static_cast<float>(static_cast<double>(g / columns + 1) * ch) + m_baseRect.top;
    }
    setRect(r);
}

gfxAnimation::gfxAnimation(Engine::iXML* node) : gfxSprite(node, nullptr)
{
    if (node)
        load(node);
}

gfxAnimation::gfxAnimation(Engine::iXML* node, const char* childName) : gfxSprite(node, nullptr)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child) && child)
        load(child);
    else
        Engine::debugLog("Can't load '%s' animation", childName ? childName : "");
}

gfxAnimation::~gfxAnimation()
{
    for (sAnimationFrame& frame : m_frames)
    {
        if (frame.m_texture && frame.m_texture->isUsed() && frame.m_texture->release())
            delete frame.m_texture;
    }
}

void gfxAnimation::load(Engine::iXML* node)
{
    if (!node)
        return;
    m_frameTime = readFrameTime(node);
    wstringToUIntWithin(m_mode, node->getAttribute("mode"), 0u, kAllModes);
    float position[2] = {m_animationPosition.x, m_animationPosition.y};
    wstringToFloat2Within(position, node->getAttribute("position"), -kMostCoordinate, kMostCoordinate);
    m_animationPosition = Engine::cVector2(position[0], position[1]);
    int hotspot[2] = {m_hotspotOffset.x, m_hotspotOffset.y};
    wstringToIntPairWithin(hotspot, node->getAttribute("hotspot"), -kMostHotspot, kMostHotspot);
    m_hotspotOffset.x = hotspot[0];
    m_hotspotOffset.y = hotspot[1];

    int count = 0;
    Engine::iXML* child = nullptr;
    while (node->getChildAt(static_cast<unsigned>(count), child, nullptr))
        ++count;
    m_frameCount = count;
    m_frames.reserve(m_frames.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        if (!node->getChildAt(static_cast<unsigned>(i), child, nullptr) || !child)
            continue;
        gfxSprite::load(child);
        sAnimationFrame frame;
        frame.m_texture = m_texture;
        frame.m_drawState = m_drawState;
        frame.m_rect = m_rect;
        frame.m_rect.empty = m_rect.empty;
        frame.m_position = m_position;
        frame.m_hotspot = m_hotspot;
        // Each frame record holds a use of its texture besides the one the sprite shows.
        if (frame.m_texture)
            frame.m_texture->addRef();
        m_frames.push_back(frame);
    }
    setFrame(0);
}

void gfxAnimation::update(float dt)
{
    advance(m_playing, m_mode, m_frameCount, m_frame, m_step, m_frameTime, m_elapsed, dt, [this](int f) { setFrame(f); });
}

void gfxAnimation::setMode(uint32_t mode)
{
    m_mode = mode;
    m_step = (mode & kAnimationBackwards) ? -1 : 1;
}

void gfxAnimation::setFrame(int index)
{
    // Without frame records there is nothing to show.
    if (m_frames.empty())
        return;
    const unsigned last = static_cast<unsigned>(m_frames.size() - 1);
    const unsigned f = std::min(static_cast<unsigned>(index), last);
    m_frame = static_cast<int>(f);
    const sAnimationFrame& frame = m_frames[f];
    if (frame.m_texture != m_texture)
    {
        releaseTexture();
        m_texture = frame.m_texture;
        if (m_texture)
            m_texture->addRef();
    }
    m_drawState = frame.m_drawState;
    m_rect = frame.m_rect;
    m_rect.empty = frame.m_rect.empty;
    m_hotspot.x = frame.m_hotspot.x + m_hotspotOffset.x;
    m_hotspot.y = frame.m_hotspot.y + m_hotspotOffset.y;
    m_position = m_animationPosition;
    m_drawState.m_useFilter = m_frameFilter;
}
