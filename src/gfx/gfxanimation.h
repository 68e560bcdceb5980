// Frame animations: gfxAnimation2 cuts equal cells from one texture, gfxAnimation plays a list
// of whole sprite states; both advance with the elapsed time their owner hands to update.
#pragma once

#include "gfx/gfxsprite.h"

#include <cstdint>
#include <vector>

// Play-mode bits: what happens at the end of the sequence.
enum eAnimationMode : uint32_t
{
    kAnimationOnce = 1,      // stop on the last frame shown
    kAnimationBackwards = 2, // step -1 (through setMode); loops restart from the last frame
    kAnimationPingPong = 4,  // reverse the step
};

// One frame of gfxAnimation: a sprite's state block.
struct sAnimationFrame
{
    Engine::cTexture* m_texture = nullptr;
    sSpriteDrawState m_drawState;
    Engine::cRect m_rect;
    Engine::cVector2 m_position;
    sHotspot m_hotspot;
};

class gfxAnimation2 : public gfxSprite
{
public:
    // The sprite and the animation both read from the node.
    explicit gfxAnimation2(Engine::iXML* node);
    // The sprite from the node's child of that name (or the node); the animation only from
    // the child when it exists.
    gfxAnimation2(Engine::iXML* node, const char* childName);

    // Reads "fps", "mode" and "frames"; the current rect becomes the first cell.
    void load(Engine::iXML* node) override;
    // Advances by dt seconds, skipping frames rather than slowing down.
    virtual void update(float dt);
    // Starts or stops; an animation of one frame or fewer stays stopped.
    virtual void setPlaying(bool playing);
    // True while playing.
    virtual bool isPlaying() { return m_playing; }
    // The mode bits.
    virtual uint32_t getMode() { return m_mode; }
    // Stores the mode; the step becomes -1 with the backwards bit, else +1.
    virtual void setMode(uint32_t mode);
    // The number of cells.
    virtual int getFramesCount() { return m_frameCount; }
    // The current frame.
    virtual int getFrame() { return m_frame; }
    // Seconds since the current frame was shown.
    virtual float getTime() { return m_elapsed; }
    // Sets those seconds.
    virtual void setTime(float seconds) { m_elapsed = seconds; }
    // Shows the cell of that index (taken modulo the frame count).
    virtual void setFrame(int index);

protected:
    bool m_playing = false;
    uint32_t m_mode = 0;
    int m_frameCount = 1;
    int m_frame = 0;
    int m_step = 1;
    float m_frameTime = 30.0f;
    float m_elapsed = 0.0f;
    Engine::cRect m_baseRect;
};

class gfxAnimation : public gfxSprite
{
public:
    // The sprite and the frames both read from the node.
    explicit gfxAnimation(Engine::iXML* node);
    // The sprite from the node; the frames from its child of that name when it exists.
    gfxAnimation(Engine::iXML* node, const char* childName);
    // Gives back the frames' texture uses.
    ~gfxAnimation() override;

    gfxAnimation(const gfxAnimation&) = delete;
    gfxAnimation& operator=(const gfxAnimation&) = delete;

    // Reads "fps", "mode", "position", "hotspot" and one frame per child node.
    void load(Engine::iXML* node) override;
    // Advances by dt seconds, skipping frames rather than slowing down.
    virtual void update(float dt);
    // Starts or stops.
    virtual void setPlaying(bool playing) { m_playing = playing; }
    // True while playing.
    virtual bool isPlaying() { return m_playing; }
    // The mode bits.
    virtual uint32_t getMode() { return m_mode; }
    // Stores the mode; the step becomes -1 with the backwards bit, else +1.
    virtual void setMode(uint32_t mode);
    // The number of frames.
    virtual int getFramesCount() { return m_frameCount; }
    // The current frame.
    virtual int getFrame() { return m_frame; }
    // Shows frame index, clamped to the last frame; nothing without frames.
    virtual void setFrame(int index);
    // The filter flag every frame takes.
    virtual void setFrameFilter(bool filter) { m_frameFilter = filter; }
    // That flag.
    virtual bool getFrameFilter() { return m_frameFilter; }

private:
    bool m_playing = false;
    bool m_frameFilter = false;
    uint32_t m_mode = 0;
    int m_frameCount = 1;
    int m_frame = 0;
    int m_step = 1;
    float m_frameTime = 30.0f;
    float m_elapsed = 0.0f;
    Engine::cVector2 m_animationPosition;
    sHotspot m_hotspotOffset;
    std::vector<sAnimationFrame> m_frames;
};
