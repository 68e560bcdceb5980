// One medal of the mission-over screen: its picture and the particle effects drawn over it. It
// appears one second after it is asked to.
#pragma once

#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class guiImage;
class cParticleEffect;

class cMedalObject
{
public:
    // The layout's child of that name: the picture and one effect per child of its "particles";
    // without the child, no picture and no effects.
    cMedalObject(Engine::iXML* layout, const char* name);
    virtual ~cMedalObject();

    cMedalObject(const cMedalObject&) = delete;
    cMedalObject& operator=(const cMedalObject&) = delete;

    // The picture, then each effect, while visible.
    void draw();
    // On: the medal appears after its delay. Off: hidden at once.
    void show(bool on);
    // At once, without the delay.
    void showNow();
    void update(float dt);
    // The origin the picture and its effects are placed from (the dialog's corner).
    void setOffset(const Engine::cVector2& offset);

    bool isVisible() const { return m_visible; }
    bool isAppearing() const { return m_appearing; }
    guiImage* getImage() const { return m_image.get(); }
    size_t getEffectCount() const { return m_effects.size(); }

private:
    std::unique_ptr<guiImage> m_image;
    Engine::cVector2 m_position;
    bool m_visible = false;
    bool m_appearing = false;
    float m_appearTimer = 1.0f;
    std::vector<std::unique_ptr<cParticleEffect>> m_effects;
};
