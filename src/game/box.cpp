// Loading, blinking and drawing the base box.
#include "game/box.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/particleeffect.h"
#include "game/burn.h"
#include "game/game.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    // Builds the base box from its XML node, then runs it frame by frame. Loading fills the
    // animations, the shield effect and the burns; a later drop in level starts a blink, which the
    // updates step through in half-blinks. Drawing picks the ruins or the standing box by the
    // lives in the game state. The shield's visibility is brought up to date only while the
    // standing box is drawn.
    Engine::iXML* child(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        if (!node || !node->getChild(name, out))
            return nullptr;
        return out;
    }

    // The offset is added to the position the node itself gave. A missing node gives null, which
    // the box's own update, drawing and tinting test for.
    std::unique_ptr<gfxAnimation2> placedAnimation(Engine::iXML* node, const Engine::cVector2& offset)
    {
        if (!node)
            return nullptr;
        auto animation = std::make_unique<gfxAnimation2>(node);
        animation->setPosition(animation->getPosition() + offset);
        animation->setPlaying(true);
        return animation;
    }
}

cBox::cBox() = default;

cBox::~cBox() = default;

void cBox::load(Engine::iXML* node, const Engine::cVector2& offset, const std::vector<Engine::cVector2>& explodingPositions)
{
    m_blinkPhase = 0;
    m_blinksLeft = 0;
    m_blinkValue = 0.0f;
    // A missing base passes as null through the lookups below, so shield, ruins and box end up
    // empty while the blink settings keep their earlier values.
    Engine::iXML* base = child(node, "base");
    if (base)
    {
        wstringToIntWithin(m_blinkCount, base->getAttribute("count"), 0, 10000);
        wstringToFloatWithin(m_blinkTime, base->getAttribute("timeout"), 0.0f, 3600.0f);
        // Twice the count must stay a number of half-blinks.
        m_blinkCount = std::clamp(m_blinkCount, 0, std::numeric_limits<int>::max() / 2);
    }
    m_shieldEffect.reset();
    if (Engine::iXML* shield = child(base, "shield_effect"))
    {
        m_shieldEffect = std::make_unique<cParticleEffect>(0, shield, offset, true);
        m_shieldEffect->setVisible(false);
        m_shieldEffect->setEnabled(false);
    }
    m_ruins = placedAnimation(child(base, "ruins"), offset);
    m_box = placedAnimation(child(base, "box"), offset);

    m_burns.clear();
    // Without "burn_box" the burns have no entries and never burn.
    Engine::iXML* burnNode = child(openDataXml("game/game.xml"), "burn_box");
    for (const Engine::cVector2& position : explodingPositions)
    {
        auto burn = std::make_shared<cBurn>(burnNode);
        burn->setPosition(position);
        burn->update(1.0f);
        m_burns.push_back(std::move(burn));
    }
}

void cBox::setLevel(float level)
{
    // Compared before the new level is stored. A second drop during a blink neither restarts nor
    // extends it, but its level still reaches the burns.
    if (m_blinkPhase == 0 && level < m_level)
    {
        // Each blink is a rise and a fall: a count of 3 gives 6 half-blinks.
        m_blinksLeft = 2 * m_blinkCount;
        m_blinkPhase = 1;
        m_blinkTimer = m_blinkTime;
        m_blinkValue = 0.0f;
    }
    m_level = level;
    for (auto& burn : m_burns)
        burn->update(level);
}

void cBox::update(float dt)
{
    if (m_ruins)
        m_ruins->update(dt);
    if (m_box)
        m_box->update(dt);
    if (m_blinkPhase == 0)
        return;
    m_blinkTimer -= dt;
    const float left = std::max(m_blinkTimer, 0.0f);
    // A blink time of 0 would divide by zero: the half-blink is over at once.
    const float ramp = m_blinkTime > 0.0f ? left / m_blinkTime : 0.0f;
    // Phase 1 climbs from 0 to 1 and phase 2 falls back: with a blink time of 0.5 and 0.2 left,
    // the ramp is 0.4, giving 0.6 in phase 1 and 0.4 in phase 2.
    m_blinkValue = m_blinkPhase == 1 ? 1.0f - ramp : ramp;
    if (m_blinkTimer > 0.0f)
        return;
    --m_blinksLeft;
    // Restarts from the full time and drops any overshoot, so one update ends at most one
    // half-blink however large dt is.
    m_blinkTimer = m_blinkTime;
    if (m_blinksLeft <= 0)
        m_blinkPhase = 0;
    else
        m_blinkPhase = m_blinkPhase == 1 ? 2 : 1;
}

void cBox::draw()
{
    const cGameState* state = getGameState();
    if (state && state->getLives() <= 0)
    {
        if (m_ruins)
            m_ruins->render();
        return;
    }
    if (m_box)
        m_box->render();
    for (auto& burn : m_burns)
        burn->draw();
    refreshShield();
    const cGame* mission = getRunningMission();
    if (m_shieldEffect && m_shieldEffect->isVisible() && mission && mission->getState() >= 0 && mission->getState() <= 2)
        m_shieldEffect->draw();
}

void cBox::setColor(uint32_t argb)
{
    if (m_ruins)
        m_ruins->setColor(argb);
    if (m_box)
        m_box->setColor(argb);
}

void cBox::refreshShield()
{
    if (!m_shieldEffect)
        return;
    // The shield shows while the protection bought with the mission's buy-lives button runs.
    const cGame* mission = getRunningMission();
    const bool protectionOver = !mission || mission->isBaseProtectionOver();
    const bool visible = m_shieldEffect->isVisible();
    // While a mission runs the effect is touched only on a change, with its own visible flag as
    // the record of the last state.
    if (!mission || (visible && protectionOver))
    {
        m_shieldEffect->setVisible(false);
        m_shieldEffect->setEnabled(false);
    }
    else if (!visible && !protectionOver)
    {
        m_shieldEffect->setVisible(true);
        m_shieldEffect->setEnabled(true);
    }
}
