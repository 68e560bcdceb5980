// The three ways a construction is drawn: a sprite, a sprite then a resting effect, and a sprite
// then an appearance effect followed by an effect chosen by the road's direction.
#include "game/constructions/engineeringconstruction.h"

#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxsprite.h"
#include "motion/splinepath.h"

#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    cEmitter* createEffect(Engine::iXML* node, const char* attribute, const Engine::cVector2* position)
    {
        cExplodingManager* effects = getExplodingManager();
        // A missing manager, node or effect name gives null, which the views take as having no
        // effect to draw.
        if (!effects || !node)
            return nullptr;
        const std::string name = Engine::wideToUtf8(node->getAttribute(attribute));
        if (name.empty())
            return nullptr;
        return effects->createEmitter(name.c_str(), position, false);
    }

    // Indexed by the result of chooseDirection, like m_directions, so the order here must match
    // the direction constants it returns.
    const char* const kDirectionNames[cSpriteAndStaticEffectView::kDirectionCount] = {"vertical", "horizontal",
                                                                                      "right", "left"};
}

cEngineeringConstruction::View::View(Engine::iXML* node)
{
    // The child is looked up first so that a node without a sprite leaves m_sprite null, and
    // drawSprite then draws nothing.
    Engine::iXML* sprite = nullptr;
    if (node && node->getChild("sprite", sprite) && sprite)
        m_sprite = std::make_unique<gfxSprite>(node, "sprite");
}

cEngineeringConstruction::View::~View() = default;

void cEngineeringConstruction::View::draw(float x, float y, float angle, float scale)
{
    drawSprite(x, y, angle, scale);
}

void cEngineeringConstruction::View::drawSprite(float x, float y, float angle, float scale)
{
    if (m_sprite)
        m_sprite->renderTransformed(x, y, angle, scale, scale);
}

cSpriteMovableEffectView::cSpriteMovableEffectView(Engine::iXML* node)
    : View(node)
    , m_resting(createEffect(node, "emitter", nullptr))
{
}

cSpriteMovableEffectView::~cSpriteMovableEffectView()
{
    delete m_resting;
}

void cSpriteMovableEffectView::draw(float x, float y, float angle, float scale)
{
    if (!isLanded())
    {
        drawSprite(x, y, angle, scale);
        return;
    }
    // Once landed the sprite is no longer drawn, so a view without this effect shows nothing.
    // Angle and scale are not used for the effect.
    if (m_resting)
    {
        const Engine::cVector2 at(x, y);
        m_resting->setPosition(&at);
        m_resting->draw(-1);
    }
}

cSpriteAndStaticEffectView::cSpriteAndStaticEffectView(Engine::iXML* node, cEngineeringConstruction* construction,
                                                       cSplinePath* path)
    : View(node)
{
    Engine::iXML* emitters = nullptr;
    // All directions are created up front because draw() picks one by the angle of each call. A
    // direction without a name stays null and is skipped there.
    if (node && node->getChild("emitter", emitters) && emitters)
        for (int i = 0; i < kDirectionCount; ++i)
            m_directions[i] = createEffect(emitters, kDirectionNames[i], nullptr);
    Engine::iXML* appear = nullptr;
    if (node && node->getChild("appear_emitter", appear) && appear)
    {
        const Engine::cVector2& at = construction->getPosition();
        // The construction must already have its final position here, as the nearest road point
        // decides the direction. Without a road the angle 0 selects the horizontal effect.
        const float direction = path ? path->getDirectionAt(path->findNearestPoint(at)) : 0.0f;
        m_appear = createEffect(appear, kDirectionNames[chooseDirection(direction)], &at);
    }
}

cSpriteAndStaticEffectView::~cSpriteAndStaticEffectView()
{
    // The view owns its effects; entries that were never created are null, and deleting null does
    // nothing.
    for (cEmitter* effect : m_directions)
        delete effect;
    delete m_appear;
}

void cSpriteAndStaticEffectView::drawEffect(cEmitter* effect, float x, float y)
{
    const Engine::cVector2 at(x, y);
    effect->setPosition(&at);
    effect->draw(-1);
}

void cSpriteAndStaticEffectView::draw(float x, float y, float angle, float scale)
{
    if (!isLanded())
    {
        drawSprite(x, y, angle, scale);
        return;
    }
    // The appearance effect plays alone until it is no longer alive; from then on the effect for
    // the current angle is drawn.
    if (m_appear && isEmitterAlive(m_appear))
        drawEffect(m_appear, x, y);
    else if (cEmitter* effect = m_directions[chooseDirection(angle)])
        drawEffect(effect, x, y);
}

int cSpriteAndStaticEffectView::chooseDirection(float angle)
{
    constexpr float kPi = 3.14159265f;
    // Folds the angle into half a turn, since a road looks the same in both directions. fmod keeps
    // the sign of its argument, so angles below -2 pi still need the correction: -2.5 pi becomes
    // -0.5 pi, then 0.5 pi, which is vertical.
    float a = std::fmod(angle + 2.0f * kPi, kPi);
    if (a < 0.0f)
        a += kPi;
    // Half a sector, 22.5 degrees. The four 45 degree sectors are centred on 0, 45, 90 and 135
    // degrees: horizontal below 22.5 or from 157.5, left up to 67.5, vertical up to 112.5, right
    // for the rest.
    const float e = kPi / 8.0f;
    if (a < e || a >= kPi - e)
        return kHorizontal;
    if (a < e + kPi / 4.0f)
        return kLeft;
    if (a < kPi / 2.0f + e)
        return kVertical;
    return kRight;
}
