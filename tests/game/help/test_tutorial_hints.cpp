// The tutorial manager over a real game state and profile store: which requests make a step,
// the plain hints' step and done counts, the self-driven hints through registered makers, the
// live list's order and upkeep, and the masks through saving, a new run and a profile switch.
#include "../common/progressfixture.h"

#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"

#include <functional>
#include <vector>

using progresstest::ProgressTest;

namespace
{
    // A stand-in for a battle hint class: counts its updates and drops a tower it points at.
    class cStandInHint : public cTutorial
    {
    public:
        cStandInHint(int id, Engine::iXML* config) : cTutorial(id, config) {}
        using cTutorial::finish;
        // The base update runs first, so the step time has already advanced when the callback
        // runs. The callback comes last because it may call back into the manager and remove other
        // hints while the manager is walking its list.
        void update(float dt) override
        {
            cTutorial::update(dt);
            ++m_updates;
            if (m_onUpdate)
                m_onUpdate();
        }
        // Draws nothing itself. The callback lets a test see whether the manager reached this
        // hint, or change the live list in the middle of a drawing.
        void draw() override
        {
            if (m_onDraw)
                m_onDraw();
        }
        int m_updates = 0;
        std::function<void()> m_onUpdate;
        std::function<void()> m_onDraw;
        // Not owned and not dereferenced: the tests put made-up addresses here, so reading through
        // it would crash.
        cTowerBase* m_target = nullptr;
    };

    // The id is a template parameter so that each instance is a plain function taking only the
    // config, the form in which makers are registered. For example, makeStandIn<2> makes a hint
    // whose getId() is 2. The manager deletes the hint once it has finished.
    template <int Id>
    cTutorial* makeStandIn(Engine::iXML* config)
    {
        return new cStandInHint(Id, config);
    }

    // A tower-removed handler. The cast is unchecked, so register it only for ids whose maker
    // returns a cStandInHint.
    void dropTower(cTutorial* tutorial, cTowerBase* tower)
    {
        auto* hint = static_cast<cStandInHint*>(tutorial);
        if (hint->m_target == tower)
            hint->m_target = nullptr;
    }

    // A tower is only ever compared by address here.
    cTowerBase* towerAt(uintptr_t address) { return reinterpret_cast<cTowerBase*>(address); }

    // Keeps the list's order, so comparing the result checks where each hint stands as well as
    // which hints are live. A hint made with id -1 appears as -1 until the test sets its m_id.
    std::vector<int> liveIds(const cTutorialManager& tutorials)
    {
        std::vector<int> ids;
        for (const cTutorial* tutorial : tutorials.getTutorials())
            ids.push_back(tutorial->getId());
        return ids;
    }

    class TutorialManagerTest : public ProgressTest
    {
    protected:
        // Makers and handlers are registered through free functions, not on the manager. They are
        // cleared after each test so that a later one expecting "no maker yet" does not find a
        // maker left behind.
        ~TutorialManagerTest() override { clearTutorialMakers(); }
        // Looks the manager up on each call instead of keeping a reference, so the same expression
        // also works after a test has restarted the game.
        cTutorialManager& tutorials() { return *getTutorialManager(); }
    };
}

TEST_F(TutorialManagerTest, CreateTutorialMakesEachHintOncePerRunWhenEnabledAndNotDone)
{
    loadState();
    struct sCase
    {
        const char* what;
        std::function<void(cTutorialManager&)> before;
        int id;
        bool made;
    };
    // Each row prepares the manager with its "before" step, then asks for "id"; "made" tells
    // whether a hint must come back.
    const sCase cases[] = {
        {"4 waits for the hero slots to enable it", nullptr, 4, false},
        {"4 once enabled", [](cTutorialManager& t) { t.setEnabled(4, true); }, 4, true},
        {"the same id twice", [](cTutorialManager& t) { t.createTutorial(5); }, 5, false},
        {"the same id after the first finished",
         [](cTutorialManager& t) {
             // Step 2 is hint 16's step count, so the next update deletes it. The refusal below
             // then comes from its record, not from a live hint.
             t.createTutorial(16)->setStep(2);
             t.update(0.1f);
         },
         16, false},
        {"created again after removeTutorial",
         [](cTutorialManager& t) {
             // Removed at its first step, short of its done step 2, so nothing is recorded as done
             // and the hint may be made again.
             t.createTutorial(14);
             t.removeTutorial(14);
         },
         14, true},
        {"not again after removeTutorial once done",
         [](cTutorialManager& t) {
             // Reaching done step 2 records hint 17 as done at once, with no update needed.
             // Removing it afterwards does not take that back.
             t.createTutorial(17)->setStep(2);
             t.removeTutorial(17);
         },
         17, false},
        {"setDone (id, false) in the same run",
         [](cTutorialManager& t) {
             // Step 1 is already hint 8's done step, so there is a done record for setDone to
             // clear.
             t.createTutorial(8)->setStep(1);
             t.setDone(8, false);
         },
         8, true},
        {"disabled by setEnabled (id, false)",
         [](cTutorialManager& t) {
             t.setEnabled(10, true);
             t.setEnabled(10, false);
         },
         10, false},
        {"10 with the default mask replaced", [](cTutorialManager& t) { t.setEnabledMask(1u << 10); }, 10, true},
        {"12 after resetEnabledMask gives back the default",
         [](cTutorialManager& t) {
             // With the mask at 0 no hint is enabled. The default mask includes 12, so making it
             // shows that the reset took effect.
             t.setEnabledMask(0);
             t.resetEnabledMask();
         },
         12, true},
    };
    for (const sCase& c : cases)
    {
        // Reloading starts each row from the profile's masks instead of what the row before left,
        // such as a mask with only bit 10 set.
        tutorials().loadState();
        if (c.before)
            c.before(tutorials());
        cTutorial* made = tutorials().createTutorial(c.id);
        EXPECT_EQ(made != nullptr, c.made) << c.what;
        if (made)
        {
            EXPECT_EQ(made->getId(), c.id) << c.what;
            // New hints go to the end of the list. Hint 8 would go before a live hint 0, but no
            // row makes hint 0.
            EXPECT_EQ(tutorials().getTutorials().back(), made) << c.what;
            EXPECT_TRUE(tutorials().isShown(c.id)) << c.what;
        }
    }
}

TEST_F(TutorialManagerTest, IdsWithNothingToMakeAreRefusedWithTheMasksUntouched)
{
    loadState();
    // Sets all 32 bits, so a refusal below cannot be put down to a disabled hint. Ids -1 and 40
    // have no bit in the mask at all.
    tutorials().setEnabledMask(0xFFFFFFFFu);
    const uint32_t done = tutorials().getDoneMask();
    // 13, 15 and 20 are asked for but never made; 24 and up do not exist; 2 and 21 are battle
    // hints whose makers the battle has not registered.
    for (int id : {13, 15, 20, 24, 31, 40, -1, 2, 21})
    {
        EXPECT_EQ(tutorials().createTutorial(id), nullptr) << id;
        // A refused request must not count as shown, or hint 2 could not be made below once its
        // maker is registered.
        EXPECT_FALSE(tutorials().isShown(id)) << id;
    }
    EXPECT_EQ(tutorials().getDoneMask(), done);
    EXPECT_TRUE(tutorials().getTutorials().empty());

    setTutorialMaker(2, makeStandIn<2>);
    EXPECT_NE(tutorials().createTutorial(2), nullptr) << "made once the battle registered its maker";
}

TEST_F(TutorialManagerTest, AMissingOrDamagedDocumentLeavesTheHintsWorking)
{
    for (const char* bytes : {"", "<tutorial><tower_deployment speed=\"", "\xff\xfe<"})
    {
        // Written before loadState(), which starts the services that read it. The cases are an
        // empty document, one cut off inside an attribute, and bytes that are not XML.
        dataFile("help/tutorial.xml", bytes);
        loadState();
        setTutorialMaker(0, makeStandIn<0>);
        cTutorial* plain = tutorials().createTutorial(5);
        ASSERT_NE(plain, nullptr) << bytes;
        EXPECT_EQ(plain->m_config, tutorials().getConfig()) << bytes;
        EXPECT_NE(tutorials().createTutorial(0), nullptr) << bytes << ": the steps keep their defaults";
        // The game state stops before the services it uses. Both must be down so that the next
        // pass starts afresh with its own document.
        stopState();
        stopServices();
    }
}

TEST_F(TutorialManagerTest, TheDeploymentHintIsForTheFirstMissionOnly)
{
    cGameState& state = loadState();
    state.setCurrentMission(3);
    EXPECT_EQ(tutorials().createTutorial(0), nullptr);
    EXPECT_TRUE(tutorials().isDone(0)) << "later missions record it done, even before its maker exists";

    // Clears the record left by mission 3. Otherwise the next refusal would come from the done
    // mask and not from the missing maker.
    tutorials().setDone(0, false);
    state.setCurrentMission(0);
    EXPECT_EQ(tutorials().createTutorial(0), nullptr) << "no maker yet";
    EXPECT_FALSE(tutorials().isDone(0));
    // Neither mask may change while the maker is missing, or the request after registration would
    // be refused too.
    EXPECT_FALSE(tutorials().isShown(0));
    setTutorialMaker(0, makeStandIn<0>);
    cTutorial* deployment = tutorials().createTutorial(0);
    ASSERT_NE(deployment, nullptr);
    EXPECT_EQ(deployment->getStepCount(), 1);
    EXPECT_EQ(deployment->m_config, tutorials().getConfig());
}

TEST_F(TutorialManagerTest, PlainHintsCarryTheirStepAndDoneCounts)
{
    loadState();
    // Enables all 24 hint ids, including 4, 9 and 10, which the default mask leaves out.
    tutorials().setEnabledMask(0xFFFFFFu);
    struct sCounts
    {
        int id, stepCount, doneStep;
    };
    for (sCounts c : {sCounts{4, 2, 2}, {5, 3, 2}, {8, 2, 1}, {9, 3, 3}, {10, 3, 2}, {12, 2, 2}, {14, 2, 2}, {16, 2, 2}, {17, 2, 2}})
    {
        cTutorial* hint = tutorials().createTutorial(c.id);
        ASSERT_NE(hint, nullptr) << c.id;
        EXPECT_EQ(hint->getStepCount(), c.stepCount) << c.id;
        EXPECT_EQ(hint->getDoneStep(), c.doneStep) << c.id;
    }

    // Hint 8 counts as done from step 1 but lives on until step 2; 5 is done at 2 of 3.
    cTutorial* supplies = tutorials().getTutorial(8);
    supplies->setStep(1);
    EXPECT_TRUE(tutorials().isDone(8));
    tutorials().update(0.25f);
    EXPECT_EQ(tutorials().getTutorial(8), supplies) << "still live at step 1";
    // The step change set the time to 0, and the one update since then added 0.25.
    EXPECT_FLOAT_EQ(supplies->getStepTime(), 0.25f);
    cTutorial* towers = tutorials().getTutorial(5);
    towers->setStep(1);
    EXPECT_FALSE(tutorials().isDone(5));
    towers->setStep(2);
    EXPECT_TRUE(tutorials().isDone(5));
    EXPECT_FLOAT_EQ(towers->getStepTime(), 0.0f) << "a step change restarts the step time";
    tutorials().update(0.1f);
    EXPECT_EQ(tutorials().getTutorial(5), towers);

    // update deletes a finished step and records it done, even one whose done step it skipped.
    supplies->setStep(2);
    // Writing m_step directly bypasses setStep, so the step change records nothing. Step 3 is hint
    // 9's step count, so update itself has to notice the end and record it as done.
    tutorials().getTutorial(9)->m_step = 3;
    tutorials().update(0.1f);
    EXPECT_EQ(tutorials().getTutorial(8), nullptr);
    EXPECT_EQ(tutorials().getTutorial(9), nullptr);
    EXPECT_TRUE(tutorials().isDone(9));
    // Nine hints were made and 8 and 9 are gone. The other seven keep the order they were made in,
    // and 5 is still live at step 2 of 3.
    EXPECT_EQ(liveIds(tutorials()), (std::vector<int>{4, 5, 10, 12, 14, 16, 17}));
}

TEST_F(TutorialManagerTest, SelfDrivenHintsComeFromTheMakersAndFinishThroughTheirState)
{
    loadState();
    setTutorialMaker(0, makeStandIn<0>);
    setTutorialMaker(3, makeStandIn<3>);
    for (int id : {1, 6, 7, 18, 19})
        setTutorialMaker(id, [](Engine::iXML* config) -> cTutorial* { return new cStandInHint(-1, config); });

    // Hint 8 goes before the first live deployment pointer, else to the end.
    tutorials().createTutorial(3);
    // Made before hint 8, so the list is 3, 0 at this point. Hint 8 then goes between them, giving
    // 3, 8, 0.
    tutorials().createTutorial(0);
    tutorials().createTutorial(8);
    EXPECT_EQ(liveIds(tutorials()), (std::vector<int>{3, 8, 0}));
    tutorials().removeTutorial(0);
    tutorials().removeTutorial(8);
    tutorials().createTutorial(8);
    EXPECT_EQ(liveIds(tutorials()), (std::vector<int>{3, 8})) << "no live 0: at the end";

    // The battle-watch hints of the makers get the factory's counts.
    tutorials().clear();
    tutorials().setEnabledMask(0xFFFFFFu);
    struct sCounts
    {
        int id, stepCount, doneStep;
    };
    for (sCounts c : {sCounts{1, 3, 3}, {18, 3, 3}, {19, 4, 4}, {6, 1, 1}})
    {
        cTutorial* hint = tutorials().createTutorial(c.id);
        ASSERT_NE(hint, nullptr) << c.id;
        // The shared maker cannot know which id it was called for and gives -1. The real id is set
        // by hand so that the hint can be found by it below.
        hint->m_id = c.id;
        EXPECT_EQ(hint->getStepCount(), c.stepCount) << c.id;
        EXPECT_EQ(hint->getDoneStep(), c.doneStep) << c.id;
    }

    // A self-driven step that finishes through its state is recorded done and deleted.
    auto* antitank = static_cast<cStandInHint*>(tutorials().getTutorial(1));
    tutorials().update(0.1f);
    EXPECT_EQ(antitank->m_updates, 1);
    antitank->finish();
    // This update deletes the hint, so the antitank pointer must not be used from here on.
    tutorials().update(0.1f);
    EXPECT_EQ(tutorials().getTutorial(1), nullptr);
    EXPECT_TRUE(tutorials().isDone(1));
}

TEST_F(TutorialManagerTest, AStepMayRemoveOtherStepsWhileTheListIsWalked)
{
    loadState();
    setTutorialMaker(2, makeStandIn<2>);
    setTutorialMaker(11, makeStandIn<11>);
    // The order of creation matters: the list becomes 5, 2, 8, 11, with a hint to remove on each
    // side of hint 2 and one more behind them. A walk that kept a plain index would skip 11 once
    // two entries had gone.
    tutorials().createTutorial(5);
    auto* unpause = static_cast<cStandInHint*>(tutorials().createTutorial(2));
    tutorials().createTutorial(8);
    auto* speedup = static_cast<cStandInHint*>(tutorials().createTutorial(11));
    // An update removes the step before it and the one after it; the later step still updates.
    unpause->m_onUpdate = [this] {
        tutorials().removeTutorial(5);
        tutorials().removeTutorial(8);
    };
    tutorials().update(0.1f);
    EXPECT_EQ(liveIds(tutorials()), (std::vector<int>{2, 11}));
    EXPECT_EQ(speedup->m_updates, 1);
    EXPECT_FALSE(tutorials().isShown(8)) << "removed, so it can be asked for again";

    // A drawing that removes the step after it: that one is not drawn, and is gone afterwards.
    unpause->m_onUpdate = nullptr;
    unpause->m_onDraw = [this] { tutorials().removeTutorial(11); };
    // Counted in the test and not in the hint, because hint 11 is deleted during the drawing and
    // speedup then points at nothing valid.
    int speedupDraws = 0;
    speedup->m_onDraw = [&speedupDraws] { ++speedupDraws; };
    tutorials().draw();
    EXPECT_EQ(speedupDraws, 0);
    EXPECT_EQ(liveIds(tutorials()), (std::vector<int>{2}));
}

TEST_F(TutorialManagerTest, RemovingATowerReachesOnlyTheUpgradeAndRepairHints)
{
    loadState();
    // Hint 2 gets a handler as well. If its target stays, that is because the manager does not
    // pass the removal on to it, not because there was nobody to call.
    for (int id : {6, 7, 2})
    {
        setTutorialMaker(id, [](Engine::iXML* config) -> cTutorial* { return new cStandInHint(-1, config); });
        setTutorialTowerRemovedHandler(id, dropTower);
    }
    std::vector<cStandInHint*> hints;
    for (int id : {6, 7, 2})
    {
        auto* hint = static_cast<cStandInHint*>(tutorials().createTutorial(id));
        ASSERT_NE(hint, nullptr);
        hint->m_id = id;
        // Hints 6 and 2 share address 0x1000 and 7 has 0x2000, so removing 0x1000 tells apart a
        // hint that is asked and matches, one that does not match, and one that is not asked.
        hint->m_target = towerAt(id == 7 ? 0x2000 : 0x1000);
        hints.push_back(hint);
    }
    tutorials().onTowerRemoved(towerAt(0x1000));
    EXPECT_EQ(hints[0]->m_target, nullptr) << "6 pointed at the removed tower";
    EXPECT_EQ(hints[1]->m_target, towerAt(0x2000)) << "7 points at another tower";
    EXPECT_EQ(hints[2]->m_target, towerAt(0x1000)) << "2 is not a tower hint";
    EXPECT_EQ(tutorials().getTutorials().size(), 3u) << "the hints stay live, waiting";
}

// The towers manager reaches the upgrade and repair hints only through the handlers their code
// registered for the live hint's id.
TEST_F(TutorialManagerTest, PointingAndCancellingATowerHintReachOnlyTheHandlersOfItsId)
{
    loadState();
    for (int id : {6, 7})
        setTutorialMaker(id, [](Engine::iXML* config) -> cTutorial* { return new cStandInHint(-1, config); });
    // Only hint 6 gets handlers. Hint 7 is live too but has none, so it shows that a call does not
    // fall through to another id's handler.
    setTutorialTowerTargetHandler(6, [](cTutorial* tutorial, cTowerBase* tower, cTowerInfo*) {
        static_cast<cStandInHint*>(tutorial)->m_target = tower;
    });
    setTutorialCancelHandler(6, [](cTutorial* tutorial) { static_cast<cStandInHint*>(tutorial)->finish(); });
    auto* upgrade = static_cast<cStandInHint*>(tutorials().createTutorial(6));
    auto* repair = static_cast<cStandInHint*>(tutorials().createTutorial(7));
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(repair, nullptr);
    upgrade->m_id = 6;
    repair->m_id = 7;

    pointTowerHint(upgrade, towerAt(0x1000), nullptr);
    pointTowerHint(repair, towerAt(0x1000), nullptr);
    // A null hint must be accepted and ignored, as when no tower hint is live.
    pointTowerHint(nullptr, towerAt(0x1000), nullptr);
    EXPECT_EQ(upgrade->m_target, towerAt(0x1000));
    EXPECT_EQ(repair->m_target, nullptr) << "7 registered no target handler";

    // Hint 7 is live without a handler, 9 is neither live nor registered, and -1 and 40 are
    // outside the mask. None of them may finish a hint.
    for (int id : {7, 9, -1, 40})
        cancelTowerHint(id);
    EXPECT_FALSE(upgrade->isFinished());
    EXPECT_FALSE(repair->isFinished()) << "7 registered no cancel handler";
    cancelTowerHint(6);
    EXPECT_TRUE(upgrade->isFinished());

    // The target handler goes with the makers, so the call below changes nothing and the hint
    // keeps the 0x1000 it was given earlier.
    clearTutorialMakers();
    pointTowerHint(upgrade, towerAt(0x2000), nullptr);
    EXPECT_EQ(upgrade->m_target, towerAt(0x1000)) << "cleared with the makers";
}

TEST_F(TutorialManagerTest, TheMasksLiveInTheProfile)
{
    cGameState& state = loadState();
    // The fallback of -1 differs from the expected 0, so this shows that the value was really
    // written.
    EXPECT_EQ(state.getInt("tutorial_available", -1), 0) << "a new profile writes 0";
    EXPECT_EQ(tutorials().getEnabledMask(), cTutorialManager::getDefaultEnabledMask()) << "and gets the default";
    // Bits 4, 9 and 10 are left out of the 24, which gives 0xFFF9EF.
    EXPECT_EQ(cTutorialManager::getDefaultEnabledMask(), 0xFFFFFFu & ~((1u << 4) | (1u << 9) | (1u << 10)));

    // Step 2 reaches the done step of 5 and 14 and passes that of 8, which is 1. All three are
    // recorded without an update, making the done mask 0x4120.
    for (int id : {5, 8, 14})
        tutorials().createTutorial(id)->setStep(2);
    tutorials().setEnabled(9, true);
    // Shown but not done: this tells the two masks apart after the restart.
    tutorials().createTutorial(12);
    state.save();

    // A new run finds the same masks, with what is done counted as shown.
    restart();
    EXPECT_EQ(tutorials().getDoneMask(), (1u << 5) | (1u << 8) | (1u << 14));
    // Only the done mask carries "shown" into a new run, so hint 12's bit is gone.
    EXPECT_EQ(tutorials().getShownMask(), tutorials().getDoneMask());
    EXPECT_TRUE(tutorials().isEnabled(9));
    for (int id : {5, 8, 14})
        EXPECT_EQ(tutorials().createTutorial(id), nullptr) << id;
    EXPECT_NE(tutorials().createTutorial(9), nullptr);
    EXPECT_NE(tutorials().createTutorial(12), nullptr) << "shown in the last run only";

    // A stored enabled mask of 0 loads the default.
    getGameState()->setInt("tutorial_available", 0);
    // Called directly so that the manager reads the 0 just stored, without another restart.
    tutorials().loadState();
    EXPECT_EQ(tutorials().getEnabledMask(), cTutorialManager::getDefaultEnabledMask());
}

TEST_F(TutorialManagerTest, SwitchingProfilesDropsTheLiveStepsAndLoadsTheOtherMasks)
{
    cGameState& state = loadState();
    tutorials().createTutorial(14)->setStep(2);
    tutorials().setEnabled(4, true);
    ASSERT_NE(tutorials().createTutorial(5), nullptr);
    // Saved before the profile is deleted, as the return to this profile below reads these masks
    // back.
    state.save();

    // A new profile: its starting values reset the masks and drop the live steps.
    delete Engine::cProfile::getInstance();
    new Engine::cProfile("second");
    // Checked before state.load(), so it is creating the profile that drops the steps and resets
    // the masks, not the loading.
    EXPECT_TRUE(tutorials().getTutorials().empty());
    EXPECT_FALSE(tutorials().isDone(14));
    EXPECT_FALSE(tutorials().isEnabled(4));
    state.load();
    EXPECT_EQ(tutorials().getShownMask(), 0u);
    // Done in the second profile only, so that it would show up below if the masks carried over to
    // the first.
    tutorials().createTutorial(17)->setStep(2);
    // Left live on purpose: the switch back has to drop it too.
    ASSERT_NE(tutorials().createTutorial(5), nullptr);
    state.save();

    // Back to the first profile: its masks, nothing of the second.
    delete Engine::cProfile::getInstance();
    new Engine::cProfile("default_user");
    state.load();
    EXPECT_TRUE(tutorials().getTutorials().empty());
    EXPECT_TRUE(tutorials().isDone(14));
    EXPECT_FALSE(tutorials().isDone(17));
    EXPECT_TRUE(tutorials().isEnabled(4));
    // Hint 5 was live in both profiles but did not reach its done step, so it may be made again.
    EXPECT_NE(tutorials().createTutorial(5), nullptr);
}
