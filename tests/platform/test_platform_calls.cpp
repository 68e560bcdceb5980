// The small platform calls: which URLs reach the browser and how they get there, the language
// code, the display check, message boxes without a display, the user folder and sleeping.
#include "recordingdesktop.h"
#include "scopedenv.h"
#include "testsupport.h"

#include "clock.h"
#include "debug.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "textencoding.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace platform = Engine::platform;
using windowtest::cScopedEnv;
using qmtest::cRecordingDesktop;

TEST(BrowserUrl, OnlyPlainHttpAndHttpsAddressesPass)
{
    struct sCase
    {
        std::string url;
        bool accepted;
    };
    // The scheme may be in any case but needs its two slashes and a host: a user name or a port
    // alone does not count as one. Spaces, control characters and bytes above ASCII are refused
    // anywhere, while shell characters pass. The last row gives its length explicitly, 20
    // characters of address plus a zero byte and an x, because a plain C string would end at the
    // zero and look like a valid address.
    const sCase cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=a%20b&x=1#top", true},
        {"HTTPS://Example.COM/", true},
        {"https://user@example.com:8443/", true},
        {"http://[::1]:8080/", true},
        {"https://example.com/" + std::string(4000, 'a'), true}, // far past the old fixed buffer
        {"https://example.com/a;b$(c)`d`|e", true},               // harmless without a shell
        {"", false},
        {"example.com", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https:example.com", false},
        {"http://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:80/", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/caf\xc3\xa9", false},
        {std::string("https://example.com/\0x", 22), false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(platform::isBrowserUrl(c.url), c.accepted) << c.url;
}

TEST(BrowserUrl, RefusedUrlsNeverReachTheDesktop)
{
    // The recorder takes the place of the desktop. The accepted address at the end shows that it
    // does record, so the single entry proves that the two refused ones never got there.
    cRecordingDesktop desktop;
    EXPECT_FALSE(platform::openUrlInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(platform::openUrlInBrowser("https://example.com/a b"));
    EXPECT_TRUE(platform::openUrlInBrowser("https://example.com/shop"));
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://example.com/shop"});
}

// The real launcher with a stand-in xdg-open that writes its arguments into a pipe: the URL
// must arrive as exactly one argument, untouched, and no shell may act on it.
TEST(BrowserUrl, TheUrlReachesXdgOpenAsOneUntouchedArgument)
{
    const std::string dir = qmtest::caseDir();
    const std::string pipePath = dir + "/arguments";
    const std::string marker = dir + "/injected";
    // The script prints the number of its arguments first and then each argument on a line of its
    // own. A URL split in two would therefore start with 2 instead of 1.
    ASSERT_TRUE(qmtest::writeFile(dir + "/bin/xdg-open",
                                  "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QM_FAKE_OPENER_OUT\"\n"));
    ASSERT_EQ(chmod((dir + "/bin/xdg-open").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    const std::string path = dir + "/bin:" + std::getenv("PATH");
    cScopedEnv searchPath("PATH", path.c_str());
    cScopedEnv output("QM_FAKE_OPENER_OUT", pipePath.c_str());

    // The reading end is opened before the launch. O_NONBLOCK makes this open return at once; a
    // blocking one would wait for a writer that has not been started yet.
    const int fd = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Three forms of shell command are packed into the URL: after a semicolon, in $( ) and in
    // backquotes. Each would create the marker file. ${IFS} takes the place of a space, since an
    // address with a real space is refused before it reaches the launcher.
    const std::string url = "https://example.com/a?b=1;touch${IFS}" + marker + "&c=$(touch${IFS}" + marker + ")`touch${IFS}"
                            + marker + "`|x";
    ASSERT_TRUE(platform::openUrlInBrowser(url)) << Engine::getErrorString();

    // Read until the stand-in closes the pipe; the bound only matters when it never runs.
    std::string received;
    pollfd waitFor{fd, POLLIN, 0};
    // Each wait lasts at most 20 seconds. When the script closes its end, poll wakes up and read
    // returns 0, which ends the loop.
    while (poll(&waitFor, 1, 20000) > 0)
    {
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        received.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    EXPECT_EQ(received, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(BrowserUrl, AMissingOpenerIsAFailure)
{
    const std::string empty = qmtest::caseDir();
    // PATH holds nothing but an empty folder, so no xdg-open can be found, even on a machine that
    // has one.
    cScopedEnv searchPath("PATH", empty.c_str());
    EXPECT_FALSE(platform::openUrlInBrowser("https://example.com/"));
    EXPECT_NE(Engine::getErrorString().find("xdg-open"), std::string::npos);
}

TEST(LanguageCode, LocaleNamesMapToTheGamesLanguages)
{
    // Region, encoding and modifier are ignored and the case of the letters does not matter.
    // Languages outside the list fall back to English, and so does "deu": the whole language part
    // must match, not just its first two letters. Both Chinese regions give zh-Hans.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"}, {"es_ES.UTF-8", "es"}, {"fr_CA.UTF-8", "fr"},
        {"hu_HU", "hu"}, {"it_IT@euro", "it"}, {"ja_JP.eucJP", "ja"}, {"ko_KR.UTF-8", "ko"},
        {"ru_RU.KOI8-R", "ru"}, {"zh_CN.UTF-8", "zh-Hans"}, {"zh_TW.UTF-8", "zh-Hans"},
        {"DE_de", "de"}, {"de", "de"}, {"en_GB.UTF-8", "en"}, {"pt_BR.UTF-8", "en"},
        {"C", "en"}, {"POSIX", "en"}, {"C.UTF-8", "en"}, {"", "en"}, {"deu", "en"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(platform::languageCodeFromLocale(locale), code) << locale;
}

TEST(LanguageCode, LcAllThenLcMessagesThenLang)
{
    struct sCase
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // A null pointer removes the variable and "" sets it to nothing. The third row shows that an
    // empty variable is passed over like a missing one, so LANG decides there.
    const sCase cases[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8", "fr"},
        {nullptr, "de_DE.UTF-8", "it_IT.UTF-8", "de"},
        {"", "", "it_IT.UTF-8", "it"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const sCase& c : cases)
    {
        // The three variables go back to their old values at the end of each pass, so no row sees
        // the settings of the one before.
        cScopedEnv all("LC_ALL", c.lcAll);
        cScopedEnv messages("LC_MESSAGES", c.lcMessages);
        cScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(platform::getLanguageCode(), c.code) << (c.lang ? c.lang : "(none)");
    }
}

TEST(DisplayCheck, NeedsADisplayOrAChosenVideoDriver)
{
    struct sCase
    {
        const char* driver;
        const char* display;
        const char* wayland;
        bool available;
    };
    // Empty display variables count as missing. A named video driver is enough by itself, and so
    // is either an X or a Wayland display.
    const sCase cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, "", "", false},
        {"offscreen", nullptr, nullptr, true},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
    };
    for (const sCase& c : cases)
    {
        cScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        cScopedEnv display("DISPLAY", c.display);
        cScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        std::string error;
        EXPECT_EQ(platform::checkDisplayAvailable(error), c.available);
        if (!c.available)
        {
            // The message has to name both ways out: a display to set or a driver to choose.
            EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
            EXPECT_NE(error.find("SDL_VIDEODRIVER"), std::string::npos) << error;
        }
    }
}

// Nobody could click a box here: it must become a line on standard error and return.
TEST(MessageBox, WithoutARealDisplayItIsALineOnStandardError)
{
    // The rows with ":99" show that a display name is not enough for a box when the chosen driver
    // draws nothing on a screen. The last row has neither a driver nor a display.
    const std::pair<const char*, const char*> cases[] = {
        {"offscreen", nullptr}, {"offscreen", ":99"}, {"dummy", ":99"}, {nullptr, nullptr},
    };
    for (const auto& [driver, display] : cases)
    {
        cScopedEnv videoDriver("SDL_VIDEODRIVER", driver);
        cScopedEnv x11("DISPLAY", display);
        cScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ::testing::internal::CaptureStderr();
        platform::showMessageBox("data/sys/missing.pack could not be opened", "Error");
        // The title comes before the text, although the call takes them the other way round, and a
        // newline ends the line.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: data/sys/missing.pack could not be opened\n");
    }
}

TEST(PlatformCalls, FixedAnswers)
{
    EXPECT_EQ(platform::getPackageId().size(), 32u);
    EXPECT_EQ(platform::getDeviceId(), "linux");
    EXPECT_FALSE(platform::showInterstitial("main_menu"));
}

TEST(PlatformCalls, UserFolderIsTheXdgDataFolderWithoutTrailingSeparator)
{
    // The variable ends in a slash on purpose; the folder must come back without it.
    const std::string xdg = qmtest::caseDir() + "/xdg-data/";
    cScopedEnv data("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(platform::getUserFolder(), Engine::utf8ToWide(qmtest::caseDir() + "/xdg-data"));
}

TEST(PlatformCalls, SleepingGoesThroughTheEngineClock)
{
    Engine::cManualClock clock;
    // From here the engine uses a clock that lives on this test's stack, so it has to be taken
    // away again before the test returns.
    Engine::setClock(&clock);
    platform::sleepMs(25);
    platform::sleepMs(0);
    Engine::setClock(nullptr);
    // 25 ms are 25000 microseconds, and the sleep of 0 adds nothing. The local clock is read
    // directly, so it no longer has to be the engine's clock here.
    EXPECT_EQ(clock.monotonicMicroseconds(), 25000u);
}
