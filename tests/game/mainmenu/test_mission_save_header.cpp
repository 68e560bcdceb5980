// The mission save's header, written through the file manager into the current profile's save
// file: both formats, a short file, the match test and the deletion.
#include "mainmenutestkit.h"

#include "common/appsettings.h"
#include "common/missionsave.h"
#include "file/filemanager.h"
#include "file/ifile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
    using namespace mainmenutest;

    // Writes raw 32-bit words as the current profile's mission save and checks what the header
    // functions make of them. SetUp goes from content to application settings to game state,
    // because the tests need the configured save version and a current profile to own the file.
    // Each writeSave replaces the file, so one test can run through several headers in turn.
    class MissionSaveHeaderTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            readAppSettings();
            startState();
        }

        // Stores each word low byte first, whatever the host's byte order: 0x0102 becomes 02 01 00
        // 00. The file object is released on return, so the save is closed before a test reads it.
        void writeSave(const std::vector<uint32_t>& words)
        {
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
            ASSERT_NE(file, nullptr);
            for (uint32_t word : words)
            {
                const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                                static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
                ASSERT_EQ(file->write(bytes, 4), 4u);
            }
        }
    };

    TEST_F(MissionSaveHeaderTest, TheHeaderReadsInBothFormatsAndAShortFileIsRefused)
    {
        const uint32_t version = getAppSettings().missionSaveVersion;
        // The old-format case below starts with world 1, which could not be told from a version
        // word if the version were 1.
        ASSERT_GT(version, 1u);
        EXPECT_FALSE(hasMissionSave());
        int world = -1, mission = -1;
        EXPECT_FALSE(readMissionSaveHeader(world, mission));

        struct sCase
        {
            std::vector<uint32_t> words;
            bool reads;
            int world, mission;
        };
        // With a version word, world and mission are words two and three; without it, words one
        // and two, so {1, 2, 9} is world 1, mission 2. A refused header leaves both outputs at
        // their -1.
        const sCase cases[] = {
            {{version, 1, 3, 0, 2}, true, 1, 3},
            {{version + 1, 0, 4}, true, 0, 4},
            {{1, 2, 9}, true, 1, 2},  // the old format: no version word
            {{version, 1}, false, -1, -1},
            {{}, false, -1, -1},
        };
        for (const sCase& c : cases)
        {
            writeSave(c.words);
            // Presence is about the file alone: even the empty one counts as a save, though its
            // header cannot be read.
            EXPECT_TRUE(hasMissionSave());
            world = -1;
            mission = -1;
            EXPECT_EQ(readMissionSaveHeader(world, mission), c.reads) << c.words.size();
            EXPECT_EQ(world, c.world);
            EXPECT_EQ(mission, c.mission);
            EXPECT_EQ(isMissionSaveOf(c.world, c.mission), c.reads);
        }
        // World and mission must both match, so each of the next two checks gets just one of them
        // wrong.
        writeSave({version, 1, 3});
        EXPECT_FALSE(isMissionSaveOf(1, 2));
        EXPECT_FALSE(isMissionSaveOf(0, 3));
        EXPECT_TRUE(deleteMissionSave());
        EXPECT_FALSE(hasMissionSave());
    }
}
