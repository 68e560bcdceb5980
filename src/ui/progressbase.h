// A horizontal fill showing a percentage by cutting the fill sprite's source rectangle, and its
// animated form that approaches a new target at a constant rate.
#pragma once

#include "rect.h"

class gfxSprite;
namespace Engine
{
    class iXML;
}

class cProgressBase
{
public:
    cProgressBase() = default;
    virtual ~cProgressBase();

    cProgressBase(const cProgressBase&) = delete;
    cProgressBase& operator=(const cProgressBase&) = delete;

    // Builds the fill ("progress") and the frame ("frame") from the node and cuts the fill to
    // the current value; nothing for a null node.
    virtual void load(Engine::iXML* node);
    // The frame, then the fill, while shown.
    virtual void draw();

    // Shows percent (at most 100) by cutting the fill; ignored while unshown and for a repeated
    // value below 100.
    void setValue(float percent);
    void setShown(bool shown) { m_shown = shown; }
    bool isShown() const { return m_shown; }
    float getValue() const { return m_value; }
    // The width of the fill's current source rectangle; 0 without a fill.
    float getFillWidth() const;

protected:
    void cutFill();

    bool m_shown = false;
    float m_value = 0.0f;
    gfxSprite* m_progressSprite = nullptr;
    gfxSprite* m_frameSprite = nullptr;
    Engine::cRect m_fullRect;
};

class cAnimatedProgress : public cProgressBase
{
public:
    // The base's load, then "speed".
    void load(Engine::iXML* node) override;
    // Moves the shown value toward the target; stops exactly on it.
    virtual void update(float dt);
    // Jumps to value when immediate, else starts an approach that takes "speed" seconds.
    virtual void setTarget(float value, bool immediate);

    float getCurrent() const { return m_current; }
    float getTarget() const { return m_target; }
    float getVelocity() const { return m_velocity; }

protected:
    float m_speed = 1.0f;
    float m_velocity = 0.0f;
    float m_current = 0.0f;
    float m_target = 0.0f;
};
