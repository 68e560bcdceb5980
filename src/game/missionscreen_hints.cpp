// The battle's buttons as the watch hints light them: the pause and speed-up switches.
#include "game/missionscreen.h"

#include "common/shellaccess.h"
#include "controls/glowbuttons.h"
#include "controls/tooltip.h"
#include "vector2.h"

namespace
{
    // Turns the glow of a HUD switch on or off and, when turning it on, asks for a tooltip at the
    // switch's place on the screen. Both methods share one helper and differ in the element and
    // tip number.
    constexpr int kUnpauseTip = 1;
    constexpr int kSpeedUpTip = 8;

    void showSwitchTip(guiObject* element, int tip, bool on)
    {
        auto* button = dynamic_cast<cGlowCheckBox*>(element);
        // A missing element or another kind of widget ends here, since the cast gives null.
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
}

void cMissionScreen::showUnpauseTip(bool on)
{
    showSwitchTip(hud(kHudPause), kUnpauseTip, on);
}

void cMissionScreen::showSpeedUpTip(bool on)
{
    showSwitchTip(hud(kHudSpeedUp), kSpeedUpTip, on);
}
