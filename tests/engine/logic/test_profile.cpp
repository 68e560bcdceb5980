// Profiles: the files of a first start and when backups appear, destruction and read-only,
// the hooks, deleting profiles and their files by ID, IDs never shared, names of any text.
#include "profilefixture.h"

#include "logic/profile.h"
#include "logic/properties.h"
#include "textencoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;
using namespace profiletest;

TEST_F(ProfileTest, FirstStartWritesTheListAndEachSaveBacksUpThePreviousFile)
{
    open("P");
    EXPECT_EQ(m_world.read("profiles.xml"), listText(2, "P", true, entry("P", 1)));
    // The constant "Profiles" names the folder lower-cased; files are masked.
    EXPECT_EQ(readBytes(m_world.path("profiles.xml")).substr(0, 4), "SECF");
    EXPECT_FALSE(m_world.exists("profiles.xml.backup"));
    EXPECT_FALSE(m_world.exists("00000001.xml"));
    EXPECT_EQ(m_profile->getProfileFilePath(), "profiles/00000001.xml");

    cIntProperties::setValue("coins", 5);
    ASSERT_TRUE(m_profile->save());
    EXPECT_EQ(m_world.read("profiles.xml.backup"), listText(2, "P", true, entry("P", 1)));
    const std::string first = propsText(intRecord("coins", 5));
    EXPECT_EQ(m_world.read("00000001.xml"), first);
    EXPECT_FALSE(m_world.exists("00000001.xml.backup"));

    cIntProperties::setValue("coins", 6);
    ASSERT_TRUE(m_profile->save());
    EXPECT_EQ(m_world.read("00000001.xml.backup"), first);
    EXPECT_EQ(m_world.read("00000001.xml"), propsText(intRecord("coins", 6)));
}

TEST_F(ProfileTest, SavesOfUnchangedValuesLeaveTheFilesAndTheirBackupsAsEveryWriteWould)
{
    // The coins at each save, and the values the file and its backup then hold (-1: no backup).
    const struct
    {
        int coins;
        int file;
        int backup;
    } saves[] = {{5, 5, -1}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {6, 6, 5}, {6, 6, 6}, {5, 5, 6}, {5, 5, 5}};
    open("P");
    const std::string list = listText(2, "P", true, entry("P", 1));
    for (size_t i = 0; i < std::size(saves); ++i)
    {
        SCOPED_TRACE(i);
        cIntProperties::setValue("coins", saves[i].coins);
        ASSERT_TRUE(m_profile->save());
        EXPECT_EQ(m_world.read("profiles.xml"), list);
        EXPECT_EQ(m_world.read("profiles.xml.backup"), list);
        EXPECT_EQ(m_world.read("00000001.xml"), propsText(intRecord("coins", saves[i].file)));
        if (saves[i].backup < 0)
            EXPECT_FALSE(m_world.exists("00000001.xml.backup"));
        else
            EXPECT_EQ(m_world.read("00000001.xml.backup"), propsText(intRecord("coins", saves[i].backup)));
    }
    // A file that is damaged behind an unchanged save's back is read again at the next open,
    // and its backup gives the values back.
    close(true);
    m_world.writePlain("00000001.xml", "damaged");
    cIntProperties::setValue("coins", 0);
    open("P");
    EXPECT_EQ(intValue("coins"), 5);
    ASSERT_TRUE(m_profile->save());
    EXPECT_EQ(m_world.read("00000001.xml"), propsText(intRecord("coins", 5)));
}

TEST_F(ProfileTest, DestructionSavesAsNotPlayingUnlessReadOnly)
{
    open("P");
    cIntProperties::setValue("coins", 7);
    close();
    EXPECT_EQ(m_world.read("profiles.xml"), listText(2, "P", false, entry("P", 1)));
    EXPECT_EQ(m_world.read("00000001.xml"), propsText(intRecord("coins", 7)));

    open("P");
    EXPECT_EQ(intValue("coins"), 7);
    EXPECT_EQ(m_world.read("profiles.xml"), listText(2, "P", true, entry("P", 1)));
    ASSERT_TRUE(m_profile->save());

    const std::vector<std::string> names = {"profiles.xml", "profiles.xml.backup", "00000001.xml", "00000001.xml.backup"};
    std::vector<std::string> before;
    for (const std::string& name : names)
        before.push_back(readBytes(m_world.path(name)));
    cIntProperties::setValue("coins", 8);
    close(true);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(readBytes(m_world.path(names[i])), before[i]) << names[i];
    EXPECT_FALSE(cIntProperties::hasValue("coins")) << "the tables are emptied in every case";
}

TEST_F(ProfileTest, StartingValuesComeFirstAndStoredValuesOverThem)
{
    open("P");
    EXPECT_EQ(s_startingCalls, 2) << "before the load, and again for the new entry";
    EXPECT_EQ(intValue("coins"), kStartingCoins);
    cIntProperties::setValue("gems", 3);
    close();

    s_startingCalls = 0;
    open("P");
    EXPECT_EQ(s_startingCalls, 1);
    EXPECT_EQ(intValue("coins"), kStartingCoins);
    EXPECT_EQ(intValue("gems"), 3);
    close();

    // A new name on an existing list: its tables hold only the starting values.
    s_startingCalls = 0;
    open("Q");
    EXPECT_EQ(s_startingCalls, 2);
    EXPECT_FALSE(cIntProperties::hasValue("gems"));
    EXPECT_EQ(m_world.read("profiles.xml"), listText(3, "Q", true, entry("P", 1) + entry("Q", 2)));
    EXPECT_EQ(s_damagedCalls, 0);
}

TEST_F(ProfileTest, DeletingTheOpenMiddleProfileKeepsTheOthersAndWritesNothingMore)
{
    makeProfile("A", 1);
    makeProfile("B", 2);
    makeProfile("C", 3);
    // A file of the game's own for B goes with it.
    m_world.writePlain("00000002.save", "mission");
    m_world.restart();

    open("B");
    m_profile->deleteProfile("B");
    EXPECT_EQ(m_profile->getName(), "A");
    EXPECT_EQ(m_world.read("profiles.xml"), listText(4, "A", true, entry("A", 1) + entry("C", 3)));
    for (const char* name : {"00000002.xml", "00000002.xml.backup", "00000002.save"})
        EXPECT_FALSE(m_world.exists(name)) << name;

    // The tables still hold B's values; neither a save nor the destruction may write them
    // anywhere, and the save says so.
    const std::string listBefore = readBytes(m_world.path("profiles.xml"));
    const std::string aBefore = readBytes(m_world.path("00000001.xml"));
    EXPECT_FALSE(m_profile->save());
    EXPECT_FALSE(m_profile->saveProperties());
    close();
    EXPECT_EQ(readBytes(m_world.path("profiles.xml")), listBefore);
    EXPECT_EQ(readBytes(m_world.path("00000001.xml")), aBefore);
    EXPECT_FALSE(m_world.exists("00000002.xml"));

    open("A");
    EXPECT_EQ(intValue("who"), 1);
    open("C");
    EXPECT_EQ(intValue("who"), 3);
    std::list<std::string> names = {"kept"};
    m_profile->getProfileNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"kept", "A", "C"}));
}

TEST_F(ProfileTest, ABackupThatCannotBeRefreshedLeavesTheListWrittenAndADeleteRemovesTheFiles)
{
    makeProfile("A", 1);
    makeProfile("B", 2);
    // A folder stands where the list's backup is copied: only that copy fails.
    std::filesystem::remove(m_world.path("profiles.xml.backup"));
    std::filesystem::create_directories(m_world.path("profiles.xml.backup") + "/held");
    m_world.restart();

    open("B");
    EXPECT_FALSE(m_profile->hasUnwrittenList()) << "the list itself was written at the open";
    cIntProperties::setValue("who", 22);
    EXPECT_TRUE(m_profile->save());
    EXPECT_EQ(m_world.read("profiles.xml"), listText(3, "B", true, entry("A", 1) + entry("B", 2)));
    m_profile->deleteProfile("B");
    EXPECT_FALSE(m_profile->hasUnwrittenList());
    EXPECT_EQ(m_world.read("profiles.xml"), listText(3, "A", true, entry("A", 1)));
    for (const char* name : {"00000002.xml", "00000002.xml.backup"})
        EXPECT_FALSE(m_world.exists(name)) << name << " goes with its profile";
}

// Deleting a profile that is not the open one unlists it and removes its files, and the open one
// stays open with its values and saves on; a delete the list cannot record leaves that profile
// listed with its files.
TEST_F(ProfileTest, DeletingAnotherProfileLeavesTheOpenOneOpenAndWritable)
{
    makeProfile("A", 1);
    makeProfile("B", 2);
    makeProfile("C", 3);
    m_world.restart();
    open("B");
    cIntProperties::setValue("who", 22);

    // Every write of the list fails: a folder stands where its new copy is written.
    const std::string blocked = m_world.path(".profiles.xml.tmp-" + std::to_string(getpid()));
    std::filesystem::create_directories(blocked + "/held");
    const std::string list = m_world.read("profiles.xml");
    m_profile->deleteProfile("C");
    EXPECT_TRUE(m_profile->hasUnwrittenList());
    EXPECT_EQ(m_world.read("profiles.xml"), list);
    EXPECT_TRUE(m_world.exists("00000003.xml")) << "C's files stay with its entry";
    std::filesystem::remove_all(blocked);

    m_profile->deleteProfile("A");
    EXPECT_FALSE(m_profile->hasUnwrittenList());
    EXPECT_EQ(m_profile->getName(), "B");
    EXPECT_EQ(intValue("who"), 22);
    EXPECT_EQ(m_world.read("profiles.xml"), listText(4, "B", true, entry("B", 2) + entry("C", 3)));
    for (const char* name : {"00000001.xml", "00000001.xml.backup"})
        EXPECT_FALSE(m_world.exists(name)) << name;
    EXPECT_TRUE(m_profile->save()) << "B saves on";
    close();
    open("B");
    EXPECT_EQ(intValue("who"), 22);
    open("C");
    EXPECT_EQ(intValue("who"), 3);
}

// A property file whose backup cannot be refreshed is still saved, and the save says so; the next
// save refreshes the backup.
TEST_F(ProfileTest, APropertyBackupThatCannotBeRefreshedLeavesTheFileSaved)
{
    makeProfile("A", 1);
    ASSERT_TRUE(m_world.exists("00000001.xml.backup"));
    std::filesystem::remove(m_world.path("00000001.xml.backup"));
    std::filesystem::create_directories(m_world.path("00000001.xml.backup") + "/held");
    m_world.restart();

    open("A");
    cIntProperties::setValue("who", 2);
    EXPECT_TRUE(m_profile->saveProperties());
    cIntProperties::setValue("who", 3);
    EXPECT_TRUE(m_profile->save());
    const std::string saved = propsText(intRecord("coins", kStartingCoins) + intRecord("who", 3));
    EXPECT_EQ(m_world.read("00000001.xml"), saved);
    std::filesystem::remove_all(m_world.path("00000001.xml.backup"));
    cIntProperties::setValue("who", 4);
    EXPECT_TRUE(m_profile->save());
    EXPECT_EQ(m_world.read("00000001.xml.backup"), saved);
}

TEST_F(ProfileTest, DeletingTheOnlyProfileRemovesTheListAndAnUnlistedNameNothing)
{
    makeProfile("A", 1);
    open("A");
    ASSERT_TRUE(m_profile->save());

    const std::string list = readBytes(m_world.path("profiles.xml"));
    m_profile->deleteProfile("nobody");
    EXPECT_EQ(readBytes(m_world.path("profiles.xml")), list);
    EXPECT_EQ(m_profile->getName(), "A");

    m_profile->deleteProfile("A");
    EXPECT_FALSE(m_world.exists("profiles.xml"));
    EXPECT_TRUE(m_world.exists("profiles.xml.backup"));
    EXPECT_FALSE(m_world.exists("00000001.xml"));
    EXPECT_FALSE(m_world.exists("00000001.xml.backup"));
    EXPECT_THROW(m_profile->getProfileId(), cString<char>);
    close();
    EXPECT_FALSE(m_world.exists("profiles.xml"));
}

TEST_F(ProfileTest, FilesAreDeletedByTheWholeIdText)
{
    // IDs 1 and 10-12 share leading digits; so do the eight-digit 10000000 and the nine-digit 100000000.
    const std::vector<std::pair<std::string, unsigned>> profiles = {
        {"one", 1}, {"ten", 10}, {"eleven", 11}, {"twelve", 12}, {"eight", 10000000}, {"nine", 100000000}};
    std::string entries;
    for (const auto& [name, id] : profiles)
    {
        entries += entry(name, id);
        const std::string idText = cProfile::formatProfileId(id);
        for (const char* suffix : {".xml", ".xml.backup", ".xml1.7", ".save"})
            m_world.writePlain(idText + suffix, propsText(intRecord("who", static_cast<int>(id))));
    }
    m_world.writePlain("profiles.xml", listText(100000001, "one", false, entries));
    m_world.restart();

    open("one");
    EXPECT_EQ(intValue("who"), 1);
    m_profile->deleteProfile("one");
    open("eight");
    EXPECT_EQ(intValue("who"), 10000000);
    m_profile->deleteProfile("eight");
    close();

    for (const auto& [name, id] : profiles)
    {
        const bool deleted = id == 1 || id == 10000000;
        const std::string idText = cProfile::formatProfileId(id);
        for (const char* suffix : {".xml", ".xml.backup", ".xml1.7", ".save"})
            EXPECT_EQ(m_world.exists(idText + suffix), !deleted) << idText << suffix;
    }
    EXPECT_EQ(cProfile::formatProfileId(100000000), "100000000");
}

TEST_F(ProfileTest, ANewProfileNeverTakesAnIdInUse)
{
    // A damaged list: NextID below a listed ID, a second name on a used ID, and the files of a
    // profile the list lost.
    m_world.writePlain("profiles.xml", listText(5, "a", false, entry("a", 5) + entry("c", 5) + entry("b", 1)));
    m_world.writePlain("00000006.xml", propsText(intRecord("who", 6)));
    m_world.writePlain("00000005.xml", propsText(intRecord("who", 5)));
    m_world.restart();

    open("new");
    EXPECT_EQ(m_profile->getProfileId(), "00000007");
    cIntProperties::setValue("who", 7);
    close();
    EXPECT_EQ(m_world.read("profiles.xml"), listText(8, "new", false, entry("a", 5) + entry("b", 1) + entry("new", 7)));
    EXPECT_EQ(m_world.read("00000006.xml"), propsText(intRecord("who", 6)));
    EXPECT_EQ(m_world.read("00000005.xml"), propsText(intRecord("who", 5)));

    // "c" lost its share of ID 5 and opens as a new profile with an ID of its own.
    open("c");
    EXPECT_EQ(m_profile->getProfileId(), "00000008");
    EXPECT_FALSE(cIntProperties::hasValue("who"));
}

TEST_F(ProfileTest, AnyNameReadsBackWholeAndReopensItsOwnProfile)
{
    const std::vector<std::string> names = {
        "Anna Maria", "say \"hi\"", "a<b & c>d", "it's", "tab\there", "two\nlines", " lead and trail ", "Zo\xc3\xab \xe2\x98\x83", "&amp;"};
    for (size_t i = 0; i < names.size(); ++i)
        makeProfile(names[i], static_cast<int>(i));

    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        open(names[i]);
        close();
        m_world.restart();

        std::string current = "<unread>";
        bool clean = false;
        bool userFileExists = false;
        cProfile::readCurrentUser(current, &clean, &userFileExists, false);
        EXPECT_TRUE(clean);
        EXPECT_TRUE(userFileExists);
        ASSERT_EQ(current, names[i]);

        open(current);
        EXPECT_EQ(intValue("who"), static_cast<int>(i));
        EXPECT_EQ(m_profile->getProfileCount(), names.size()) << "no new profile for a listed name";
        close();
    }

    // The wide constructor takes the same name.
    m_profile = std::make_unique<cProfile>(utf8ToWide(names[7]));
    EXPECT_EQ(intValue("who"), 7);
}

TEST_F(ProfileTest, AnEmptyNameReadsAndWritesNothing)
{
    makeProfile("A", 1);
    const std::string list = readBytes(m_world.path("profiles.xml"));
    const std::string props = readBytes(m_world.path("00000001.xml"));

    open("");
    EXPECT_EQ(m_profile->getProfileCount(), 0u);
    EXPECT_FALSE(m_profile->save());
    m_profile->deleteProfile("A");
    close();

    EXPECT_EQ(readBytes(m_world.path("profiles.xml")), list);
    EXPECT_EQ(readBytes(m_world.path("00000001.xml")), props);
    open("A");
    EXPECT_EQ(intValue("who"), 1);
}

TEST_F(ProfileTest, ANameIsOpenedAsTheListFileCanHoldIt)
{
    // XML cannot hold a bell character: the name is opened without it, so it is found again.
    makeProfile("bell\x07ring", 4);
    open("bell\x07ring");
    EXPECT_EQ(m_profile->getName(), "bellring");
    EXPECT_EQ(intValue("who"), 4);
    EXPECT_EQ(m_profile->getProfileCount(), 1u);
    close();
    std::string current;
    cProfile::readCurrentUser(current, nullptr, nullptr, false);
    EXPECT_EQ(current, "bellring");
}
