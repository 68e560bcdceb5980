// The mission save on the default content: a checkpoint at each wave start, the resume at the
// start of that wave with its money and lives, the old format rewritten, a dropped prize box, and
// a cut or damaged file that never crashes and starts the mission from its first wave; a
// checkpoint that cannot be written keeps the older one and is told to the player once; the
// resurrection's restart of the wave.
#include "missionscreenkit.h"

#include "bytefile.h"
#include "common/missionsave.h"
#include "common/savefailures.h"
#include "filesizelimit.h"
#include "recordingmessageboxes.h"
#include "file/filemanager.h"
#include "common/herotowerproperties.h"
#include "game/enemies/enemymanager.h"
#include "game/mainwavemarker.h"
#include "game/mission/missionsave_records.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
    using namespace missionscreentest;
    using namespace dialogtest;

    class MissionSaveTest : public MissionScreenTest
    {
    protected:
        std::string readSave() const
        {
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->openFile(getMissionSavePath()));
            if (!file)
                return std::string();
            std::string bytes(file->getSize(), '\0');
            file->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
            return bytes;
        }
        void writeSave(const std::string& bytes) const
        {
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
            ASSERT_TRUE(file);
            file->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            file->close();
        }
        static int32_t word(const std::string& bytes, size_t offset)
        {
            int32_t value = 0;
            if (offset + 4 <= bytes.size())
                std::memcpy(&value, bytes.data() + offset, 4);
            return value;
        }
        // Plays until the second wave starts; the money and lives at its start.
        std::pair<int, int> playToSecondWave()
        {
            tap(SDL_SCANCODE_2, SDLK_2);
            EXPECT_TRUE(stepUntil([&] { return m_screen->getWorld()->getCurrentWaveIndex() >= 1; }, 600.0f));
            EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
            return {m_state->getGameMoney(), m_state->getLives()};
        }
    };
}

TEST_F(MissionSaveTest, AMissionLeftInItsSecondWaveResumesAtThatWavesStartWithItsMoneyAndLives)
{
    start();
    const auto [money, lives] = playToSecondWave();
    const std::string checkpoint = readSave();
    EXPECT_EQ(word(checkpoint, 0), 3) << "the current format's version";
    EXPECT_EQ(word(checkpoint, 16), 1) << "the second wave";
    EXPECT_EQ(m_state->getInt("base_upgrades_save_version", 0), 1) << "the base upgrades' records are there";
    EXPECT_EQ(m_state->getInt("base_upgrades_save_version_1_3", 0), 1);
    stepFor(2.0f);
    m_state->setGameMoney(money + 77);

    reenter();
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
    EXPECT_EQ(m_state->getGameMoney(), money);
    EXPECT_EQ(m_state->getLives(), lives);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_EQ(readSave(), checkpoint) << "the resume writes the same checkpoint again";

    // An old file (no version word, no holiday choice, no evil-view byte) resumes the same and
    // is rewritten in the current format.
    qmtest::cByteFile towers;
    getTowersManager()->save(&towers);
    const size_t evilByte = 12 + 12 + 8 + towers.bytes().size() + 16;
    const std::string old = checkpoint.substr(4, 16) + checkpoint.substr(24, evilByte - 24) + checkpoint.substr(evilByte + 1);
    writeSave(old);
    reenter();
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
    EXPECT_EQ(m_state->getGameMoney(), money);
    EXPECT_EQ(readSave(), checkpoint);
}

TEST_F(MissionSaveTest, AFileCutAtAnyByteIsRefusedAndTheMissionStartsFromItsFirstWave)
{
    start();
    playToSecondWave();
    const std::string checkpoint = readSave();
    ASSERT_GT(checkpoint.size(), 60u);
    for (size_t size = 0; size < checkpoint.size(); ++size)
        EXPECT_FALSE(loadMissionSaveFrom(reinterpret_cast<const uint8_t*>(checkpoint.data()), size)) << size;
    const std::pair<size_t, char> damages[] = {{4, 9}, {8, 4}, {16, 99}, {20, 7}, {24, 50}};
    for (const auto& [offset, value] : damages)
    {
        std::string damaged = checkpoint;
        damaged[offset] = value;
        EXPECT_FALSE(loadMissionSaveFrom(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size())) << offset;
    }
    EXPECT_TRUE(loadMissionSaveFrom(reinterpret_cast<const uint8_t*>(checkpoint.data()), checkpoint.size()));

    // Through the file: the cut checkpoint goes, the mission starts afresh and checkpoints again.
    writeSave(checkpoint.substr(0, checkpoint.size() / 2));
    reenter();
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 0);
    EXPECT_EQ(m_state->getLives(), 20);
    EXPECT_EQ(m_state->getGameMoney(), 200);
    EXPECT_EQ(word(readSave(), 16), 0);
}

TEST_F(MissionSaveTest, APowerRunningAtTheCheckpointRunsOnAfterTheResumeAndTheOtherStaysIdle)
{
    start();
    playToSecondWave();
    const std::string checkpoint = readSave();
    qmtest::cByteFile towers;
    getTowersManager()->save(&towers);
    // The four timers stand before the evil-view byte: god hand left and duration, then freeze.
    const size_t timers = 12 + 12 + 8 + towers.bytes().size();
    struct sCase
    {
        float godHandLeft, godHandDuration, freezeLeft, freezeDuration;
    };
    for (const sCase& c : {sCase{5.0f, 10.0f, -1.0f, 8.0f}, sCase{-1.0f, 10.0f, 3.0f, 8.0f}})
    {
        SCOPED_TRACE(c.godHandLeft);
        std::string save = checkpoint;
        const float values[4] = {c.godHandLeft, c.godHandDuration, c.freezeLeft, c.freezeDuration};
        std::memcpy(save.data() + timers, values, sizeof(values));
        writeSave(save);
        reenter();
        EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
        EXPECT_FLOAT_EQ(m_screen->getGodHandTimeLeft(), c.godHandLeft);
        EXPECT_FLOAT_EQ(m_screen->getGodHandDuration(), c.godHandDuration);
        EXPECT_FLOAT_EQ(m_screen->getFreezeTimeLeft(), c.freezeLeft);
        EXPECT_FLOAT_EQ(m_screen->getFreezeDuration(), c.freezeDuration);
        ASSERT_NE(getEnemyManager(), nullptr);
        EXPECT_EQ(getEnemyManager()->m_godHandArmed, c.godHandLeft > 0.0f);
        EXPECT_EQ(getEnemyManager()->m_frozen, c.freezeLeft > 0.0f);
    }
}

TEST_F(MissionSaveTest, ACheckpointThatCannotBeWrittenWholeKeepsTheOlderOneAndIsToldOnce)
{
    start();
    playToSecondWave();
    const std::string checkpoint = readSave();
    ASSERT_GT(checkpoint.size(), 60u);
    const noticetest::cRecordingMessageBoxes notices;
    {
        const qmtest::cFileSizeLimit fullDisk(checkpoint.size() / 2);
        EXPECT_FALSE(saveMissionSave());
        EXPECT_FALSE(saveMissionSave());
    }
    // The player is told once, however many checkpoints fail; the next one written clears it.
    EXPECT_EQ(notices.texts().size(), 1u);
    EXPECT_TRUE(m_state->getSaveFailures().isFailing());
    EXPECT_EQ(readSave(), checkpoint);
    EXPECT_TRUE(saveMissionSave());
    EXPECT_FALSE(m_state->getSaveFailures().isFailing());
}

// A checkpoint that failed is owed no more once its mission ends (the save is deleted, never
// written again): a profile save that fails afterwards is told anew.
TEST_F(MissionSaveTest, AFailedCheckpointEndsWithItsMissionAndALaterFailedSaveIsToldAgain)
{
    start();
    playToSecondWave();
    const noticetest::cRecordingMessageBoxes notices;
    {
        const qmtest::cFileSizeLimit fullDisk(64);
        EXPECT_FALSE(saveMissionSave());
    }
    ASSERT_EQ(notices.texts().size(), 1u);
    m_state->setLives(1);
    EXPECT_TRUE(stepUntil([&] { return m_screen->getState() != cGame::kRunning; }, 600.0f));
    ASSERT_EQ(m_screen->getState(), cGame::kDefeat);
    EXPECT_FALSE(hasMissionSave());
    EXPECT_FALSE(m_state->getSaveFailures().isFailing());
    {
        const qmtest::cFileSizeLimit fullDisk(64);
        m_state->setCoins(m_state->getCoins() + 1);
        m_state->save();
    }
    EXPECT_EQ(notices.texts().size(), 2u) << "the profile that cannot be saved is told";
}

TEST_F(MissionSaveTest, APrizeBoxDroppedInAWaveResumesThatWaveAgain)
{
    start();
    playToSecondWave();
    // Table: the wave the checkpoint is taken at with a prize box dropped -> the stored wave and
    // the wave resumed.
    const int cases[][3] = {{1, 0, 0}, {0, -1, 0}};
    for (const auto& c : cases)
    {
        m_screen->setPrizeBoxDropped(true);
        m_screen->startWave(c[0]);
        EXPECT_EQ(word(readSave(), 16), c[1]) << c[0];
        reenter();
        EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), c[2]) << c[0];
    }
    m_screen->restartMission();
    EXPECT_FALSE(m_screen->isPrizeBoxDropped());
}

TEST_F(MissionSaveTest, APrizeBoxOfAnEarlierBattleDoesNotHoldTheNextMissionsCheckpointsAWaveBack)
{
    start();
    struct sCase
    {
        const char* left;
        void (*leave)();
        // Whether the box is still remembered until the next mission starts.
        bool remembered;
    };
    // How the battle with the dropped prize box was left before the next mission started.
    const sCase cases[] = {
        {"its checkpoint deleted (the map starting another mission)", [] { ASSERT_TRUE(deleteMissionSave()); }, false},
        {"its checkpoint gone by other means", [] { ASSERT_TRUE(Engine::iFileManager::getInstance()->deleteFile(getMissionSavePath())); }, true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.left);
        ASSERT_TRUE(m_screen->loadWorld(0, 0));
        ASSERT_TRUE(hasMissionSave());
        getEnemyManager()->setPrizeBoxDropped(true);
        c.leave();
        EXPECT_EQ(m_screen->isPrizeBoxDropped(), c.remembered);
        ASSERT_TRUE(m_screen->loadWorld(0, 1));
        ASSERT_GE(m_screen->getWorld()->getWavesCount(), 2);
        ASSERT_TRUE(m_screen->startWave(1));
        EXPECT_EQ(word(readSave(), 8), 1) << "the second mission";
        EXPECT_EQ(word(readSave(), 16), 1) << "its second wave, not the cleared first one";
        reenter();
        EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
    }
}

TEST_F(MissionSaveTest, TheEndOfAMissionDeletesItsCheckpoint)
{
    start();
    m_state->setLives(1);
    tap(SDL_SCANCODE_2, SDLK_2);
    EXPECT_TRUE(stepUntil([&] { return m_screen->getState() != cGame::kRunning; }, 600.0f));
    EXPECT_EQ(m_screen->getState(), cGame::kDefeat);
    EXPECT_FALSE(hasMissionSave());
    reenter();
    EXPECT_EQ(m_state->getLives(), 20) << "a lost mission starts again";
}

TEST_F(MissionSaveTest, AResurrectedBaseRestartsItsWaveAndItsLivesAreInTheCheckpoint)
{
    start();
    const auto [money, lives] = playToSecondWave();
    stepFor(2.0f);
    m_state->setLives(1);
    ASSERT_NE(lives, 15);
    m_screen->resurrect(15);
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
    EXPECT_EQ(m_state->getGameMoney(), money);
    EXPECT_EQ(m_state->getLives(), 15);
    // Left at once and started again: the resurrection is not lost.
    reenter();
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1);
    EXPECT_EQ(m_state->getLives(), 15);
}

TEST_F(MissionSaveTest, AResurrectionWithoutACheckpointGivesTheFieldsHeroBackToItsSlotAndShowsTheWaveAfresh)
{
    start(0, 1, [](cGameState& state) { state.setSlotHeroTower(1, cHeroTowerProperties(0, 0.0f, 0, 1, nullptr)); });
    loadTowersHierarchies(true);
    cTowersBarV1* bar = m_screen->getTowersBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->countFilledHeroSlots(), 1);
    ASSERT_NE(m_screen->getMainWaveMarker(), nullptr);
    ASSERT_TRUE(m_screen->getMainWaveMarker()->getFlyingMarkers().empty()) << "a mission's first wave shows its row only";

    // The hero goes from its slot onto a tower place.
    std::vector<Engine::cVector2> places;
    m_screen->getWorld()->collectCellCentres(1, places);
    ASSERT_FALSE(places.empty());
    m_state->setGameMoney(1000);
    m_state->setSelectedSlot(-1);
    getTowersManager()->createFloatingTower(0, cTowersManager::kFloatingHero, 0);
    getTowersManager()->placeFloatingTower(true, places.front(), kFrame);
    getTowersManager()->placeFloatingTower(false, places.front(), kFrame);
    ASSERT_EQ(getTowersManager()->getTowers().size(), 1u);
    ASSERT_EQ(m_state->getSlotHeroTower(1).m_kind, -1) << "its slot is empty while it stands";

    // The wave has no checkpoint (it could not be written): the wave starts again as it is.
    deleteMissionSave();
    ASSERT_FALSE(hasMissionSave());
    m_screen->resurrect(5);
    EXPECT_TRUE(getTowersManager()->getTowers().empty());
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, 0) << "the hero is back in its slot";
    cTowerHeroSlot* view = bar->getHeroSlots()->getSlotView(1);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    ASSERT_NE(m_screen->getMainWaveMarker(), nullptr);
    EXPECT_TRUE(m_screen->getMainWaveMarker()->getFlyingMarkers().empty()) << "the restarted wave shows its row as at its start";
    EXPECT_FALSE(m_screen->getMainWaveMarker()->getRow().empty());
}

TEST_F(MissionSaveTest, ResurrectingTowersRaisesTheWrecks)
{
    start();
    loadTowersHierarchies(true);
    const Engine::cVector2 at(330.0f, 340.0f);
    cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
    ASSERT_NE(tower, nullptr);
    getTowersManager()->addTower(tower);
    tower->setHealth(-1.0f);
    frame();
    ASSERT_EQ(getTowersManager()->getDestroyedTowers().size(), 1u);
    m_screen->resurrectTowers();
    EXPECT_TRUE(getTowersManager()->getDestroyedTowers().empty());
    EXPECT_EQ(getTowersManager()->getTowers(), std::vector<cTowerBase*>{tower});
}
