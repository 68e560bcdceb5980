// Gift messages against the loopback server over HTTPS with the test CA: the form the menu
// sends, the gift paid at once and saved, the notices after the message closes, the items and
// answers that pay nothing, and the request's life with the menu's entries.
#include "extrastestkit.h"

#include "../../../engine/net/nettest.h"
#include "../../common/recordingnotices.h"

#include "common/appsettings.h"
#include "controls/starsdialog.h"
#include "gui/guitext.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/giftmessages.h"
#include "platform/platform.h"
#include "textencoding.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace
{
    using namespace extrastest;
    using progresstest::cRecordingNotices;

    // The message's OK button (the 480 x 288 dialog centred on 960 x 640).
    constexpr int kOkX = 240 + 150 + 90, kOkY = 176 + 212 + 28;
    // The first member of the recorded pairs that giftNotices() keeps: 53 goes with a star amount,
    // 54 with a coin amount.
    constexpr int kStarsNotice = 53, kCoinsNotice = 54;

    // One server serves the whole suite, while the profile, the menu and the recorded notices are
    // new for each test. A test picks its answer with useCase(), enters the menu and then runs
    // frames until the answer has had its effect.
    class GiftTest : public MenuExtrasTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE(s_server && s_server->ok()) << "the loopback server did not start";
            MenuExtrasTest::SetUp();
            // These have to be in place before a test calls enterMenu(), because entering is what
            // starts the request.
            m_settings->setString("network", "ca_file", nettest::caFile());
            m_settings->setInt("network", "force_online", 1);
            // Taken after the veteran profile is loaded, so the tests can check differences and
            // don't depend on what a new profile starts with.
            m_stars = m_state->getStars();
            m_coins = m_state->getCoins();
        }

        void TearDown() override
        {
            // Runs even when an ASSERT ended the test early, so the German locale of the form test
            // can't reach later tests in the same process.
            unsetenv("LC_ALL");
            MenuExtrasTest::TearDown();
        }

        // The case name in the query chooses the server's answer. Call it before enterMenu(): a
        // request already under way keeps the address it was sent to. The port is read from the
        // running server, not fixed.
        void useCase(const std::string& name)
        {
            m_settings->setString("network", "gift_messages_url",
                                  "https://127.0.0.1:" + std::to_string(s_server->ports().https) + "/get_messages?case=" + name);
        }

        // Menu frames until the request is answered (a message shows) or a bound passes.
        bool waitForMessage()
        {
            // The loop ends as soon as any message is open. If one is still showing from an
            // earlier entry it returns true without running a frame, so the tests of a second
            // answer compare dialog pointers instead.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!m_menu->getGiftDialog() && std::chrono::steady_clock::now() < end)
            {
                menuFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return m_menu->getGiftDialog() != nullptr;
        }

        // Menu frames until the answer has come (or a bound passed); true when it came and no
        // message showed.
        bool answeredWithoutMessage(const std::string& name)
        {
            // Sets the case and enters the menu itself, so the caller must have left the menu
            // before. False means either that a message showed or that no answer came within 20
            // seconds.
            useCase(name);
            enterMenu();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!m_menu->isGiftAnswered() && std::chrono::steady_clock::now() < end)
            {
                menuFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // A missing dialog alone would prove nothing, since there is none while the request is
            // still waiting either.
            return m_menu->isGiftAnswered() && m_menu->getGiftDialog() == nullptr;
        }

        std::wstring messageText() const
        {
            // The cast gives null both for no dialog and for one of another type, so "?" makes a
            // text comparison fail with a readable value instead of crashing.
            auto* dialog = dynamic_cast<cStarsDialog*>(m_menu->getGiftDialog());
            return dialog && dialog->getTextWidget() ? dialog->getTextWidget()->getText() : L"?";
        }

        // The notices of received stars and coins raised so far (kind, amount).
        std::vector<std::pair<int, int>> giftNotices() const
        {
            // The order of raising is kept, so a comparison with an expected list checks the order
            // of the notices as well as their amounts.
            std::vector<std::pair<int, int>> out;
            for (const auto& notice : m_notices.m_notified)
                if (notice.first == kStarsNotice || notice.first == kCoinsNotice)
                    out.push_back(notice);
            return out;
        }

        void closeMessage()
        {
            // A failed ASSERT only returns from this helper, which is why the tests wrap the call
            // in ASSERT_NO_FATAL_FAILURE to stop as well.
            clickMenu(kOkX, kOkY);
            ASSERT_EQ(m_menu->getGiftDialog(), nullptr);
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
        cRecordingNotices m_notices;
        int m_stars = 0;
        int m_coins = 0;
    };

    TEST_F(GiftTest, TheFormSendsDeviceAppAndLocaleInOrder)
    {
        // Set before entering, as the form is sent on entry. Of "de_DE.UTF-8" only the language
        // part "de" is expected in the form.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        useCase("fields");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        // This case answers with the form it received as the message text, so one comparison
        // covers the fields, their values and their order.
        EXPECT_EQ(messageText(), L"device_id=linux;app_id=" + Engine::utf8ToWide(Engine::platform::getPackageId()) + L";locale=de");
    }

    TEST_F(GiftTest, AGiftIsPaidAndSavedAtOnceAndItsNoticesFollowTheClose)
    {
        useCase("gift");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(messageText(), L"A gift for you");
        // Checked with the message still open: the payment doesn't wait for OK, only the notices
        // do.
        EXPECT_EQ(m_state->getStars(), m_stars + 100);
        EXPECT_EQ(m_state->getCoins(), m_coins + 500);
        EXPECT_TRUE(giftNotices().empty()) << "the notices wait for the close";

        // The buttons wait while the message shows.
        clickMenu(480, 454);
        EXPECT_EQ(m_menu->getProfiles(), nullptr);
        ASSERT_NO_FATAL_FAILURE(closeMessage());
        const std::vector<std::pair<int, int>> expected = {{kStarsNotice, 100}, {kCoinsNotice, 500}};
        EXPECT_EQ(giftNotices(), expected);
        EXPECT_TRUE(m_menu->getPendingGift().empty());

        // reopenProfile() drops whatever was not written, and the test itself never saves, so the
        // balances below can only come from a save the menu made.
        m_menu.reset();
        reopenProfile();
        EXPECT_EQ(m_state->getStars(), m_stars + 100) << "saved with the answer";
        EXPECT_EQ(m_state->getCoins(), m_coins + 500);
    }

    // How the menu comes to have no profile of the player's own: the very first start (the
    // placeholder alone), or every profile deleted in the profiles dialog.
    enum class eNoProfile
    {
        kFirstStart,
        kEveryProfileDeleted
    };
    // Inherits the suite set-up too, so this suite starts a server of its own in the shared
    // pointer after GiftTest's has been reset, or before it is made.
    class HeldGiftTest : public GiftTest, public ::testing::WithParamInterface<eNoProfile>
    {
    };

    TEST_P(HeldGiftTest, AGiftAnsweredWhileTheFirstProfileFormIsOpenIsPaidIntoTheProfileThePlayerMakes)
    {
        if (GetParam() == eNoProfile::kFirstStart)
        {
            Engine::cProfile::getInstance()->deleteProfile("Gia");
            addProfile("default_user");
            m_state->load();
        }
        else
            for (const std::string& name : profileNames())
                Engine::cProfile::getInstance()->deleteProfile(name.c_str());
        // Read again here because m_stars was taken while Gia's profile was loaded.
        const int stars = m_state->getStars();
        useCase("gift");
        enterMenu();
        ASSERT_NE(m_menu->getCreateProfile(), nullptr);
        // waitForMessage() would run into its time limit here, since no message opens while the
        // form is up. The answered flag is what shows that the gift has arrived and is being held.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_menu->isGiftAnswered() && std::chrono::steady_clock::now() < end)
        {
            menuFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(m_menu->isGiftAnswered());
        EXPECT_EQ(m_menu->getGiftDialog(), nullptr) << "the gift waits for the player's profile";
        EXPECT_EQ(m_state->getStars(), stars) << "nothing paid into the placeholder or the deleted profile";

        // The form's OK (alone in the middle of the 520 x 340 form) makes Ann.
        typeInto(*m_menu->getCreateProfile(), "Ann");
        // 480 is half of the 960 width, and 150 is the top of the centred form, (640 - 340) / 2.
        // The click lands at y = 428.
        clickMenu(480, 150 + 250 + 28);
        ASSERT_EQ(m_menu->getCreateProfile(), nullptr);
        ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
        ASSERT_NE(m_menu->getGiftDialog(), nullptr);
        EXPECT_EQ(messageText(), L"A gift for you");
        ASSERT_NO_FATAL_FAILURE(closeMessage());
        EXPECT_EQ(giftNotices(), (std::vector<std::pair<int, int>>{{kStarsNotice, 100}, {kCoinsNotice, 500}}));
        reopenProfile();
        // An exact 100, not a difference: Ann starts without stars, and nothing from the earlier
        // profile may carry over. Her coins are the configured starting amount plus 500.
        EXPECT_EQ(m_state->getStars(), 100) << "Ann's file holds the gift";
        EXPECT_EQ(m_state->getCoins(), getAppSettings().startCoins + 500);
    }

    INSTANTIATE_TEST_SUITE_P(Starts, HeldGiftTest, ::testing::Values(eNoProfile::kFirstStart, eNoProfile::kEveryProfileDeleted));

    TEST_F(GiftTest, ItemsThatAreNotAmountsAreSkipped)
    {
        // "0S;-5M;12X;abcS;99999999999S;3M;": only the coins.
        useCase("skipped");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(m_state->getStars(), m_stars);
        EXPECT_EQ(m_state->getCoins(), m_coins + 3);
        ASSERT_NO_FATAL_FAILURE(closeMessage());
        // A skipped item leaves no notice either, not even one with an amount of 0.
        EXPECT_EQ(giftNotices(), (std::vector<std::pair<int, int>>{{kCoinsNotice, 3}}));
    }

    TEST_F(GiftTest, TheListsItemsAsTheParserSeesThem)
    {
        // Calls the parser directly, without the server. An S item becomes kind 1 and an M item
        // kind 2. The number must be plain digits from 1 to 2147483647, so 2147483648 is dropped,
        // as are a sign, a space or a lower-case letter. The last semicolon is optional.
        const struct
        {
            const char* list;
            std::vector<sGiftItem> items;
        } cases[] = {
            {"100S;500M", {{1, 100}, {2, 500}}},
            {"0S;-5M;12X;abcS;S;;", {}},
            {"7M;", {{2, 7}}},
            {"+5S; 5S;5 S;5s;0x5S", {}},
            {"2147483647S;2147483648S;99999999999M", {{1, 2147483647}}},
            {"", {}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(parseGiftList(c.list), c.items) << c.list;
    }

    TEST_F(GiftTest, TwoLargeGiftsStopAtTheLargestBalance)
    {
        useCase("large");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        // Leaving the menu keeps the open message, and entering again sends a second request whose
        // gift is added to the first.
        m_menu->unloadAll();
        enterMenu();
        ASSERT_TRUE(m_menu->hasGiftRequest());
        // The second answer replaces the first message while it still shows.
        cDialog* first = m_menu->getGiftDialog();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The old pointer is only compared, never followed, because its dialog is replaced when
        // the second answer comes.
        while (m_menu->getGiftDialog() == first && std::chrono::steady_clock::now() < end)
        {
            menuFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_NE(m_menu->getGiftDialog(), first);
        EXPECT_EQ(m_state->getStars(), INT32_MAX) << "no wrap past the int range";
    }

    TEST_F(GiftTest, ASecondAnswerReplacesTheFirstMessageAndOnlyItsNoticesFollow)
    {
        useCase("gift");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        m_menu->unloadAll();
        // Changed between leaving and entering, so the first request got "gift" and the next one
        // gets "second".
        useCase("second");
        enterMenu();
        cDialog* first = m_menu->getGiftDialog();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_menu->getGiftDialog() == first && std::chrono::steady_clock::now() < end)
        {
            menuFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(messageText(), L"Another gift");
        // Both gifts are paid, 100 + 7, although the first message was never closed. The notices
        // below hold only the 7, since those of the replaced message are dropped.
        EXPECT_EQ(m_state->getStars(), m_stars + 107);
        ASSERT_NO_FATAL_FAILURE(closeMessage());
        EXPECT_EQ(giftNotices(), (std::vector<std::pair<int, int>>{{kStarsNotice, 7}}));
    }

    TEST_F(GiftTest, RefusedAnswersShowPayAndSaveNothing)
    {
        for (const char* name : {"error", "malformed", "nomsg"})
        {
            // A marker set in memory and never saved here. Had a refused answer caused a save, the
            // marker would be in the file and come back as 1 after reopenProfile(), instead of the
            // default 0.
            m_state->setInt("gift_probe", 1);
            EXPECT_TRUE(answeredWithoutMessage(name)) << name;
            EXPECT_EQ(m_state->getStars(), m_stars) << name;
            // Leaving lets the next round's enterMenu() send a new request.
            m_menu->unloadAll();
            reopenProfile();
            EXPECT_EQ(m_state->getInt("gift_probe", 0), 0) << name << ": nothing saved";
        }
    }

    TEST_F(GiftTest, AMessageWithoutAGiftShowsAndPaysNothing)
    {
        useCase("plain");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(m_state->getStars(), m_stars);
        ASSERT_NO_FATAL_FAILURE(closeMessage());
        EXPECT_TRUE(giftNotices().empty());
    }

    TEST_F(GiftTest, NoAddressSendsNothingAndLeavingDropsTheRequest)
    {
        // No useCase() before this entry, so there is no address to ask and no request is made.
        enterMenu();
        EXPECT_FALSE(m_menu->hasGiftRequest());

        useCase("slow");
        m_menu->unloadAll();
        enterMenu();
        ASSERT_TRUE(m_menu->hasGiftRequest());
        m_menu->unloadAll();
        // The transport that would deliver the slow answer has gone with the request.
        EXPECT_FALSE(m_menu->hasGiftRequest());
        // Entering again asks anew; only that answer pays, once.
        useCase("second");
        enterMenu();
        ASSERT_TRUE(waitForMessage());
        // Further frames after the message give a second payment time to show up, so the 7 below
        // also proves that the gift is paid once.
        for (int i = 0; i < 10; ++i)
            menuFrame();
        EXPECT_EQ(m_state->getStars(), m_stars + 7);
    }
}
