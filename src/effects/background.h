// The ambient background effects of a screen: particle-effect widgets read from the "particles"
// child of a layout element, keyed by their "id" and drawn in the keys' byte order.
#pragma once

#include "vector2.h"

#include <map>
#include <memory>
#include <string>

class cEmitter;
class cParticleEffect;

namespace Engine
{
    class iXML;
}

class cBackground
{
public:
    cBackground();
    virtual ~cBackground();

    cBackground(const cBackground&) = delete;
    cBackground& operator=(const cBackground&) = delete;

    // Replaces the effects with those of the element's "particles" child, each placed with the
    // offset; force reaches the exploding manager. Effects without an emitter are left out.
    virtual void load(Engine::iXML* element, const Engine::cVector2& offset, bool force);
    virtual void draw();
    // Nothing: the emitters advance with the exploding manager.
    virtual void update(float dt);
    virtual void restartEffects();
    virtual void clear();

    // The emitter of the effect under that key, or null.
    cEmitter* getEmitter(const std::string& id) const;
    size_t getEffectCount() const { return m_effects.size(); }
    // The keys in drawing order.
    std::string getKeyAt(size_t index) const;

private:
    std::map<std::string, std::unique_ptr<cParticleEffect>> m_effects;
};
