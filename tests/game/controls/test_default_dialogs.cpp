// The default dialogs of the game's content open headless on the art, fonts and strings the build
// made, answer their buttons, and leave a screenshot of each at the game size in the test's
// folder for review.
#include "dialogtestkit.h"

#include "config/stringmanager.h"
#include "controls/dialog.h"
#include "controls/messagebox.h"
#include "controls/starsdialog.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "ui/simple_dialog.h"

#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>

namespace
{
    using namespace dialogtest;

    // Dialog tests over the build's own content: SetUp copies that content into the case's folder,
    // starts the dialogs and makes the string manager. A test then constructs a dialog by file
    // name, runs it by frames and clicks, and reads back its result, its widgets or the picture.
    // The click and pixel positions are fixed points of the 960 x 640 logical screen, so moving a
    // button in a layout means changing its numbers here too.
    class DefaultDialogsTest : public DialogTest
    {
    protected:
        void SetUp() override
        {
            DialogTest::SetUp();
            for (const char* folder : {"common", "game", "mainmenu", "fonts", "gui", "sounds", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
            startDialogs();
            m_strings = std::make_unique<Engine::cStringManager>();
        }

        void TearDown() override
        {
            // Released before the base's tear-down, the reverse of the order in SetUp.
            m_strings.reset();
            DialogTest::TearDown();
        }


        // The picture as a PPM in the test's folder, for a person to look at.
        void screenshot(const std::string& name)
        {
            // The area must agree with the size in the header below: 614,400 pixels of three bytes
            // make 1,843,200 bytes of picture.
            const std::vector<uint32_t> picture = pixels(0, 0, 960, 640);
            // Binary mode matters on Windows, where text mode would turn a colour byte of 0x0A
            // into two bytes and shift the rest of the picture.
            std::ofstream out(qmtest::caseDir() + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n960 640\n255\n";
            for (uint32_t argb : picture)
            {
                // Each cast keeps the low byte, so the alpha is dropped: 0xFFF2E6C9 is written as
                // F2 E6 C9.
                const char rgb[3] = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8), static_cast<char>(argb)};
                out.write(rgb, 3);
            }
        }

        // The dialog is loaded, shows its paper panel around the middle of the screen, and its
        // screenshot is written.
        void expectShown(cDialog& dialog, const std::string& name)
        {
            // EXPECT and not ASSERT, so a failed check still goes on to write the screenshot.
            EXPECT_TRUE(dialog.isLoaded()) << name;
            dialog.show(true);
            ownerFrame(dialog, 0.1f);
            // The point lies 230 to the left of the screen's centre, so a centred panel less than
            // about 460 wide fails here.
            EXPECT_TRUE(near(at(250, 330), 0xFFF2E6C9, 40)) << name << ": " << std::hex << at(250, 330);
            screenshot(name);
        }

        // Lets the string-table test look keys up as well as read the raw file.
        std::unique_ptr<Engine::cStringManager> m_strings;
    };

    TEST_F(DefaultDialogsTest, TheExitConfirmationQuitsOnTheLeftAndStaysOnTheBackKey)
    {
        cDialog dialog("mainmenu/confirmation_exit.xml");
        expectShown(dialog, "confirmation_exit");
        ASSERT_NE(dialog.getLeftButton(), nullptr);
        ASSERT_NE(dialog.getRightButton(), nullptr);
        typeEscape();
        EXPECT_TRUE(ownerFrame(dialog, 0.1f));
        EXPECT_EQ(dialog.getResult(), 2);
        // The dialog is still shown after the back key, so the click can replace result 2 with the
        // left button's 1.
        clickWith(370, 424, [&] { dialog.processInput(1.0f / 60.0f); });
        EXPECT_EQ(dialog.getResult(), 1);
    }

    TEST_F(DefaultDialogsTest, TheMessageBoxShowsThreeLines)
    {
        cMessageBox box;
        box.setText(L"The tournament has ended.", 0);
        box.setText(L"You finished in third place.", 1);
        box.setText(L"Your reward is waiting in the shop.", 2);
        EXPECT_EQ(box.getText(2), L"Your reward is waiting in the shop.");
        expectShown(box, "messagebox");
    }

    TEST_F(DefaultDialogsTest, TheCurrencyDialogsPutInTheNumbers)
    {
        struct sCase
        {
            const char* file;
            // A needed amount of 0 also switches the amount check off: the gift message is tested
            // only for a leftover placeholder.
            int needed, owned;
            const char* shot;
        };
        const sCase cases[] = {
            {"game/confirmation_nomoney.xml", 150, 90, "confirmation_nomoney"},
            {"game/confirmation_nostars.xml", 50, 20, "confirmation_nostars"},
            {"game/confirmation_nocoins.xml", 300, 300, "confirmation_nocoins"},
            {"common/gift_msg.xml", 0, 0, "gift_msg"},
        };
        for (const sCase& c : cases)
        {
            cStarsDialog dialog(c.file, c.needed, c.owned);
            // ASSERT guards the dereference below; a failure ends the whole test, not just this
            // case.
            ASSERT_NE(dialog.getTextWidget(), nullptr) << c.file;
            const std::wstring& text = dialog.getTextWidget()->getText();
            // A %d still in the text means that a number was not put in.
            EXPECT_EQ(text.find(L"%d"), std::wstring::npos) << c.file;
            if (c.needed != 0)
            {
                EXPECT_NE(text.find(std::to_wstring(c.owned)), std::wstring::npos) << c.file;
            }
            // Stars and coins are told by their signs, which the fonts draw as the star and coin.
            if (std::string(c.file).find("nostars") != std::string::npos)
            {
                // With 20 owned, the sign, one space and 20 must stand in a row; a number placed
                // before its sign does not match.
                EXPECT_NE(text.find(L"\u00A9 " + std::to_wstring(c.owned)), std::wstring::npos) << Engine::wideToUtf8(text);
            }
            if (std::string(c.file).find("nocoins") != std::string::npos)
            {
                EXPECT_NE(text.find(L"\u00AE " + std::to_wstring(c.owned)), std::wstring::npos) << Engine::wideToUtf8(text);
            }
            expectShown(dialog, c.shot);
            // The dialog has to use the request up, since an unused one stays set and would reach
            // the next case's dialog.
            typeEscape();
            EXPECT_TRUE(ownerFrame(dialog, 0.1f)) << c.file;
        }
    }

    TEST_F(DefaultDialogsTest, ThePaymentMethodDialogReportsItsButtons)
    {
        cSelectPaymentMethod dialog;
        expectShown(dialog, "payment_method");
        // The ids of the two buttons are also the results their clicks give.
        ASSERT_NE(dialog.findObject(100), nullptr);
        ASSERT_NE(dialog.findObject(101), nullptr);
        clickWith(370, 314, [&] { dialog.processInput(1.0f / 60.0f); });
        EXPECT_EQ(dialog.getResult(), 100);
        clickWith(590, 314, [&] { dialog.processInput(1.0f / 60.0f); });
        EXPECT_EQ(dialog.getResult(), 101);
    }

    TEST_F(DefaultDialogsTest, TheWindowedNoticeAppearsAndItsCloseButtonHidesIt)
    {
        // No smart pointer holds it: with m_deleteOnClose set the dialog is deleted once closed,
        // so the pointer must not be used after the close click below.
        auto* dialog = new cSimpleDialog("common/windowed_not_available_dlg.xml");
        dialog->m_deleteOnClose = true;
        ASSERT_TRUE(dialog->isLoaded());
        ASSERT_TRUE(dialog->hasChild("close"));
        dialog->show();
        // Three frames give the dialog 0.375 s to come up before its place and picture are
        // checked.
        for (int i = 0; i < 3; ++i)
            managerFrame(0.125f);
        ASSERT_TRUE(dialog->isOnTop());
        EXPECT_TRUE(near(at(250, 330), 0xFFF2E6C9, 40)) << std::hex << at(250, 330);
        screenshot("windowed_not_available_dlg");

        // Press and release fall in separate frames, so the manager sees the button down before it
        // sees it up.
        press(480, 424);
        managerFrame(0.125f);
        release(480, 424);
        managerFrame(0.125f);
        for (int i = 0; i < 3; ++i)
            managerFrame(0.125f);
        // One layer stays behind when the dialog is gone, so the count to expect is 1 and not 0.
        EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u) << "hidden, closed and deleted";
    }

    TEST_F(DefaultDialogsTest, TheFadeCoversTheScreenWithItsSprite)
    {
        // A fade of no length is finished at once, so it can be drawn at full cover without an
        // update.
        fadeOut(0.0f, 1.0f);
        beginFrame();
        // Cleared to white, so black at the two opposite corners can come only from the fade.
        m_renderer->clear(1, 1, 1, 1);
        drawFade();
        EXPECT_TRUE(near(at(10, 10), kBlack));
        EXPECT_TRUE(near(at(950, 630), kBlack));
    }

    // No text of the game's own shows an amount of stars or coins as a number and a word: the
    // signs stand before the amount. Only texts shared to other services keep the words.
    TEST_F(DefaultDialogsTest, TheStringTableShowsStarAndCoinAmountsWithTheirSigns)
    {
        const std::string table = qmtest::readFile(qmtest::builtDataPath("sys/strings.xml"));
        // Group 1 is the key and group 2 the translation, which may run over several lines but
        // holds no tag.
        const std::regex entry("<text>([A-Z0-9_]+)</text>\\s*<translation>([^<]*)</translation>");
        // Matches "%d stars" or "50 coins", but not "stars: 50" or "50 starships".
        const std::regex wordAmount("(%[a-z]+%?|[0-9]+) (stars|coins)\\b");
        int entries = 0;
        // The iterator points into table, which must therefore stay alive and unchanged during the
        // loop. The count goes up in the loop header, so entries left by continue are counted too.
        for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it, ++entries)
        {
            const std::string key = (*it)[1];
            if (key.find("SHARE") != std::string::npos || key.find("SOCIAL") != std::string::npos)
                continue;
            EXPECT_FALSE(std::regex_search((*it)[2].str(), wordAmount)) << key << ": " << (*it)[2];
        }
        // Had the pattern matched nothing, the loop would have passed without a single check.
        EXPECT_GT(entries, 100);
        for (const wchar_t* key : {L"NO_STARS_TEXT", L"BUY_HERO_SLOT_STARS_TEXT", L"SHOP_PRICE_STARS_BEFORE", L"INVITE_COST_STARS"})
            EXPECT_NE(m_strings->getString(key).find(L'\u00A9'), std::wstring::npos) << Engine::wideToUtf8(key);
        for (const wchar_t* key : {L"NO_COINS_TEXT", L"BUY_HERO_SLOT_COINS_TEXT", L"INVITE_COST_COINS"})
            EXPECT_NE(m_strings->getString(key).find(L'\u00AE'), std::wstring::npos) << Engine::wideToUtf8(key);
    }
}
