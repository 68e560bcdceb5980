// Damaged profile files: the backup stands in for a damaged property file (a salvage copy kept
// once), the damaged-profile hook when both fail, and a damaged list restored from its backup.
#include "profilefixture.h"

#include "logic/profile.h"
#include "logic/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace profiletest;

namespace
{
    const std::string kCutOff = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coi";

    class ProfileDamageTest : public ProfileTest
    {
    protected:
        // Profile P (ID 1) whose backup holds coins 1 and whose file holds coins 2.
        void makeTwoSaves()
        {
            open("P");
            cIntProperties::setValue("coins", 1);
            ASSERT_TRUE(m_profile->save());
            cIntProperties::setValue("coins", 2);
            ASSERT_TRUE(m_profile->save());
            close(true);
        }
    };
}

TEST_F(ProfileDamageTest, TheBackupStandsInForADamagedFileUnlessItFailsToo)
{
    struct sCase
    {
        const char* what;
        std::string file;
        bool replaceBackup;
        std::string backup;
        int coins;
        int damagedCalls;
    };
    const std::vector<sCase> cases = {
        {"cut off, good backup", kCutOff, false, "", 1, 0},
        {"empty, good backup", "", false, "", 1, 0},
        {"cut off, backup cut off", kCutOff, true, kCutOff, kStartingCoins, 1},
        {"cut off, backup empty", kCutOff, true, "", kStartingCoins, 1},
        {"garbage, no backup", "\x01\x02 not xml", true, "<none>", kStartingCoins, 1},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        makeTwoSaves();
        m_world.writePlain("00000001.xml", c.file);
        if (c.replaceBackup && c.backup == "<none>")
            std::filesystem::remove(m_world.path("00000001.xml.backup"));
        else if (c.replaceBackup)
            m_world.writePlain("00000001.xml.backup", c.backup);
        m_world.restart();
        s_damagedCalls = 0;

        open("P");
        EXPECT_EQ(intValue("coins"), c.coins);
        EXPECT_EQ(s_damagedCalls, c.damagedCalls);
        EXPECT_EQ(m_world.read("00000001.xml1.7"), c.file) << "the damaged bytes are kept";

        // The next save writes what the profile holds; it reads back without the hook.
        ASSERT_TRUE(m_profile->save());
        close(true);
        s_damagedCalls = 0;
        open("P");
        EXPECT_EQ(intValue("coins"), c.coins);
        EXPECT_EQ(s_damagedCalls, 0);
        close(true);

        std::filesystem::remove_all(m_world.user());
        m_world.restart();
    }
}

TEST_F(ProfileDamageTest, TheBackupReplacesTheDamagedFileAndTheFirstSalvageCopyStays)
{
    makeTwoSaves();
    const std::string backup = propsText(intRecord("coins", 1));
    ASSERT_EQ(m_world.read("00000001.xml.backup"), backup);
    m_world.writePlain("00000001.xml", "first damage");
    m_world.restart();

    open("P");
    EXPECT_EQ(intValue("coins"), 1);
    EXPECT_EQ(m_world.read("00000001.xml"), backup);
    EXPECT_EQ(m_world.read("00000001.xml1.7"), "first damage");
    close(true);

    m_world.writePlain("00000001.xml", "second damage");
    m_world.restart();
    open("P");
    EXPECT_EQ(intValue("coins"), 1);
    EXPECT_EQ(m_world.read("00000001.xml1.7"), "first damage");
    EXPECT_EQ(s_damagedCalls, 0);
}

TEST_F(ProfileDamageTest, ADamagedListIsReportedAndRestoredFromItsBackup)
{
    makeProfile("A", 1);
    makeProfile("B", 2);
    open("A");
    close();
    const std::string backup = m_world.read("profiles.xml.backup");
    ASSERT_EQ(backup, listText(3, "A", true, entry("A", 1) + entry("B", 2)));

    m_world.writePlain("profiles.xml", "<Profiles NextID=\"3\" CurrentUser=\"Z\"><Profile Name=\"A\" ID");
    m_world.restart();
    std::string current;
    bool clean = true;
    bool userFileExists = true;
    const bool fromBackup = false;
    EXPECT_EQ(cProfile::readCurrentUser(current, &clean, &userFileExists, fromBackup), "Z");
    EXPECT_FALSE(clean);

    clean = false;
    userFileExists = false;
    cProfile::restoreProfileListFromBackup(&clean, &userFileExists);
    EXPECT_TRUE(clean);
    EXPECT_TRUE(userFileExists);
    EXPECT_EQ(m_world.read("profiles.xml"), backup);
    EXPECT_EQ(cProfile::readCurrentUser(current, &clean, nullptr, fromBackup), "A");
    EXPECT_TRUE(clean);
}

TEST_F(ProfileDamageTest, CurrentUserFileExistsFollowsItsOwnId)
{
    std::string current = "<unread>";
    bool clean = false;
    bool userFileExists = false;
    EXPECT_EQ(cProfile::readCurrentUser(current, &clean, &userFileExists, false), "");
    EXPECT_FALSE(clean) << "left alone without a list";

    m_world.writePlain("profiles.xml", listText(3, "A", false, entry("B", 1) + entry("A", 2)));
    m_world.writePlain("00000001.xml", propsText(""));
    m_world.restart();
    EXPECT_EQ(cProfile::readCurrentUser(current, &clean, &userFileExists, false), "A");
    EXPECT_TRUE(clean);
    EXPECT_FALSE(userFileExists);

    m_world.writePlain("00000002.xml", propsText(""));
    m_world.restart();
    cProfile::readCurrentUser(current, &clean, &userFileExists, false);
    EXPECT_TRUE(userFileExists);
}
