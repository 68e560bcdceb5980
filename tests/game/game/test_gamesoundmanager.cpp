// Named game sounds over the real sound manager on OpenAL's null driver: the timeout and the
// instance cap, the turn that moves on when a play is refused, duplicate names, files from
// children, names without files, the menu-music switch, the New Year show playing by name, and
// the default content naming a file for every sound the battle plays by name.
#include "common/gamesoundmanager.h"
#include "effects/santaclauseffect.h"

#include "audio/audiodevice.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"

#include "soundtestkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace soundtest;

namespace
{
    // 4 ms at 44 100 Hz ends almost at once; 2 s keeps playing through a case.
    const std::string kShortWave = wave16(1, 44100, 176);
    const std::string kLongWave = wave16(1, 44100, 88200);

    // The using-declaration makes the music source accessor callable from the cases, which look at
    // the source directly to see whether music is loaded or playing.
    class cTestSoundManager : public Engine::cSoundManager
    {
    public:
        using Engine::cSoundManager::getMusicSource;
    };

    // The sound files are written in the constructor, but the managers wait for start(), because
    // each case brings its own sound table and that table must be on disk before the game sound
    // manager is built.
    class GameSoundTest : public ::testing::Test
    {
    protected:
        GameSoundTest()
        {
            for (const char* name : {"a.wav", "b.wav", "c.wav"})
                m_folder.writeData(std::string("sounds/") + name, kShortWave);
            m_folder.writeData("sounds/long.wav", kLongWave);
            m_folder.writeData("sounds/long2.wav", kLongWave);
            // A file that exists but holds no samples: the engine makes no sound of it.
            m_folder.writeData("sounds/broken.wav", "RIFF....WAVE");
        }
        // The order matters: the game manager tracks instances that belong to the engine's
        // manager, so it goes first. The resources are stopped while the engine's manager still
        // exists, and the folder is closed last.
        ~GameSoundTest() override
        {
            m_game.reset();
            m_folder.stopResources();
            m_engine.reset();
            m_folder.stop();
        }

        // Takes the elements to put inside the sounds node, so a case passes its whole table in
        // one call. The engine's manager is created before the game's, which plays through it. The
        // returned reference lives until the fixture is destroyed.
        cGameSoundManager& start(const std::string& sounds)
        {
            m_folder.writeData("sounds/soundmanager.xml", "<soundmanager><sounds>" + sounds + "</sounds></soundmanager>");
            m_folder.start();
            m_engine = std::make_unique<cTestSoundManager>();
            EXPECT_NE(Engine::getAudioDevice(), nullptr) << "the null driver must give an output";
            m_game = std::make_unique<cGameSoundManager>();
            return *m_game;
        }

        // A refused play gives null. Turning it into a text lets a comparison fail with a readable
        // message instead of dereferencing the pointer.
        static std::string fileOf(Engine::cSound* sound) { return sound ? sound->m_resource->getName() : "(none)"; }

        cSoundFolder m_folder;
        std::unique_ptr<cTestSoundManager> m_engine;
        std::unique_ptr<cGameSoundManager> m_game;
    };
}

TEST_F(GameSoundTest, TimeoutRefusesPlaysUntilTheFrameTimesReachIt)
{
    // The cap of 9 is out of reach here, so each null can only come from the timeout. The refused
    // plays at 0.3 and 0.4 must not restart the wait: if they did, only 0.1 s would have passed at
    // t = 0.5 and the last play would be refused too.
    cGameSoundManager& game = start("<s name=\"shot\" filename=\"sounds/long.wav\" timeout=\"0.5\" max_count=\"9\"/>");
    EXPECT_NE(game.play("shot"), nullptr) << "t = 0";
    game.update(0.3f);
    EXPECT_EQ(game.play("shot"), nullptr) << "t = 0.3";
    game.update(0.1f);
    EXPECT_EQ(game.play("shot"), nullptr) << "t = 0.4";
    game.update(0.1f);
    EXPECT_NE(game.play("shot"), nullptr) << "t = 0.5";
}

TEST_F(GameSoundTest, InstanceCapFreesAPlaceOnceAnEndedInstanceIsPruned)
{
    // The short file lets an instance end by itself within the case. A max_count of 0 means no
    // cap, not that nothing may play.
    cGameSoundManager& game = start("<s name=\"boom\" filename=\"sounds/a.wav\" max_count=\"2\"/>"
                                    "<s name=\"loop\" filename=\"sounds/long.wav\" max_count=\"0\"/>");
    Engine::cSound* first = game.play("boom");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(game.play("boom"), nullptr);
    EXPECT_EQ(game.play("boom"), nullptr) << "two are tracked until an update prunes them";
    // The engine frees the sources of ended sounds in its own frame update.
    ASSERT_TRUE(waitFor([&] { m_engine->update(); return !m_engine->isPlaying(first); }));
    // Two updates are needed, in this order: the engine's lets the sound count as ended, then the
    // game manager's drops ended instances from its own tracking, which is what the cap is
    // measured against.
    game.update(0.016f);
    EXPECT_NE(game.play("boom"), nullptr);

    // Null has a second meaning here: an uncapped sound returns no instance even when it is not
    // refused, so the caller gets no handle to release it with, even for a looped play.
    EXPECT_EQ(game.play("loop", true), nullptr) << "uncapped: fire and forget, nothing returned";
    EXPECT_EQ(game.play("loop", true), nullptr);
}

TEST_F(GameSoundTest, RefusedPlayStillMovesTheTurnOn)
{
    // The files take turns in document order. The first play uses file 0, the refused one uses up
    // file 1, and the third gets file 2. The first file is a long one so that its instance cannot
    // end early and free the place.
    cGameSoundManager& game = start("<s name=\"turn\" max_count=\"1\"><f filename=\"sounds/long.wav\"/>"
                                    "<f filename=\"sounds/b.wav\"/><f filename=\"sounds/long2.wav\"/></s>");
    Engine::cSound* first = game.play("turn");
    EXPECT_EQ(fileOf(first), "sounds/long.wav");
    EXPECT_EQ(game.play("turn"), nullptr) << "refused: one plays";
    // Releasing an instance frees its place at once: no update runs between this call and the next
    // play.
    game.releaseSoundInstance(first);
    EXPECT_EQ(fileOf(game.play("turn")), "sounds/long2.wav") << "the refused play used file 1's turn";
}

TEST_F(GameSoundTest, SoundThatCannotBeMadeTakesNoPlaceOfTheCap)
{
    // The file in the filename attribute takes its turn before those of the children, so the first
    // play meets the broken file and the second the good one. If the failed play counted against
    // the cap of 1, the second would return null.
    cGameSoundManager& game = start("<s name=\"hit\" filename=\"sounds/broken.wav\" max_count=\"1\"><f filename=\"sounds/long.wav\"/></s>");
    EXPECT_EQ(game.play("hit"), nullptr) << "no samples, no instance";
    EXPECT_EQ(fileOf(game.play("hit")), "sounds/long.wav") << "the cap's one place is still free";
}

TEST_F(GameSoundTest, FirstDefinitionOfANameWinsAndChildrenAloneGiveTheFiles)
{
    // The two definitions of "twice" differ in both file and cap, so the checks can tell which one
    // is in force: the second would give a.wav and allow five instances. For "kids" the cap of 5
    // leaves room for three plays, enough to see the turn wrap from the last file back to the
    // first.
    cGameSoundManager& game = start("<s name=\"twice\" filename=\"sounds/long.wav\" max_count=\"1\"/>"
                                    "<s name=\"twice\" filename=\"sounds/a.wav\" max_count=\"5\"/>"
                                    "<s name=\"kids\" max_count=\"5\"><f filename=\"sounds/long.wav\"/><f filename=\"sounds/long2.wav\"/></s>"
                                    "<s name=\"Kids\" filename=\"sounds/a.wav\"/>");
    EXPECT_EQ(fileOf(game.play("twice")), "sounds/long.wav");
    EXPECT_EQ(game.play("twice"), nullptr) << "the first element's cap of 1";
    EXPECT_EQ(fileOf(game.play("kids")), "sounds/long.wav");
    EXPECT_EQ(fileOf(game.play("kids")), "sounds/long2.wav");
    EXPECT_EQ(fileOf(game.play("kids")), "sounds/long.wav");
    EXPECT_TRUE(game.hasSound("Kids")) << "names are case-sensitive";
}

TEST_F(GameSoundTest, NamesWithoutLoadedFilesAreKnownButPlayNothing)
{
    // One file does not exist and the other exists but is not audio. Neither can be played, yet
    // the name stays known: hasSound() tells that the table has an element of that name, not that
    // a play will succeed.
    cGameSoundManager& game = start("<s name=\"ghost\" filename=\"sounds/missing.wav\" max_count=\"1\"><f filename=\"sounds/soundmanager.xml\"/></s>"
                                    "<s name=\"empty\"/>");
    for (const char* name : {"ghost", "empty"})
    {
        EXPECT_TRUE(game.hasSound(name)) << name;
        EXPECT_EQ(game.play(name), nullptr) << name;
    }
    EXPECT_FALSE(game.hasSound("nobody"));
    EXPECT_EQ(game.play("nobody"), nullptr);
    // Only the address of this integer is used, as a non-null pointer the manager never handed
    // out. The release must therefore look the pointer up by value and leave it alone when it is
    // not found, without reading through it.
    int stranger = 0;
    game.releaseSoundInstance(reinterpret_cast<Engine::cSound*>(&stranger));
}

TEST_F(GameSoundTest, EveryPartWorksWithoutTheFileOrTheSoundOutput)
{
    // The folder starts without a sound table, and no engine sound manager is created. The calls
    // with no check after them only have to return.
    m_folder.start();
    cGameSoundManager game;
    EXPECT_FALSE(game.hasSound("build_tower"));
    EXPECT_EQ(game.play("build_tower"), nullptr);
    game.update(1.0f);
    playMenuMusic(true);
    playMenuMusic(false);
}

TEST_F(GameSoundTest, MenuMusicStartsOnceAndStopsOnlyWhatItStarted)
{
    m_folder.writeData("sounds/menu.ogg", encodeOgg(1, 22050, 4000));
    cGameSoundManager& game = start("");
    (void)game;
    // The music name is set through free functions and outlives the fixture, so the old one is
    // kept here and put back at the end for the cases that follow.
    const std::string previous = getMenuMusicName();
    setMenuMusicName("sounds/menu.ogg");
    Engine::iAudioSource* music = m_engine->getMusicSource();
    ASSERT_NE(music, nullptr);

    playMenuMusic(false);
    EXPECT_FALSE(music->hasBuffer()) << "stopping before any start does nothing";
    playMenuMusic(true);
    EXPECT_TRUE(music->isPlaying());
    // This stops the music behind the switch's back. The switch keeps its own on/off state and
    // does not ask the source, so music stopped this way comes back only after the switch is
    // turned off and on again.
    m_engine->stopMusic();
    playMenuMusic(true);
    EXPECT_FALSE(music->hasBuffer()) << "the switch thinks it plays: the second start does nothing";
    playMenuMusic(false);
    playMenuMusic(true);
    EXPECT_TRUE(music->isPlaying());
    playMenuMusic(false);
    EXPECT_FALSE(music->hasBuffer());
    setMenuMusicName(previous);
}

TEST_F(GameSoundTest, TheNewYearShowPlaysItsSoundsByTheirGameNames)
{
    cGameSoundManager& game = start("<sound name=\"stars\" filename=\"sounds/a.wav\"/>");
    // The effect is given no manager, only a sound name, so the manager has to be installed
    // globally first. It is taken out again before the fixture destroys it, which keeps the global
    // pointer from dangling.
    setGameSoundManager(&game);
    std::vector<std::string> played;
    // The lambda captures nothing, and the list it fills arrives through the context pointer given
    // as the second argument.
    game.setPlayObserver([](void* context, const std::string& name, bool) { static_cast<std::vector<std::string>*>(context)->push_back(name); },
                         &played);
    struct cShow : cSantaClausEffect
    {
        using cSantaClausEffect::playSound;
    } show;
    show.playSound("stars");
    setGameSoundManager(nullptr);
    EXPECT_EQ(played, std::vector<std::string>{"stars"});
}

TEST(GameSoundContent, EverySoundPlayedByNameHasAFileOfTheDefaultContent)
{
    // The default content lies outside the case's own folder, so its location comes from the
    // environment, and the case fails at once when the variable is not set.
    const char* data = std::getenv("QM_GAME_DATA");
    ASSERT_NE(data, nullptr) << "QM_GAME_DATA names the build's data folder";
    cSoundFolder folder;
    folder.writeData("sounds/soundmanager.xml", qmtest::readFile(std::string(data) + "/sounds/soundmanager.xml"));
    // Only these two folders are copied, under the same relative paths the table uses. A table
    // entry that names a file elsewhere would find nothing in the case's folder and fail the
    // decoding check below.
    for (const std::string folderName : {"sounds/game/", "sounds/gui/"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(data) + "/" + folderName))
            folder.writeData(folderName + entry.path().filename().string(), qmtest::readFile(entry.path().string()));
    folder.start();
    cTestSoundManager engine;
    {
        // The inner scope ends the game manager before stopResources() runs, while the engine's
        // manager is still alive: the same order as in the fixture's destructor.
        cGameSoundManager game;
        // The names the battle, its units and its dialogs play by literal.
        for (const char* name :
             {"freeze", "repair", "hand_of_god", "destroy_unit_god_mode", "ras_zaschitny_udar", "ras_voskrecshenie", "ressurect_tower",
              "explode_tower", "game_over", "mission_completed", "wave_boss_notification", "wave_start_aircraft", "explode_unit_soldier",
              "explode_unit_soldier_bonus0", "explode_unit_ground", "explode_unit_air", "explode_unit_prize_box", "fire_unit_tank_hit",
              "ras_god_killsolders", "ras_god_technika", "ras_god_loose", "build_tower", "upgrade_tower", "repair_tower", "sell_tower",
              "autorepair_tower", "ras_autorepear", "ready_to_upgrade", "comander_in_tower", "zvezda_fly", "next_mission_count_effect",
              "next_mission_final_effect", "lost_life", "unit_soldier_step", "unit_moto_engine", "unit_tank_light_engine",
              "unit_tank_heavy_engine", "unit_sau_engine", "unit_machine_engine_2", "unit_aircraft_engine_1", "unit_aircraft_engine_4",
              "christmas_track_start"})
        {
            // This proves only that the name has an element in the table. Whether its files load
            // is covered by the pass over the filenames below.
            EXPECT_TRUE(game.hasSound(name)) << name;
        }
        // Every file the table names was synthesised and decodes.
        const std::string table = qmtest::readFile(std::string(data) + "/sounds/soundmanager.xml");
        // Searching the table as plain text catches each filename attribute in double quotes,
        // whether it stands on a sound element or on one of its children. Group 1 is the path
        // without the quotes.
        const std::regex filename("filename=\"([^\"]+)\"");
        int files = 0;
        for (auto it = std::sregex_iterator(table.begin(), table.end(), filename); it != std::sregex_iterator(); ++it, ++files)
        {
            // getSound() hands out a reference that has to be given back, so each resource is
            // released within its own pass, before the resources are stopped.
            Engine::cSoundResource* resource = folder.resources().getSound((*it)[1]);
            EXPECT_NE(resource->getAudioBuffer(), nullptr) << (*it)[1];
            resource->release();
        }
        // Guards the loop above: if the pattern stopped matching the table, no file would be
        // checked and the case would otherwise still pass.
        EXPECT_GT(files, 40);
    }
    // The menu music is not among the copied folders, so it is looked up in the data folder
    // itself, and only its presence is checked.
    EXPECT_TRUE(std::filesystem::exists(std::string(data) + "/sounds/music_menu.ogg"));
    folder.stopResources();
}
