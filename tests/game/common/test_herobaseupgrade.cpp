// The hero base-upgrade record: its text form in any locale, the branch path, the total level
// over the world's hierarchy, and the saved record with damaged lengths.
#include "baseupgradesfixture.h"

#include "common/herobaseupgradeproperties.h"
#include "common/readranges.h"

#include "bytefile.h"

#include <memory>
#include <vector>

using baseupgradestest::BaseUpgradesTest;

TEST_F(BaseUpgradesTest, HeroBaseUpgradeRecordsInTextForm)
{
    for (bool commaLocale : {false, true})
    {
        SCOPED_TRACE(commaLocale ? "comma locale" : "C locale");
        std::unique_ptr<qmtest::cCommaDecimalLocale> locale;
        if (commaLocale)
            locale = std::make_unique<qmtest::cCommaDecimalLocale>();
        cHeroBaseUpgradeProperties record(2, 150.5f, 2, 1, nullptr);
        record.setBranchAt(0, 1);
        record.setBranchAt(1, 0);
        const std::string text = record.toString();
        EXPECT_EQ(text, "2 150.5 2 1 0 0 10;" + cCommander().toText());

        cCommander commander(nullptr);
        commander.m_owner.m_fuid = "2_someone";
        cHeroBaseUpgradeProperties other(0, 0.0f, 0, 0, &commander);
        other.m_worldNumber = 7;
        other.fromString(text.c_str());
        EXPECT_EQ(other.toString(), text);
        EXPECT_FLOAT_EQ(other.m_health, 150.5f);
        EXPECT_EQ(other.m_worldNumber, 0u);
        EXPECT_EQ(other.m_commander.m_owner.m_fuid, "") << "the record's own commander";
    }

    cCommander commander(nullptr);
    commander.m_owner.m_fuid = "2_someone";
    struct sCase
    {
        const char* text;
        int rootIndex;
        std::string path;
        std::string fuid;
    };
    // The record before each case: branch 3, path "2", that commander.
    for (const sCase& s : {sCase{"1 2 3 4 0 5 01", 1, "01", "2_someone"}, sCase{"1 2 3 4 0 5 ", 1, "", "2_someone"},
                           sCase{"1 2 3 4 0 5 ;;;;;1 0 0 0 0 0 0 ", 1, "", ""}, sCase{"x 2 3 4 0 5 0;", 3, "2", "2_someone"},
                           sCase{"1 2 3", 1, "2", "2_someone"}, sCase{"", 3, "2", "2_someone"}})
    {
        cHeroBaseUpgradeProperties record(3, 0.0f, 0, 0, &commander);
        record.setBranchAt(0, 2);
        record.fromString(s.text);
        EXPECT_EQ(record.m_rootIndex, s.rootIndex) << s.text;
        EXPECT_EQ(record.m_path, s.path) << s.text;
        EXPECT_EQ(record.m_commander.m_owner.m_fuid, s.fuid) << s.text;
    }
    // Each number held within its range (a negative count of levels or of the path's depth is 0).
    struct sHeld
    {
        const char* text;
        int rootIndex;
        float health;
        int pathLength, levelBonus;
        unsigned world;
    };
    for (const sHeld& c : {sHeld{"-7 -1e30 -5 -2147483648 0 -1 ;", -1, 0.0f, 0, 0, 0u},
                           sHeld{"99999 1e30 99999999999 2147483648 0 4294967296 ;", cHeroRecord::kMostRoot, cHeroRecord::kMostValue,
                                 cHeroRecord::kMostDepth, cHeroRecord::kMostLevels, readRanges::kMostWorldNumber}})
    {
        cHeroBaseUpgradeProperties record(3, 5.0f, 5, 5, nullptr);
        EXPECT_TRUE(record.fromString(c.text)) << c.text;
        EXPECT_EQ((std::vector<double>{double(record.m_rootIndex), record.m_health, double(record.m_pathLength),
                                       double(record.m_levelBonus), double(record.m_worldNumber)}),
                  (std::vector<double>{double(c.rootIndex), c.health, double(c.pathLength), double(c.levelBonus), double(c.world)}))
            << c.text;
    }
    cHeroBaseUpgradeProperties flag(3, 0.0f, 0, 0, nullptr);
    EXPECT_FALSE(flag.fromString("1 2 3 4 2 5 ;")) << "the reserved flag past 0..1 is damage";

    cHeroBaseUpgradeProperties untouched(3, 0.0f, 0, 0, nullptr);
    untouched.fromString(nullptr);
    EXPECT_EQ(untouched.m_rootIndex, 3);

    cHeroBaseUpgradeProperties path;
    path.setBranchAt(3, 2);
    EXPECT_EQ(path.m_path, "///2");
    EXPECT_EQ((std::vector<int>{path.getBranchAt(0), path.getBranchAt(3), path.getBranchAt(4), path.getBranchAt(-1)}),
              (std::vector<int>{-1, 2, -1, -1}));
    path.setBranchAt(0, 11);
    path.setBranchAt(-1, 1);
    EXPECT_EQ(path.m_path, "///2") << "no digit, no position: nothing written";
    path.reset();
    EXPECT_EQ(path.toString().substr(0, 14), "-1 0 0 0 0 0 ;");
}

TEST_F(BaseUpgradesTest, HeroBaseUpgradeTotalLevelWalksTheHierarchy)
{
    useTree();
    loadState();
    storeLevel(0, 2, 2);
    // Branch A: the root 1, a1 1, a2 2.
    struct sCase
    {
        int rootIndex, pathLength;
        const char* path;
        unsigned world;
        int total;
    };
    for (const sCase& s : {sCase{0, 3, "00", 0, 1 + 1 + 2 + 5}, sCase{0, 3, "0", 0, 1 + 1 + 5} /* a short path stops */,
                           sCase{0, 1, "00", 0, 1 + 5}, sCase{0, 0, "00", 0, 5}, sCase{0, 3, "/0", 0, 1 + 5},
                           sCase{0, 9, "00000", 0, 1 + 1 + 2 + 5}, sCase{6, 3, "00", 0, 5}, sCase{0, 3, "00", 4, 0}})
    {
        cHeroBaseUpgradeProperties record(s.rootIndex, 0.0f, s.pathLength, 5, nullptr);
        record.m_path = s.path;
        record.m_worldNumber = s.world;
        EXPECT_EQ(record.getTotalLevel(), s.total) << s.rootIndex << " " << s.pathLength << " " << s.path << " " << s.world;
    }
}

TEST_F(BaseUpgradesTest, HeroBaseUpgradeSavedRecords)
{
    cHeroBaseUpgradeProperties record(1, 42.25f, 2, 3, nullptr);
    record.setBranchAt(1, 3);
    qmtest::cByteFile file;
    record.save(&file);
    record.save(nullptr);
    file.seek(0, Engine::kSeekSet);
    cHeroBaseUpgradeProperties loaded;
    EXPECT_TRUE(loaded.readRecord(&file));
    EXPECT_EQ(loaded.toString(), record.toString());

    const std::string text = "2 1 0 0 0 0 ;";
    auto lengthOf = [](uint32_t n) {
        return std::string{static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff), static_cast<char>((n >> 16) & 0xff),
                           static_cast<char>(n >> 24)};
    };
    for (const std::string& bytes : {lengthOf(5000) + std::string(5000, '1'), lengthOf(0xffffffffu) + text,
                                     lengthOf(static_cast<uint32_t>(text.size()) + 1) + text, std::string("\x01\x00", 2)})
    {
        qmtest::cByteFile damaged(bytes);
        cHeroBaseUpgradeProperties kept = record;
        EXPECT_FALSE(kept.readRecord(&damaged)) << bytes.size();
        EXPECT_EQ(kept.toString(), record.toString());
    }
    qmtest::cByteFile exact(lengthOf(static_cast<uint32_t>(text.size())) + text);
    cHeroBaseUpgradeProperties read = record;
    read.load(&exact);
    EXPECT_EQ(read.m_rootIndex, 2);
    EXPECT_FLOAT_EQ(read.m_health, 1.0f);
}
