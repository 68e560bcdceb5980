// Supply kinds: names and counters, the price file (with a damaged eleventh price), and the
// player's stock through the game state: availability, unlocking (a stock already bought is
// kept), adding, and kinds outside the ten.
#include "controlstestkit.h"

#include "common/tutorialmanager.h"
#include "controls/suppliescontrol.h"

namespace
{
    using namespace controlstest;

    // Checks the ten supply kinds as plain lookups, as a price list and as stock in the game
    // state. The lookups need nothing started and run without this fixture. The price tests write
    // or omit the file, call startGui and then build the control, which holds the prices. The
    // stock tests call startControls, after which the free functions and the static
    // isSupplyAvailable all work on the one game state.
    class SuppliesTest : public ControlsTest
    {
    };

    TEST(Supplies, NamesKindsAndCountersMatch)
    {
        const char* names[] = {"auto_repair", "resurrection", "security_strike", "god_hand", "freeze",
                               "level_up_to_max", "newby_chest", "warrior_chest", "veteran_chest", "elite_chest"};
        for (int kind = 0; kind < kSupplyKindCount; ++kind)
        {
            EXPECT_STREQ(getSupplyName(kind), names[kind]);
            EXPECT_EQ(getSupplyTypeByName(names[kind]), kind);
            // Counters follow the kinds in order from 28, so kind 0 has 28 and kind 9 has 37.
            EXPECT_EQ(suppliesType2Const(kind), 28 + kind);
        }
        EXPECT_EQ(getSupplyName(-1), nullptr);
        EXPECT_EQ(getSupplyName(10), nullptr);
        EXPECT_EQ(suppliesType2Const(10), kNoSupplyCounter);
        EXPECT_EQ(suppliesType2Const(-3), kNoSupplyCounter);
        // Names must match exactly, in case and spacing. 10, one past the last kind, is the answer
        // for an unknown or null name.
        for (const char* other : {"Freeze", "freeze ", "", "chest"})
            EXPECT_EQ(getSupplyTypeByName(other), 10) << '"' << other << '"';
        EXPECT_EQ(getSupplyTypeByName(nullptr), 10);
        // Not a full inverse of suppliesType2Const: 28 to 33 give back kinds 0 to 5, but other
        // counters give 6. Kind 9 has counter 37, which comes back as 6.
        const int counters[][2] = {{28, 0}, {31, 3}, {33, 5}, {34, 6}, {37, 6}, {27, 6}, {0, 6}};
        for (const auto& [counter, kind] : counters)
            EXPECT_EQ(supplyCounterToType(counter), kind) << counter;
    }

    TEST_F(SuppliesTest, PricesComeFromTheFileAndAnEleventhIsIgnored)
    {
        std::string file = "<suppliescontrol>";
        // Prices run from 10 to 110, with type 3 read as coins for even kinds and type 2 as stars
        // for odd ones.
        for (int i = 0; i < 11; ++i)
            file += "<supply price=\"" + std::to_string(10 * (i + 1)) + "\" type=\"" + (i % 2 ? "2" : "3") + "\"/>";
        writeData("common/suppliescontrol.xml", file + "</suppliescontrol>");
        startGui();
        cSuppliesControl control;
        for (int kind = 0; kind < kSupplyKindCount; ++kind)
        {
            EXPECT_EQ(control.getPrice(kind).getAmount(), 10 * (kind + 1));
            EXPECT_EQ(control.getPrice(kind).getType(), kind % 2 ? sPrice::kStars : sPrice::kCoins);
        }
        // 100 is the tenth price; the eleventh entry's 110 would show that it had been stored.
        EXPECT_EQ(control.getPrice(10).getAmount(), 100) << "out-of-range kinds read the last price, never past the list";
    }

    TEST_F(SuppliesTest, WithoutAFileEveryPriceIsZeroCoins)
    {
        // Starts the GUI alone, so the stock functions below are called with no game state and
        // must answer false or 0.
        startGui();
        cSuppliesControl control;
        EXPECT_EQ(control.getPrice(4).getAmount(), 0);
        EXPECT_TRUE(control.getPrice(4).isCoins());
        EXPECT_FALSE(cSuppliesControl::isSupplyAvailable(0)) << "no game state yet";
        EXPECT_EQ(getSupplyCount(0), 0);
        EXPECT_FALSE(addSupplies(0, 2));
    }

    TEST_F(SuppliesTest, UnlockingMakesASupplyAvailableAndKeepsAStockAlreadyBought)
    {
        startControls();
        EXPECT_FALSE(cSuppliesControl::isSupplyAvailable(2));
        EXPECT_FALSE(getTutorialManager()->isEnabled(9));
        unlockSupply(2);
        EXPECT_TRUE(cSuppliesControl::isSupplyAvailable(2));
        // Availability is separate from stock: an unlocked supply can be available with a count of
        // 0.
        EXPECT_EQ(getSupplyCount(2), 0);
        EXPECT_TRUE(getTutorialManager()->isEnabled(9));

        ASSERT_TRUE(addSupplies(4, 3));
        EXPECT_TRUE(cSuppliesControl::isSupplyAvailable(4)) << "a stock makes the supply available";
        unlockSupply(4);
        EXPECT_EQ(getSupplyCount(4), 3) << "unlocking again must not lose what the player bought";
        // The stock is kept under the supply's name, and the default of -1 tells a missing key
        // from a stored 0.
        EXPECT_EQ(m_state->getInt("freeze", -1), 3);

        // The unlock was saved: a new run reads it back.
        stopState();
        // A fresh object, so what is read after load can only come from the saved profile.
        m_state = std::make_unique<cGameState>();
        setGameState(m_state.get());
        m_state->load();
        EXPECT_TRUE(cSuppliesControl::isSupplyAvailable(2));
        EXPECT_EQ(getSupplyCount(4), 3);
    }

    TEST_F(SuppliesTest, KindsOutsideTheTenTouchNoCounter)
    {
        startControls();
        EXPECT_FALSE(addSupplies(10, 5));
        EXPECT_FALSE(addSupplies(-1, 5));
        unlockSupply(12);
        EXPECT_EQ(getSupplyCount(10), 0);
        EXPECT_FALSE(cSuppliesControl::isSupplyAvailable(10));
    }
}
