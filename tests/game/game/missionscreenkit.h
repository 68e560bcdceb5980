// The mission screen's test fixture: the services a mission needs, a new profile on a chosen
// world and mission, the screen entered until its load is done, and frames of the shell with
// keys as SDL events, the manual clock and the seeded generator: drawn frames where a test reads
// the picture, logic steps at the fixed step without drawing where it waits on the battle.
#pragma once

#include "dialogtestkit.h"

#include "common/appsettings.h"
#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "controls/notification.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "events/eventsstore.h"
#include "game/currencyconversion.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "common/gamesoundmanager.h"
#include "game/mission/confirmations.h"
#include "game/mission/ingamemenu.h"
#include "game/mission/missionscreen.h"
#include "game/panzoom.h"
#include "game/wave.h"
#include "game/world.h"
#include "gamestatekit.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towersbar.h"
#include "game/towersbar/towerslot.h"
#include "random.h"

#include <string>
#include <utility>
#include <vector>

namespace missionscreentest
{
    using namespace dialogtest;

    constexpr float kFrame = 1.0f / 60.0f;

    // A point well inside the bar's tower slot (found by scanning its lower part), or (-1, -1).
    inline Engine::cVector2 pointOnTowerSlot(cTowersBarV1& bar, int index)
    {
        Engine::cVector2 slot(-1.0f, -1.0f);
        for (int y = 639; y > 400 && slot.x < 0.0f; y -= 4)
            for (int x = 0; x < 960 && slot.x < 0.0f; x += 4)
                if (bar.getTowerSlot(index)->isInside(Engine::cVector2(static_cast<float>(x), static_cast<float>(y))))
                    slot = Engine::cVector2(static_cast<float>(x + 8), static_cast<float>(y - 8));
        return slot;
    }

    class MissionScreenTest : public DialogTest
    {
    protected:
        void SetUp() override
        {
            DialogTest::SetUp();
            for (const char* folder : {"common", "game", "fonts", "gui", "sounds", "particles", "help", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
        }
        void TearDown() override
        {
            m_screen.reset();
            clearHierarchies();
            cEnemyManager::resetUnitTables();
            setGameSoundManager(nullptr);
            m_sounds.reset();
            setEventsStore(nullptr);
            m_events.reset();
            setNotification(nullptr);
            m_notification.reset();
            gamestatetest::endGameState(m_state);
            setExplodingManager(nullptr);
            m_exploding.reset();
            clearWorldTable();
            resetWorldSize();
            resetAppSettings();
            DialogTest::TearDown();
        }

        // The services and a new profile (prepare may change it before the screen loads), then
        // the screen entered until its load is done.
        template <typename Prepare>
        void start(int world, int mission, Prepare prepare)
        {
            startDialogs();
            if (m_worldEditor)
                m_settings->setInt("developer", "world_editor", 1);
            readAppSettings();
            // The unit tables are kept per run; each case has data folders of its own.
            cEnemyManager::resetUnitTables();
            m_exploding = std::make_unique<cExplodingManager>();
            setExplodingManager(m_exploding.get());
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            m_state->load();
            loadWorldTable(m_state.get());
            m_notification = std::make_unique<cNotification>();
            setNotification(m_notification.get());
            m_sounds = std::make_unique<cGameSoundManager>();
            setGameSoundManager(m_sounds.get());
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            // The hints of a first mission would stop the frame until dismissed.
            if (cTutorialManager* tutorials = getTutorialManager())
                for (int id = 0; id < 32; ++id)
                    tutorials->setEnabled(id, false);
            m_state->setCurrentWorld(world);
            m_state->setCurrentMission(mission);
            prepare(*m_state);
            Engine::srand15(1234);
            m_screen = std::make_unique<cMissionScreen>();
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
        }
        void start(int world = 0, int mission = 0)
        {
            start(world, mission, [](cGameState&) {});
        }

        // The screen left and entered again, as the shell does when the program starts again or
        // a screen that released the battle leads back into it: unloaded and entered anew.
        void reenter()
        {
            m_screen->unloadAll();
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
        }

        // The mission's last wave is cleared with the lives given: the next step settles the
        // victory and the collection begins.
        void winWith(int lives)
        {
            m_state->setLives(lives);
            m_screen->startWave(m_screen->getWorld()->getWavesCount() - 1);
            m_screen->setState(cGame::kWaveCleared);
            step();
            ASSERT_EQ(m_screen->getState(), cGame::kCollectingHeroes);
        }

        // One frame of the shell: events in, the effects, the screen's update and drawing. The
        // update's code. For a test that reads the picture; the battle's waits take step().
        int frame(float dt = kFrame)
        {
            beginFrame();
            const int code = advance(dt);
            m_screen->draw();
            m_renderer->flush();
            return code;
        }
        // One logic step of the shell at the fixed step: events in, the effects and the screen's
        // update, nothing drawn (drawing through the device costs many times the battle's logic).
        // The update's code.
        int step(float dt = kFrame)
        {
            readInput();
            return advance(dt);
        }
        // Steps until the condition holds, for at most the seconds of game time given (a guard
        // well beyond the time expected); whether it held.
        template <typename Condition>
        bool stepUntil(Condition condition, float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            {
                if (condition())
                    return true;
                step();
            }
            return condition();
        }
        // Steps through the seconds of game time.
        void stepFor(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
                step();
        }
        // A click at a game point over two frames; the code of the second frame (or the first,
        // when it has one).
        int click(int x, int y)
        {
            int code = 0;
            clickWith(x, y, [&] {
                const int c = advance(kFrame);
                m_screen->draw();
                m_renderer->flush();
                if (code == 0)
                    code = c;
            });
            return code;
        }
        // The logic of one frame after its input: the manual clock, the effects, the screen's
        // update; the frame's typed keys are forgotten at its end, as the shell does.
        int advance(float dt)
        {
            m_clock.advanceMicroseconds(static_cast<uint64_t>(dt * 1e6f));
            m_exploding->updateAll(dt);
            const int code = m_screen->update(dt);
            typedChars.clear();
            return code;
        }
        void key(SDL_Scancode scancode, SDL_Keycode code, bool down) { push(inputtest::keyEvent(scancode, code, down)); }
        void tap(SDL_Scancode scancode, SDL_Keycode code)
        {
            key(scancode, code, true);
            frame();
            key(scancode, code, false);
            frame();
        }
        // Steps the battle until an enemy walks (for at most the seconds given), then a hit that
        // no tower fires takes it: the battle money its death paid and the money the unit carries
        // (-1 and -1 when no enemy came).
        std::pair<int, int> killFirstEnemy(float seconds = 300.0f)
        {
            if (!stepUntil([&] { return enemyCount() > 0; }, seconds))
                return {-1, -1};
            cEnemyBase* enemy = getEnemyManager()->getEnemies().front();
            const int carried = static_cast<int>(enemy->getMoney());
            const int before = m_state->getGameMoney();
            enemy->takeDamage(enemy->getMaxHealth() * 100.0f + enemy->getHealth(), enemy->getPosition(), kDamageDirect, nullptr);
            return {m_state->getGameMoney() - before, carried};
        }
        // The pointer goes down on the bar's first tower slot and drags a tower out to the screen
        // point, where it stays down (drawn frames); whether a tower floats after it there.
        bool holdTowerFromBarAt(const Engine::cVector2& at)
        {
            const Engine::cVector2 slot = pointOnTowerSlot(*m_screen->getTowersBar(), 0);
            cTowersManager* towers = getTowersManager();
            if (slot.x < 0.0f || !towers)
                return false;
            press(static_cast<int>(slot.x), static_cast<int>(slot.y));
            frame();
            move(static_cast<int>(slot.x), static_cast<int>(slot.y) - 30);
            for (int i = 0; i < 4 && !towers->isFloating(); ++i)
                frame();
            move(static_cast<int>(at.x), static_cast<int>(at.y));
            frame();
            frame();
            return towers->isFloating();
        }
        // The screen point of the free tower place beside the first mission's first road bend.
        Engine::cVector2 freePlaceOnScreen() const
        {
            Engine::cVector2 place(330.0f, 340.0f);
            m_screen->getWorld()->snapToTowerPlace(place);
            m_screen->getPanZoom()->worldToScreen(place);
            return place;
        }
        bool paused() const { return m_state->isPaused(); }
        bool speedUp() const { return m_state->isSpeedUp(); }
        size_t enemyCount() const { return getEnemyManager() ? getEnemyManager()->getEnemies().size() : 0; }

        std::unique_ptr<cExplodingManager> m_exploding;
        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cNotification> m_notification;
        std::unique_ptr<cGameSoundManager> m_sounds;
        std::unique_ptr<cEventsStore> m_events;
        std::unique_ptr<cMissionScreen> m_screen;
        // The developer setting that opens the world editor over the mission.
        bool m_worldEditor = false;
    };
}
