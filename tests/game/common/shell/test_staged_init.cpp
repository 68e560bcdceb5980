// The staged initialisation: 17 steps, one per call, then step 0 answers at once; the migration
// of the stored "MercenariesComander" progress; the operations registry's life.
#include "shelltestkit.h"

#include "common/perks.h"
#include "common/purchases.h"
#include "events/reminder.h"
#include "friends/operationsregistry.h"
#include "common/shell/appcallbacks.h"
#include "game/gamesoundmanager.h"
#include "common/shellaccess.h"
#include "controls/tooltip.h"
#include "events/eventsstore.h"
#include "gui/dialogsmanager.h"

using namespace shelltest;

// Steps the initialisation by hand and checks what exists after a given number of calls. Each call
// to initGameStep does one step and returns true once the game is ready, so the loops elsewhere in
// these cases call it until then. The later cases build on that order: a value saved in one run is
// migrated during the next, and the registry is looked for after two steps and again after the
// third.
TEST_F(ShellTest, StagedInitialisationRunsSeventeenStepsThenAnswersAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    // Calls 1 to 16 return false and leave the counter at 1 to 16; the 17th returns true and sets
    // it back to 0.
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FALSE(initGameStep()) << step;
        EXPECT_EQ(getInitStepCounter(), step + 1);
    }
    EXPECT_NE(getEventsStore(), nullptr);
    EXPECT_NE(g_dialogsManager, nullptr);
    EXPECT_NE(getGameState(), nullptr);
    EXPECT_NE(getSuppliesControl(), nullptr);
    EXPECT_NE(getPerks(), nullptr);
    EXPECT_NE(getReminder(), nullptr);
    EXPECT_NE(getPurchases(), nullptr);
    EXPECT_NE(getGameSoundManager(), nullptr);
    EXPECT_NE(getExplodingManager(), nullptr);
    EXPECT_EQ(getToolTip(), nullptr) << "the tool-tip is the last step's";
    EXPECT_TRUE(initGameStep());
    EXPECT_NE(getToolTip(), nullptr);
    EXPECT_EQ(getInitStepCounter(), 0);

    // Later calls find the game initialised at step 0 and create nothing.
    cToolTip* toolTip = getToolTip();
    // The pointers are kept to show that a further call leaves the same objects in place.
    cGameState* state = getGameState();
    EXPECT_TRUE(initGameStep());
    EXPECT_EQ(getInitStepCounter(), 0);
    EXPECT_EQ(getToolTip(), toolTip);
    EXPECT_EQ(getGameState(), state);
}

TEST_F(ShellTest, StoredMercenariesProgressMovesToTheHundredScale)
{
    // 40 becomes 66 and 80 becomes 100, while 55 stays, so this is not a scaling of every value.
    // 66 stays as well, which keeps a migrated value from moving again at the next start.
    const std::vector<std::pair<int, int>> cases = {{40, 66}, {80, 100}, {55, 55}, {66, 66}};
    for (const auto& [stored, expected] : cases)
    {
        ASSERT_NO_FATAL_FAILURE(startEngine());
        while (!initGameStep())
        {
        }
        // This run is already past the migrating step, so the old value has to be saved for the
        // next run to find.
        getGameState()->setInt("MercenariesComander", stored);
        getGameState()->save();
        stopEngine();

        // The next run's step 2 migrates the stored value and saves it.
        ASSERT_NO_FATAL_FAILURE(startEngine());
        while (!initGameStep())
        {
        }
        EXPECT_EQ(getGameState()->getInt("MercenariesComander", -1), expected) << stored;
        stopEngine();
    }
}

TEST_F(ShellTest, TheOperationsRegistryComesBeforeTheGameStateOutlivesAReloadAndGoesAtShutDown)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    initGameStep();
    initGameStep();
    EXPECT_EQ(getOperationsRegistry(), nullptr);
    // The third step creates both the registry and the game state.
    initGameStep();
    cOperationsRegistry* registry = getOperationsRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(registry->getNextId(), 1) << "the first operation gets id 1";
    while (!initGameStep())
    {
    }
    onReloadProfile();
    EXPECT_EQ(getOperationsRegistry(), registry);
    EXPECT_TRUE(onDeinit());
    EXPECT_EQ(getOperationsRegistry(), nullptr);
}
