// cGunAnimated: a gun's barrel picture with its recoil: a shot moves the barrel along its
// direction by up to "animation_delta" and it returns, at "animation_speed" units a second.
#pragma once

#include <memory>

namespace Engine
{
    class iXML;
    class cVector2;
}

class gfxAnimation2;

class cGunAnimated
{
public:
    enum eState
    {
        kAtRest = 0,
        kRecoiling = 1,
        kReturning = 2,
    };

    // The barrel from the gun element (its picture and the two recoil keys), playing.
    explicit cGunAnimated(Engine::iXML* element);
    virtual ~cGunAnimated();
    cGunAnimated(const cGunAnimated&) = delete;
    cGunAnimated& operator=(const cGunAnimated&) = delete;

    // A barrel at rest starts recoiling; a moving one keeps its motion.
    void start();
    void update(float dt);
    // The barrel at the point (moved by the recoil along the angle), turned by the angle.
    void draw(const Engine::cVector2& point, float angle, float scale);

    int getState() const { return m_state; }
    float getOffset() const { return m_offset; }
    gfxAnimation2* getAnimation() const { return m_animation.get(); }

private:
    int m_state = kAtRest;
    float m_offset = 0.0f;
    float m_speed = 25.0f;
    float m_delta = 2.0f;
    std::unique_ptr<gfxAnimation2> m_animation;
};
