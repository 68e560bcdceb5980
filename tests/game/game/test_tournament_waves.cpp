// The tournament missions' wave generator: its tuning file, the placeholders it fills in a wave
// template (one table of cases over a seeded generator and a units table of the test), the
// following wave it derives, and the mended edges (a unit without tuning, a wave past the table,
// a first wave without a factor, a health factor of 0).
#include "tournament/tournamentwavegenerator.h"

#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/wave.h"

#include "progressfixture.h"

#include "random.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace
{
    // Path that every tuning text in these tests is written to. The generator is built only after
    // the file is written and the services are started, so each change of text needs a fresh start
    // and a new generator.
    const char* const kTuning = "game/tournament_wave_generator.xml";
    // Internal ids 0-6 as the generator draws them; "tank" has no tuning.
    const char* const kUnits = "<units><trooper internal_id=\"0\"/><bike internal_id=\"1\"/><tank internal_id=\"2\"/>"
                               "<jeep internal_id=\"3\"/><sau internal_id=\"4\"/><truck internal_id=\"5\"/>"
                               "<plane internal_id=\"6\"/></units>";
    // The tuning shared by most tests. The wave factors cover three situations at once: index 1
    // has none and repeats its predecessor, index 2 is a true 0, and index 3 is the last one,
    // which later waves reuse. The delta has a fraction so that truncation shows in the derived
    // wave.
    const char* const kTuningText =
        "<g><enemy_count delta=\"2.7\"/><enemy_frequece multiplier=\"0.5\"/>"
        "<units_params>"
        "<u enemy_id=\"trooper\" count=\"7\" delta_time=\"3\" factor_health=\"1.5\" factor_money=\"1.5\"/>"
        "<u enemy_id=\"bike\" count=\"4\" delta_time=\"2\" factor_health=\"1\" factor_money=\"2\"/>"
        "<u enemy_id=\"jeep\" count=\"4\" delta_time=\"2\" factor_health=\"1\" factor_money=\"1\"/>"
        "<u enemy_id=\"sau\" count=\"4\" delta_time=\"2\" factor_health=\"1\" factor_money=\"1\"/>"
        "<u enemy_id=\"truck\" count=\"4\" delta_time=\"2\" factor_health=\"1\" factor_money=\"1\"/>"
        "<u enemy_id=\"plane\" count=\"2\" delta_time=\"5\" factor_health=\"1\" factor_money=\"1\"/>"
        "</units_params>"
        "<waves_params><w factor_health=\"2\"/><w/><w factor_health=\"0\"/><w factor_health=\"4\"/></waves_params></g>";

    // Supplies the units table and a one-entry wave to fill. The fixture owns both documents, so
    // the raw node pointers handed out stay valid only as long as the member behind them is kept.
    class TournamentWavesTest : public progresstest::ProgressTest
    {
    protected:
        void SetUp() override
        {
            // The parsed table lives in a member because the enemy manager receives just a raw
            // pointer to it. Old tables are reset first, so that nothing from an earlier test
            // mixes with these ids.
            m_units = std::make_unique<Engine::cXML>(kUnits, std::strlen(kUnits));
            cEnemyManager::resetUnitTables();
            cEnemyManager::setUnitsNode(m_units.get());
        }
        // Runs before the fixture's members are destroyed, so the manager's tables are reset while
        // the units document they were set from still exists.
        void TearDown() override { cEnemyManager::resetUnitTables(); }

        // The entry's attributes after the generator filled it in the wave index.
        Engine::iXML* fill(const cTournamentWaveGenerator& generator, const std::string& entry, int waveIndex)
        {
            // Wraps the entry in the smallest wave that can be filled, so each call starts from
            // fresh placeholders and never sees values written by an earlier fill.
            const std::string text = "<wave><enemies>" + entry + "</enemies></wave>";
            // Replacing the document frees the previous one. A node returned by an earlier call
            // dangles from here on, so callers must read its attributes before filling again.
            m_wave = std::make_unique<Engine::cXML>(text.data(), text.size());
            // The document is the wave element.
            Engine::iXML* wave = m_wave.get();
            Engine::iXML* enemies = nullptr;
            Engine::iXML* node = nullptr;
            generator.fillWaveTemplate(wave, waveIndex);
            EXPECT_TRUE(wave->getChild("enemies", enemies));
            if (enemies)
            {
                // The entry is the only child of the enemies element, so index 0 finds it whatever
                // its tag is.
                EXPECT_TRUE(enemies->getChildAt(0, node, nullptr));
            }
            return node;
        }
        static std::string attribute(Engine::iXML* node, const char* name) { return Engine::wideToUtf8(node->getAttribute(name)); }

        std::unique_ptr<Engine::cXML> m_units;
        std::unique_ptr<Engine::cXML> m_wave;
    };

    // Leaves out both the random attribute, which each case adds for itself, and the money factor,
    // which the generator writes on its own when it fills the health placeholder.
    const std::string kAllPlaceholders = "enemy_id=\"%\" path_id=\"%\" count=\"%\" delta_time=\"%\" factor_health=\"%\"";
}

// Reads the parsed tuning back through the getters, first from a full file and then from a sparse
// one, which shows both the built-in defaults and how malformed numbers are read.
TEST_F(TournamentWavesTest, TheTuningFileIsReadAndAbsentPartsKeepTheirDefaults)
{
    dataFile(kTuning, kTuningText);
    startServices();
    const cTournamentWaveGenerator tuned;
    EXPECT_FLOAT_EQ(tuned.getCountDelta(), 2.7f);
    EXPECT_FLOAT_EQ(tuned.getIntervalMultiplier(), 0.5f);
    // Six, not seven: the units table knows the tank, but the tuning has no row for it.
    ASSERT_EQ(tuned.getUnitParams().size(), 6u);
    const auto& trooper = tuned.getUnitParams().at("trooper");
    // The four slots are count, delta_time, factor_health and factor_money, in that order; the
    // sparse file below relies on the same order.
    EXPECT_EQ(trooper[0], 7.0f);
    EXPECT_EQ(trooper[1], 3.0f);
    EXPECT_EQ(trooper[2], 1.5f);
    EXPECT_EQ(trooper[3], 1.5f);
    // The second wave has no factor: it repeats the first.
    EXPECT_EQ(tuned.getWaveHealthFactors(), (std::vector<float>{2.0f, 2.0f, 0.0f, 4.0f}));

    dataFile(kTuning, "<g><units_params><u enemy_id=\"bike more\" count=\"x\" delta_time=\"2.5\"/></units_params></g>");
    // The restart follows the rewrite, and a new generator is built after it, so the values
    // checked below come from the second text.
    stopServices();
    startServices();
    const cTournamentWaveGenerator partial;
    EXPECT_FLOAT_EQ(partial.getCountDelta(), 5.0f);
    // Neither the count delta nor the interval multiplier is in this file, so both fall back to
    // their defaults, 5 and 0.01.
    EXPECT_FLOAT_EQ(partial.getIntervalMultiplier(), 0.01f);
    // The first word names the unit; integers are read as far as they go ("2.5" is 2).
    EXPECT_EQ(partial.getUnitParams().at("bike"), (cTournamentWaveGenerator::tUnitParams{0.0f, 2.0f, 0.0f, 0.0f}));
    // Without a waves_params element the table stays empty instead of getting a default entry.
    EXPECT_TRUE(partial.getWaveHealthFactors().empty());
    EXPECT_EQ(cTournamentWaveGenerator::fivefoldStep(3), 20);
}

// Each case names an entry, the wave index to fill it for and a check on the result. The random
// attribute decides whether filling happens at all and which units may be drawn; the other numbers
// come from the tuning of the unit that ends up in the entry.
TEST_F(TournamentWavesTest, PlaceholdersAreFilledByTheEntrysRandomKind)
{
    dataFile(kTuning, kTuningText);
    startServices();
    const cTournamentWaveGenerator generator;
    struct sCase
    {
        // Shown in the failure trace, because all cases run through the same two lines of the
        // loop.
        const char* name;
        // Only the attributes; the loop puts the element tag around them.
        std::string entry;
        int waveIndex;
        std::function<void(Engine::iXML*)> check;
    };
    const std::vector<sCase> cases = {
        {"random absent: untouched", kAllPlaceholders, 0,
         [](Engine::iXML* n) {
             for (const char* key : {"enemy_id", "path_id", "count", "delta_time", "factor_health"})
                 EXPECT_EQ(attribute(n, key), "%") << key;
         }},
        {"random 0: untouched", kAllPlaceholders + " random=\"0\"", 0, [](Engine::iXML* n) { EXPECT_EQ(attribute(n, "enemy_id"), "%"); }},
        {"random 2: the aircraft on path 2", kAllPlaceholders + " random=\"2\"", 0,
         [](Engine::iXML* n) {
             // Kind 2 has a single possible unit here, so the exact tuning numbers can be expected
             // under every seed: the plane's count of 2 and delta_time of 5.
             EXPECT_EQ(attribute(n, "enemy_id"), "plane");
             EXPECT_EQ(attribute(n, "path_id"), "2");
             EXPECT_EQ(attribute(n, "count"), "2");
             EXPECT_EQ(attribute(n, "delta_time"), "5");
         }},
        {"random 1: never the aircraft, paths 0 or 1", "enemy_id=\"%\" path_id=\"%\" random=\"1\"", 0,
         [](Engine::iXML* n) {
             EXPECT_NE(attribute(n, "enemy_id"), "plane");
             // Guards against a false pass: an entry left unfilled would also differ from the
             // plane.
             EXPECT_NE(attribute(n, "enemy_id"), "%");
             const std::string path = attribute(n, "path_id");
             EXPECT_TRUE(path == "0" || path == "1") << path;
         }},
        {"count 7 up to index 20", "enemy_id=\"trooper\" count=\"%\" random=\"1\"", 20, [](Engine::iXML* n) { EXPECT_EQ(attribute(n, "count"), "7"); }},
        {"count 7 doubles after index 20", "enemy_id=\"trooper\" count=\"%\" random=\"3\"", 21, [](Engine::iXML* n) { EXPECT_EQ(attribute(n, "count"), "14"); }},
        {"delta_time is an integer text", "enemy_id=\"trooper\" delta_time=\"%\" random=\"1\"", 0, [](Engine::iXML* n) { EXPECT_EQ(attribute(n, "delta_time"), "3"); }},
        {"2.0 x 1.5 gives 3 and 0.5; a literal money factor is replaced",
         "enemy_id=\"trooper\" factor_health=\"%\" factor_money=\"9\" random=\"1\"", 0,
         [](Engine::iXML* n) {
             // The wave factor 2 times the trooper's 1.5 gives health 3. The money factor is the
             // unit's own 1.5 divided by that health, which gives 0.5 and overwrites the literal
             // 9.
             EXPECT_EQ(attribute(n, "factor_health"), "3");
             EXPECT_EQ(attribute(n, "factor_money"), "0.5");
         }},
        {"literal attributes stay", "enemy_id=\"bike\" path_id=\"5\" count=\"9\" delta_time=\"1.5\" factor_health=\"2\" random=\"3\"", 0,
         [](Engine::iXML* n) {
             EXPECT_EQ(attribute(n, "path_id"), "5");
             EXPECT_EQ(attribute(n, "count"), "9");
             EXPECT_EQ(attribute(n, "delta_time"), "1.5");
             EXPECT_EQ(attribute(n, "factor_health"), "2");
             // Money is derived only when the health placeholder is filled. Here health is a
             // literal, so no money attribute is added.
             EXPECT_EQ(attribute(n, "factor_money"), "");
         }},
        {"an unknown unit paths as id 0", "enemy_id=\"ghost\" path_id=\"%\" random=\"3\"", 0,
         [](Engine::iXML* n) {
             const std::string path = attribute(n, "path_id");
             EXPECT_TRUE(path == "0" || path == "1") << path;
         }},
        // The mends.
        {"a unit without tuning keeps its placeholders", "enemy_id=\"tank\" path_id=\"%\" count=\"%\" delta_time=\"%\" factor_health=\"%\" random=\"1\"", 0,
         [](Engine::iXML* n) {
             // The path depends on the unit's id, not on its tuning, so it is filled even though
             // the tuned values below stay as placeholders.
             EXPECT_NE(attribute(n, "path_id"), "%");
             EXPECT_EQ(attribute(n, "count"), "%");
             EXPECT_EQ(attribute(n, "delta_time"), "%");
             EXPECT_EQ(attribute(n, "factor_health"), "%");
             EXPECT_EQ(attribute(n, "factor_money"), "");
         }},
        {"a wave past the table takes the last factor", "enemy_id=\"bike\" factor_health=\"%\" random=\"1\"", 50,
         [](Engine::iXML* n) {
             // Index 50 is far past the four factors, so the last one, 4, applies. The bike's
             // health factor is 1, giving 4, and its money factor 2 divided by 4 gives 0.5.
             EXPECT_EQ(attribute(n, "factor_health"), "4");
             EXPECT_EQ(attribute(n, "factor_money"), "0.5");
         }},
        {"a health factor of 0 gives a money factor of 0", "enemy_id=\"bike\" factor_health=\"%\" random=\"1\"", 2,
         [](Engine::iXML* n) {
             // Index 2 holds the factor 0, and 0 times the bike's 1 is 0. The money factor must
             // then be written as 0, since dividing by that health has no usable result.
             EXPECT_EQ(attribute(n, "factor_health"), "0");
             EXPECT_EQ(attribute(n, "factor_money"), "0");
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case over many seeds: the random draws must keep to their ranges.
        for (int seed = 1; seed <= 40; ++seed)
        {
            // Reseeding before every fill makes each draw depend on the seed alone, so adding or
            // reordering cases does not change what the others see.
            Engine::srand15(static_cast<unsigned>(seed));
            c.check(fill(generator, "<e " + c.entry + "/>", c.waveIndex));
        }
    }
}

// Complements the range checks above: those show that no draw leaves its range, this one that
// every unit in the range does turn up.
TEST_F(TournamentWavesTest, RandomKindsDrawEveryUnitOfTheirRange)
{
    dataFile(kTuning, kTuningText);
    startServices();
    const cTournamentWaveGenerator generator;
    // A fixed seed keeps the outcome the same on every run, and 300 rounds leave plenty of draws
    // for each of the seven units.
    Engine::srand15(99);
    std::set<std::string> one, three;
    for (int i = 0; i < 300; ++i)
    {
        // The attribute is copied into the set before the next fill replaces the document it was
        // read from.
        one.insert(attribute(fill(generator, "<e enemy_id=\"%\" random=\"1\"/>", 0), "enemy_id"));
        three.insert(attribute(fill(generator, "<e enemy_id=\"%\" random=\"7\"/>", 0), "enemy_id"));
    }
    // The tank is drawn although it has no tuning, so having a tuning row is not a condition for
    // being picked.
    EXPECT_EQ(one, (std::set<std::string>{"trooper", "bike", "tank", "jeep", "sau", "truck"}));
    // A kind above 2 draws from the whole table: the six units of kind 1 and the plane.
    EXPECT_EQ(three.size(), 7u);
}

TEST_F(TournamentWavesTest, FirstWaveWithoutAFactorAndNoTableGiveZero)
{
    dataFile(kTuning, "<g><units_params><u enemy_id=\"bike\" factor_health=\"2\" factor_money=\"1\"/></units_params>"
                      "<waves_params><w/><w factor_health=\"3\"/></waves_params></g>");
    startServices();
    const cTournamentWaveGenerator generator;
    // A missing factor repeats the one before it, and the first wave has none before it, so it
    // becomes 0.
    EXPECT_EQ(generator.getWaveHealthFactors(), (std::vector<float>{0.0f, 3.0f}));
    EXPECT_EQ(attribute(fill(generator, "<e enemy_id=\"bike\" factor_health=\"%\" random=\"1\"/>", 0), "factor_money"), "0");
    // Wave factor 3 times the bike's 2 gives 6, so the zero in the first wave does not carry over.
    EXPECT_EQ(attribute(fill(generator, "<e enemy_id=\"bike\" factor_health=\"%\" random=\"1\"/>", 1), "factor_health"), "6");

    dataFile(kTuning, "<g><units_params><u enemy_id=\"bike\" factor_health=\"2\"/></units_params></g>");
    stopServices();
    startServices();
    const cTournamentWaveGenerator noTable;
    // An empty table has no last factor to fall back on. The wave factor counts as 0, and 0 times
    // 2 is 0 whatever the index.
    EXPECT_EQ(attribute(fill(noTable, "<e enemy_id=\"bike\" factor_health=\"%\" random=\"1\"/>", 3), "factor_health"), "0");
}

// Derives a following wave under three tunings from one unchanged source: the defaults, a
// fractional delta and a negative one.
TEST_F(TournamentWavesTest, TheNextWaveAddsTheTruncatedDeltaAndScalesTheInterval)
{
    cWave source;
    sWaveEntry entry;
    entry.unitId = 0;
    entry.initialCount = 3;
    entry.interval = 2.0f;
    // The entry is copied into the wave, so the same variable can be changed and pushed again.
    source.getEntries().push_back(entry);
    // Starts from a count of 0 to show that the delta is added to empty entries too.
    entry.initialCount = 0;
    entry.interval = 0.5f;
    source.getEntries().push_back(entry);

    // Without a tuning file: +5 and x 0.01.
    startServices();
    {
        const cTournamentWaveGenerator generator;
        const auto next = generator.makeNextWave(source, 0);
        ASSERT_EQ(next->getEntries().size(), 2u);
        // 3 + 5 is 8 and 2.0 x 0.01 is 0.02; the second entry gives 0 + 5 and 0.5 x 0.01.
        EXPECT_EQ(next->getEntries()[0].initialCount, 8u);
        EXPECT_FLOAT_EQ(next->getEntries()[0].interval, 0.02f);
        EXPECT_EQ(next->getEntries()[1].initialCount, 5u);
        EXPECT_FLOAT_EQ(next->getEntries()[1].interval, 0.005f);
        // The source stays as it was; the copy restarts from its new count.
        EXPECT_EQ(source.getEntries()[0].initialCount, 3u);
        // Preparing the wave sets the remaining count from the initial one, so a stale 3 copied
        // from the source would show here.
        next->prepare();
        EXPECT_EQ(next->getEntries()[0].remainingCount, 8u);
    }
    // "delta" 2.7 adds 2; a negative delta never wraps a count around.
    stopServices();
    dataFile(kTuning, kTuningText);
    startServices();
    // 3 plus the truncated 2 is 5; rounding 2.7 up would have given 6.
    EXPECT_EQ(cTournamentWaveGenerator().makeNextWave(source)->getEntries()[0].initialCount, 5u);
    stopServices();
    dataFile(kTuning, "<g><enemy_count delta=\"-4\"/></g>");
    startServices();
    const auto shrunk = cTournamentWaveGenerator().makeNextWave(source);
    // 3 - 4 is -1 and 0 - 4 is -4. Counts are unsigned, so both must be held at 0 before they are
    // stored. The wave is read after its temporary generator is gone, so it must not depend on it.
    EXPECT_EQ(shrunk->getEntries()[0].initialCount, 0u);
    EXPECT_EQ(shrunk->getEntries()[1].initialCount, 0u);
}

// Feeds the generator numbers at or beyond the ends of an int, where plain conversion or
// arithmetic could overflow.
TEST_F(TournamentWavesTest, NumbersPastTheIntRangeAreHeldAtItsEnds)
{
    dataFile(kTuning, "<g><enemy_count delta=\"-3.2e21\"/><units_params>"
                      "<u enemy_id=\"bike\" count=\"2147483647\" delta_time=\"-2147483648\"/></units_params></g>");
    startServices();
    const cTournamentWaveGenerator generator;
    // The count is held at 1000 units (doubled after the twentieth wave), the interval at 0.
    Engine::iXML* entry = fill(generator, "<e enemy_id=\"bike\" count=\"%\" delta_time=\"%\" random=\"1\"/>", 21);
    // The limit is applied before the doubling: 2147483647 becomes 1000, then index 21 doubles it
    // to 2000. Doubling first would overflow an int.
    EXPECT_EQ(attribute(entry, "count"), "2000");
    EXPECT_EQ(attribute(entry, "delta_time"), "0");
    cWave source;
    sWaveEntry wide;
    wide.initialCount = 4;
    source.getEntries().push_back(wide);
    // The huge negative delta is held at the low end of the int range, and adding 4 still leaves
    // it far below zero, so the count ends at 0.
    EXPECT_EQ(generator.makeNextWave(source)->getEntries()[0].initialCount, 0u);
}
