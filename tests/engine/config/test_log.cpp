// The named logs: header and stamped lines with one line counter for all logs, the registry's
// one-log-per-name rule, the narrow message limit, and the failure text of an unopenable file.
#include "config/log.h"

#include "../file/filetestkit.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <regex>
#include <string>
#include <vector>

namespace
{
    using filetest::cGameTree;

    // 2014-07-04 09:05:03 UTC; the expected stamps are taken from the same local-time reader.
    constexpr int64_t kWallSeconds = 1404464703;

    class Log : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_clock.setWallSeconds(kWallSeconds);
            Engine::setClock(&m_clock);
        }
        void TearDown() override { Engine::setClock(nullptr); }

        // Where a log of that name lands for the tree's user folder.
        static std::string pathOf(const cGameTree& tree, const std::string& name) { return tree.user() + name + ".log"; }

        static std::string expectedHeader()
        {
            const std::tm now = Engine::getLocalTime();
            char text[128];
            std::snprintf(text, sizeof(text), "%02d/%02d/%04d - %02d:%02d:%02d --------------------------------------------------------\r\n",
                          now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
            return text;
        }

        static std::string stamp(const std::tm& at, int number)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "[%02d:%02d:%02d - %05d]\t", at.tm_hour, at.tm_min, at.tm_sec, number);
            return text;
        }

        // The number in the first stamped line of a log's text.
        static int firstNumber(const std::string& text)
        {
            std::smatch match;
            EXPECT_TRUE(std::regex_search(text, match, std::regex(R"(\[\d\d:\d\d:\d\d - (\d{5,})\]\t)")));
            return match.empty() ? -1 : std::stoi(match[1]);
        }

        Engine::cManualClock m_clock;
    };

    void logThroughList(Engine::iLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void logThroughList(Engine::iLog& log, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        log.logAV(format, args);
        va_end(args);
    }

}

TEST_F(Log, LinesOfTwoLogsShareOneCounterAfterTheirHeaders)
{
    const cGameTree tree("qm-test");
    auto files = tree.build();
    Engine::cLogManager logs;
    Engine::iLog* first = logs.getLog(L"first", true);
    Engine::iLog* second = logs.getLog(L"second", true);
    ASSERT_TRUE(first && second);

    const std::string header = expectedHeader();
    const std::tm early = Engine::getLocalTime();
    first->logA("one %d", 1);
    m_clock.advanceMicroseconds(61u * 1000000u); // later lines carry their own time
    const std::tm later = Engine::getLocalTime();
    second->log(L"two %ls %s", L"caf\u00e9", "\xc3\xa9t\xc3\xa9");
    first->logA("three\nlines");

    const std::string firstText = qmtest::readFile(pathOf(tree, "first"));
    const int n = firstNumber(firstText);
    EXPECT_EQ(firstText, header + stamp(early, n) + "one 1\r\n" + stamp(later, n + 2) + "three\r\nlines\r\n");
    EXPECT_EQ(qmtest::readFile(pathOf(tree, "second")), header + stamp(later, n + 1) + "two caf\xc3\xa9 \xc3\xa9t\xc3\xa9\r\n");
}

TEST_F(Log, OneLogPerNameWhoseLaterOverwriteFlagsAreIgnored)
{
    const cGameTree tree("qm-test");
    auto files = tree.build();
    qmtest::writeFile(pathOf(tree, "kept"), "earlier run\r\n");
    {
        Engine::cLogManager logs;
        Engine::iLog* kept = logs.getLog(L"kept", false);
        EXPECT_EQ(logs.getLog(L"kept", true), kept);
        EXPECT_NE(logs.getLog(L"Kept", false), kept); // names compare with their letter case
        EXPECT_EQ(&Engine::getLogInstance(), &logs);
        kept->logA("appended");
        EXPECT_THROW(Engine::cLogManager second, Engine::cString<char>);
    }
    const std::string kept = qmtest::readFile(pathOf(tree, "kept"));
    EXPECT_EQ(kept.rfind("earlier run\r\n" + expectedHeader(), 0), 0u) << kept;
    EXPECT_NE(kept.find("]\tappended\r\n"), std::string::npos);

    // A new registry opening with overwrite set starts the file afresh.
    Engine::cLogManager logs;
    logs.getLog(L"kept", true);
    EXPECT_EQ(qmtest::readFile(pathOf(tree, "kept")), expectedHeader());
    EXPECT_TRUE(std::filesystem::exists(pathOf(tree, "Kept")));
}

TEST_F(Log, NarrowMessagesKeepAtMost2047Bytes)
{
    const cGameTree tree("qm-test");
    auto files = tree.build();
    Engine::cLogManager logs;
    Engine::iLog* log = logs.getLog(L"long", true);

    const std::string whole(2047, 'a');
    log->logA("%s", whole.c_str());
    logThroughList(*log, "%s%s", std::string(2000, 'b').c_str(), std::string(1000, 'c').c_str());
    // A two-byte character that would straddle the limit is left out rather than split.
    logThroughList(*log, "%s\xc3\xa9", std::string(2046, 'd').c_str());

    std::vector<std::string> messages;
    const std::string text = qmtest::readFile(pathOf(tree, "long"));
    const std::regex line(R"(\]\t([^\r\n]*)\r\n)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        messages.push_back((*it)[1]);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], whole);
    EXPECT_EQ(messages[1], std::string(2000, 'b') + std::string(47, 'c'));
    EXPECT_EQ(messages[2], std::string(2046, 'd'));
}

TEST_F(Log, NumbersAreFormattedWithAPointWhateverTheLocale)
{
    qmtest::cCommaDecimalLocale german;
    const cGameTree tree("qm-test");
    auto files = tree.build();
    Engine::cLogManager logs;
    logs.getLog(L"numbers", true)->logA("%.2f", 1.25);
    logs.getLog(L"numbers", true)->log(L"%.1f", -0.5);

    const std::string text = qmtest::readFile(pathOf(tree, "numbers"));
    EXPECT_NE(text.find("]\t1.25\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("]\t-0.5\r\n"), std::string::npos) << text;
}

TEST_F(Log, UnopenableFileFailsWithTheLastErrorAndThePathAndRegistersNothing)
{
    const cGameTree tree("qm-test");
    auto files = tree.build();
    Engine::cLogManager logs;

    // The log does not create folders.
    const std::wstring path = Engine::utf8ToWide(pathOf(tree, "absent/x"));
    try
    {
        logs.getLog(L"absent/x", false);
        FAIL() << "no error";
    }
    catch (const Engine::cString<wchar_t>& error)
    {
        // Headed by the last-error text as the constants' read left it (emptied by a good parse).
        EXPECT_EQ(error, Engine::utf8ToWide(Engine::getErrorString()) + L"Unable to open [" + path + L"] log file.\n");
    }

    // Nothing was kept: once the folder exists the same name opens.
    std::filesystem::create_directories(tree.user() + "absent");
    EXPECT_NE(logs.getLog(L"absent/x", false), nullptr);
}

TEST_F(Log, WithoutTheGameConstantsCreationFails)
{
    // No file manager: "sys/constants.xml" cannot be read, so there is no folder name.
    Engine::cLogManager logs;
    Engine::getErrorString().clear();
    EXPECT_THROW(logs.getLog(L"error", false), Engine::cString<wchar_t>);
    EXPECT_TRUE(std::filesystem::is_empty(std::getenv("XDG_DATA_HOME")));
}

TEST_F(Log, EmptyAppDirectoryPutsTheLogInTheDataFolderItself)
{
    // The file manager falls back to the window title; the log keeps the empty name.
    const cGameTree tree("");
    auto files = tree.build();
    Engine::cLogManager logs;
    logs.getLog(L"error", true)->logA("%s", "fatal");
    const std::string xdg = std::getenv("XDG_DATA_HOME");
    EXPECT_NE(qmtest::readFile(xdg + "/error.log").find("]\tfatal\r\n"), std::string::npos);
}
