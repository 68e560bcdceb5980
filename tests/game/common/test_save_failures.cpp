// Saves that cannot be written, through the real file layer: a full disk, and the profiles folder
// replaced by a plain file. The player is told once through the message box, with the folder,
// however many saves fail; the old files stay whole; the next save that is written clears the
// state, so that a later failure is told again. A notice due before the message box exists
// waits for it.
#include "progressfixture.h"
#include "recordingmessageboxes.h"

#include "common/savefailures.h"

#include "config/stringmanager.h"
#include "filesizelimit.h"

#include <functional>
#include <memory>

using progresstest::ProgressTest;

namespace
{
    class SaveFailuresTest : public ProgressTest
    {
    protected:
        SaveFailuresTest()
        {
            dataFile("common/messages.xml", qmtest::readFile(qmtest::sourcePath("../data/common/messages.xml")));
            dataFile("sys/strings.xml", qmtest::readFile(qmtest::sourcePath("../data/sys/strings.xml")));
        }

        // The file's bytes on the disk (masked as the game stores them).
        std::string diskBytes(const std::string& name) const { return qmtest::readFile(userPath(name)); }
        // The notice as the player reads it: the message file's text with the profiles folder.
        std::string expectedNotice() const
        {
            return "Your progress cannot be saved into " + userPath("profiles/")
                   + ". The game goes on and tries again at every save; what is not saved is lost when the game ends.";
        }
    };

    // Writes of more than a few bytes come up short while it lasts.
    constexpr uint64_t kFullDisk = 64;
}

TEST_F(SaveFailuresTest, AFailedSaveIsToldOnceKeepsTheOldFilesAndTheNextWrittenSaveClearsTheState)
{
    std::unique_ptr<qmtest::cFileSizeLimit> fullDisk;
    struct sCase
    {
        const char* what;
        std::function<void()> breakWrites;
        std::function<void()> mend;
    };
    const sCase cases[] = {
        {"a full disk", [&] { fullDisk = std::make_unique<qmtest::cFileSizeLimit>(kFullDisk); }, [&] { fullDisk.reset(); }},
        {"the profiles folder a plain file",
         [&] {
             std::filesystem::rename(userPath("profiles"), userPath("profiles.away"));
             qmtest::writeFile(userPath("profiles"), "not a folder");
         },
         [&] {
             std::filesystem::remove(userPath("profiles"));
             std::filesystem::rename(userPath("profiles.away"), userPath("profiles"));
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cGameState& state = loadState();
        Engine::cStringManager strings;
        const noticetest::cRecordingMessageBoxes notices;
        state.setCoins(4321);
        state.save();
        state.save();
        ASSERT_FALSE(state.getSaveFailures().isFailing());
        const std::string list = diskBytes("profiles/profiles.xml");
        const std::string props = diskBytes("profiles/00000001.xml");
        const std::string backup = diskBytes("profiles/00000001.xml.backup");

        c.breakWrites();
        state.setCoins(5000);
        state.save();
        state.save();
        c.mend();
        EXPECT_TRUE(state.getSaveFailures().isFailing());
        EXPECT_EQ(notices.texts(), std::vector<std::string>{expectedNotice()}) << "one notice for two failed saves";
        EXPECT_EQ(diskBytes("profiles/profiles.xml"), list);
        EXPECT_EQ(diskBytes("profiles/00000001.xml"), props);
        EXPECT_EQ(diskBytes("profiles/00000001.xml.backup"), backup);
        EXPECT_EQ(state.getCoins(), 5000) << "the game goes on";

        // The next save tries again; written, the state is clear, and a new failure is told again.
        state.save();
        EXPECT_FALSE(state.getSaveFailures().isFailing());
        c.breakWrites();
        state.setCoins(6000);
        state.save();
        c.mend();
        EXPECT_EQ(notices.texts().size(), 2u);
        EXPECT_EQ(restart().getCoins(), 5000) << "what the last written save stored";

        stopState();
        stopServices();
        std::filesystem::remove_all(userPath(""));
    }
}

// A property file whose backup cannot be refreshed (a folder stands where it is copied) is still
// saved: the save is no failed one, the player is not told, and the next save refreshes the backup.
TEST_F(SaveFailuresTest, APropertyBackupThatCannotBeRefreshedIsNoFailedSave)
{
    const std::string backup = "profiles/00000001.xml.backup";
    cGameState& state = loadState();
    Engine::cStringManager strings;
    const noticetest::cRecordingMessageBoxes notices;
    state.setCoins(4321);
    state.save();
    state.save();
    ASSERT_TRUE(std::filesystem::is_regular_file(userPath(backup)));
    std::filesystem::remove(userPath(backup));
    std::filesystem::create_directories(userPath(backup) + "/held");

    state.setCoins(5000);
    EXPECT_TRUE(state.save());
    EXPECT_FALSE(state.getSaveFailures().isFailing());
    EXPECT_TRUE(notices.texts().empty()) << notices.texts().front();
    std::filesystem::remove_all(userPath(backup));
    state.setCoins(6000);
    EXPECT_TRUE(state.save());
    EXPECT_TRUE(std::filesystem::is_regular_file(userPath(backup))) << "refreshed";
    EXPECT_EQ(restart().getCoins(), 6000);
}

TEST_F(SaveFailuresTest, ANoticeDueBeforeTheMessageBoxExistsWaitsForItUnlessASaveIsWrittenFirst)
{
    cGameState& state = loadState();
    Engine::cStringManager strings;
    cSaveFailures& failures = state.getSaveFailures();
    {
        const qmtest::cFileSizeLimit fullDisk(kFullDisk);
        state.setCoins(4321);
        state.save();
    }
    EXPECT_TRUE(failures.isNoticePending());
    {
        const noticetest::cRecordingMessageBoxes notices;
        failures.showPendingNotice();
        failures.showPendingNotice();
        EXPECT_EQ(notices.texts(), std::vector<std::string>{expectedNotice()});
        EXPECT_FALSE(failures.isNoticePending());
    }

    // Written again before the message box came: there is nothing left to tell.
    state.save();
    {
        const qmtest::cFileSizeLimit fullDisk(kFullDisk);
        state.setCoins(5000);
        state.save();
    }
    EXPECT_TRUE(failures.isNoticePending());
    state.save();
    EXPECT_FALSE(failures.isNoticePending());
    const noticetest::cRecordingMessageBoxes notices;
    failures.showPendingNotice();
    EXPECT_TRUE(notices.texts().empty());
}

TEST_F(SaveFailuresTest, AWriteOfANewProfileOrOfTheRebuiltRosterThatFailsIsToldAtOnce)
{
    struct sCase
    {
        const char* what;
        std::function<void(cGameState&)> write;
    };
    const sCase cases[] = {
        // A new profile's first files are written as it opens.
        {"a new profile opened",
         [](cGameState& state) {
             const qmtest::cFileSizeLimit fullDisk(kFullDisk);
             state.openCurrentProfile();
         }},
        {"the commanders' roster rebuilt",
         [](cGameState& state) {
             state.load();
             const qmtest::cFileSizeLimit fullDisk(kFullDisk);
             state.rebuildCommandersRoster();
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        startServices();
        cGameState& state = makeState();
        Engine::cStringManager strings;
        const noticetest::cRecordingMessageBoxes notices;
        c.write(state);
        EXPECT_TRUE(state.getSaveFailures().isFailing()) << "before any save of the game state";
        EXPECT_EQ(notices.texts(), std::vector<std::string>{expectedNotice()});

        stopState();
        stopServices();
        std::filesystem::remove_all(userPath(""));
    }
}

TEST_F(SaveFailuresTest, ASaveThroughADeletedProfileIsToldAsFailedAndWithNoProfileLeftNothingIsOwed)
{
    cGameState& state = loadState();
    Engine::cStringManager strings;
    const noticetest::cRecordingMessageBoxes notices;
    auto open = [&](const char* name) {
        delete Engine::cProfile::getInstance();
        new Engine::cProfile(name);
        state.load();
    };
    open("Zed");
    state.save();
    const std::string current = diskBytes("profiles/00000001.xml");

    // Zed deleted, and the profile that has become current not opened yet: the object writes
    // nothing, and nothing of Zed reaches the current profile's file.
    Engine::cProfile::getInstance()->deleteProfile("Zed");
    state.setCoins(777);
    state.save();
    EXPECT_TRUE(state.getSaveFailures().isFailing());
    EXPECT_EQ(notices.texts(), std::vector<std::string>{expectedNotice()});
    EXPECT_EQ(diskBytes("profiles/00000001.xml"), current);
    open("default_user");
    state.save();
    EXPECT_FALSE(state.getSaveFailures().isFailing());

    // The last profile deleted: until the player makes one there is nowhere to save, and no save failed.
    Engine::cProfile::getInstance()->deleteProfile("default_user");
    state.save();
    EXPECT_FALSE(state.getSaveFailures().isFailing());
    EXPECT_EQ(notices.texts().size(), 1u);
}
