// The player's base on the battlefield: the box and its ruins, the shield shown while the base is
// protected, the burns that grow as it loses lives, and a blink when it is hit.
#pragma once

#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cBurn;
class cParticleEffect;
class gfxAnimation2;

class cBox
{
public:
    cBox();
    virtual ~cBox();

    cBox(const cBox&) = delete;
    cBox& operator=(const cBox&) = delete;

    // From the node's "base" child: the blink ("count", "timeout"), the shield effect (hidden and
    // disabled), the ruins and the box (placed with the offset, playing); then one burn of
    // "burn_box" ("game/game.xml") at each explosion position, at level 1.
    void load(Engine::iXML* node, const Engine::cVector2& offset, const std::vector<Engine::cVector2>& explodingPositions);
    // A drop below the stored level starts a blink unless one runs; the burns follow the level.
    void setLevel(float level);
    float getLevel() const { return m_level; }
    // Advances the animations and the blink.
    void update(float dt);
    // Without lives only the ruins; else the box, the burns and the shield.
    void draw();
    // Tints the ruins and the box.
    void setColor(uint32_t argb);

    int getBlinkPhase() const { return m_blinkPhase; }
    int getBlinksLeft() const { return m_blinksLeft; }
    float getBlinkValue() const { return m_blinkValue; }
    gfxAnimation2* getBox() const { return m_box.get(); }
    gfxAnimation2* getRuins() const { return m_ruins.get(); }
    cParticleEffect* getShieldEffect() const { return m_shieldEffect.get(); }
    const std::vector<std::shared_ptr<cBurn>>& getBurns() const { return m_burns; }

private:
    // Shows the shield while the base protection runs, hides it once it is over.
    void refreshShield();

    int m_blinkPhase = 0;
    int m_blinksLeft = 0;
    int m_blinkCount = 0;
    float m_blinkTimer = 0.0f;
    float m_blinkTime = 0.0f;
    float m_blinkValue = 0.0f;
    float m_level = 1.0f;
    std::unique_ptr<cParticleEffect> m_shieldEffect;
    std::unique_ptr<gfxAnimation2> m_ruins;
    std::unique_ptr<gfxAnimation2> m_box;
    std::vector<std::shared_ptr<cBurn>> m_burns;
};
