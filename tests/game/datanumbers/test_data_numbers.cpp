// The number sweep: every numeric attribute of every XML file of the data folder the build made
// takes in turn the int range's ends, huge and tiny floats, 0, -1 and a text that is no number,
// and the file is read by the game's own reader in the running game (the shell started on a
// profile, at the main menu) and used as the game uses it (sweepreaders.cpp; a battle's file by
// a mission whose towers are built, upgraded, repaired and sold and whose wave runs to its end,
// see sweeprunners.h). No case may crash, hang or, under the sanitizers, meet undefined
// behaviour; nor leave a price, a reward or a balance below 0 or past the int's end, a camera or
// a position that is not finite, or a wave or an ability that does not end within its bound of
// logic steps.
//
// The whole sweep is long: QM_DATA_NUMBERS_STRIDE=N takes every N-th case (CTest gives the normal
// build a share, the sanitizer build the whole, see tests/game/CMakeLists.txt), and the cases are
// dealt round-robin to QM_DATA_NUMBERS_PARTS parts, one test each, which CTest runs side by side
// as shards.
#include "../shell/shelltestkit.h"

#include "profilesweep.h"
#include "sweepcase.h"
#include "sweeprunners.h"

#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "common/tutorialmanager.h"
#include "enginestring.h"
#include "file/resource.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "ui/tooltip.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{
    using namespace shelltest;
    using namespace datanumbers;

    // How many parts the sweep is dealt into (QM_DATA_NUMBERS_PARTS, one test each; CTest runs
    // one a shard).
    int partsFromEnvironment()
    {
        const char* text = std::getenv("QM_DATA_NUMBERS_PARTS");
        return std::max(text ? std::atoi(text) : 1, 1);
    }
    const int kParts = partsFromEnvironment();
    // A case is a file read and a few frames: one that runs this long has hung.
    constexpr auto kHangGuard = std::chrono::seconds(120);

    // The case running now, for the report of a crash or a hang (written by a signal handler or
    // the sanitizers' death callback, so kept in a plain buffer).
    char s_current[2048] = "";

    void reportCurrent()
    {
        if (s_current[0] == '\0')
            return;
        const char prefix[] = "\nThe number sweep's case: ";
        ssize_t written = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
        written = write(STDERR_FILENO, s_current, std::strlen(s_current));
        written = write(STDERR_FILENO, "\n", 1);
        (void)written;
    }

#if defined(__SANITIZE_ADDRESS__)
}

// UBSan calls this before each report it prints (its halt does not run the death callback).
extern "C" void __ubsan_on_report()
{
    reportCurrent();
}

namespace
{
#else
    void onFatalSignal(int signal)
    {
        reportCurrent();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
#endif

    void installCrashReport()
    {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(&reportCurrent);
#else
        for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
            std::signal(signal, &onFatalSignal);
#endif
    }

    // Ends the process with the case's description when one case runs longer than the guard.
    class cHangGuard
    {
    public:
        cHangGuard()
            : m_thread([this] {
                  std::unique_lock<std::mutex> lock(m_mutex);
                  while (!m_stop)
                  {
                      m_wake.wait_for(lock, std::chrono::seconds(1));
                      if (m_running && std::chrono::steady_clock::now() - m_started > kHangGuard)
                      {
                          std::fprintf(stderr, "\nThe number sweep's case hangs (over %d s): %s\n",
                                       static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kHangGuard).count()), s_current);
                          std::_Exit(3);
                      }
                  }
              })
        {
        }
        ~cHangGuard()
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        void begin(const std::string& description)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::snprintf(s_current, sizeof(s_current), "%s", description.c_str());
            m_started = std::chrono::steady_clock::now();
            m_running = true;
        }
        void end()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
            s_current[0] = '\0';
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_wake;
        bool m_stop = false;
        bool m_running = false;
        std::chrono::steady_clock::time_point m_started;
        std::thread m_thread;
    };

    // Cases that found a fault, run whatever the stride (each by one part): the share a normal
    // build runs checks them every time. File, attribute, the element's path, value.
    struct sFoundCase
    {
        const char* file;
        const char* name;
        const char* path;
        const char* value;
    };
    constexpr sFoundCase kFoundCases[] = {
        {"mainmenu/achievements.xml", "item_offset", "list[0]", "-2147483648"},
        {"common/app_settings.xml", "APP_SETTINGS_SPLINE_PARAMETERS_COUNT", "common_settings[0]", "2147483647"},
        {"common/notifications.xml", "start", "", "-1e30"},
        {"common/notifications.xml", "target", "", "1e30"},
        {"common/notifications.xml", "speed", "", "1e-30"},
        {"game/smart_wave_generator.xml", "fhc", "", "0"},
        {"game/smart_wave_generator.xml", "afc", "", "1e30"},
        {"game/mission_score_ranges.xml", "value_min", "range[1]", "-2147483648"},
        {"game/units.xml", "kind", "units[0]/soldier[0]", "2147483647"},
        {"game/collections_edit_view.xml", "slots_in_use", "collections[0]/hero_deck[0]/worlds[0]/world[0]/slots_settings[0]", "2147483647"},
        {"game/game.xml", "freeze_slow_cooficent", "btnfreeze[0]", "-2147483648"},
        {"game/units.xml", "speed", "units[0]/soldier[0]", "0"},
        {"game/complexity.xml", "factor_speed_move", "easy[0]", "-1"},
        {"game/game.xml", "speed", "btnsecuritystrike[0]", "-2147483648"},
        {"game/game.xml", "time", "btngodhand[0]", "1e30"},
        {"game/world_0.xml", "start_time", "mission[1]/waves[0]/wave[0]/enemies[0]/entry[0]", "1e30"},
        {"game/world_1.xml", "delta_time", "mission[1]/waves[0]/wave[0]/enemies[0]/entry[0]", "1e30"},
        {"game/worlds.xml", "world_number", "worlds[0]/world[0]", "1e30"},
    };

    bool isFoundCase(const sSweepCase& c)
    {
        for (const sFoundCase& found : kFoundCases)
            if (c.file == found.file && c.attribute->name == found.name && c.attribute->path == found.path && c.value == found.value)
                return true;
        return false;
    }

    // Profile entries that found a fault, run whatever the stride (each by one part): entry, value.
    constexpr std::pair<const char*, const char*> kFoundProfileCases[] = {
        {"HALLOWEEN_2014_PUMPKINS_COUNT", "-2147483648"},
    };

    bool isFoundProfileCase(const std::string& entry, const std::string& value)
    {
        for (const auto& [name, found] : kFoundProfileCases)
            if (entry == name && value == found)
                return true;
        return false;
    }

    int strideFromEnvironment(const char* name = "QM_DATA_NUMBERS_STRIDE")
    {
        const char* text = std::getenv(name);
        const int stride = text ? std::atoi(text) : 1;
        return std::max(stride, 1);
    }

    class DataNumbers : public ShellTest, public ::testing::WithParamInterface<int>
    {
    protected:
        std::string dataPath(const std::string& file) const { return m_app + "data/" + file; }

        // Every picture of the data folder stays loaded for the rest of the sweep: a screen gives
        // its pictures back when it is left, and loading them again for each case would be most
        // of the sweep's time. The readers still ask for each of them by name.
        void keepPictures()
        {
            namespace fs = std::filesystem;
            const fs::path root = m_app + "data";
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file() && entry.path().extension() == ".png")
                    m_kept.push_back(Engine::iResourceManager::getInstance()->getTexture(entry.path().lexically_relative(root).generic_string()));
        }

        std::vector<Engine::cTexture*> m_kept;

        // The XML files of the data folder, by name relative to it.
        std::set<std::string> dataXmlFiles() const
        {
            namespace fs = std::filesystem;
            std::set<std::string> files;
            const fs::path root = m_app + "data";
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file() && entry.path().extension() == ".xml")
                    files.insert(entry.path().lexically_relative(root).generic_string());
            return files;
        }
    };

    TEST_P(DataNumbers, EveryNumberOfEveryDataFileIsHeld)
    {
        const int part = GetParam();
        const int stride = strideFromEnvironment();

        // Every XML file of the data folder has a reader (an atlas map holds no attribute to set).
        std::set<std::string> covered;
        for (const sReader& reader : readers())
            covered.insert(reader.file);
        for (const std::string& file : dataXmlFiles())
            EXPECT_TRUE(covered.count(file) || isAtlasMap(file, m_app + "data")) << file << ": a data file the sweep has no reader for";

        const std::string folder = m_dir + "/home/quillmarch/profiles/";
        qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
        qmtest::writeFile(folder + "00000001.xml", kTesterProperties);
        installCrashReport();
        cHangGuard guard;
        // To look at one file or one case: QM_DATA_NUMBERS_FILE=name, QM_DATA_NUMBERS_CASE=a part
        // of its description ("game/units.xml:12 health=\"1e30\"").
        const char* only = std::getenv("QM_DATA_NUMBERS_FILE");
        const char* onlyCase = std::getenv("QM_DATA_NUMBERS_CASE");
        long long index = 0;
        int ran = 0;
        // The files the engine reads as it starts first (an engine and the shell's start per case),
        // then the others in the running game.
        for (const eReaderPhase phase : {eReaderPhase::kEngineStart, eReaderPhase::kInGame})
        {
            if (phase == eReaderPhase::kInGame)
            {
                ASSERT_NO_FATAL_FAILURE(startToMainMenu());
                keepPictures();
                // The hints of a first mission would hold the battle until dismissed.
                if (cTutorialManager* tutorials = getTutorialManager())
                    for (int id = 0; id < 32; ++id)
                        tutorials->setEnabled(id, false);
            }
            for (const sReader& reader : readers())
            {
                if (reader.phase != phase || (only && reader.file != only))
                    continue;
                const std::string original = qmtest::readFile(dataPath(reader.file));
                ASSERT_FALSE(original.empty()) << reader.file << ": not in the data folder";
                const std::vector<sNumericAttribute> attributes = findNumericAttributes(original);
                dropDocument(reader.file, false);
                const auto fileStarted = std::chrono::steady_clock::now();
                const int ranBefore = ran;
                for (const sNumericAttribute& attribute : attributes)
                    for (const std::string& value : extremeValues())
                    {
                        const long long at = index++;
                        sSweepCase sweepCase{reader.file, &attribute, value};
                        const std::string description = sweepCase.describe();
                        const bool inShare = at % stride == 0 ? (at / stride) % kParts == part : isFoundCase(sweepCase) && at % kParts == part;
                        if (onlyCase ? description.find(onlyCase) == std::string::npos : !inShare)
                            continue;
                        SCOPED_TRACE(description);
                        ASSERT_TRUE(qmtest::writeFile(dataPath(reader.file), withValue(original, attribute, value)));
                        guard.begin(description);
                        if (phase == eReaderPhase::kEngineStart)
                        {
                            ASSERT_NO_FATAL_FAILURE(startEngine());
                            // The staged initialisation, one step a frame; its last step makes
                            // the hint bubbles.
                            for (int i = 0; i < 600 && !getToolTip(); ++i)
                                frame();
                            reader.read(sweepCase);
                            stopEngine();
                        }
                        else
                        {
                            try
                            {
                                reader.read(sweepCase);
                            }
                            catch (const Engine::cString<char>& message)
                            {
                                ADD_FAILURE() << "the game threw: " << std::string(message);
                            }
                            catch (const std::exception& exception)
                            {
                                ADD_FAILURE() << "the game threw: " << exception.what();
                            }
                            dropDocument(reader.file, true);
                            expectBalancesHeld();
                        }
                        guard.end();
                        ++ran;
                        ASSERT_FALSE(HasFatalFailure());
                    }
                ASSERT_TRUE(qmtest::writeFile(dataPath(reader.file), original));
                if (phase == eReaderPhase::kInGame)
                    dropDocument(reader.file, true);
                if (reader.restore)
                    reader.restore();
                const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - fileStarted);
                std::printf("%s: %d cases, %.1f s\n", reader.file.c_str(), ran - ranBefore, static_cast<double>(took.count()) / 1000.0);
                std::fflush(stdout);
            }
        }
        std::printf("%d cases of %lld ran (every %d-th, part %d of %d)\n", ran, index, stride, part, kParts);
    }

    // The profile sweep: every numeric entry of a rich profile (profilesweep.h) takes in turn the
    // int range's ends, -1, 0 and a text that is no number, and the running game opens it as it
    // opens a profile the player chose (the real load) and goes through what reads it
    // (useOpenProfile). No case may crash, hang or meet undefined behaviour, and the load itself
    // lowers no balance. QM_PROFILE_NUMBERS_STRIDE takes every N-th case, dealt to the parts as
    // the data files' cases are; QM_DATA_NUMBERS_CASE picks cases by a part of their description.
    TEST_P(DataNumbers, EveryNumberOfARichProfileIsHeld)
    {
        const int part = GetParam();
        const int stride = strideFromEnvironment("QM_PROFILE_NUMBERS_STRIDE");
        const std::string folder = m_dir + "/home/quillmarch/profiles/";
        qmtest::writeFile(folder + "profiles.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" CurrentUser=\"Tester\" "
                                                   "NowPlaying=\"0\" >\n<Profile Name=\"Tester\" ID=\"1\" />\n"
                                                   "<Profile Name=\"Victim\" ID=\"2\" />\n</Profiles>");
        qmtest::writeFile(folder + "00000001.xml", kTesterProperties);
        qmtest::writeFile(folder + "00000002.xml", kTesterProperties);
        installCrashReport();
        cHangGuard guard;
        ASSERT_NO_FATAL_FAILURE(startToMainMenu());
        keepPictures();
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        enrichProfile(*state);
        ASSERT_TRUE(state->save());
        const std::string rich = readUserFile("profiles/00000001.xml");
        const std::vector<sProfileEntry> entries = findNumericEntries(rich);
        ASSERT_GT(entries.size(), 40u) << "the rich profile's numbers:\n" << rich;
        const char* onlyCase = std::getenv("QM_DATA_NUMBERS_CASE");
        long long index = 0;
        int ran = 0;
        for (const sProfileEntry& entry : entries)
            for (const std::string& value : profileValues())
            {
                const long long at = index++;
                const std::string description = "profile " + entry.name + "=\"" + value + "\"";
                const bool inShare = at % stride == 0 ? (at / stride) % kParts == part : isFoundProfileCase(entry.name, value) && at % kParts == part;
                if (onlyCase ? description.find(onlyCase) == std::string::npos : !inShare)
                    continue;
                SCOPED_TRACE(description);
                guard.begin(description);
                ASSERT_TRUE(qmtest::writeFile(folder + "00000002.xml", withEntryValue(rich, entry, value)));
                switchProfile("Victim");
                state = getGameState();
                ASSERT_NE(state, nullptr);
                if (entry.name != "coins")
                {
                    EXPECT_GE(state->getCoins(), kRichCoins) << "the load lowered the coins";
                }
                if (entry.name != "stars")
                {
                    EXPECT_GE(state->getStars(), kRichStars) << "the load lowered the stars";
                }
                expectBalancesHeld();
                useOpenProfile();
                switchProfile("Tester");
                guard.end();
                ++ran;
                ASSERT_FALSE(HasFatalFailure());
            }
        std::printf("%d profile cases of %lld ran (every %d-th, part %d of %d)\n", ran, index, stride, part, kParts);
    }

    INSTANTIATE_TEST_SUITE_P(Parts, DataNumbers, ::testing::Range(0, kParts));
}
