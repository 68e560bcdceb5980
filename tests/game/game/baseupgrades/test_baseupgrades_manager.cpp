// The base upgrades manager on the units' harness: branch A's construction of each depth on the
// forked road, the spawn index on short roads, the queue of allied units and their return, and
// both save records with damaged input.
#include "baseupgradeskit.h"

#include "game/constructions/basemine.h"
#include "game/constructions/wires.h"
#include "game/world.h"
#include "file/ifile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace
{
    using baseupgradestest::BaseUpgradesTest;

    // Bytes in memory, read and written.
    class cMemoryFile : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        // Seeking is refused, so records here are read strictly from front to back.
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            // A request beyond the end is trimmed to the bytes left and the shorter count is
            // returned, which is how a cut record shows itself to the loader. m_read never passes
            // the size, so the subtraction cannot wrap.
            count = std::min<uint32_t>(count, static_cast<uint32_t>(m_bytes.size() - m_read));
            std::memcpy(buffer, m_bytes.data() + m_read, count);
            m_read += count;
            return count;
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            // Writing appends and leaves the read position alone, so a file that was just saved
            // can be loaded from its first byte without rewinding.
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        // The raw bytes of the value are written, so its type decides the width of the field. That
        // is why literals are put as int32_t explicitly.
        template <typename T>
        void put(T value) { write(&value, sizeof value); }

        std::vector<uint8_t> m_bytes;
        size_t m_read = 0;
    };

    Engine::cVector2 pointAt(cPath* path, int index)
    {
        Engine::cVector2 point;
        // EXPECT is used because ASSERT can only stand in a function returning void. After a
        // failure the caller still gets a point, but the test is already marked as failed.
        EXPECT_TRUE(path->getPoint(static_cast<unsigned>(index), point));
        return point;
    }
}

TEST_F(BaseUpgradesTest, EachDepthOfBranchAPlacesItsConstructionOnTheForkedRoad)
{
    // Each depth leads to the construction kind one below it: depth 1 gives kind 0, depth 3 gives
    // kind 2. The distance is counted in road points back from the road's end.
    struct sCase
    {
        int depth;
        int kind;
        int flags;
        int items;
        int distance;
    } cases[] = {{1, 0, kConstructionMine, 3, 250}, {2, 1, kConstructionEnergyWire, 2, 200}, {3, 2, kConstructionDome, 1, 150}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.depth);
        begin(c.depth);
        EXPECT_EQ(m_upgrades->getConstructionKind(), c.kind);
        battle();
        cEngineeringConstruction* placed = m_upgrades->getConstruction();
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->getKindFlags(), c.flags);
        EXPECT_EQ(placed->getCharges(), c.items);
        EXPECT_EQ(placed->getMaxCharges(), c.items);
        EXPECT_TRUE(constructions().isActiveBaseConstruction(placed));
        // The last valid index is one less than the number of points. On a road of 1000 points the
        // mine's distance of 250 would give index 999 - 250 = 749.
        const int last = static_cast<int>(road()->getPointsCount()) - 1;
        const Engine::cVector2 expected = pointAt(road(), last - c.distance);
        EXPECT_NEAR(placed->getPosition().x, expected.x, 0.01f);
        EXPECT_EQ(m_upgrades->getConstructionPath()->getId(), 10) << "on the road the main one forks into";
        // Placed once: used up or not, no second one comes.
        battle(3);
        EXPECT_EQ(constructions().getBaseConstructions().size(), 1u);
        // The fixture is rebuilt by hand so that the next depth starts without the construction
        // placed here. The loop ends on SetUp because the framework runs its own TearDown after
        // the test body.
        TearDown();
        SetUp();
    }
}

TEST_F(BaseUpgradesTest, NothingIsPlacedWithoutABoughtNodeOrAForkedRoad)
{
    // With no node bought the kind stays -1, and two steps of battle give a placement the chance
    // to happen before the list is checked.
    begin(0);
    battle(2);
    EXPECT_EQ(m_upgrades->getConstructionKind(), -1);
    EXPECT_TRUE(constructions().getBaseConstructions().empty());
}

TEST_F(BaseUpgradesTest, ShortRoadsMoveTheSpawnIndexBack)
{
    // last > distance: last - distance; else last > 300: last - 300; > 100: - 100; > 50: - 50.
    struct sCase
    {
        // x1 sets where the road ends. The second row asks for a distance of 3000 so that the
        // fallbacks are used on the long road, and the third shortens the road instead.
        int x1;
        int distance;
    } cases[] = {{960, 250}, {960, 3000}, {40, 250}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.x1);
        SCOPED_TRACE(c.distance);
        begin(1, -40, c.x1);
        // The construction record is five fields of four bytes: kind, health, charges per level,
        // charges left, and distance. The loader depends on this order.
        cMemoryFile record;
        record.put<int32_t>(0);
        record.put<float>(0.0f);
        record.put<int32_t>(3);
        record.put<int32_t>(3);
        record.put<int32_t>(c.distance);
        // The record is loaded after begin and before the first battle step, because the distance
        // must be in place when the spawn point is worked out.
        ASSERT_TRUE(m_upgrades->loadRecord(&record));
        battle();
        const int last = static_cast<int>(road()->getPointsCount()) - 1;
        // The expected index starts from the last fallback and is replaced by the first rule that
        // fits. For example, a last index of 400 with distance 3000 fails the first test, passes
        // the second and gives 100.
        int index = last - 50;
        if (last > c.distance)
            index = last - c.distance;
        else if (last > 300)
            index = last - 300;
        else if (last > 100)
            index = last - 100;
        // The short road must really be short: above 300 points it would test the same fallback as
        // the long one, and at 50 or below the index last - 50 would no longer lie past the first
        // point.
        if (c.x1 == 40)
        {
            ASSERT_TRUE(last > 50 && last <= 300) << "the short road has " << last + 1 << " points";
        }
        EXPECT_NEAR(m_upgrades->getSpawnPoint().x, pointAt(road(), index).x, 0.01f);
        TearDown();
        SetUp();
    }
}

TEST_F(BaseUpgradesTest, TheQueueReleasesAUnitEveryTwoSecondsOntoTheReversedRoad)
{
    begin(0);
    // The arguments are kind, count and level, so this queues three units of kind 1 at level 2.
    m_upgrades->enqueueUnits(1, 3, 2);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u) << "the first leaves at once";
    cBU_Trooper* first = m_upgrades->getUnits().front();
    EXPECT_NE(dynamic_cast<cBU_Motorcycle*>(first), nullptr);
    EXPECT_EQ(first->getLevel(), 2);
    EXPECT_EQ(first->getTargetKind(), kTargetAlliedUnit);
    EXPECT_EQ(first->getUnitClass(), kUnitLightVehicle);
    EXPECT_EQ(first->getPath(), world().findReversedPath(0));
    EXPECT_FALSE(constructions().isRegistered(dynamic_cast<iCollisionObject*>(first)));

    // The fast motorcycles reach the reversed road's end and queue again; count the releases.
    int released = 1;
    float lastRelease = 0.0f;
    std::vector<float> gaps;
    // A release is recognised by the queue being shorter than after the previous step. A unit that
    // comes back makes it longer, which only moves the size compared against.
    size_t before = m_upgrades->getQueue().size();
    // The limit of 300 steps makes a stuck queue fail on the number of gaps below instead of
    // looping for ever.
    for (int i = 1; i < 60 * 5 && released < 3; ++i)
    {
        battle();
        if (m_upgrades->getQueue().size() < before)
        {
            // Times are measured from the first release, which happened in the step before the
            // loop and counts as zero. Each gap is the time since the release before it.
            gaps.push_back(static_cast<float>(i) * kStep - lastRelease);
            lastRelease = static_cast<float>(i) * kStep;
            ++released;
        }
        before = m_upgrades->getQueue().size();
    }
    ASSERT_EQ(gaps.size(), 2u);
    // Releases can only be seen at whole steps, so a gap may miss two seconds by a fraction of a
    // step or more; two and a half steps are allowed.
    for (float gap : gaps)
        EXPECT_NEAR(gap, 2.0f, 2.5f * kStep);
}

TEST_F(BaseUpgradesTest, UnitsQueuedAfterTheQueueRanEmptyWaitTwoSeconds)
{
    begin(0);
    m_upgrades->enqueueUnits(0, 1, 1);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    // The battle runs for longer than the release interval with nothing waiting, so a timer that
    // went on running down would let the next unit out at once.
    battle(60 * 3);
    m_upgrades->enqueueUnits(0, 1, 1);
    battle();
    EXPECT_EQ(m_upgrades->getUnits().size(), 1u) << "the timer ran out while nothing waited, yet it does not run empty";
    // Together with the single step above, this makes 121 steps since the second unit was queued,
    // just past its wait.
    battle(60 * 2);
    EXPECT_EQ(m_upgrades->getUnits().size(), 2u);
}

TEST_F(BaseUpgradesTest, AUnitBackAtTheEndReturnsWithItsHealth)
{
    begin(0);
    const int lives = state().getLives();
    m_upgrades->enqueueUnits(1, 1, 2);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    // The health is changed on the road so that the value found in the queue can only have come
    // from this unit, not from a fresh one.
    m_upgrades->getUnits().front()->setHealth(40.0f);
    // The condition itself advances the battle by one step and then looks at the units, so waiting
    // and stepping are the same thing here.
    ASSERT_TRUE(stepUntil([&] { battle(); return m_upgrades->getUnits().empty(); }, 60 * 3));
    ASSERT_EQ(m_upgrades->getQueue().size(), 1u);
    EXPECT_FLOAT_EQ(m_upgrades->getQueue().front().health, 40.0f);
    EXPECT_EQ(m_upgrades->getQueue().front().kind, 1);
    // The second release must take the health from the queue entry; a unit created afresh at full
    // health would fail the check that follows.
    ASSERT_TRUE(stepUntil([&] { battle(); return !m_upgrades->getUnits().empty(); }, 60 * 3));
    EXPECT_FLOAT_EQ(m_upgrades->getUnits().front()->getHealth(), 40.0f);
    EXPECT_EQ(state().getLives(), lives) << "an allied unit costs no life";
}

TEST_F(BaseUpgradesTest, AnEntryWithoutItsUnitIsDroppedAndTheOnesBehindItCome)
{
    begin(0);
    // Three entries that cannot produce a unit stand before a good one: kind 3 at level 9, the
    // kind 7, and a level of 0. One battle step must clear them all and still release the last, so
    // a dropped entry costs no two-second wait.
    m_upgrades->enqueueUnits(3, 1, 9);
    m_upgrades->enqueueUnits(7, 1, 1);
    m_upgrades->enqueueUnits(0, 1, 0);
    m_upgrades->enqueueUnits(0, 1, 1);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    EXPECT_EQ(m_upgrades->getUnits().front()->getKind(), 0);
    EXPECT_TRUE(m_upgrades->getQueue().empty());
}

TEST_F(BaseUpgradesTest, TheConstructionRecordRoundTripsAndDamagedValuesFallBack)
{
    begin(2);
    battle();
    ASSERT_NE(m_upgrades->getConstruction(), nullptr);
    auto* wire = dynamic_cast<cBU_EnergoWire*>(m_upgrades->getConstruction());
    ASSERT_NE(wire, nullptr);
    // Health and charges are moved away from their starting values, so the saved record has to
    // take them from the placed wire. The charges left become 1 while the count per level stays 2.
    wire->setHealth(33.0f);
    m_upgrades->getConstruction()->setCharges(1);
    cMemoryFile saved;
    m_upgrades->save(&saved);
    ASSERT_EQ(saved.m_bytes.size(), 20u);

    // This manager never went through begin, so what it reports below comes from the record.
    cBaseUpgradesManager loaded(m_game->getWorld());
    ASSERT_TRUE(loaded.loadRecord(&saved));
    EXPECT_EQ(loaded.getConstructionKind(), 1);
    EXPECT_FLOAT_EQ(loaded.getConstructionHealth(), 33.0f);
    EXPECT_EQ(loaded.getItemsPerLevel(), 2);
    EXPECT_EQ(loaded.getItems(), 1);
    EXPECT_EQ(loaded.getDistance(), 200);

    // A kind outside the known ones reads as -1 and a distance outside the range as 300, each
    // independently of the other. The limits 0 and 3000 are themselves kept, as the last two rows
    // show.
    struct sCase
    {
        int32_t kind;
        int32_t distance;
        int kindRead;
        int distanceRead;
    } cases[] = {{5, 5000, -1, 300}, {-2, -1, -1, 300}, {2, 3000, 2, 3000}, {-1, 0, -1, 0}};
    for (const sCase& c : cases)
    {
        cMemoryFile record;
        record.put(c.kind);
        record.put(0.0f);
        record.put<int32_t>(1);
        record.put<int32_t>(1);
        record.put(c.distance);
        cBaseUpgradesManager manager(m_game->getWorld());
        ASSERT_TRUE(manager.loadRecord(&record));
        EXPECT_EQ(manager.getConstructionKind(), c.kindRead) << c.kind;
        EXPECT_EQ(manager.getDistance(), c.distanceRead) << c.distance;
    }
    cMemoryFile cut;
    cut.put<int32_t>(1);
    EXPECT_FALSE(loaded.loadRecord(&cut));
    EXPECT_EQ(loaded.getConstructionKind(), 1) << "a cut record changes nothing";
}

// A damaged save's charges are held to the level's count (the energy wire of depth 2 holds 2)
// and its health to the wire's own maximum once placed.
TEST_F(BaseUpgradesTest, ADamagedRecordsChargesAndHealthAreHeldToTheirMaximum)
{
    // Negative counts are held to 0 as well: -5 for both gives 0 and 0, while INT_MIN charges with
    // a count of 2 leave the 2 and give 0 charges.
    struct sCase
    {
        int32_t perLevel;
        int32_t items;
        float health;
        int perLevelRead;
        int itemsRead;
    } cases[] = {{INT_MAX, INT_MAX, 1.0e30f, 2, 2}, {2, 7, 1.0e6f, 2, 2}, {-5, -5, 10.0f, 0, 0}, {2, INT_MIN, 10.0f, 2, 0}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.items);
        begin(2);
        cMemoryFile record;
        record.put<int32_t>(1);
        record.put(c.health);
        record.put(c.perLevel);
        record.put(c.items);
        record.put<int32_t>(200);
        ASSERT_TRUE(m_upgrades->loadRecord(&record));
        EXPECT_EQ(m_upgrades->getItemsPerLevel(), c.perLevelRead);
        EXPECT_EQ(m_upgrades->getItems(), c.itemsRead);
        battle();
        if (c.itemsRead > 0)
        {
            auto* wire = dynamic_cast<cBU_EnergoWire*>(m_upgrades->getConstruction());
            ASSERT_NE(wire, nullptr);
            // A maximum of zero would let the next check pass with a wire of no health, so it is
            // ruled out first.
            EXPECT_GT(wire->getMaxHealth(), 0.0f);
            EXPECT_LE(wire->getHealth(), wire->getMaxHealth());
            EXPECT_LE(wire->getCharges(), wire->getMaxCharges());
        }
        else
            EXPECT_EQ(m_upgrades->getConstruction(), nullptr) << "no charges, nothing placed";
        TearDown();
        SetUp();
    }
}

TEST_F(BaseUpgradesTest, KindFiveInASaveLeavesTheMissionWithoutConstruction)
{
    // A battle begun at depth 1 would place a mine. The reset and the record with kind 5, which
    // reads as -1, take its place, and three steps must leave the road empty.
    begin(1);
    cMemoryFile record;
    record.put<int32_t>(5);
    record.put(0.0f);
    record.put<int32_t>(3);
    record.put<int32_t>(3);
    record.put<int32_t>(250);
    m_upgrades->reset();
    ASSERT_TRUE(m_upgrades->loadRecord(&record));
    battle(3);
    EXPECT_EQ(m_upgrades->getConstruction(), nullptr);
    EXPECT_TRUE(constructions().getBaseConstructions().empty());
}

TEST_F(BaseUpgradesTest, FieldUnitsComeBackAheadOfTheWaitingQueueAndDamagedBlocksAreRefused)
{
    begin(0);
    m_upgrades->enqueueUnits(0, 1, 1);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    m_upgrades->getUnits().front()->setHealth(55.0f);
    // These two join the queue while the first unit is on the road, so the save holds one unit
    // from the field and two waiting. Loading turns them into a single queue of three with the
    // field unit in front.
    m_upgrades->enqueueUnits(1, 2, 2);
    cMemoryFile saved;
    m_upgrades->saveUnits(&saved);

    cBaseUpgradesManager loaded(m_game->getWorld());
    ASSERT_TRUE(loaded.loadUnits(&saved));
    ASSERT_EQ(loaded.getQueue().size(), 3u);
    EXPECT_EQ(loaded.getQueue()[0].kind, 0);
    EXPECT_FLOAT_EQ(loaded.getQueue()[0].health, 55.0f);
    EXPECT_EQ(loaded.getQueue()[1].kind, 1);
    EXPECT_EQ(loaded.getQueue()[2].level, 2);

    // A count beyond the bytes, a negative count, a record cut short: refused, queue unchanged.
    auto block = [](std::initializer_list<int32_t> words) {
        auto file = std::make_unique<cMemoryFile>();
        for (int32_t word : words)
            file->put(word);
        return file;
    };
    // The third block promises one record but holds two of its three words. The fourth has an
    // empty first list and the same shortage in the second, so both lists are checked.
    for (auto& bad : {block({0x10000000, 0, 0x40000000, 1}), block({-1, 0}), block({1, 0, 0}), block({0, 1, 1, 0})})
    {
        cBaseUpgradesManager manager(m_game->getWorld());
        EXPECT_FALSE(manager.loadUnits(bad.get()));
        EXPECT_TRUE(manager.getQueue().empty());
    }
    // Records of a kind outside 0-3 or a level below 1 are dropped, the rest kept.
    float zero = 0.0f;
    int32_t zeroBits = 0;
    // The block takes integers only, so the health's bit pattern is copied into one rather than
    // converted.
    std::memcpy(&zeroBits, &zero, 4);
    // Three records follow the count: kind 4 at level 1, kind 2 at level 0, and kind 3 at level 2.
    // Only the last is valid. The closing 0 is the empty second list.
    auto mixed = block({3, 4, zeroBits, 1, 2, zeroBits, 0, 3, zeroBits, 2, 0});
    cBaseUpgradesManager manager(m_game->getWorld());
    ASSERT_TRUE(manager.loadUnits(mixed.get()));
    ASSERT_EQ(manager.getQueue().size(), 1u);
    EXPECT_EQ(manager.getQueue().front().kind, 3);
}

TEST_F(BaseUpgradesTest, AFiredBranchBSlotQueuesItsUnitsAtItsLevel)
{
    begin(0);
    // The level is asked for rather than written as a number, so the test follows whatever the
    // kit's tree gives slot 0.
    const int level = cBaseUpgradesHierarchy::getLevelB(0);
    ASSERT_GT(level, 0);
    m_upgrades->deployUnitsB(0);
    ASSERT_EQ(m_upgrades->getQueue().size(), 3u) << "units_count of the slot's node";
    EXPECT_EQ(m_upgrades->getQueue().front().kind, 0);
    EXPECT_EQ(m_upgrades->getQueue().front().level, level);
    // Slots 4 and -1 do not exist and must leave the three queued units as they are.
    m_upgrades->deployUnitsB(4);
    m_upgrades->deployUnitsB(-1);
    EXPECT_EQ(m_upgrades->getQueue().size(), 3u);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    EXPECT_EQ(m_upgrades->getUnits().front()->getPath(), world().findReversedPath(0)) << "down the reversed road";
}
