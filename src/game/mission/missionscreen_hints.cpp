// The battle's buttons and places as the hints light them and point at them: the pause and
// speed-up switches, the base, the base-upgrade buttons and the positions of HUD elements.
#include "game/mission/missionscreen.h"

#include "common/shellaccess.h"
#include "controls/glowbuttons.h"
#include "ui/tooltip.h"
#include "game/panzoom.h"
#include "game/towersbar/towersbar.h"
#include "game/world.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gfx/gfxsprite.h"
#include "rect.h"
#include "vector2.h"

namespace
{
    constexpr int kUnpauseTip = 1;
    constexpr int kSpeedUpTip = 8;
    // The base's tip; 20 and 21 name the bigger bases, which the battle does not have yet.
    constexpr int kBaseTip = 19;
    constexpr int kBaseUpgradesButtonTip = 22;
    constexpr int kBaseUpgradeBTip = 23;
    // Tip 22 sits this far below the base-upgrades button.
    constexpr float kButtonTipDrop = 20.0f;

    void showSwitchTip(guiObject* element, int tip, bool on)
    {
        auto* button = dynamic_cast<cGlowCheckBox*>(element);
        if (!button)
            return;
        button->setGlow(on);
        if (!on)
            return;
        Engine::cVector2 at;
        button->getSpriteScreenPosition(at);
        if (cToolTip* tips = getToolTip())
            tips->requestTip(tip, at, false, true);
    }

    // The base's hints show once for a profile: a battle started or resumed again does not
    // bring them back.
    void requestTip(int tip, const Engine::cVector2& at)
    {
        if (cToolTip* tips = getToolTip())
            tips->requestTip(tip, at, false, false);
    }
}

void cMissionScreen::showUnpauseTip(bool on)
{
    showSwitchTip(hud(kHudPause), kUnpauseTip, on);
}

void cMissionScreen::showSpeedUpTip(bool on)
{
    showSwitchTip(hud(kHudSpeedUp), kSpeedUpTip, on);
}

void cMissionScreen::forwardTowerPane()
{
    if (m_towersBar)
        m_towersBar->requestTowerForward();
}

void cMissionScreen::getElementScreenPos(int element, Engine::cVector2& position) const
{
    position = Engine::cVector2(0.0f, 0.0f);
    if (auto* box = dynamic_cast<cGlowCheckBox*>(hud(element)))
        box->getSpriteScreenPosition(position);
    else if (auto* glowing = dynamic_cast<cGlowing<guiButton>*>(hud(element)))
        glowing->getSpriteScreenPosition(position);
    else if (auto* button = dynamic_cast<guiButton*>(hud(element)))
        button->getAnchoredPosition(position);
}

void cMissionScreen::showBaseTip(bool on)
{
    if (!on || !m_world || m_world->getBoxExplodingPositions().empty())
        return;
    Engine::cVector2 at = m_world->getBoxExplodingPositions().front();
    if (m_panZoom)
        m_panZoom->worldToScreen(at);
    requestTip(kBaseTip, at);
}

void cMissionScreen::showBaseUpgradesButtonTip(bool on)
{
    if (!on || !hud(kHudBaseUpgradesD))
        return;
    Engine::cVector2 at;
    getElementScreenPos(kHudBaseUpgradesD, at);
    at.y += kButtonTipDrop;
    requestTip(kBaseUpgradesButtonTip, at);
}

void cMissionScreen::showBaseUpgradeBTip(bool on)
{
    if (!on || !hud(kHudBaseUpgradesB) || isBasePanelOpen(0) || isBasePanelOpen(1))
        return;
    Engine::cVector2 at;
    getElementScreenPos(kHudBaseUpgradesB, at);
    requestTip(kBaseUpgradeBTip, at);
}

void cMissionScreen::addSwitchBoxes(std::vector<Engine::cRect>& boxes) const
{
    for (int element : {kHudPause, kHudSpeedUp})
    {
        auto* button = dynamic_cast<cGlowCheckBox*>(hud(element));
        gfxSprite* layer = button ? button->getCurrentLayer() : nullptr;
        if (!layer || !button->isVisible())
            continue;
        Engine::cVector2 at;
        button->getSpriteScreenPosition(at);
        const float left = at.x - static_cast<float>(layer->getHotspot().x);
        const float top = at.y - static_cast<float>(layer->getHotspot().y);
        boxes.emplace_back(left, top, left + static_cast<float>(layer->getDrawnWidth()), top + static_cast<float>(layer->getDrawnHeight()));
    }
}
