// The battle's looping sounds on the default content: the enemies' engine and footstep loops and
// the pushed hedgehogs' loop fall silent while the battle is paused (Space, the window's focus
// lost) or its in-game menu is open, and come back when it runs again.
#include "missionscreenkit.h"

#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemymanager.h"
#include "sound/soundmanager.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
    using namespace missionscreentest;

    class MissionPauseSoundsTest : public MissionScreenTest
    {
    protected:
        // The engine's sound manager (silent on OpenAL's null driver) makes the loops' sounds;
        // it outlives the named sounds that hold them.
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            m_audio = std::make_unique<Engine::cSoundManager>();
        }
        void TearDown() override
        {
            MissionScreenTest::TearDown();
            m_audio.reset();
        }
        static bool engineLoopPlaying()
        {
            const cEnemyManager* enemies = getEnemyManager();
            for (int index = 0; enemies && index < 11; ++index)
                if (enemies->getEngineSound(index))
                    return true;
            return false;
        }
        // Frames until the condition holds, at most the seconds of game time.
        template <typename Condition>
        bool runUntil(Condition condition, float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !condition(); ++i)
                frame();
            return condition();
        }

        std::unique_ptr<Engine::cSoundManager> m_audio;
    };
}

TEST_F(MissionPauseSoundsTest, TheLoopsFallSilentWhileTheBattleStandsStillAndComeBackWhenItRuns)
{
    start();
    m_screen->setPaused(false);
    // The battle's logic alone until the first enemies walk in.
    for (int i = 0; i < 4 * 120 && !engineLoopPlaying(); ++i)
        m_screen->stepBattle(0.25f);
    ASSERT_TRUE(engineLoopPlaying()) << "the first enemies walk in";
    cConstructionsManager* constructions = getConstructionsManager();
    ASSERT_NE(constructions, nullptr);
    // A pushed hedgehog's loop (the constructions' own pause handling).
    constructions->countPushedHedgehog(true);
    ASSERT_TRUE(constructions->hasLoopSound());

    struct sCase
    {
        const char* name;
        std::function<void()> stop;
        std::function<void()> resume;
    };
    const sCase cases[] = {
        {"Space", [this] { tap(SDL_SCANCODE_SPACE, SDLK_SPACE); }, [this] { tap(SDL_SCANCODE_SPACE, SDLK_SPACE); }},
        {"the in-game menu",
         [this] {
             typeEscape();
             frame();
             frame();
             ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
         },
         [this] {
             typeEscape();
             frame();
             frame();
             ASSERT_EQ(m_screen->getState(), cGame::kRunning);
         }},
        {"the focus lost", [this] { m_screen->onPause(true); }, [this] { m_screen->setPaused(false); }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntil([] { return engineLoopPlaying(); }, 2.0f));
        c.stop();
        EXPECT_FALSE(engineLoopPlaying());
        EXPECT_TRUE(constructions->isLoopSoundPaused());
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_FALSE(engineLoopPlaying()) << "still silent while the battle stands";
        EXPECT_TRUE(constructions->isLoopSoundPaused());
        EXPECT_GT(enemyCount(), 0u) << "the enemies are still there";
        c.resume();
        EXPECT_TRUE(runUntil([] { return engineLoopPlaying(); }, 1.0f)) << "the engines start again";
        EXPECT_FALSE(constructions->isLoopSoundPaused());
    }
}
