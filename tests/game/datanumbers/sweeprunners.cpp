// Running what the game built from a file, as the shell runs it.
#include "sweeprunners.h"

#include "common/gamestate.h"
#include "common/loader/screen.h"
#include "common/missionsave.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "common/tutorialmanager.h"
#include "controls/dialog.h"
#include "game/mission/missionscreen.h"
#include "gfx/gfxrenderer.h"
#include "random.h"
#include "ui/dialogsmanager.h"
#include "ui/templatedialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace datanumbers
{
    namespace
    {
        constexpr int kMostLoadSteps = 10000;

        void loadScreen(cScreen& screen)
        {
            screen.enter();
            for (int i = 0; i < kMostLoadSteps && !screen.loadPending(); ++i)
            {
            }
        }

        void unloadScreen(cScreen& screen)
        {
            screen.unloadAll();
            screen.onUnloaded();
        }
    }

    void flushDrawing()
    {
        if (gfxRenderer* renderer = gfxRenderer::getInstance())
            renderer->flush();
    }

    void runDialog(cDialog& dialog)
    {
        dialog.show(true);
        for (int i = 0; i < 3; ++i)
            dialog.processInput(kSweepFrame);
        dialog.draw();
        flushDrawing();
        dialog.show(false);
    }

    void runTemplateDialog(cTemplateDialog& dialog)
    {
        dialog.show();
        for (int i = 0; i < 3; ++i)
            g_dialogsManager->update(kSweepFrame);
        g_dialogsManager->render();
        flushDrawing();
        dialog.close();
        // The manager deletes what it queued at its next update.
        g_dialogsManager->update(0.0f);
    }

    void runScreen(int mode)
    {
        cScreen* screen = getModeScreen(mode);
        ASSERT_NE(screen, nullptr);
        const int previous = appMode;
        cScreen* current = previous == mode ? screen : nullptr;
        if (current)
            unloadScreen(*current);
        appMode = mode;
        loadScreen(*screen);
        for (int i = 0; i < 3; ++i)
            screen->update(kSweepFrame);
        screen->draw();
        flushDrawing();
        unloadScreen(*screen);
        appMode = previous;
        if (current)
        {
            loadScreen(*current);
            current->afterLoad();
        }
    }

    void runMission(int worldIndex, int mission)
    {
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        state->setCurrentWorld(worldIndex);
        state->setCurrentMission(std::max(mission, 0));
        auto* screen = dynamic_cast<cMissionScreen*>(getModeScreen(kModeMission));
        ASSERT_NE(screen, nullptr);
        const int previous = appMode;
        appMode = kModeMission;
        // Each case starts its mission afresh rather than resuming the last case's.
        deleteMissionSave();
        Engine::srand15(1234);
        loadScreen(*screen);
        screen->startWave(0);
        screen->setPaused(false);
        for (int i = 0; i < 60; ++i)
            screen->update(kSweepFrame);
        screen->draw();
        flushDrawing();
        unloadScreen(*screen);
        appMode = previous;
    }
}
