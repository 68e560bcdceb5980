// What the Halloween amenities and nasties share: their sound lists with countdowns, their
// particle shows made from template nodes, the screen-space drawing pass and the random money
// amount of the money kinds.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cParticleEffect;

namespace halloween
{
    using tEffects = std::vector<std::shared_ptr<cParticleEffect>>;

    // Named sounds, each played once when its countdown runs out.
    struct sSounds
    {
        std::vector<std::string> names;
        std::vector<float> delays;

        // The children of the node's "sounds" child: "name" and "delay" (seconds).
        void load(Engine::iXML* node);
        // Lowers every countdown not yet run out; a countdown that reaches 0 or below plays its
        // sound through the battle's sounds and is then spent, so each sound plays once.
        void update(float dt);
    };

    // One effect per child of the template node, each at its template position plus the offset.
    void appendEffects(tEffects& effects, Engine::iXML* templates, const Engine::cVector2& offset);
    void restartEffects(const tEffects& effects);
    void updateEffects(const tEffects& effects, float dt);
    void drawEffects(const tEffects& effects);
    // The current position of every effect, in list order.
    std::vector<Engine::cVector2> effectPositions(const tEffects& effects);
    // The flight along the arc at t (0..1): start + (aim - start) * t + arc * sin(pi * t).
    void placeOnArc(const tEffects& effects, const std::vector<Engine::cVector2>& starts, const Engine::cVector2& aim,
                    const Engine::cVector2& arc, float t);

    // The renderer at zoom 1 without camera offset while it lives; the battle's zoom and
    // offset come back after. Does nothing without a renderer.
    class cScreenSpace
    {
    public:
        cScreenSpace();
        ~cScreenSpace();
        cScreenSpace(const cScreenSpace&) = delete;
        cScreenSpace& operator=(const cScreenSpace&) = delete;

    private:
        bool m_active = false;
        float m_zoom = 1.0f;
        float m_offset[2] = {0.0f, 0.0f};
    };

    // The centre of the logical screen (the offset of the appearing shows).
    Engine::cVector2 screenCentre();

    // A random amount r with low <= r <= high, rounded down to a multiple of the ratio. A ratio
    // below 1 counts as 1 and a high bound below the low one as the low one.
    unsigned drawAmount(unsigned low, unsigned high, unsigned ratio);

    // Attribute readers that leave the value alone when the node or attribute is missing.
    void readFloat(Engine::iXML* node, const char* name, float& value);
    void readUnsigned(Engine::iXML* node, const char* name, unsigned& value);
    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& value);
}
