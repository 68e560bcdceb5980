// The sound manager over the real OpenAL null driver: the pool of 24 sources, pausing with the
// window, music, volumes from the user's settings, and a silent manager without any device.
#include "sound/soundmanager.h"

#include "audio/audiodevice.h"
#include "debug.h"
#include "resource/soundresource.h"

#include "soundtestkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;
using namespace soundtest;

namespace
{
    // Drives the sound manager through the real library and checks what the sources do. The
    // fixture's start() brings up the resources first and the manager second, after which an audio
    // device must exist; tests add their files before it. Sounds made by a test go through own(),
    // which keeps them until TearDown removes them ahead of the manager. Playback runs in real
    // time, so a test that needs a sound to end calls update() in a loop until its source is free.
    // The case without a device runs in a child process and reports through its exit code.
    class cTestSoundManager : public cSoundManager
    {
    public:
        using cSoundManager::findSource;
        using cSoundManager::getMusicSource;
    };

    // 4 ms at 44 100 Hz: the null driver plays in real time.
    const std::string kShortWave = wave16(1, 44100, 176);

    // The handler is a plain function and cannot reach the fixture, so failed assertions are
    // collected here. SetUp empties the list for each test of the fixture.
    std::vector<std::string> g_assertions;
    void captureAssertion(const char* expression, const char*, int) { g_assertions.push_back(expression); }

    class SoundManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_assertions.clear();
            setAssertHandler(captureAssertion);
            m_folder.writeData("short.wav", kShortWave);
        }
        // The order matters: sounds give their sources back to the manager when deleted, so they
        // go first. The manager writes its volumes to the settings when it is destroyed, so the
        // folder is stopped after it. The handler goes last and still catches assertions raised on
        // the way.
        void TearDown() override
        {
            m_sounds.clear();
            m_folder.stopResources();
            m_manager.reset();
            m_folder.stop();
            setAssertHandler(nullptr);
        }

        // Kept out of SetUp so that a test can write more files first. The ASSERT ends this helper
        // alone, not the test that called it.
        void start()
        {
            m_folder.start();
            m_manager = std::make_unique<cTestSoundManager>();
            ASSERT_NE(getAudioDevice(), nullptr) << "the null driver must give an output";
        }

        // A sound owned by the test.
        cSound* own(cSound* sound)
        {
            m_sounds.emplace_back(sound);
            return sound;
        }

        cSoundFolder m_folder;
        std::unique_ptr<cTestSoundManager> m_manager;
        std::vector<std::unique_ptr<cSound>> m_sounds;
    };
}

TEST_F(SoundManagerTest, TwentyFifthSoundWaitsForAFreeSource)
{
    start();
    cSoundResource* resource = m_folder.resources().getSound("short.wav");
    ASSERT_NE(resource->getAudioBuffer(), nullptr);

    // 23 looping sounds and one that ends by itself fill the pool.
    for (int i = 0; i < 23; ++i)
        ASSERT_TRUE(own(m_manager->createSound("short.wav", true))->play()) << i;
    cSound* ending = own(m_manager->createAndPlay(resource, false, true));
    ASSERT_TRUE(ending->isPlaying());

    cSound* extra = own(m_manager->createSound("short.wav", true));
    // A full pool refuses with false, whether the sound is an object or a bare resource.
    EXPECT_FALSE(m_manager->play(extra));
    EXPECT_FALSE(extra->isPlaying());
    EXPECT_FALSE(m_manager->playSoundResource(resource));

    // The update after the short sound ended frees its source.
    ASSERT_TRUE(waitFor([&] { m_manager->update(); return !ending->isPlaying(); }));
    EXPECT_TRUE(extra->play());
    iAudioSource* source = m_manager->findSource(extra);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(extra->play()) << "playing again restarts it";
    // A restart keeps its source. The pool is full again here, so needing a second one would fail.
    EXPECT_EQ(m_manager->findSource(extra), source);

    // A sound deleted while it plays gives its source back.
    m_sounds.erase(m_sounds.begin());
    EXPECT_TRUE(m_manager->playSoundResource(resource));
    EXPECT_FALSE(m_manager->playSoundResource(resource));
    // The fire-and-forget sound ends and leaves its source free again.
    ASSERT_TRUE(waitFor([&] {
        // A finished source comes free in update(), so each round calls it before trying again.
        // The successful try is itself the proof and uses that source.
        m_manager->update();
        if (!m_manager->playSoundResource(resource))
            return false;
        return true;
    }));
}

TEST_F(SoundManagerTest, SoundPausedByItsOwnerStaysPausedThroughDeactivation)
{
    start();
    cSound* held = own(m_manager->createSound("short.wav", true));
    cSound* other = own(m_manager->createSound("short.wav", true));
    ASSERT_TRUE(held->play());
    ASSERT_TRUE(other->play());
    // The owner's pause is made of this flag and the pause() call; reactivation must resume the
    // other sound and leave this one held.
    held->m_paused = true;
    m_manager->pause(held);

    m_manager->setPaused(true);
    EXPECT_TRUE(m_manager->findSource(held)->isPaused());
    EXPECT_TRUE(m_manager->findSource(other)->isPaused());
    m_manager->update(); // nothing happens while paused: both keep their sources
    // A sound counts as playing as long as it holds a source, even a paused one.
    EXPECT_TRUE(held->isPlaying());
    EXPECT_TRUE(other->isPlaying());

    m_manager->setPaused(false);
    EXPECT_TRUE(m_manager->findSource(held)->isPaused());
    EXPECT_TRUE(m_manager->findSource(other)->isPlaying());

    EXPECT_TRUE(held->play());
    EXPECT_FALSE(held->m_paused);
    EXPECT_TRUE(m_manager->findSource(held)->isPlaying());
    held->stop();
    EXPECT_FALSE(held->isPlaying());
}

TEST_F(SoundManagerTest, VolumeChangesReachPlayingSoundsAtTheNextUpdate)
{
    start();
    cSound* sound = own(m_manager->createSound("short.wav", true));
    sound->m_volume = 0.5f;
    ASSERT_TRUE(sound->play());
    iAudioSource* source = m_manager->findSource(sound);
    EXPECT_FLOAT_EQ(source->getGain(), 0.5f);

    m_manager->setSoundVolume(0.5f);
    sound->m_pitch = 2.0f;
    // The source still has the old gain: the setter stores the value and update() passes it on.
    // Then it is 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(source->getGain(), 0.5f);
    m_manager->update();
    EXPECT_FLOAT_EQ(source->getGain(), 0.25f);
    EXPECT_FLOAT_EQ(source->getPitch(), 2.0f);

    // A caller's volume outside 0 to 1 is reported and brought back in.
    m_manager->setSoundVolume(-2.0f);
    m_manager->setMusicVolume(7.0f);
    EXPECT_EQ(m_manager->getSoundVolume(), 0.0f);
    EXPECT_EQ(m_manager->getMusicVolume(), 1.0f);
    // One report for -2 and one for 7; the earlier 0.5 raised none.
    EXPECT_EQ(g_assertions.size(), 2u);
}

TEST_F(SoundManagerTest, MusicStartedWhileInactiveWaitsForActivation)
{
    m_folder.writeData("music/theme.ogg", encodeOgg(2, 22050, 2000));
    start();
    iAudioSource* music = m_manager->getMusicSource();
    ASSERT_NE(music, nullptr);

    m_manager->setPaused(true);
    m_manager->playMusic("music/theme.ogg");
    // The music is loaded at once though the window is inactive, and is held paused until
    // setPaused(false).
    EXPECT_TRUE(music->hasBuffer());
    EXPECT_TRUE(music->isPaused());
    m_manager->setPaused(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->isLooping());

    m_manager->setMusicEnabled(false);
    // Switching music off drops the buffer but not the name, so switching it on needs no new
    // playMusic().
    EXPECT_FALSE(music->hasBuffer());
    m_manager->setMusicEnabled(true);
    EXPECT_TRUE(music->isPlaying()) << "the remembered music starts again";

    // Music that does not decode leaves silence, not the old music.
    m_manager->playMusic("music/missing.ogg");
    EXPECT_FALSE(music->hasBuffer());
}

TEST_F(SoundManagerTest, VolumesFromSettingsAreKeptWithinRange)
{
    struct sCase
    {
        const char* sound; // "" reads as a missing key
        const char* music;
        float soundVolume, musicVolume;
    };
    // The music falls back on the sound volume when its own text is not a number: "quiet" beside
    // 0.5 gives 0.5, while "loud" for the sound gives 1.
    const sCase cases[] = {
        {"1.5", "", 1.0f, 1.0f},       // capped; the music takes the sound volume
        {"-0.5", "", 0.0f, 0.0f},      // user-edited below zero
        {"0.25", "-3", 0.25f, 0.0f},
        {"loud", "2", 1.0f, 1.0f},     // text keeps the default
        {"0.5", "quiet", 0.5f, 0.5f},
        {"0.75", "0.125", 0.75f, 0.125f},
        {"", "", 1.0f, 1.0f},
    };
    // The folder is started without a manager, because each case needs a new one built after its
    // settings are in place.
    m_folder.start();
    cSettings& settings = m_folder.settings();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "Sound=\"" << c.sound << "\" Music=\"" << c.music << "\"");
        settings.setString("Sound", "Sound", c.sound);
        settings.setString("Sound", "Music", c.music);
        m_manager = std::make_unique<cTestSoundManager>();
        EXPECT_EQ(m_manager->getSoundVolume(), c.soundVolume);
        EXPECT_EQ(m_manager->getMusicVolume(), c.musicVolume);
        m_manager.reset();

        // Shut-down writes the volumes in force back.
        float sound = -1.0f, music = -1.0f;
        // The start value of -1 lies outside the range, so a key that was not written back cannot
        // pass.
        EXPECT_TRUE(settings.getFloat("Sound", "Sound", sound, 0.0f, 1.0f));
        EXPECT_TRUE(settings.getFloat("Sound", "Music", music, 0.0f, 1.0f));
        EXPECT_EQ(sound, c.soundVolume);
        EXPECT_EQ(music, c.musicVolume);
    }
    // Settings out of range are corrected without an assertion, unlike values given to the
    // setters. The message is built just on failure, when the list has a first element.
    EXPECT_TRUE(g_assertions.empty()) << g_assertions.front();
}

namespace
{
    // The manager's life with no output at all; returns the count of broken expectations, each
    // told on standard error.
    int runWithoutDevice()
    {
        int broken = 0;
        // Expectations are counted by hand because the parent process sees only the exit code and
        // the standard error of this one.
        auto check = [&](bool ok, const char* what) {
            if (!ok)
            {
                std::fprintf(stderr, "broken: %s\n", what);
                ++broken;
            }
        };
        cSoundFolder folder;
        folder.writeData("short.wav", kShortWave);
        folder.writeData("music.ogg", encodeOgg(1, 22050, 500));
        folder.start();
        check(!createAudioDevice() && getAudioDevice() == nullptr, "no device opens");
        {
            // The inner block destroys the manager before the settings are read below.
            cTestSoundManager manager;
            check(getAudioDevice() == nullptr && manager.getMusicSource() == nullptr, "the manager holds no device");
            cSoundResource* resource = folder.resources().getSound("short.wav");
            check(resource->getAudioBuffer() == nullptr, "a resource without buffer");
            check(manager.createSound("short.wav", true) == nullptr, "no sound is made");
            check(manager.createAndPlay(resource, false, true) == nullptr, "nothing to play");
            check(!manager.playSoundResource(resource), "fire and forget refused");
            manager.playSound("short.wav");
            manager.playMusic("music.ogg");
            manager.setMusicEnabled(false);
            manager.setMusicEnabled(true);
            manager.setPaused(true);
            manager.setPaused(false);
            manager.setSoundVolume(0.5f);
            manager.update();
            cSound orphan(resource, false);
            check(!orphan.play() && !orphan.isPlaying(), "a sound made by hand does not play");
            check(manager.getMusicVolume() == 0.0f, "no music volume without music");
            folder.stopResources();
        }
        std::string written;
        // A silent run must leave the user's stored volumes alone.
        check(!folder.settings().getString("Sound", "Sound", written), "nothing is written back");
        return broken;
    }
}

TEST(SoundWithoutDevice, ManagerStaysSilentAndWorking)
{
    // The library picks its driver once per process, so the case runs in a child process
    // started afresh with a driver list that names no real driver.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* previous = std::getenv("ALSOFT_DRIVERS");
    // Copied because setenv can invalidate the pointer; the optional keeps an unset variable apart
    // from an empty one.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // The exit code is the number of broken expectations. EXPECT rather than ASSERT lets the
    // environment be restored after a failure too.
    EXPECT_EXIT(std::exit(runWithoutDevice()), ::testing::ExitedWithCode(0), "");
    if (saved)
        setenv("ALSOFT_DRIVERS", saved->c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
}

TEST_F(SoundManagerTest, ASoundOrMusicRemovedAfterTheIndexWasBuiltPlaysSilent)
{
    m_folder.writeData("gone.wav", kShortWave);
    m_folder.writeData("music/gone.ogg", encodeOgg(1, 22050, 500));
    start();
    m_folder.removeData("gone.wav");
    m_folder.removeData("music/gone.ogg");

    cSoundResource* sound = nullptr;
    ASSERT_NO_THROW(sound = m_folder.resources().getSound("gone.wav"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getAudioBuffer(), nullptr);
    EXPECT_NO_THROW(m_manager->playSoundResource(sound));
    EXPECT_NO_THROW(m_manager->playMusic("music/gone.ogg"));
    EXPECT_FALSE(m_manager->getMusicSource()->hasBuffer());
    // The rest of the sounds still play.
    EXPECT_NE(m_folder.resources().getSound("short.wav")->getAudioBuffer(), nullptr);
}
