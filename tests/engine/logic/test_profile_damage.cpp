// Damaged profile files: the backup stands in for a damaged property file (a salvage copy kept
// once), the damaged-profile hook when both fail (or a listed profile has neither), and a damaged
// list restored from its backup.
#include "profilefixture.h"
#include "filesizelimit.h"

#include "logic/profile.h"
#include "logic/profilefiles.h"
#include "logic/properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Engine;
using namespace profiletest;

namespace
{
    const std::string kCutOff = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coi";

    // Gives the property file and its backup different coins, so the value read after damage tells
    // its source: 2 is the file, 1 the backup, and kStartingCoins is expected when neither can be
    // used.
    class ProfileDamageTest : public ProfileTest
    {
    protected:
        // Profile P (ID 1) whose backup holds coins 1 and whose file holds coins 2.
        void makeTwoSaves()
        {
            // The order matters: the second save replaces the file that holds 1, and that older
            // content becomes the backup. With a single save there would be no backup with a value
            // of its own.
            open("P");
            cIntProperties::setValue("coins", 1);
            ASSERT_TRUE(m_profile->save());
            cIntProperties::setValue("coins", 2);
            ASSERT_TRUE(m_profile->save());
            close(true);
        }

        // Opened again, the profile holds the coins with no damage reported; then a fresh world for
        // the next case of a table.
        void expectSoundAgainThenReset(int coins)
        {
            // Zeroed before the open, so that calls counted while the damaged files were loaded
            // don't show up here.
            s_damagedCalls = 0;
            open("P");
            EXPECT_EQ(intValue("coins"), coins);
            EXPECT_EQ(s_damagedCalls, 0);
            close(true);

            // Salvage copies have to go along with the profile files: the first copy stays when a
            // second would be made, so one left over would fail the next case's comparison of
            // bytes.
            std::filesystem::remove_all(m_world.user());
            m_world.restart();
        }
    };
}

TEST_F(ProfileDamageTest, TheBackupStandsInForADamagedFileUnlessItFailsToo)
{
    struct sCase
    {
        const char* what;
        std::string file;
        // When false, the backup from makeTwoSaves stays as it is and the backup field is ignored.
        bool replaceBackup;
        std::string backup;
        int coins;
        int damagedCalls;
    };
    // The two outcomes come in pairs: a usable backup gives 1 coin and no hook call, an unusable
    // or missing one gives kStartingCoins and exactly one call.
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
        // Set back after makeTwoSaves and right before the open, so the count below belongs to the
        // load of the damaged files.
        s_damagedCalls = 0;

        open("P");
        EXPECT_EQ(intValue("coins"), c.coins);
        EXPECT_EQ(s_damagedCalls, c.damagedCalls);
        EXPECT_EQ(m_world.read("00000001.xml1.7"), c.file) << "the damaged bytes are kept";

        // The next save writes what the profile holds; it reads back without the hook.
        ASSERT_TRUE(m_profile->save());
        close(true);
        // Expects the same coins again: the save above has written the value the load settled on,
        // whether it was the backup's 1 or kStartingCoins.
        expectSoundAgainThenReset(c.coins);
    }
}

// Makes one save fail halfway through its work and checks that the bytes of the old property file
// are untouched and still load without help from the backup.
TEST_F(ProfileDamageTest, ASaveWhosePropertyFileComesUpShortFailsAndKeepsTheOldFile)
{
    makeTwoSaves();
    const std::string before = m_world.read("00000001.xml");
    open("P");
    // The list stays small; the property file outgrows the disk.
    cStringProperties::setValue("note", std::string(20000, 'n'));
    {
        // The note alone has 20000 characters, well over the limit of 8192 bytes, so the property
        // file can't be written whole. The block ends the limit before the profile is closed and
        // opened again.
        const qmtest::cFileSizeLimit fullDisk(8192);
        EXPECT_FALSE(m_profile->save());
    }
    close(true);
    EXPECT_EQ(m_world.read("00000001.xml"), before);
    // The backup holds coins 1. With it gone, reading 2 without a hook call proves that the file
    // itself survived the failed save.
    std::filesystem::remove(m_world.path("00000001.xml.backup"));
    m_world.restart();
    open("P");
    EXPECT_EQ(intValue("coins"), 2);
    EXPECT_EQ(s_damagedCalls, 0);
}

TEST_F(ProfileDamageTest, HostilePropertyFilesGiveTheProgressBackOrRunTheHookAndAreKeptAside)
{
    // A sound record followed by as many spaces as the size limit allows in total, so the text is
    // over the limit whatever the record's length. Only the size speaks against it: if it were
    // loaded after all, coins would be 3, a value no case expects.
    const std::string huge = propsText(intRecord("coins", 3) + std::string(kMaxPropertyBytes, ' '));
    struct sCase
    {
        const char* what;
        // Runs after makeTwoSaves has closed the profile, and gets a sound file with coins 2 and a
        // sound backup with coins 1 to spoil.
        std::function<void(cProfileWorld&)> damage;
        int coins;
        int damagedCalls;
        // Files that must hold exactly these bytes afterwards (the damaged ones kept aside).
        std::vector<std::pair<std::string, std::string>> kept;
    };
    // An empty last field means that the case checks no salvage copy; it doesn't state that none
    // is made.
    const std::vector<sCase> cases = {
        {"file deleted", [](cProfileWorld& w) { std::filesystem::remove(w.path("00000001.xml")); }, 1, 0, {}},
        {"file empty", [](cProfileWorld& w) { w.writePlain("00000001.xml", ""); }, 1, 0, {{"00000001.xml1.7", ""}}},
        {"file a pipe",
         [](cProfileWorld& w) {
             // The regular file has to go first, since mkfifo fails when the name is taken. A
             // plain blocking open of a pipe for reading waits for a writer, and there is none
             // here, so a load that tried it would hang instead of failing.
             std::filesystem::remove(w.path("00000001.xml"));
             ASSERT_EQ(mkfifo(w.path("00000001.xml").c_str(), 0600), 0);
         },
         1, 0, {}},
        {"file a folder",
         [](cProfileWorld& w) {
             std::filesystem::remove(w.path("00000001.xml"));
             std::filesystem::create_directories(w.path("00000001.xml"));
         },
         1, 0, {}},
        {"file a folder holding a file",
         [](cProfileWorld& w) {
             // The folder is expected to be set aside together with its content: the note turns up
             // under 00000001.xml1.7 with its bytes unchanged.
             std::filesystem::remove(w.path("00000001.xml"));
             w.writePlain("00000001.xml/note", "mine");
         },
         1, 0, {{"00000001.xml1.7/note", "mine"}}},
        // A listed profile writes its file when it is made: both gone is lost progress, told.
        {"file and backup deleted",
         [](cProfileWorld& w) {
             for (const char* name : {"00000001.xml", "00000001.xml.backup"})
                 std::filesystem::remove(w.path(name));
         },
         kStartingCoins, 1, {}},
        {"file and backup pipes",
         [](cProfileWorld& w) {
             for (const char* name : {"00000001.xml", "00000001.xml.backup"})
             {
                 std::filesystem::remove(w.path(name));
                 ASSERT_EQ(mkfifo(w.path(name).c_str(), 0600), 0);
             }
         },
         kStartingCoins, 1, {}},
        {"file too large", [&](cProfileWorld& w) { w.writePlain("00000001.xml", huge); }, 1, 0, {}},
        {"both cut",
         [](cProfileWorld& w) {
             w.writePlain("00000001.xml", kCutOff);
             // The extra "x" makes the two damaged texts differ, so a salvage copy made from the
             // wrong one of the two files fails the comparison.
             w.writePlain("00000001.xml.backup", kCutOff + "x");
         },
         kStartingCoins, 1, {{"00000001.xml1.7", kCutOff}, {"00000001.xml.backup1.7", kCutOff + "x"}}},
        {"file cut, backup too large",
         [&](cProfileWorld& w) {
             w.writePlain("00000001.xml", kCutOff);
             w.writePlain("00000001.xml.backup", huge);
         },
         kStartingCoins, 1, {{"00000001.xml1.7", kCutOff}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        makeTwoSaves();
        c.damage(m_world);
        m_world.restart();
        s_damagedCalls = 0;

        open("P");
        EXPECT_EQ(intValue("coins"), c.coins);
        EXPECT_EQ(s_damagedCalls, c.damagedCalls);
        for (const auto& [name, bytes] : c.kept)
        {
            // Asked separately because the "file empty" case expects zero bytes: comparing content
            // alone would not state that the copy is there.
            EXPECT_TRUE(std::filesystem::exists(m_world.path(name))) << name;
            EXPECT_EQ(readBytes(m_world.path(name)), bytes) << name;
        }
        // Two saves: a file that is not known whole never reaches the backup.
        ASSERT_TRUE(m_profile->save());
        // The first save writes a whole file over whatever the load left, and the second turns
        // that file into the backup. After one save, the backup could still be the thing the case
        // put there.
        ASSERT_TRUE(m_profile->save());
        close(true);
        // An oversized text that had slipped into the backup would show here. This form of
        // file_size throws when the path doesn't exist, so the check also requires that there is a
        // backup.
        EXPECT_LT(std::filesystem::file_size(m_world.path("00000001.xml.backup")), 4096u);
        m_world.restart();
        expectSoundAgainThenReset(c.coins);
    }
}

TEST_F(ProfileDamageTest, HostileListsAreDamageAndComeBackFromTheirBackup)
{
    struct sCase
    {
        const char* what;
        std::string list;
    };
    // Apart from the empty one, these lists contain a sound entry for A, yet the whole list has to
    // count as damaged. None of them lists B with ID 2, which the end of the loop relies on.
    const std::vector<sCase> cases = {
        {"empty", ""},
        {"ID beyond 32 bits", listText(3, "A", true, entry("A", 1) + "<Profile Name=\"B\" ID=\"1e20\" />\n")},
        {"NextID negative", "<Profiles NextID=\"-1\" CurrentUser=\"A\" NowPlaying=\"1\" >\n" + entry("A", 1) + "</Profiles>"},
        {"too large", listText(3, "A", true, entry("A", 1) + std::string(kMaxListBytes, ' '))},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        makeProfile("A", 1);
        makeProfile("B", 2);
        open("A");
        close();
        // Taken before the list is spoiled, as the text that the restored list must match byte for
        // byte.
        const std::string backup = m_world.read("profiles.xml.backup");
        m_world.writePlain("profiles.xml", c.list);
        m_world.restart();

        std::string current;
        bool clean = true;
        // clean starts as true, so the false expected next must have been set by this call. The
        // same flag then goes to the restore, which has to turn it back to true.
        cProfile::readCurrentUser(current, &clean, nullptr, false);
        EXPECT_FALSE(clean);
        bool userFileExists = false;
        cProfile::restoreProfileListFromBackup(&clean, &userFileExists);
        EXPECT_TRUE(clean);
        EXPECT_TRUE(userFileExists);
        EXPECT_EQ(m_world.read("profiles.xml"), backup);
        EXPECT_EQ(m_world.read("profiles.xml1.7"), c.list) << "the damaged list is kept aside";
        // B with its ID 2 stands in the backup but in none of the damaged lists, so reading B's
        // own value shows that the restored list is the one in use.
        open("B");
        EXPECT_EQ(intValue("who"), 2);
        close(true);

        std::filesystem::remove_all(m_world.user());
        m_world.restart();
    }

    // An ID that does not read is never taken for another number: that entry is left out.
    makeProfile("A", 1);
    // The same list as in the table, but opened without restoring it first. B then counts as not
    // listed and is made anew with the list's NextID, 3, hence the ID 00000003 below.
    m_world.writePlain("profiles.xml", listText(3, "A", true, entry("A", 1) + "<Profile Name=\"B\" ID=\"1e20\" />\n"));
    m_world.restart();
    open("B");
    EXPECT_EQ(m_profile->getProfileId(), "00000003");
    close(true);

    // Both the list and its backup damaged: both are kept aside, nothing is deleted.
    m_world.writePlain("profiles.xml", "<Profiles NextID=");
    m_world.writePlain("profiles.xml.backup", "<Profiles");
    m_world.restart();
    bool clean = true;
    // The second argument may be null when the caller doesn't need to know about the user's file.
    // clean starts as true and has to come back false, as neither text can be used.
    cProfile::restoreProfileListFromBackup(&clean, nullptr);
    EXPECT_FALSE(clean);
    EXPECT_EQ(m_world.read("profiles.xml1.7"), "<Profiles NextID=");
    EXPECT_EQ(m_world.read("profiles.xml.backup1.7"), "<Profiles");
    // A's property file stays in place even though no readable list names it any more.
    EXPECT_TRUE(m_world.exists("00000001.xml"));
}

TEST_F(ProfileDamageTest, AListNamingNoCurrentProfileKeepsItsProfilesWhenNoBackupStandsIn)
{
    const std::string blankCurrent = listText(3, "   ", true, entry("B", 2) + entry("A", 1));
    struct sCase
    {
        const char* what;
        std::string list; // empty: missing
        std::string backup;
        std::string after; // the list once restored
    };
    // The four cases end with the same list by two ways: a readable list without a current user
    // stays when the backup is no better, and a damaged or lost one is replaced even by a backup
    // that lacks a current user too.
    const sCase cases[] = {
        {"list kept, damaged backup aside", blankCurrent, "<Profiles", blankCurrent},
        {"list kept, no backup", blankCurrent, "", blankCurrent},
        {"damaged list, backup of the same kind", "<Profiles NextID=", blankCurrent, blankCurrent},
        {"lost list, backup of the same kind", "", blankCurrent, blankCurrent},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        makeProfile("A", 1);
        makeProfile("B", 2);
        // Both files left by makeProfile are removed, so an empty field in the table really means
        // a missing file.
        std::filesystem::remove(m_world.path("profiles.xml"));
        std::filesystem::remove(m_world.path("profiles.xml.backup"));
        if (!c.list.empty())
            m_world.writePlain("profiles.xml", c.list);
        if (!c.backup.empty())
            m_world.writePlain("profiles.xml.backup", c.backup);
        m_world.restart();

        std::string current;
        bool clean = true;
        // Skipped for the lost list, as a read without a list leaves clean alone and the check for
        // false would fail.
        if (!c.list.empty())
        {
            EXPECT_EQ(cProfile::readCurrentUser(current, &clean, nullptr, false), c.list == blankCurrent ? "A" : "");
            EXPECT_FALSE(clean);
        }
        bool userFileExists = false;
        cProfile::restoreProfileListFromBackup(&clean, &userFileExists);
        EXPECT_FALSE(clean) << "the list is still damaged";
        EXPECT_TRUE(userFileExists) << "A, the first listed, has its file";
        EXPECT_EQ(m_world.read("profiles.xml"), c.after);
        EXPECT_TRUE(cProfile::isListWithoutCurrentUser());
        if (c.backup == "<Profiles")
        {
            EXPECT_EQ(m_world.read("profiles.xml.backup1.7"), "<Profiles");
        }

        // Opened, the first profile names itself current; the others stay listed with their files.
        EXPECT_EQ(cProfile::readCurrentUser(current, nullptr, nullptr, false), "A");
        open(current);
        EXPECT_EQ(intValue("who"), 1);
        // Opening A rewrites the list with a current user; B must still be counted afterwards, or
        // its file would be left without an entry.
        EXPECT_EQ(m_profile->getProfileCount(), 2u);
        close(true);
        EXPECT_EQ(cProfile::readCurrentUser(current, &clean, nullptr, false), "A");
        EXPECT_TRUE(clean);
        EXPECT_FALSE(cProfile::isListWithoutCurrentUser());
        EXPECT_TRUE(m_world.exists("00000002.xml"));

        std::filesystem::remove_all(m_world.user());
        m_world.restart();
    }
}

// Checks that readCurrentUser resolves duplicate names and IDs just as the load does. If it looked
// at the first B entry alone, it would take ID 1 and report on C's file.
TEST_F(ProfileDamageTest, TheProfileStandingInForAnUnusableCurrentUserIsTheOneTheListsLoadOpensFirst)
{
    // The load keeps C (ID 1) and the second B (ID 2): the first B's ID is C's.
    makeProfile("C", 1);
    makeProfile("B", 2);
    m_world.writePlain("profiles.xml", listText(3, "   ", false, entry("C", 1) + entry("B", 1) + entry("B", 2)));
    m_world.restart();

    std::string current;
    bool userFileExists = false;
    EXPECT_EQ(cProfile::readCurrentUser(current, nullptr, &userFileExists, false), "B");
    EXPECT_TRUE(userFileExists);
    open(current);
    // The value would be 1 if B had been tied to the first of its entries, since ID 1 is C's file.
    EXPECT_EQ(intValue("who"), 2) << "B's own file";
    std::list<std::string> names;
    m_profile->getProfileNames(names);
    // Three entries shrink to two profiles: the B entry with the ID already taken by C is dropped,
    // and the names come back sorted.
    EXPECT_EQ(names, (std::list<std::string>{"B", "C"}));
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
    // The file is whole again right after the open, before any save: the load itself puts the
    // backup's bytes in its place.
    EXPECT_EQ(m_world.read("00000001.xml"), backup);
    EXPECT_EQ(m_world.read("00000001.xml1.7"), "first damage");
    close(true);

    // The second round needs the backup to have outlived the first restore. The new damage is
    // replaced as before, but its bytes are not kept, because the name of the salvage copy is
    // taken.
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

    // The text breaks off inside A's entry, but the opening tag is complete, so its current user
    // can still be read. Z is in no other list here, so the name tells whether this text or the
    // restored one was read.
    m_world.writePlain("profiles.xml", "<Profiles NextID=\"3\" CurrentUser=\"Z\"><Profile Name=\"A\" ID");
    m_world.restart();
    std::string current;
    bool clean = true;
    bool userFileExists = true;
    const bool fromBackup = false;
    EXPECT_EQ(cProfile::readCurrentUser(current, &clean, &userFileExists, fromBackup), "Z");
    EXPECT_FALSE(clean);

    // Both flags are set to the opposite of what is expected, so a restore that left them
    // untouched would fail the checks.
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

    // B comes first and has ID 1, while the current user A has ID 2. Only 00000001.xml exists at
    // first, so a check that went by the first entry would wrongly find a file.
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

    // A backup that stands in for the file, or a thing in the file's place that a load refuses,
    // is stored progress too: the profile is to be loaded.
    std::filesystem::rename(m_world.path("00000002.xml"), m_world.path("00000002.xml.backup"));
    m_world.restart();
    // The call before left this true, so it is cleared to make sure the next answer is a new one.
    userFileExists = false;
    cProfile::readCurrentUser(current, &clean, &userFileExists, false);
    EXPECT_TRUE(userFileExists) << "the backup";
    std::filesystem::remove(m_world.path("00000002.xml.backup"));
    // The rename has already freed the name, so mkfifo can use it. With the backup removed as
    // well, the pipe is the one thing left that can make the answer true.
    ASSERT_EQ(mkfifo(m_world.path("00000002.xml").c_str(), 0600), 0);
    m_world.restart();
    userFileExists = false;
    cProfile::readCurrentUser(current, &clean, &userFileExists, false);
    EXPECT_TRUE(userFileExists) << "a pipe";
}
