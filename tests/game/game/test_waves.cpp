// The waves: entries read with the complexity and the filters, spawns on the wave clock through
// the units' side (a recording one stands in for the enemy manager), blocked entrances, the boss
// flag, upcoming spawns; the move templates; the smart wave generator's random entries.
#include "game/game.h"
#include "game/smartmovegenerator.h"
#include "game/smartwavegenerator.h"
#include "game/wave.h"
#include "game/waveunits.h"

#include "progressfixture.h"
#include "recordingnotices.h"

#include "mathutil.h"
#include "random.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    // Units by name with their kinds; spawns are recorded with the clock they happened at.
    class cRecordingUnits : public iWaveUnits
    {
    public:
        // The fake takes its place as the global units' side for as long as it lives, so a wave's
        // lookups and spawns reach it without being handed a pointer; the destructor clears that
        // global again.
        cRecordingUnits() { setWaveUnits(this); }
        ~cRecordingUnits() override { setWaveUnits(nullptr); }

        int findUnitId(const std::string& name) override
        {
            // One alias is enough to show that an alternative name resolves to its unit's id. A
            // name outside the map gives -1, which is how "ghost" drops out of a wave.
            auto it = m_ids.find(name == "alt_trooper" ? "trooper" : name);
            return it != m_ids.end() ? it->second.first : -1;
        }
        int getUnitKind(int unitId) override
        {
            // The map is keyed by name, so an id is found by walking it. An id that is not in the
            // map answers 0, the same kind as the trooper's.
            for (const auto& unit : m_ids)
                if (unit.second.first == unitId)
                    return unit.second.second;
            return 0;
        }
        bool canSpawn() override { return true; }
        bool isEntranceBlocked(unsigned pathId) override { return m_blockedPaths.count(pathId) != 0; }
        // The entry is stored by value together with the clock, so a record keeps the state at the
        // moment of the spawn even though the wave goes on changing its own entry.
        void spawn(const sWaveEntry& entry) override { m_spawns.push_back({m_clock, entry}); }

        // name -> (id, kind)
        std::map<std::string, std::pair<int, int>> m_ids = {{"trooper", {0, 0}}, {"tank", {1, 1}},  {"plane", {2, 2}},
                                                            {"bike", {3, 3}},    {"carrier", {6, 3}}, {"prize", {8, 0}},
                                                            {"old", {9, 0}}};
        std::set<unsigned> m_blockedPaths;
        // spawn() is given no time, so a test sets this to the wave's clock before each update
        // whose spawn times it compares.
        float m_clock = 0.0f;
        std::vector<std::pair<float, sWaveEntry>> m_spawns;
    };

    // Fixture for waves read from markup and run by hand. Reading needs a running mission and
    // updating needs the units' side and the move templates; SetUp and the members provide all
    // three, and single tests take one away to see the wave do nothing.
    class WaveTest : public progresstest::ProgressTest
    {
    protected:
        void SetUp() override
        {
            // The templates have to be written before the generator below is built. Type 0
            // lengthens an interval by the window's duration and type 1 divides it by "coef"; the
            // last two are there to be ignored, one for its coef of 0 and one for its type.
            dataFile("game/smart_move_generator.xml",
                     "<t><a type=\"0\" name=\"pause\"><w start=\"20\" duration=\"10\"/></a>"
                     "<b type=\"1\" name=\"burst\"><w start=\"20\" duration=\"10\" coef=\"4\"/></b>"
                     "<c type=\"0\" name=\"overlap\"><w start=\"0\" duration=\"10\"/><w start=\"5\" duration=\"30\"/></c>"
                     "<d type=\"1\" name=\"still\"><w start=\"0\" duration=\"100\" coef=\"0\"/></d>"
                     "<e type=\"2\" name=\"other\"><w start=\"0\" duration=\"100\"/></e></t>");
            loadState();
            m_game.setSmartMoveGenerator(std::make_unique<cSmartMoveGenerator>());
            setRunningMission(&m_game);
        }
        // m_game is a member and dies after TearDown, so the global pointer to it is dropped here
        // first.
        void TearDown() override { setRunningMission(nullptr); }

        // A wave read from the entries' markup.
        cWave read(const std::string& entries)
        {
            const std::string text = "<wave><enemies>" + entries + "</enemies></wave>";
            Engine::cXML document(text.data(), text.size());
            Engine::iXML* wave = nullptr;
            cWave out;
            // The parsed document may be the parent of the root element or stand for the root
            // itself; both forms lead to the same load. The document is local, so the returned
            // wave must not refer to it.
            if (document.getChild("wave", wave))
                out.load(wave);
            else
                out.load(&document);
            return out;
        }
        // Runs the wave clock from..to in steps; returns the last update's answer.
        bool run(cWave& wave, float from, float to, float step)
        {
            bool finished = false;
            // Both ends are included: 0 to 2 in steps of 1 updates at 0, 1 and 2. The small
            // tolerance keeps the last step when adding up a fractional step lands slightly above
            // the end. The step must be positive, and an answer of true from an earlier step is
            // overwritten by later ones.
            for (float t = from; t <= to + 1e-4f; t += step)
            {
                m_units.m_clock = t;
                finished = wave.update(t);
            }
            return finished;
        }
        std::vector<float> spawnTimes() const
        {
            std::vector<float> times;
            for (const auto& spawn : m_units.m_spawns)
                times.push_back(spawn.first);
            return times;
        }

        progresstest::cRecordingNotices m_notices;
        // Declared before m_game, so the units' side is registered before the game is built and
        // stays registered until after the game is destroyed.
        cRecordingUnits m_units;
        cGame m_game;
    };
}

TEST_F(WaveTest, EntriesAreReadWithTheirDefaultsAndUnknownOrEmptyRandomEntriesAreLeftOut)
{
    // Five entries go in and three come out: "ghost" has no unit, and the range "0 0" names only
    // the entry's own wave, so there is nothing to draw. The last one counts as random although
    // its id is not "rnd".
    cWave wave = read("<e enemy_id=\"trooper\" count=\"3\" start_time=\"10\" delta_time=\"2\" path_id=\"1\" color=\"FF112233\"/>"
                      "<e enemy_id=\"alt_trooper\" boss=\"3\" money=\"7\" factor_money=\"2\" move_template=\"pause\"/>"
                      "<e enemy_id=\"ghost\" count=\"5\"/>"
                      "<e enemy_id=\"rnd\" range=\"0 0\" start_time=\"4\"/>"
                      "<e enemy_id=\"9\" range=\"-2 -1\" start_time=\"-1\" count=\"8\"/>");
    const auto& entries = wave.getEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].unitId, 0);
    EXPECT_EQ(entries[0].initialCount, 3u);
    EXPECT_FLOAT_EQ(entries[0].initialStartTime, 10.0f);
    EXPECT_FLOAT_EQ(entries[0].interval, 2.0f);
    EXPECT_EQ(entries[0].pathId, 1u);
    EXPECT_EQ(entries[0].colour, 0xFF112233u);
    EXPECT_FLOAT_EQ(entries[0].factorMoney, 1.0f);
    EXPECT_FLOAT_EQ(entries[0].factorHealth, 1.0f);
    EXPECT_FALSE(entries[0].boss);

    EXPECT_EQ(entries[1].unitId, 0) << "an alternative id names its unit";
    EXPECT_EQ(entries[1].colour, 0xFFFFFFFFu) << "opaque white by default";
    // The single attribute boss="3" fills two fields: the flag that goes with every spawn and the
    // number of the sound.
    EXPECT_TRUE(entries[1].boss);
    EXPECT_EQ(entries[1].bossSound, 3u);
    EXPECT_FLOAT_EQ(entries[1].money, 7.0f);
    EXPECT_FLOAT_EQ(entries[1].factorMoney, 2.0f);
    EXPECT_EQ(entries[1].moveTemplate, "pause");

    EXPECT_TRUE(entries[2].isRandom());
    EXPECT_FLOAT_EQ(entries[2].range[0], -2.0f);
    EXPECT_FLOAT_EQ(entries[2].initialStartTime, -1.0f);
    EXPECT_EQ(entries[2].initialCount, 0u) << "a random entry reads only its range and start";
}

TEST_F(WaveTest, TheComplexityFactorsAndTheFiltersApplyWhileReading)
{
    getGameState()->setComplexityLevel(1);
    // A reference into the game state, so the value written to m_autoHealth is the one that
    // reading the wave below works with.
    sComplexity& hard = getGameState()->getComplexity();
    hard.m_autoHealth = 1.5f;
    *getGameState()->getPrizeBoxWord(0) = 1u << 3;
    // Order 35 maps to bit 35 - 32 = 3, which is set, so that box is dropped; order 4 maps to a
    // clear bit and stays. With the tank and the "old" unit that leaves three of the four entries.
    cWave wave = read("<e enemy_id=\"tank\" factor_health=\"2\"/>"
                      "<e enemy_id=\"prize\" order=\"35\"/>"
                      "<e enemy_id=\"prize\" order=\"4\"/>"
                      "<e enemy_id=\"old\"/>");
    ASSERT_EQ(wave.getEntries().size(), 3u) << "the prize box of a collected bit (35 modulo 32) is left out";
    const sWaveEntry& tank = wave.getEntries()[0];
    // The file's own factor is multiplied, not replaced: 2 x the level's health factor x 1.5. The
    // other factors are absent from the markup, so they start at 1 and end up as the level's
    // values.
    EXPECT_FLOAT_EQ(tank.factorHealth, 2.0f * hard.m_factorHealth * 1.5f);
    EXPECT_FLOAT_EQ(tank.factorHitPower, hard.m_factorHitPower);
    EXPECT_FLOAT_EQ(tank.factorSpeedAttack, hard.m_factorSpeedAttack);
    EXPECT_FLOAT_EQ(tank.factorSpeedMove, hard.m_factorSpeedMove);
    EXPECT_EQ(wave.getEntries()[2].unitId, 9);

    // With this progress at 100 the same "old" entry that was read a moment ago is left out, and
    // only the tank remains.
    m_notices.m_progress[44] = 100;
    EXPECT_EQ(read("<e enemy_id=\"old\"/><e enemy_id=\"tank\"/>").getEntries().size(), 1u)
        << "the retired units go once their achievement is complete";
}

TEST_F(WaveTest, NothingIsReadOutsideAMission)
{
    setRunningMission(nullptr);
    // The tank is a known unit, so the missing mission is the only reason for the empty list.
    EXPECT_TRUE(read("<e enemy_id=\"tank\"/>").getEntries().empty());
}

TEST_F(WaveTest, SpawnsFollowTheClockOnePerEntryAndFrame)
{
    struct sCase
    {
        const char* what;
        std::vector<float> clocks;
        std::vector<float> expected;
    };
    // The spawns are due at 10, 12 and 14. After the jump to 15 all three are overdue, yet each
    // update releases just one, so they come at 15, 15.01 and 15.02. The next due time counts from
    // the schedule and not from the clock; otherwise the second would wait until 17. The fifth
    // update finds the count used up.
    const sCase cases[] = {
        {"frames of a second", {8, 9, 10, 11, 12, 13, 14, 15, 16}, {10, 12, 14}},
        {"a jump from 9 to 15", {9, 15, 15.01f, 15.02f, 15.03f}, {15, 15.01f, 15.02f}},
    };
    for (const sCase& c : cases)
    {
        // The recorder is shared by both cases, so the first case's spawns have to go before the
        // second is compared.
        m_units.m_spawns.clear();
        cWave wave = read("<e enemy_id=\"trooper\" count=\"3\" start_time=\"10\" delta_time=\"2\"/>");
        wave.prepare();
        for (float t : c.clocks)
        {
            m_units.m_clock = t;
            wave.update(t);
        }
        EXPECT_EQ(spawnTimes(), c.expected) << c.what;
    }
}

TEST_F(WaveTest, ABlockedEntrancePostponesItsPathButNotThePassingUnits)
{
    cWave wave = read("<e enemy_id=\"trooper\" count=\"2\" delta_time=\"3\" path_id=\"1\"/>"
                      "<e enemy_id=\"carrier\" count=\"1\" path_id=\"1\"/>"
                      "<e enemy_id=\"tank\" count=\"1\" path_id=\"2\"/>");
    wave.prepare();
    m_units.m_blockedPaths = {1};
    // At 0 the troopers are due but blocked, which moves their next spawn from 0 to 3; at 1 and 2
    // they are not due, so nothing more is added. The carrier shares the blocked path and spawns
    // all the same.
    run(wave, 0, 2, 1);
    ASSERT_EQ(m_units.m_spawns.size(), 2u) << "the carrier and the other path's tank go";
    EXPECT_EQ(m_units.m_spawns[0].second.unitId, 6);
    EXPECT_EQ(m_units.m_spawns[1].second.unitId, 1);
    EXPECT_EQ(wave.getEntries()[0].remainingCount, 2u) << "postponing uses up nothing";
    EXPECT_FLOAT_EQ(wave.getEntries()[0].nextSpawnTime, 3.0f) << "one interval per blocked frame (at 0)";

    m_units.m_blockedPaths.clear();
    // The postponed troopers spawn at 3 and at 6. The update that releases the last unit still
    // answers false; the wave reports its end one call later.
    EXPECT_FALSE(run(wave, 3, 6, 3));
    EXPECT_EQ(m_units.m_spawns.size(), 4u);
    EXPECT_TRUE(wave.update(7)) << "finished on the first call after the last spawn";
}

TEST_F(WaveTest, TheBossSoundIsSpentAtTheFirstSpawnWhileTheBossFlagTravels)
{
    cWave wave = read("<e enemy_id=\"tank\" count=\"2\" delta_time=\"1\" boss=\"1\"/><e enemy_id=\"tank\" boss=\"3\" count=\"1\"/>");
    wave.prepare();
    // At 0 each entry spawns one tank, at 1 the first entry spawns its second, which makes three.
    // The sound number is zeroed by the first of them while the flag stays on for the later ones.
    run(wave, 0, 1, 1);
    EXPECT_EQ(wave.getEntries()[0].bossSound, 0u);
    ASSERT_EQ(m_units.m_spawns.size(), 3u);
    for (const auto& spawn : m_units.m_spawns)
        EXPECT_TRUE(spawn.second.boss);
    // prepare() gives back counts and start times but not the boss sound, so a repeated wave stays
    // silent.
    wave.prepare();
    EXPECT_EQ(wave.getEntries()[0].bossSound, 0u) << "a restart of the wave does not play it again";
}

TEST_F(WaveTest, UpdateNeedsTheUnitsAndTheMoveTemplates)
{
    cWave wave = read("<e enemy_id=\"tank\" count=\"1\"/>");
    wave.prepare();
    m_game.setSmartMoveGenerator(nullptr);
    // The clock of 5 is past the tank's start, so it would spawn here if the templates were
    // present. Without them the wave neither spawns nor reports its end.
    EXPECT_FALSE(wave.update(5));
    EXPECT_TRUE(m_units.m_spawns.empty());
    EXPECT_TRUE(cWave().update(0) == false);
}

TEST_F(WaveTest, PrepareRestartsTheEntriesAndFlagsTheUnitKinds)
{
    cWave wave = read("<e enemy_id=\"plane\" count=\"1\" start_time=\"5\"/><e enemy_id=\"bike\" count=\"2\"/>");
    wave.prepare();
    EXPECT_FALSE(wave.hasUnitKind(0));
    EXPECT_TRUE(wave.hasUnitKind(2));
    EXPECT_TRUE(wave.hasUnitKind(3));
    // Running to 6 passes the plane's start at 5 and uses up both bikes, so the second prepare()
    // below has spent counts and moved times to restore.
    run(wave, 0, 6, 1);
    EXPECT_TRUE(wave.update(7));
    wave.prepare();
    EXPECT_EQ(wave.getEntries()[1].remainingCount, 2u);
    EXPECT_FLOAT_EQ(wave.getEntries()[0].nextSpawnTime, 5.0f);
    EXPECT_FALSE(wave.update(0)) << "an entry waits for its start";
}

TEST_F(WaveTest, UpcomingSpawnsArePerPathSortedByTimeThenStrongestFirst)
{
    cWave wave = read("<e enemy_id=\"tank\" path_id=\"1\" start_time=\"8\" count=\"1\"/>"
                      "<e enemy_id=\"trooper\" path_id=\"1\" start_time=\"4\" count=\"1\"/>"
                      "<e enemy_id=\"plane\" path_id=\"1\" start_time=\"4\" count=\"1\" factor_health=\"3\"/>"
                      "<e enemy_id=\"bike\" path_id=\"2\" start_time=\"1\" count=\"1\"/>");
    wave.prepare();
    // Paths 2 and 7 are filled beforehand to show what the call leaves alone. The wave's only
    // entry on path 2 starts at 1, before the 2 passed in, and path 7 is not used by the wave.
    tUpcomingSpawns table;
    table[2] = {sUpcomingSpawn{}};
    table[7] = {sUpcomingSpawn{}};
    wave.collectUpcomingSpawns(table, 2);
    ASSERT_EQ(table[1].size(), 3u);
    // The plane and the trooper both start at 4; the plane's health factor of 3 puts it first
    // although it stands later in the file. The tank at 8 comes last.
    EXPECT_EQ(table[1][0].unitKind, 2);
    EXPECT_EQ(table[1][1].unitKind, 0);
    EXPECT_EQ(table[1][2].unitKind, 1);
    EXPECT_EQ(table[2].size(), 1u) << "a path without upcoming spawns keeps what it held";
    EXPECT_EQ(table[7].size(), 1u);
    // Three entries share path 1 and it is listed once; path 7 is known only to the table and does
    // not appear.
    EXPECT_EQ(wave.getPathIds(), (std::vector<unsigned>{1, 2}));
}

TEST_F(WaveTest, ScalingMultipliesHealthAndSpeedAndMayTint)
{
    cWave wave = read("<e enemy_id=\"tank\" factor_health=\"2\" factor_speed_move=\"0.5\"/>");
    wave.scaleUnitsAndColour(1.5f, 2.0f, 0xFF00FF00);
    EXPECT_FLOAT_EQ(wave.getEntries()[0].factorHealth, 3.0f);
    EXPECT_FLOAT_EQ(wave.getEntries()[0].factorSpeedMove, 1.0f);
    EXPECT_EQ(wave.getEntries()[0].colour, 0xFF00FF00u);
}

TEST_F(WaveTest, MoveTemplatesLengthenOrDivideTheIntervalInsideTheirWindows)
{
    const cSmartMoveGenerator& moves = *m_game.getSmartMoveGenerator();
    struct sCase
    {
        const char* name;
        float t;
        float expected;
    };
    // A window includes its start and excludes its end, so "pause" acts at 20 and no longer at 30.
    // Inside it the interval of 2 becomes 2 + 10 = 12, and with "burst" 2 / 4 = 0.5. "overlap" has
    // both windows open at 7 and takes the first, 2 + 10; at 20 only the second is open, 2 + 30.
    const sCase cases[] = {
        {"pause", 18, 2},     {"pause", 19.9f, 2}, {"pause", 20, 12}, {"pause", 29.9f, 12}, {"pause", 30, 2},
        {"burst", 19, 2},     {"burst", 25, 0.5f}, {"burst", 30, 2},
        {"overlap", 7, 12},   {"overlap", 20, 32}, // only the first window holding t counts
        {"still", 50, 2},     // a coef that is not positive is ignored
        {"other", 50, 2},     {"", 25, 2},          {"Pause", 25, 2}, // unknown, empty, case differs
    };
    for (const sCase& c : cases)
        EXPECT_FLOAT_EQ(moves.getDelay(c.name, c.t, 2.0f), c.expected) << c.name << " at " << c.t;
    EXPECT_FALSE(moves.hasTemplate("other"));
}

TEST_F(WaveTest, AMoveTemplateSpacesAnEntrysSpawns)
{
    cWave wave = read("<e enemy_id=\"trooper\" count=\"3\" start_time=\"20\" delta_time=\"2\" move_template=\"burst\"/>");
    wave.prepare();
    // All spawns fall inside the window from 20 to 30, so the interval shrinks from 2 to 0.5.
    // Steps of 0.5 are exact in floating point, which lets the times be compared for equality.
    run(wave, 19.5f, 22, 0.5f);
    EXPECT_EQ(spawnTimes(), (std::vector<float>{20, 20.5f, 21}));
}

TEST_F(WaveTest, WithoutTheTemplatesFileEveryDelayIsTheInterval)
{
    dataFile("game/smart_move_generator.xml", "");
    restart();
    // 25 lies inside the usual "pause" window, where the answer would be 12; getting 2 back shows
    // that no template was loaded.
    EXPECT_FLOAT_EQ(cSmartMoveGenerator().getDelay("pause", 25, 2), 2.0f);
}

TEST_F(WaveTest, ReadWavesKeepsOnlyWavesWithEntries)
{
    const std::string text = "<waves><w><enemies><e enemy_id=\"tank\"/></enemies></w><w><enemies><e enemy_id=\"ghost\"/></enemies></w>"
                             "<w><enemies><e enemy_id=\"bike\"/></enemies></w></waves>";
    Engine::cXML document(text.data(), text.size());
    Engine::iXML* waves = nullptr;
    // The assignment in the second half makes the document itself the root when it has no "waves"
    // child, so the condition holds in both forms.
    ASSERT_TRUE(document.getChild("waves", waves) || (waves = &document));
    auto read = readWaves(waves);
    ASSERT_EQ(read.size(), 2u);
    // The middle wave holds only an unknown unit and is dropped, so the third wave moves up to
    // index 1.
    EXPECT_EQ(read[1]->getEntries()[0].unitId, 3);
}

// ---- smart wave generator ----

namespace
{
    // Sets the running values along with the initial ones, so the entry is ready without
    // prepare(). The factors start at 1, which makes whatever the generator multiplies in directly
    // readable.
    sWaveEntry unitEntry(int unitId, float start = 0, unsigned count = 1, float interval = 0)
    {
        sWaveEntry entry;
        entry.unitId = unitId;
        entry.nextSpawnTime = entry.initialStartTime = start;
        entry.remainingCount = entry.initialCount = count;
        entry.interval = interval;
        entry.factorHealth = entry.factorMoney = entry.factorHitPower = entry.factorSpeedAttack = entry.factorSpeedMove = 1.0f;
        return entry;
    }

    sWaveEntry randomEntry(float first, float last, float start = 0)
    {
        sWaveEntry entry;
        entry.unitId = sWaveEntry::kRandomUnit;
        entry.range[0] = first;
        entry.range[1] = last;
        entry.nextSpawnTime = entry.initialStartTime = start;
        return entry;
    }

    // The pointers lead into the vector's own storage: resolveWaves() changes these waves in
    // place, and the vector must not grow while the pointers are in use.
    std::vector<cWave*> pointers(std::vector<cWave>& waves)
    {
        std::vector<cWave*> out;
        for (cWave& wave : waves)
            out.push_back(&wave);
        return out;
    }
}

TEST_F(WaveTest, ARandomEntryGrowsWithTheDistanceToItsSourceWave)
{
    // Waves 0..5, each with one unit whose id is its wave index; wave 5 draws from a range.
    struct sCase
    {
        float first, last;
        int onlySource; // the only candidate (others are random entries)
        float health;
    };
    // The range is an offset from wave 5, so -3 draws from wave 2 and 1 from wave 6. Health is
    // multiplied by the distance plus one: 5 - 2 + 1 = 4 and 5 - 4 + 1 = 2, while a source one
    // wave later gives 5 - 6 + 1 = 0.
    const sCase cases[] = {{-3, -3, 2, 4.0f}, {-1, -1, 4, 2.0f}, {1, 1, 6, 0.0f}};
    for (const sCase& c : cases)
    {
        std::vector<cWave> waves(7);
        for (int w = 0; w < 7; ++w)
            waves[w].getEntries().push_back(unitEntry(w));
        waves[5].getEntries() = {randomEntry(c.first, c.last, 3)};
        cSmartWaveGenerator generator;
        generator.resolveWaves(pointers(waves));
        const sWaveEntry& resolved = waves[5].getEntries()[0];
        EXPECT_EQ(resolved.unitId, c.onlySource);
        EXPECT_FLOAT_EQ(resolved.factorHealth, c.health) << "range " << c.first;
        EXPECT_FLOAT_EQ(resolved.nextSpawnTime, 3.0f) << "keeps its own start";
        EXPECT_FLOAT_EQ(resolved.range[0], c.first);
    }
}

TEST_F(WaveTest, ARandomEntrysSpreadIsOneDrawOnSpeedAttackAndReward)
{
    std::vector<cWave> waves(2);
    waves[0].getEntries().push_back(unitEntry(1));
    waves[1].getEntries() = {randomEntry(-1, -1)};
    Engine::srand15(7);
    cSmartWaveGenerator generator;
    generator.resolveWaves(pointers(waves));
    // The same seed replays the generator's draws: the first chooses the source and is thrown
    // away, the second is the spread. An additional draw in the generator, or another order, would
    // break the comparison.
    Engine::srand15(7);
    Engine::randomInt(0, 1);
    const float expected = Engine::randomFloat(0.9f, 1.1f);
    const sWaveEntry& e = waves[1].getEntries()[0];
    EXPECT_FLOAT_EQ(e.factorSpeedMove, expected);
    EXPECT_FLOAT_EQ(e.factorSpeedAttack, expected);
    EXPECT_FLOAT_EQ(e.factorMoney, expected);
    EXPECT_FLOAT_EQ(e.factorHitPower, expected);
    EXPECT_FLOAT_EQ(e.factorHealth, 2.0f) << "health is not spread";
    EXPECT_GE(expected, 0.9f);
    EXPECT_LE(expected, 1.1f);
}

TEST_F(WaveTest, ARandomEntryWithoutAStartFollowsThePreviousEntry)
{
    std::vector<cWave> waves(2);
    waves[0].getEntries().push_back(unitEntry(1, 0, 2, 1));
    // A negative start means "after the entry before". The second entry ends at 10 + 4 x 1.5 = 16,
    // which the third takes as its start; having drawn a count of 2 and an interval of 1, it puts
    // the fourth at 16 + 2 = 18.
    waves[1].getEntries() = {randomEntry(-1, -1, -1), unitEntry(2, 10, 4, 1.5f), randomEntry(-1, -1, -1),
                             randomEntry(-1, -1, -1)};
    cSmartWaveGenerator generator;
    generator.resolveWaves(pointers(waves));
    const auto& e = waves[1].getEntries();
    EXPECT_FLOAT_EQ(e[0].nextSpawnTime, 0.0f) << "the first entry of its wave";
    EXPECT_FLOAT_EQ(e[2].nextSpawnTime, 16.0f);
    EXPECT_FLOAT_EQ(e[2].initialStartTime, 16.0f);
    EXPECT_FLOAT_EQ(e[3].nextSpawnTime, 18.0f) << "measured from the resolved entry before it (2 x 1)";
}

TEST_F(WaveTest, ARandomEntryWithNothingToDrawFromIsLeftOut)
{
    std::vector<cWave> waves(3);
    // Waves are resolved in list order. Wave 0 looks one ahead, passes over the unresolved random
    // entry there and takes unit 3; wave 1 can then draw that result back from wave 0. Wave 2 asks
    // for waves 3 to 6, which do not exist.
    waves[0].getEntries() = {randomEntry(1, 1)};
    waves[1].getEntries() = {randomEntry(-1, -1), unitEntry(3, 5)};
    waves[2].getEntries() = {randomEntry(1, 4)};
    cSmartWaveGenerator generator;
    generator.resolveWaves(pointers(waves));
    EXPECT_EQ(waves[0].getEntries()[0].unitId, 3);
    ASSERT_EQ(waves[1].getEntries().size(), 2u) << "drawn from wave 0's entry, resolved just before";
    EXPECT_EQ(waves[1].getEntries()[0].unitId, 3);
    EXPECT_TRUE(waves[2].getEntries().empty()) << "no wave lies in its range";
}

// A range read from a file may reach far beyond the list, or be no number: only the list's waves
// are drawn from (before, such a range walked every wave number it named, or overflowed).
TEST_F(WaveTest, ARandomEntrysRangeReadsOnlyTheWavesOfTheList)
{
    const float huge = 1.0e20f;
    struct sCase
    {
        float first, last;
        bool drawn;
    };
    // Seen from wave 1 of three, the first two ranges cover the whole list, the third ends at wave
    // -2 and the fourth starts at wave 4. A bound that is not a number draws nothing, whichever
    // end it stands at. The value 1e20 does not fit an int, so it has to be limited before any
    // conversion.
    const sCase cases[] = {{-2.0f, 2.1e9f, true}, {-huge, huge, true}, {-huge, -3.0f, false}, {3.0f, huge, false},
                           {std::nanf(""), 1.0f, false}, {-1.0f, std::nanf(""), false}};
    for (const sCase& c : cases)
    {
        std::vector<cWave> waves(3);
        waves[0].getEntries() = {unitEntry(4)};
        waves[1].getEntries() = {randomEntry(c.first, c.last)};
        waves[2].getEntries() = {unitEntry(5)};
        cSmartWaveGenerator generator;
        generator.resolveWaves(pointers(waves));
        const auto& resolved = waves[1].getEntries();
        EXPECT_EQ(resolved.size(), c.drawn ? 1u : 0u) << c.first << " " << c.last;
        if (c.drawn && !resolved.empty())
        {
            // The seed is not fixed, so either neighbour may be chosen; their ids 4 and 5 are the
            // only valid results.
            EXPECT_TRUE(resolved[0].unitId == 4 || resolved[0].unitId == 5) << c.first << " " << c.last;
        }
    }
}

TEST_F(WaveTest, AGeneratedWaveShiftsItsSpreadByTheWavesBeyondTheRemembered)
{
    dataFile("game/smart_wave_generator.xml", "<g afc=\"0.9 1.1\" fhc=\"1\" afc_additional=\"0.1\"/>");
    restart();
    std::vector<cWave> waves(10);
    for (int w = 0; w < 10; ++w)
        waves[w].getEntries().push_back(unitEntry(w));
    cSmartWaveGenerator generator;
    generator.resolveWaves(pointers(waves));
    for (unsigned seed = 1; seed < 40; ++seed)
    {
        Engine::srand15(seed);
        // Ten waves are remembered and wave 12 is asked for, two beyond them, so the spread of 0.9
        // to 1.1 moves up by 2 x 0.1 to 1.1 to 1.3.
        auto wave = generator.generateWave(cWave(), 12);
        const sWaveEntry& e = wave->getEntries()[0];
        const int k = e.unitId;
        // Each unit's id is the index of its wave, so the result tells which one was drawn: unit 9
        // gives a health factor of 12 - 9 + 1 = 4.
        EXPECT_FLOAT_EQ(e.factorHealth, static_cast<float>(12 - k) + 1.0f);
        EXPECT_GE(e.factorSpeedMove, 1.1f - 1e-5f);
        EXPECT_LE(e.factorSpeedMove, 1.3f + 1e-5f);
    }
    // This generator has resolved no waves, so it has nothing to draw from and the template's
    // factor of 1 comes through without a spread.
    cSmartWaveGenerator empty;
    cWave templateWave;
    templateWave.getEntries().push_back(unitEntry(4));
    EXPECT_EQ(empty.generateWave(templateWave, 3)->getEntries()[0].factorSpeedMove, 1.0f) << "nothing remembered: a copy";
}
