// The "use_deer" hint during a mission: the first seasonal enemy glows, tip 15 points at it, then,
// where the holiday-4 button is offered, the battle pauses while the button glows and tip 16
// points at it, until the player has used the button (tip 17) or read its tip.
#include "game/mission/deerhint.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorialmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "gui/glow.h"
#include "help/battlewatchhints.h"
#include "ui/tooltip.h"

#include <vector>

namespace
{
    constexpr int kUseDeerHint = 19;
    // The seasonal enemies the hint is about.
    constexpr int kSantaKind = 9;
    constexpr int kSantaTip = 15;
    constexpr int kButtonTip = 16;
    constexpr int kButtonUsedTip = 17;

    void santaStep(cTutorialUseDeer& hint, const std::vector<cEnemyBase*>& santas, cToolTip& tip, const cPanZoom& camera)
    {
        const float time = hint.getStepTime();
        for (cEnemyBase* santa : santas)
        {
            cGlow* glow = santa->getGlow();
            if (tip.isTipShown(kSantaTip) && tip.isIdle())
            {
                hint.setStep(3);
                if (glow)
                    glow->setEnabled(false);
            }
            else if (time > hint.m_santaTipDelay && glow)
                glow->setEnabled(false);
            if (!tip.isQueued(kSantaTip) && !tip.isTipShown(kSantaTip))
            {
                Engine::cVector2 point = santa->getPosition();
                camera.worldToScreen(point);
                tip.requestTip(kSantaTip, point, false, true);
            }
        }
    }

    void buttonStep(cTutorialUseDeer& hint, cGame& mission, const cGameState& state, const cToolTip& tip)
    {
        // Away from the holiday world's last wave there is no button to point at: the hint
        // ends with the sleigh's tip instead of pausing the battle over nothing.
        if (!mission.isHolidayButtonOffered())
        {
            hint.setStep(4);
            return;
        }
        const float time = hint.getStepTime();
        if (tip.isTipShown(kButtonUsedTip))
        {
            if (tip.isIdle())
            {
                hint.setStep(4);
                mission.setHolidayButtonGlow(false);
                mission.setPaused(false);
            }
        }
        else if (!tip.isTipShown(kButtonTip))
        {
            mission.setPaused(true);
            mission.setHolidayButtonGlow(true);
        }
        else if (!state.isPaused())
        {
            hint.setStep(4);
            mission.setHolidayButtonGlow(false);
        }
        if (time > hint.m_supplyGlowDuration)
            mission.setHolidayButtonGlow(false);
        if (time > hint.m_supplyTipDelay && !tip.isQueued(kButtonTip) && !tip.isTipShown(kButtonTip))
            mission.showHolidayButtonTip();
    }
}

void updateDeerTutorial(float dt)
{
    cGameState* state = getGameState();
    cTutorialManager* tutorials = state ? state->getTutorialManager() : nullptr;
    cToolTip* tip = getToolTip();
    cGame* mission = getRunningMission();
    if (!tutorials || !tip || !mission || !mission->getPanZoom() || !mission->getEnemyManager())
        return;
    auto* hint = dynamic_cast<cTutorialUseDeer*>(tutorials->getTutorial(kUseDeerHint));
    if (!hint)
        return;
    std::vector<cEnemyBase*> santas;
    for (cEnemyBase* enemy : mission->getEnemyManager()->getEnemies())
        if (enemy->getType() == kSantaKind)
            santas.push_back(enemy);

    const int step = hint->getStep();
    if (step == 1 && hint->getStepTime() > hint->m_santaGlowDelay)
    {
        hint->setStep(2);
        for (cEnemyBase* santa : santas)
            if (cGlow* glow = santa->getGlow())
            {
                glow->setEnabled(true);
                break;
            }
    }
    else if (step == 2 && hint->getStepTime() > hint->m_santaGlowDuration)
        santaStep(*hint, santas, *tip, *mission->getPanZoom());
    else if (step == 3 && hint->getStepTime() > hint->m_supplyGlowDelay)
        buttonStep(*hint, *mission, *state, *tip);
    // The holiday-4 button advances its own glow with the HUD.
    for (cEnemyBase* santa : santas)
        if (cGlow* glow = santa->getGlow(); glow && glow->isEnabled())
            glow->update(dt);
}
