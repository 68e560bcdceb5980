// What the buttons of our own with out, pressed and disabled faces share (the supply button and
// the holiday-4 button, both built on guiObject): reading their parts, the press rule and the
// click sound, the choice, placing and hit test of the face, and drawing what stands on it.
#pragma once

#include "effects/emitters/ownedemitter.h"
#include "vector2.h"

#include <memory>
#include <utility>
#include <vector>

class gfxSprite;
class guiText;

namespace Engine
{
    class cSoundResource;
    class iXML;
}

namespace buttonFaces
{
    // The faces (not owned); any may be null.
    struct sFaces
    {
        gfxSprite* out = nullptr;
        gfxSprite* pressed = nullptr;
        gfxSprite* disabled = nullptr;
    };
    // Emitters drawn at their offsets from the face's point.
    using tEffects = std::vector<std::pair<tOwnedEmitter, Engine::cVector2>>;
    using tCaptions = std::vector<std::unique_ptr<guiText>>;

    // A sprite of the node's named child; null without it.
    std::unique_ptr<gfxSprite> spriteOf(Engine::iXML* node, const char* name);
    // The caption node as a text, then each of its children as a text.
    void appendCaptions(tCaptions& captions, Engine::iXML* caption);
    // A new emitter of the effect the node's "name" gives (from the exploding manager); null
    // without a name, a manager or that effect.
    tOwnedEmitter emitterOf(Engine::iXML* node);

    // The face to show: the disabled one while disabled (when there is one); else the out face
    // while not hovered, the pressed one (the out one without it) while hovered and pressed;
    // hovered and not pressed keeps the current face.
    gfxSprite* chooseFace(const sFaces& faces, gfxSprite* current, bool enabled, bool hovered, bool pressed);
    // The position of the first face among out, pressed, disabled; null without one.
    const Engine::cVector2* firstFacePosition(const sFaces& faces);
    // Moves every face there is.
    void moveFaces(const sFaces& faces, const Engine::cVector2& position);
    // False without a face; otherwise a hit on the face moved by the offset, at scale 1 across
    // and scaleY down (the face stays where it was).
    bool isInsideFace(gfxSprite* face, const Engine::cVector2& offset, const Engine::cVector2& point, float scaleY);

    // The press rule: only while hovered does a press count, and a release after a press is a
    // click (the press is then over). True for a click.
    bool takeClick(bool hovered, bool& pressed, bool down);
    // Plays the click sound when there is one and a sound manager.
    void playClick(Engine::cSoundResource* sound);

    // What stands on the face, placed from its point: the particle at its offset, the effects at
    // theirs, each caption at its own position from the point.
    void drawParticle(cEmitter* particle, const Engine::cVector2& point, const Engine::cVector2& delta);
    void drawEffects(tEffects& effects, const Engine::cVector2& point);
    void drawCaptions(const tCaptions& captions, const Engine::cVector2& point);
}
