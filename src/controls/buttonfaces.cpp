// The shared parts of the buttons with out, pressed and disabled faces.
#include "controls/buttonfaces.h"

#include "common/shellaccess.h"
#include "convert.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <string>

namespace buttonFaces
{
    // A missing node or child gives null, which makes each face optional; chooseFace and the loops
    // over the faces allow for null ones.
    std::unique_ptr<gfxSprite> spriteOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        if (!node || !node->getChild(name, child) || !child)
            return nullptr;
        return std::make_unique<gfxSprite>(child, nullptr);
    }

    // Adds the caption itself first and then a text for each of its children, one level deep,
    // after whatever the list already holds.
    void appendCaptions(tCaptions& captions, Engine::iXML* caption)
    {
        if (!caption)
            return;
        captions.push_back(std::make_unique<guiText>(0, caption));
        Engine::iXML* line = nullptr;
        for (unsigned i = 0; caption->getChildAt(i, line, nullptr); ++i)
            if (line)
                captions.push_back(std::make_unique<guiText>(0, line));
    }

    // A null result means no effect: the node is missing, it has no name, or there is no manager.
    tOwnedEmitter emitterOf(Engine::iXML* node)
    {
        std::string name;
        if (node)
            wstringToString(name, node->getAttribute("name"));
        cExplodingManager* manager = getExplodingManager();
        if (name.empty() || !manager)
            return nullptr;
        return tOwnedEmitter(manager->createEmitter(name.c_str(), nullptr, false));
    }

    // The disabled face goes before everything else; without one, a disabled button follows the
    // hover rules like an enabled one. Hovered but not pressed keeps the current face, so the face
    // does not change back to out until the pointer leaves.
    gfxSprite* chooseFace(const sFaces& faces, gfxSprite* current, bool enabled, bool hovered, bool pressed)
    {
        if (!enabled && faces.disabled)
            return faces.disabled;
        if (!hovered)
            return faces.out;
        if (pressed)
            return faces.pressed ? faces.pressed : faces.out;
        return current;
    }

    // The pointer refers to the face's own position, so it must not be used after that face is
    // deleted.
    const Engine::cVector2* firstFacePosition(const sFaces& faces)
    {
        for (gfxSprite* face : {faces.out, faces.pressed, faces.disabled})
            if (face)
                return &face->getPosition();
        return nullptr;
    }

    void moveFaces(const sFaces& faces, const Engine::cVector2& position)
    {
        for (gfxSprite* face : {faces.out, faces.pressed, faces.disabled})
            if (face)
                face->setPosition(position);
    }

    bool isInsideFace(gfxSprite* face, const Engine::cVector2& offset, const Engine::cVector2& point, float scaleY)
    {
        if (!face)
            return false;
        // The hit test works from the sprite's own position, so the face is shifted for the test
        // only. Without putting it back, the offset would add up with every call.
        const Engine::cVector2 saved = face->getPosition();
        face->setPosition(saved + offset);
        const bool inside = face->isInsideScaled(point, 1.0f, scaleY);
        face->setPosition(saved);
        return inside;
    }

    // A click counts on release: a hovered call with down true sets pressed, and the next hovered
    // call with down false clears it and returns true. Away from the button, pressed is left as it
    // was.
    bool takeClick(bool hovered, bool& pressed, bool down)
    {
        if (!hovered)
            return false;
        if (pressed && !down)
        {
            pressed = false;
            return true;
        }
        pressed = down;
        return false;
    }

    void playClick(Engine::cSoundResource* sound)
    {
        if (sound)
            if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
                sounds->playSoundResource(sound);
    }

    void drawParticle(cEmitter* particle, const Engine::cVector2& point, const Engine::cVector2& delta)
    {
        if (!particle)
            return;
        particle->setTranslation(point + delta);
        particle->draw(-1);
    }

    // Unlike drawParticle, this does not check for null, so the list must hold only emitters that
    // were really made.
    void drawEffects(tEffects& effects, const Engine::cVector2& point)
    {
        for (auto& [emitter, delta] : effects)
        {
            emitter->setTranslation(point + delta);
            emitter->draw(-1);
        }
    }

    void drawCaptions(const tCaptions& captions, const Engine::cVector2& point)
    {
        // Each caption's own position serves as an offset from the point, so the same captions can
        // be drawn wherever the button stands.
        for (const auto& caption : captions)
            caption->drawAt(caption->getPosition() + point);
    }
}
