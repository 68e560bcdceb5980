// The tutorial manager's plain hints: creation refused for disabled, shown, done or request-only
// ids, the done step recorded through the global manager, and a profile load dropping the live
// hints.
#include "progressfixture.h"

#include "help/tutorial.h"
#include "help/tutorialmanager.h"

using progresstest::ProgressTest;

TEST_F(ProgressTest, PlainHintsAreMadeOncePerRunWhenEnabledAndNotDone)
{
    loadState();
    cTutorialManager& tutorials = *getTutorialManager();
    EXPECT_EQ(tutorials.createTutorial(4), nullptr) << "4 is enabled by the game when slots can be bought";
    tutorials.setEnabled(4, true);
    cTutorial* slots = tutorials.createTutorial(4);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->getStepCount(), 2);
    EXPECT_EQ(tutorials.getTutorial(4), slots);
    EXPECT_EQ(tutorials.createTutorial(4), nullptr) << "already shown in this run";
    for (int id : {13, 15, 20, 24, -1})
        EXPECT_EQ(tutorials.createTutorial(id), nullptr) << id;
    EXPECT_FALSE(tutorials.isShown(13));

    // Hint 8 counts as done from step 1 but lives on until step 2.
    cTutorial* supplies = tutorials.createTutorial(8);
    ASSERT_NE(supplies, nullptr);
    supplies->setStep(1);
    EXPECT_TRUE(tutorials.isDone(8));
    EXPECT_FALSE(supplies->isFinished());
    supplies->setStep(2);
    EXPECT_TRUE(supplies->isFinished());
    EXPECT_FALSE(tutorials.isDone(4));
    slots->setStep(1);
    EXPECT_FALSE(tutorials.isDone(4)) << "4 is done only from its second step";

    tutorials.setDone(8, false);
    tutorials.loadState();
    EXPECT_EQ(tutorials.getTutorial(4), nullptr) << "loading the profile drops the live hints";
    EXPECT_NE(tutorials.createTutorial(8), nullptr) << "no longer done, and no longer shown";
}
