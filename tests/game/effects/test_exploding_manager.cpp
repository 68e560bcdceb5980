// The exploding manager over the real particle library on the GL device: the catalogue and its
// variants, the step rules (cap, speed-up, pause, repeats, random delays), the frame-rate refusal,
// unloading of files, damaged files, and particles keeping their place among sprites.
#include "effectstestkit.h"

#include "common/performancelevel.h"
#include "common/worldtable.h"
#include "ember/emberparticles.h"
#include "random.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace
{
    using namespace effectstest;

    // The tests add effect files and catalogue records before the manager exists, because its
    // records are already there right after start(). A test that needs a second effect file or
    // another order writes its own files and calls start() itself instead of startWith.
    class ManagerTest : public EffectsTest
    {
    protected:
        // A square effect in "particles/square.ember" and the catalogue's records, then start.
        void startWith(const std::string& records)
        {
            // The default square emits one particle living 25 ticks, half a second at 50 ticks a
            // second, so the tests can work out by hand when a play ends.
            writeEffect("particles/square.ember", squareEffect());
            writeCatalogue(records);
            start();
        }

        // Updates the manager in steps of dt until the explosion list is empty; the seconds
        // passed, or -1 when it had not emptied after limit seconds.
        float runToEnd(float dt, float limit)
        {
            float time = 0.0f;
            // Only the explosion list decides the end, so caller-owned emitters do not hold the
            // loop. The limit is tested before a step is taken, so a returned time can pass it by
            // up to one dt. dt must be above 0, otherwise neither the list nor the time would move
            // on.
            while (!m_manager->getExplosions().empty())
            {
                if (time > limit)
                    return -1.0f;
                m_manager->updateAll(dt);
                time += dt;
            }
            return time;
        }
    };

    TEST_F(ManagerTest, StepsAreCappedAndAZeroStepChangesNothing)
    {
        startWith("<e name=\"square\" filename=\"particles/square.ember\"/>");
        cEmitter* e = m_manager->explode("square", nullptr, false);
        ASSERT_NE(e, nullptr);
        m_manager->updateAll(0.0f);
        EXPECT_EQ(e->getTime(), 0.0f);
        // The cap cuts the 0.5 s step to 0.3 s. The scaled step further down then adds 2 x 0.1 =
        // 0.2 s, which gives the 0.5 s expected there.
        m_manager->updateAll(0.5f);
        EXPECT_FLOAT_EQ(e->getTime(), 0.3f) << "one step is at most 0.3 s";
        EXPECT_EQ(m_manager->getParticleCount(), 1);

        cEmitter::s_timeScale = 2.0f;
        m_manager->updateAll(0.1f);
        EXPECT_FLOAT_EQ(e->getTime(), 0.5f) << "the battle's time scale multiplies the step";
        // This switch and the time scale are statics shared by the whole process. The fixture's
        // TearDown puts both back, so a test may leave them changed.
        cEmitter::s_updateEnabled = false;
        m_manager->updateAll(0.1f);
        EXPECT_TRUE(m_manager->getExplosions().empty()) << "a disabled update finishes explosions";
    }

    TEST_F(ManagerTest, SpeedUpAndPauseFollowTheGameState)
    {
        startWith("<e name=\"fast\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                  "<e name=\"real\" filename=\"particles/square.ember\" loop=\"-1\" without_acceleration=\"1\"/>"
                  "<e name=\"always\" filename=\"particles/square.ember\" loop=\"-1\" ignore_game_pause=\"1\"/>");
        cGameState& state = makeState();
        // The factor alone is just a setting; the test also turns the speed-up on. "real" opts out
        // of it by without_acceleration, and "always" opts out of the pause but not of the
        // speed-up.
        state.setSpeedUpFactor(6);
        state.setSpeedUp(true);
        cEmitter* fast = m_manager->explode("fast", nullptr, false);
        cEmitter* real = m_manager->explode("real", nullptr, false);
        std::unique_ptr<cEmitter> always(m_manager->createEmitter("always", nullptr, true));
        // 0.04 x 6 = 0.24 s stays below the 0.3 s cap, so this step shows the pure factor. The
        // next one, 0.1 x 6 = 0.6 s, is cut to 0.3 s and brings "fast" to 0.54 s, which shows that
        // the cap comes after the factor.
        m_manager->updateAll(0.04f);
        EXPECT_FLOAT_EQ(fast->getTime(), 0.24f);
        EXPECT_FLOAT_EQ(real->getTime(), 0.04f);
        EXPECT_FLOAT_EQ(always->getTime(), 0.24f) << "caller-owned emitters follow the same rule";
        m_manager->updateAll(0.1f);
        EXPECT_FLOAT_EQ(fast->getTime(), 0.54f) << "six times 0.1 is capped at 0.3";

        // Under the pause "fast" and "real" keep the times of the two earlier steps, 0.54 s and
        // 0.04 + 0.1 = 0.14 s. "always" takes a third capped step: 0.24 + 0.3 + 0.3 = 0.84 s.
        state.setPaused(true);
        const float wait = fast->getWaitTime();
        m_manager->updateAll(0.1f);
        EXPECT_FLOAT_EQ(fast->getTime(), 0.54f) << "paused: time stands";
        EXPECT_FLOAT_EQ(fast->getWaitTime(), wait) << "paused: delays stand";
        EXPECT_FLOAT_EQ(real->getTime(), 0.14f);
        EXPECT_FLOAT_EQ(always->getTime(), 0.84f) << "keeps running through the pause, sped up";
    }

    TEST_F(ManagerTest, LoopsRepeatWithTheirPeriodAndEndlessOnesNeverFinish)
    {
        startWith("<e name=\"three\" filename=\"particles/square.ember\" loop=\"3\" period=\"2.7\"/>"
                  "<e name=\"once\" filename=\"particles/square.ember\" loop=\"0\"/>"
                  "<e name=\"endless\" filename=\"particles/square.ember\" loop=\"-1\"/>");
        // A play lasts its minimum second (the square lives 0.5 s); plays are 2 s apart.
        cEmitter* three = m_manager->explode("three", nullptr, false);
        // The count starts at 1 because the first play begins with explode() and has no change of
        // state to count. Later plays show as m_state going from 1, waiting, to 0, playing.
        int plays = 1;
        int lastState = three->m_state;
        float time = 0.0f;
        while (!m_manager->getExplosions().empty() && time < 20.0f)
        {
            m_manager->updateAll(0.05f);
            time += 0.05f;
            // The update may have removed the explosion, so the list is checked before the emitter
            // is read; after the last play the pointer must not be used.
            if (!m_manager->getExplosions().empty())
            {
                if (lastState == 1 && three->m_state == 0)
                    ++plays;
                lastState = three->m_state;
            }
        }
        EXPECT_EQ(plays, 3);
        // The period of 2.7 counts as 2 whole seconds. With the fraction kept, the two waits would
        // make the total 8.4 s, far outside the tolerance.
        EXPECT_NEAR(time, 7.0f, 0.2f) << "1 + 2 + 1 + 2 + 1 seconds";

        m_manager->explode("once", nullptr, false);
        // The time grows in steps of 0.05 s, so the end can be noticed one step late; the
        // tolerance is that step plus a little rounding.
        EXPECT_NEAR(runToEnd(0.05f, 20.0f), 1.0f, 0.06f) << "loop 0 plays once";

        cEmitter* endless = m_manager->explode("endless", nullptr, false);
        // The -1 is returned as a literal and not computed, so an exact comparison is right. The
        // endless emitter is then still on the list and can be read for its repeats, which have
        // not counted down.
        EXPECT_EQ(runToEnd(0.1f, 30.0f), -1.0f);
        EXPECT_EQ(endless->getRepeats(), -1);
    }

    TEST_F(ManagerTest, RandomDelaysAreWholeSecondsBelowThePeriod)
    {
        startWith("<e name=\"short\" filename=\"particles/square.ember\" random=\"1\" period=\"0.5\"/>"
                  "<e name=\"long\" filename=\"particles/square.ember\" random=\"1\" period=\"5\"/>");
        // A fixed seed makes the draws the same on every run, so the set of delays collected below
        // does not depend on chance.
        Engine::srand15(7);
        // A period of 0.5 has no whole second in it, so 0 is the one delay possible. The emitter
        // still begins in the waiting state and needs an update to leave it.
        cEmitter* shortDelay = m_manager->explode("short", nullptr, false);
        EXPECT_EQ(shortDelay->m_state, 1);
        EXPECT_EQ(shortDelay->getWaitTime(), 0.0f);
        m_manager->updateAll(0.01f);
        EXPECT_EQ(shortDelay->m_state, 0) << "a delay of 0 restarts at the first update";

        std::set<float> delays;
        // No update runs in this loop, so each emitter still has the delay it was given. 200 draws
        // over five values make a missing one very unlikely, and whole seconds are exact as
        // floats, so the set can be compared directly.
        for (int i = 0; i < 200; ++i)
        {
            cEmitter* e = m_manager->explode("long", nullptr, false);
            EXPECT_EQ(e->m_state, 1);
            delays.insert(e->getWaitTime());
        }
        EXPECT_EQ(delays, (std::set<float>{0, 1, 2, 3, 4}));
    }

    TEST_F(ManagerTest, VariantsAreChosenAboutEquallyAndHolidaysTakeTheirOwn)
    {
        // The two files together tie a world to its holiday: the second entry has world number 2,
        // and that number carries holiday_world 3, which selects the names starting with
        // "feast3_". The current world counts from 0, so setCurrentWorld(1) below means this
        // second entry.
        writeData("game/game_configs.xml", "<g><worlds><w world_number=\"1\"/><w world_number=\"2\"/></worlds></g>");
        writeData("game/worlds.xml", "<d><worlds><a world_number=\"1\"/><b world_number=\"2\" holiday_world=\"3\"/></worlds></d>");
        startWith("<e name=\"boom\" filename=\"particles/square.ember\"/><e name=\"boom\" filename=\"particles/square.ember\"/>"
                  "<e name=\"boom\" filename=\"particles/square.ember\"/><e name=\"feast3_boom\" filename=\"particles/square.ember\"/>"
                  "<e name=\"feast3_other\" filename=\"particles/missing.ember\"/><e name=\"other\" filename=\"particles/square.ember\"/>");
        EXPECT_EQ(m_manager->getMaxParticles(), 500);
        Engine::srand15(11);
        std::map<int, int> picks;
        // The list is emptied after each pick, so the rounds do not pile up explosions. The name
        // is checked as well as the variant, which keeps the holiday record out of the ordinary
        // choice.
        for (int i = 0; i < 3000; ++i)
        {
            cEmitter* e = m_manager->explode("boom", nullptr, false);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->getName(), "boom");
            ++picks[e->getVariantIndex()];
            m_manager->clearExplosions();
        }
        ASSERT_EQ(picks.size(), 3u);
        // For 3000 picks among three variants the standard deviation is about 26, so a margin of
        // 120 allows for chance but would catch a variant favoured clearly over the others.
        for (const auto& [variant, count] : picks)
            EXPECT_NEAR(count, 1000, 120) << "variant " << variant;

        cGameState& state = makeState();
        state.setCurrentWorld(1);
        EXPECT_EQ(m_manager->explode("boom", nullptr, false)->getName(), "feast3_boom");
        // The ordinary "other" has a good file, as the last lines show once the holiday is over.
        // Here a null result means that the manager does not fall back to it when the holiday file
        // is absent.
        EXPECT_EQ(m_manager->explode("other", nullptr, false), nullptr) << "the holiday record is taken even when it cannot load";
        EXPECT_EQ(m_manager->explode("unknown", nullptr, false), nullptr);
        state.setCurrentWorld(0);
        EXPECT_EQ(m_manager->explode("boom", nullptr, false)->getName(), "boom");
        EXPECT_NE(m_manager->explode("other", nullptr, false), nullptr);
        EXPECT_EQ(m_manager->findParticle(nullptr, -1), nullptr);
    }

    TEST_F(ManagerTest, CallerOwnedEffectsAreRefusedBelowTwentyFramesASecondUnlessForced)
    {
        Engine::setClock(&m_clock);
        startWith("<e name=\"square\" filename=\"particles/square.ember\"/>");
        // The starting value lies just above the limit of 20, so effects that are not forced are
        // accepted before a rate has been measured.
        EXPECT_EQ(gfxRenderer::getFps(), 21.0f) << "before the first measurement";
        // The manual clock moves 0.1 s a frame, and 11 frames cover 1.1 s, so the measured rate is
        // 10 whatever the speed of the machine. Ending and beginning the scene is what makes the
        // renderer count a frame.
        for (int frame = 0; frame < 11; ++frame)
        {
            m_clock.advanceMicroseconds(100000);
            m_renderer->endScene();
            m_renderer->beginScene();
        }
        EXPECT_NEAR(gfxRenderer::getFps(), 10.0f, 0.01f);
        EXPECT_EQ(m_manager->createEmitter("square", nullptr, false), nullptr);
        std::unique_ptr<cEmitter> forced(m_manager->createEmitter("square", nullptr, true));
        EXPECT_NE(forced, nullptr);
        EXPECT_NE(m_manager->explode("square", nullptr, false), nullptr) << "explosions play whatever the rate";

        // 1000000 / 30 is an integer division giving 33333 microseconds, so the rate is close to
        // 30. The check asks only for more than 20, the limit that matters to createEmitter.
        for (int frame = 0; frame < 30; ++frame)
        {
            m_clock.advanceMicroseconds(1000000 / 30);
            m_renderer->endScene();
            m_renderer->beginScene();
        }
        EXPECT_GT(gfxRenderer::getFps(), 20.0f);
        std::unique_ptr<cEmitter> again(m_manager->createEmitter("square", nullptr, false));
        EXPECT_NE(again, nullptr);
    }

    TEST_F(ManagerTest, StoppedEmittersAreDeadAndFilesUnloadWhenNothingUsesThem)
    {
        startWith("<e name=\"kept\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                  "<e name=\"loose\" filename=\"particles/square.ember\"/>"
                  "<e name=\"private\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                  "<e name=\"rolled\" filename=\"particles/square.ember\" roll_out=\"1\"/>");
        // The result of find is used without a check, so the name must be one of the catalogue
        // above. The pointer is borrowed from the manager and shows whether the record holds its
        // file.
        const auto record = [&](const char* name) { return m_manager->getRecords().find(name)->second.get(); };

        std::unique_ptr<cEmitter> kept(m_manager->createEmitter("kept", nullptr, true));
        kept->m_stopped = true;
        EXPECT_FALSE(isEmitterAlive(kept.get()));
        m_manager->updateAll(0.1f);
        EXPECT_FLOAT_EQ(kept->getTime(), 0.1f) << "a stopped caller-owned emitter still advances";
        cEmitter* loose = m_manager->explode("loose", nullptr, false);
        loose->m_stopped = true;
        m_manager->updateAll(0.1f);
        EXPECT_TRUE(m_manager->getExplosions().empty()) << "a stopped explosion goes at its next update";

        // An owner that advances its emitter itself takes it off the list; its file stays.
        std::unique_ptr<cEmitter> own(m_manager->createEmitter("private", nullptr, true));
        // Off the list, "private" is no longer advanced by updateAll, and "kept" is the one entry
        // left. Its record must still count as in use, or freeing the files would pull the effect
        // from under a living emitter.
        unregisterEmitter(own.get());
        EXPECT_EQ(getExternalEmitters().size(), 1u);
        m_manager->freeUnusedParticles();
        EXPECT_NE(record("kept")->m_file, nullptr);
        EXPECT_NE(record("private")->m_file, nullptr);
        EXPECT_EQ(record("loose")->m_file, nullptr);
        // Updating and drawing after the clean-up shows that the emitter still works with its
        // file, beyond the pointer in the record being set.
        own->update(0.1f);
        own->draw(-1);
        EXPECT_NE(m_manager->explode("loose", nullptr, false), nullptr) << "loaded again on request";
        EXPECT_NE(record("loose")->m_file, nullptr);

        // Both emitters share one record, so its use count is 2. The first reset leaves one user
        // and the file stays; the second leaves none and unloads it at once, without a call to
        // freeUnusedParticles.
        std::unique_ptr<cEmitter> first(m_manager->createEmitter("rolled", nullptr, true));
        std::unique_ptr<cEmitter> second(m_manager->createEmitter("rolled", nullptr, true));
        EXPECT_EQ(record("rolled")->m_useCount, 2);
        first.reset();
        EXPECT_NE(record("rolled")->m_file, nullptr);
        second.reset();
        EXPECT_EQ(record("rolled")->m_file, nullptr) << "roll-out: unloaded with its last emitter";
        kept.reset();
        // "private" is still alive at this point, but it was taken off the list earlier, so the
        // list is empty as soon as "kept" is gone.
        EXPECT_TRUE(getExternalEmitters().empty());
    }

    TEST_F(ManagerTest, FilesWithoutAUsablePrototypeGiveNoEffect)
    {
        sEmberFileDesc empty = squareEffect();
        empty.emitters.clear();
        writeEffect("particles/empty.ember", empty);
        sEmberFileDesc unnamed = squareEffect();
        unnamed.emitters[0].name.clear();
        writeEffect("particles/unnamed.ember", unnamed);
        // The length is given explicitly: three control bytes and the seven letters make ten. The
        // hex escape ends at the g, which is not a hex digit.
        writeData("particles/damaged.ember", std::string("\x01\x02\x03garbage", 10));
        startWith("<e name=\"empty\" filename=\"particles/empty.ember\"/><e name=\"unnamed\" filename=\"particles/unnamed.ember\"/>"
                  "<e name=\"damaged\" filename=\"particles/damaged.ember\"/><e name=\"missing\" filename=\"particles/none.ember\"/>");
        for (const char* name : {"empty", "unnamed", "damaged", "missing"})
        {
            EXPECT_EQ(m_manager->explode(name, nullptr, false), nullptr) << name;
            EXPECT_EQ(m_manager->createEmitter(name, nullptr, true), nullptr) << name;
        }
        // Both ways of making an emitter failed for the four names, the second even when forced.
        // The empty lists show that no half-made emitter stayed registered behind the null
        // results.
        EXPECT_TRUE(m_manager->getExplosions().empty());
        EXPECT_TRUE(getExternalEmitters().empty());
    }

    TEST_F(ManagerTest, AMissingCatalogueKnowsNoEffect)
    {
        start();
        EXPECT_TRUE(m_manager->getRecords().empty());
        EXPECT_EQ(m_manager->explode("square", nullptr, true), nullptr);
        m_manager->updateAll(0.1f);
        m_manager->drawExplosions();
    }

    TEST_F(ManagerTest, TheLowPerformanceLevelReadsTheSimplifiedCatalogueWhenThereIsOne)
    {
        writeData("particlesSimplified/particles.xml", "<c><particles><e name=\"simple\" filename=\"particles/square.ember\"/></particles></c>");
        startWith("<e name=\"full\" filename=\"particles/square.ember\"/>");
        EXPECT_EQ(m_manager->getRecords().count("full"), 1u) << "the normal level";
        // The level is global, so it goes back to 1 right after the load and does not reach later
        // tests. It matters while the catalogue is read: "simple" still plays at the normal level
        // afterwards, and "full" is gone because the load replaces the records instead of adding
        // to them.
        setPerformanceLevel(0);
        m_manager->loadParticles();
        setPerformanceLevel(1);
        EXPECT_EQ(m_manager->getRecords().count("full"), 0u);
        EXPECT_NE(m_manager->explode("simple", nullptr, false), nullptr);
    }

    TEST_F(ManagerTest, ParticlesAndSpritesKeepTheirDrawingOrder)
    {
        // A life of 1000 ticks is 20 seconds, so the same particle is still there for the second
        // scene.
        writeEffect("particles/red.ember", squareEffect(kRed, 1000));
        writeCatalogue("<e name=\"red\" filename=\"particles/red.ember\"/>");
        start();
        // A 64 x 64 red square at (480, 320) drawn, then a green sprite over its lower right.
        const Engine::cVector2 centre(480, 320);
        m_manager->explode("red", &centre, false);
        m_manager->updateAll(0.02f);
        m_manager->drawExplosions();
        auto green = plainSprite(64, 64, kGreen);
        green->renderAt(480, 320);
        m_renderer->endScene();
        // The red square spans 448 to 512 across and 288 to 352 down, and the sprite begins at its
        // centre. (460, 300) therefore lies on red alone, while (500, 340) lies on both and tells
        // which was drawn later. sx() and sy() turn units into pixels.
        EXPECT_TRUE(near(pixel(int(460 * sx()), int(300 * sy())), kRed));
        EXPECT_TRUE(near(pixel(int(500 * sx()), int(340 * sy())), kGreen)) << "the later sprite covers the particles";

        // The sprite first, then the particles: they cover it, drawn when the scene ends.
        m_renderer->beginScene();
        m_renderer->clear(0, 0, 0, 1);
        green->renderAt(480, 320);
        m_manager->drawExplosions();
        m_renderer->endScene();
        EXPECT_TRUE(near(pixel(int(500 * sx()), int(340 * sy())), kRed));
    }

    TEST_F(ManagerTest, NewExplosionsWaitWhileTheDrawnOnesCoverMoreThanEightScreens)
    {
        // One particle of 1024 x 1024 units an explosion: new ones come until those drawn cover
        // more than eight screens.
        writeEffect("particles/big.ember", squareEffect(kRed, 1000, 1, 8.0f));
        // A size of 0.5 gives a square of 64 units, so the size of 8 used here gives 1024.
        writeCatalogue("<e name=\"big\" filename=\"particles/big.ember\"/>");
        start();
        const Engine::cVector2 centre(480, 320);
        double before = 0.0;
        size_t made = 0;
        for (; made < 30; ++made)
        {
            // The coverage is read before the attempt, so after the break it holds the value that
            // caused the refusal. It changes with drawing, which is why each round updates and
            // draws the new explosion before the next try.
            before = m_manager->getCoverage();
            if (!m_manager->explode("big", &centre, true))
                break;
            m_manager->updateAll(0.02f);
            m_manager->drawExplosions();
            EXPECT_NEAR(m_manager->getCoverage(), (made + 1) * 1024.0 * 1024.0, 1024.0) << made;
        }
        const double screen = static_cast<double>(gfxRenderer::getScreenWidth()) * gfxRenderer::getScreenHeight();
        ASSERT_GE(made, 2u);
        EXPECT_LT(made, 30u) << "even forced explosions wait";
        // On a screen of 960 x 640, for example, eight screens are 4915200 square units. Four
        // particles cover 4194304 and leave room, five cover 5242880 and do not, so the sixth
        // attempt is refused and made is 5.
        EXPECT_GT(before, cExplodingManager::kMaxCoverageScreens * screen);
        EXPECT_LE(before - 1024.0 * 1024.0, cExplodingManager::kMaxCoverageScreens * screen) << "the last one came while there was room";
        EXPECT_EQ(m_manager->getExplosions().size(), made);
        // Once one fades the drawing measures less and new ones come again.
        m_manager->removeExplosion(m_manager->getExplosions().front());
        m_manager->drawExplosions();
        EXPECT_NE(m_manager->explode("big", &centre, false), nullptr);
        // With none left nothing holds them back, drawn or not.
        m_manager->drawExplosions();
        m_manager->clearExplosions();
        EXPECT_NE(m_manager->explode("big", &centre, false), nullptr);
        m_renderer->endScene();
    }

    TEST_F(ManagerTest, TheFramesOtherEffectsCountWithTheExplosions)
    {
        // Caller-owned effects of one 1024 x 1024 particle each, drawn with their owners before
        // the explosions: together just over eight screens, so no explosion comes.
        writeEffect("particles/big.ember", squareEffect(kRed, 1000, 1, 8.0f));
        writeCatalogue("<e name=\"big\" filename=\"particles/big.ember\"/>");
        start();
        const double screen = static_cast<double>(gfxRenderer::getScreenWidth()) * gfxRenderer::getScreenHeight();
        const double particle = 1024.0 * 1024.0;
        // The division is cut to a whole number and one is added, which gives the smallest count
        // that passes the limit. With a 960 x 640 screen 4915200 / 1048576 is about 4.7, so five
        // emitters are needed.
        const size_t over = static_cast<size_t>(cExplodingManager::kMaxCoverageScreens * screen / particle) + 1;
        const Engine::cVector2 centre(480, 320);
        std::vector<std::unique_ptr<cEmitter>> owned;
        for (size_t i = 0; i < over; ++i)
            owned.emplace_back(m_manager->createEmitter("big", &centre, true));
        m_manager->updateAll(0.02f);
        // The owners draw before drawExplosions, which closes the frame's measurement; effects
        // drawn after it would be missing from the coverage checked next.
        for (const auto& emitter : owned)
            emitter->draw(-1);
        m_manager->drawExplosions();
        EXPECT_NEAR(m_manager->getCoverage(), static_cast<double>(over) * particle, static_cast<double>(over) * 1024.0);
        EXPECT_EQ(m_manager->explode("big", &centre, true), nullptr);
        // With one of them gone the frame has room again.
        owned.pop_back();
        // The remaining emitters are drawn again because the coverage is measured anew for each
        // frame. If it were added to the previous frame's, removing one emitter would not make
        // room.
        for (const auto& emitter : owned)
            emitter->draw(-1);
        m_manager->drawExplosions();
        EXPECT_NE(m_manager->explode("big", &centre, true), nullptr);
        m_renderer->endScene();
    }

    TEST_F(ManagerTest, DeletingTheManagerFirstLeavesCallerOwnedEmittersInert)
    {
        startWith("<e name=\"square\" filename=\"particles/square.ember\"/>");
        std::unique_ptr<cEmitter> late(m_manager->createEmitter("square", nullptr, true));
        // The emitter outlives the manager that supplied its effect. It has to drop the effect,
        // report false from update, draw nothing, and later be destroyed without reaching for the
        // manager.
        m_manager.reset();
        setExplodingManager(nullptr);
        EXPECT_EQ(late->getEffect(), nullptr);
        EXPECT_FALSE(late->update(0.1f));
        late->draw(-1);
        late.reset();
        EXPECT_TRUE(getExternalEmitters().empty());
    }

    // Every effect of the game's catalogue loads from the content the build made, plays and
    // draws, and ends (endless ones keep playing).
    TEST_F(ManagerTest, EveryEffectOfTheDefaultCatalogueLoadsAndPlaysToItsEnd)
    {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(qmtest::pathFromEnvironment("QM_GAME_DATA")) / "particles";
        // The catalogue and its files must be in the data folder before start(), since the manager
        // made there reads them.
        fs::create_directories(fs::path(dataFolder()) / "particles");
        fs::copy(from, fs::path(dataFolder()) / "particles", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        start();
        ASSERT_GE(m_manager->getRecords().size(), 25u);
        const Engine::cVector2 centre(480, 320);
        for (const auto& [name, record] : m_manager->getRecords())
        {
            cEmitter* e = m_manager->explode(name.c_str(), &centre, true);
            ASSERT_NE(e, nullptr) << name;
            int peak = 0;
            float time = 0.0f;
            bool ended = false;
            // 12 seconds at 30 steps a second is the time given to an effect with an end; one that
            // plays longer is reported as not ended.
            for (; time < 12.0f; time += 1.0f / 30)
            {
                m_renderer->clear(0, 0, 0, 1);
                m_manager->updateAll(1.0f / 30);
                // The list is checked before the emitter is used, because the update that ends the
                // effect also removes it and the pointer is then no longer valid.
                if (m_manager->getExplosions().empty())
                {
                    ended = true;
                    break;
                }
                peak = std::max(peak, e->getEffect()->GetNumParticles());
                m_manager->drawExplosions();
                m_renderer->endScene();
                m_renderer->beginScene();
            }
            EXPECT_GT(peak, 0) << name;
            EXPECT_EQ(ended, record->m_loop != -1) << name << " after " << time << " s";
            // An endless effect is still on the list here. It must go before the next effect
            // starts, because an empty list is what marks that effect's end.
            m_manager->clearExplosions();
        }
    }
}
