// A machine without a sound card: the ALSA back end of the sound library fails, the libraries
// print nothing to the terminal, and the game's trace says once that it runs silent.
#include "audio/audiodevice.h"

#include "../../platform/scopedenv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace
{
    // Occurrences of a text in another.
    size_t countOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    // Two tries to open the output, as two sound managers in a row would make.
    [[noreturn]] void tryTwiceAndExit()
    {
        const bool opened = createAudioDevice() || createAudioDevice();
        std::exit(opened ? 1 : 0);
    }

    class AudioWithoutCard : public ::testing::Test
    {
    protected:
        // The library picks its driver once per process: each case runs in a child started
        // afresh, with only the ALSA back end and a card that no machine has.
        void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

        windowtest::cScopedEnv m_drivers{"ALSOFT_DRIVERS", "alsa"};
        windowtest::cScopedEnv m_card{"ALSA_CARD", "quillmarch_no_such_card"};
        windowtest::cScopedEnv m_logLevel{"ALSOFT_LOGLEVEL", nullptr};
    };
}

TEST_F(AudioWithoutCard, LibrariesPrintNothing)
{
    windowtest::cScopedEnv trace("QUILLMARCH_TRACE", nullptr);
    EXPECT_EXIT(tryTwiceAndExit(), ::testing::ExitedWithCode(0),
                ::testing::AllOf(::testing::Not(::testing::HasSubstr("ALSA")), ::testing::Not(::testing::HasSubstr("AL lib"))));
}

TEST_F(AudioWithoutCard, TraceSaysOnceThatTheGameRunsSilent)
{
    windowtest::cScopedEnv trace("QUILLMARCH_TRACE", "1");
    EXPECT_EXIT(tryTwiceAndExit(), ::testing::ExitedWithCode(0), ::testing::Truly([](const std::string& out) {
                    // ALSA did complain (into the trace), and the notice came once for two tries.
                    return out.find("(II) Sound: ALSA ") != std::string::npos && out.find("ALSA lib") == std::string::npos &&
                           countOf(out, "the game runs silent") == 1;
                }));
}
