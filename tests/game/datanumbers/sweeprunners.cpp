// Running what the game built from a file, as the shell runs it.
#include "sweeprunners.h"

#include "common/gamestate.h"
#include "common/loader/screen.h"
#include "common/missionsave.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "common/profilekeys.h"
#include "common/shoptabs.h"
#include "common/towershierarchy.h"
#include "common/hierarchies.h"
#include "common/tutorialmanager.h"
#include "controls/dialog.h"
#include "game/game.h"
#include "game/mission/missionscreen.h"
#include "effects/emitters/explodingmanager.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "input/input.h"
#include "random.h"
#include "resource/resourcemanager.h"
#include "ui/dialogsmanager.h"
#include "ui/templatedialog.h"

#include "../shell/shelltestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace datanumbers
{
    namespace
    {
        // Upper limit on the loadPending calls in loadScreen, so a load that never reports its end
        // cannot hang the run.
        constexpr int kMostLoadSteps = 10000;
        // A wave of the default content ends within a minute and a half of logic steps at the
        // highest speed; an ability within a few seconds.
        constexpr int kMostWaveSteps = 60 * 60 * 10;
        // Counted in frames of kSweepFrame: 7200 steps are 120 seconds of logic, and the 36000 of
        // kMostWaveSteps are 600.
        constexpr int kMostAbilitySteps = 60 * 60 * 2;

        // False as soon as either coordinate is a NaN or an infinity.
        bool isFinite(const Engine::cVector2& point)
        {
            return std::isfinite(point.x) && std::isfinite(point.y);
        }

        // One frame of the battle's logic as the shell runs it: the effects, then the screen.
        void battleFrame(cScreen& screen)
        {
            // The effects manager may be absent; the screen is still updated then.
            if (cExplodingManager* effects = getExplodingManager())
                effects->updateAll(kSweepFrame);
            screen.update(kSweepFrame);
        }

        // A press and a release of the primary pointer at the screen point, each a frame of input
        // and an update of the screen.
        void clickScreen(cScreen& screen, const Engine::cVector2& at)
        {
            // The position is set once before the loop, so press and release fall on the same
            // point.
            shelltest::cTestInput::s_position = at;
            for (bool down : {true, false})
            {
                // The input must take in the new state before battleFrame, or the screen would
                // update on the previous one.
                shelltest::cTestInput::s_down = down;
                Engine::iInput::getInstance()->update();
                battleFrame(screen);
            }
        }

        // A point inside the HUD object, found on a grid over the screen; (-1, -1) without one.
        Engine::cVector2 pointInside(guiObject& object)
        {
            // Tries the centres of 8 by 8 cells, x from 4 to 956 and y from 4 to 636, row by row
            // from y = 4. The first hit is returned, so it lies near an edge of the object rather
            // than in its middle. An object thinner than 8 can fall between the points.
            for (int y = 4; y < 640; y += 8)
                for (int x = 4; x < 960; x += 8)
                    if (object.isInside(Engine::cVector2(static_cast<float>(x), static_cast<float>(y))))
                        return Engine::cVector2(static_cast<float>(x), static_cast<float>(y));
            // useAbilities recognises this answer by its negative x.
            return Engine::cVector2(-1.0f, -1.0f);
        }

        // The loop body is empty because the loadPending call in the condition does the work; it
        // repeats until it returns true or the limit is reached.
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

    void dropDocument(const std::string& file, bool deleting)
    {
        auto* resources = Engine::cResourceManager::getInstance();
        if (!resources)
            return;
        // The lookup goes by the key made from the file name; a document that is not held leaves
        // nothing to do.
        Engine::iResource* document = resources->findResource(Engine::cResourceManager::makeKey(file));
        if (!document)
            return;
        // Only one of the two happens. Deleting ends the object, so nobody may still hold it;
        // forgetting takes the file name and leaves the object to its holders.
        if (deleting)
            delete document;
        else
            resources->forgetResource(file);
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
        // Flushed while the dialog is still shown, so what draw queued reaches the device before
        // the dialog is hidden.
        flushDrawing();
        dialog.show(false);
    }

    // Frames and drawing go through g_dialogsManager, which must exist, as it is used without a
    // check. The caller must not touch the dialog afterwards, since the last update here may
    // delete it.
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
        // A failed ASSERT returns from this function only, here before appMode or any screen has
        // been changed; a caller such as runShopPages carries on.
        ASSERT_NE(screen, nullptr);
        const int previous = appMode;
        // Set only when the mode asked for is the one already running. For any other mode the
        // running screen stays loaded and just appMode is switched and put back.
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
            // Called only for the screen being restored; the run above goes from loadScreen
            // straight to its updates.
            current->afterLoad();
        }
    }

    void runShopPages()
    {
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        // Kept as a copy, because the loop overwrites the same profile key for each tab.
        const std::string last = state->getString(getProfileKeyName(kKeyShopLastOpenedPage), "");
        for (int tab = 0; tab < 4; ++tab)
        {
            // Written before runScreen, since the shop picks its page from this key as it is
            // entered.
            state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(tab));
            runScreen(kModeShop);
        }
        state->setString(getProfileKeyName(kKeyShopLastOpenedPage), last.c_str());
    }

    void expectBalancesHeld()
    {
        if (const cGameState* state = getGameState())
        {
            expectWithinInt(state->getStars(), "the stars");
            expectWithinInt(state->getCoins(), "the coins");
            expectWithinInt(state->getGameMoney(), "the battle money");
        }
    }

    void expectCameraFinite(cMissionScreen& screen)
    {
        if (const cPanZoom* camera = screen.getPanZoom())
        {
            // Both tests are needed: an infinite zoom is above 0, and a finite one may be 0 or
            // negative.
            EXPECT_TRUE(std::isfinite(camera->getZoom()) && camera->getZoom() > 0.0f) << "the battle's zoom is " << camera->getZoom();
            EXPECT_TRUE(isFinite(camera->getOffset())) << "the battle's offset is " << camera->getOffset().x << ", " << camera->getOffset().y;
        }
    }

    // Works through the kinds one at a time; each is sold before the next is built, so its place
    // can serve again. A kind that finds no place is skipped without a failure.
    void useTowers(cMissionScreen& screen)
    {
        cTowersManager* towers = getTowersManager();
        cWorld* world = screen.getWorld();
        cGameState* state = getGameState();
        if (!towers || !world || !state)
            return;
        // The places to try: beside the first road's bend, then the extra ones.
        std::vector<Engine::cVector2> places = {Engine::cVector2(330.0f, 340.0f)};
        places.insert(places.end(), world->getExtraTowerPlaces().begin(), world->getExtraTowerPlaces().end());
        // At most four kinds, fewer if the hierarchy has fewer roots, and none without a
        // hierarchy.
        const int kinds = getTowersHierarchy(0) ? std::min(getTowersHierarchy(0)->getRootCount(), 4) : 0;
        for (int kind = 0; kind < kinds; ++kind)
        {
            // Money for any price the file may give: short of it, the battle would wait on the
            // offer to pay in stars, which no one here answers.
            state->setGameMoney(INT_MAX);
            cTowerBase* built = nullptr;
            // The place is a copy because snapToTowerPlace moves it; the list keeps its original
            // points for the next kind.
            for (Engine::cVector2 place : places)
            {
                world->snapToTowerPlace(place);
                if (!isFinite(place) || !towers->isPlaceFree(place, nullptr))
                    continue;
                towers->createFloatingTower(kind, cTowersManager::kFloatingBought, 0);
                // Creating the floating tower does not depend on the place, so if none appears the
                // remaining places are not tried.
                if (!towers->isFloating())
                    break;
                towers->placeFloatingTower(true, place, kSweepFrame);
                towers->placeFloatingTower(false, place, kSweepFrame);
                // Placing returns no pointer, so the new tower is found by its position. Exact
                // comparison of the floats is meant: it is the same snapped point that was passed
                // to placeFloatingTower.
                for (cTowerBase* tower : towers->getTowers())
                    if (tower->getPosition().x == place.x && tower->getPosition().y == place.y)
                        built = tower;
                if (built)
                    break;
            }
            // A tower no place accepted must not still be floating when the next kind begins.
            if (towers->isFloating())
                towers->releaseFloatingTower();
            expectBalancesHeld();
            if (!built)
                continue;
            EXPECT_TRUE(isFinite(built->getPosition())) << "a tower of kind " << kind << " stands at no finite point";
            for (int branch = 0; branch < 2; ++branch)
                expectWithinInt(built->getUpgradePrice(branch), "an upgrade's price");
            // The experience is filled before the upgrade is asked for.
            built->fillExperience();
            towers->upgradeTower(built, true);
            battleFrame(screen);
            // The upgrade or the frame may have removed the tower, so the pointer is checked
            // against the manager before it is used again.
            if (!towers->isManagedTower(built))
                continue;
            // Half health gives the repair something to price and restore: 100 left of a maximum
            // of 200.
            built->setHealth(built->getMaxHealth() * 0.5f);
            expectWithinInt(built->getRepairPrice(), "a repair's price");
            towers->repairTower(built);
            expectWithinInt(built->getSellPrice(), "a sale's price");
            // sellSelectedTower takes no argument and acts on the selection, so the tower must be
            // selected first. The pointer is not used after the sale.
            towers->getTowerInfo()->select(built);
            towers->sellSelectedTower();
            battleFrame(screen);
            expectBalancesHeld();
        }
    }

    void useAbilities(cMissionScreen& screen)
    {
        cGameState* state = getGameState();
        guiManager* hud = screen.getHud();
        if (!state || !hud)
            return;
        state->setInt("new_packs_already_shown", 1);
        for (const char* counter : {"autorepairs", "securitystrikes", "godhands", "freeze"})
            state->setInt(counter, 1);
        // Refreshed after the stock is written, so the buttons tested below reflect it.
        screen.updateSupplyButtons();
        for (int id : {cMissionScreen::kHudRepair, cMissionScreen::kHudSecurityStrike, cMissionScreen::kHudGodHand, cMissionScreen::kHudFreeze})
        {
            guiObject* button = hud->getObject(id);
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            const Engine::cVector2 at = pointInside(*button);
            if (at.x < 0.0f)
                continue;
            clickScreen(screen, at);
            int steps = 0;
            // One loop serves all four buttons: it runs while any of the three effects lasts. The
            // repair starts none of them, so on its own it takes no steps. Reaching the limit
            // leaves steps equal to it, which fails the check below.
            for (; steps < kMostAbilitySteps && (screen.isStrikeActive() || screen.getGodHandTimeLeft() > 0.0f || screen.getFreezeTimeLeft() > 0.0f);
                 ++steps)
                battleFrame(screen);
            EXPECT_LT(steps, kMostAbilitySteps) << "the ability of button " << id << " does not end";
            expectCameraFinite(screen);
            expectBalancesHeld();
        }
        // The pointer state is static and outlives this call, so it is left released and the input
        // is told so.
        shelltest::cTestInput::s_down = false;
        Engine::iInput::getInstance()->update();
    }

    void runWaveToEnd(cMissionScreen& screen)
    {
        cGameState* state = getGameState();
        if (!state)
            return;
        const int wave = screen.getCurrentWaveIndex();
        state->setSpeedUp(true);
        int steps = 0;
        // Stops when the game leaves the running state, as on a win or a loss, or when the wave
        // index moves on.
        for (; steps < kMostWaveSteps && screen.getState() == cGame::kRunning && screen.getCurrentWaveIndex() == wave; ++steps)
            battleFrame(screen);
        EXPECT_LT(steps, kMostWaveSteps) << "the wave does not end";
        // The speed belongs to the shared game state, so it is reset for whatever runs next.
        state->setSpeedUp(false);
    }

    // The mission's load and first second; with whole, the uses and the wave's end too.
    static void runMissionFor(int worldIndex, int mission, bool whole, const tBattleUse& use)
    {
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        state->setCurrentWorld(worldIndex);
        // A negative mission counts as the first: -1 becomes 0.
        state->setCurrentMission(std::max(mission, 0));
        auto* screen = dynamic_cast<cMissionScreen*>(getModeScreen(kModeMission));
        // Also fails when the mode's screen is of another type, since the cast then gives null.
        ASSERT_NE(screen, nullptr);
        const int previous = appMode;
        appMode = kModeMission;
        // Each case starts its mission afresh rather than resuming the last case's.
        deleteMissionSave();
        // A fixed seed, set before the load, makes the load and the battle draw the same random
        // numbers in every run.
        Engine::srand15(1234);
        loadScreen(*screen);
        expectCameraFinite(*screen);
        if (!screen->hasBattle())
        {
            // A world the damaged data cannot give sends the player back to the map.
            EXPECT_EQ(screen->update(kSweepFrame), cMissionScreen::kCodeSelection) << "a mission without its world stays open";
            unloadScreen(*screen);
            appMode = previous;
            return;
        }
        screen->startWave(0);
        screen->setPaused(false);
        // 60 frames of 1/60 make one second of battle.
        for (int i = 0; i < 60; ++i)
            battleFrame(*screen);
        if (whole)
        {
            useTowers(*screen);
            // An empty std::function tests false; calling it would throw.
            if (use)
                use(*screen);
            // Last of the uses, because the towers and the case's own use need the wave still
            // running.
            runWaveToEnd(*screen);
        }
        expectCameraFinite(*screen);
        expectBalancesHeld();
        screen->draw();
        flushDrawing();
        unloadScreen(*screen);
        appMode = previous;
    }

    void runMission(int worldIndex, int mission, const tBattleUse& use)
    {
        runMissionFor(worldIndex, mission, true, use);
    }

    void runMissionStart(int worldIndex, int mission)
    {
        // The empty use is never reached, as whole is false.
        runMissionFor(worldIndex, mission, false, {});
    }
}
