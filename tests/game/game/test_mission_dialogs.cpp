// The mission's dialogs on the real device with clicks as SDL events: the in-game menu's buttons
// and which of them close it, the game-over dialog, the one open confirmation (yes, no, the back
// key, a missing layout, an action opening the next one), the not-enough-currency dialogs, a
// click that drops the running mission's camera drag, and the default layouts of the content the
// build made.
#include "dialogtestkit.h"

#include "config/stringmanager.h"
#include "game/currencyconversion.h"
#include "game/game.h"
#include "game/mission/confirmations.h"
#include "game/mission/gameover.h"
#include "game/mission/ingamemenu.h"
#include "game/panzoom.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"

#include <string>
#include <vector>

namespace
{
    using namespace dialogtest;

    // A 400 x 300 dialog centred on the screen: its origin is (280, 170).
    constexpr int kOriginX = 280, kOriginY = 170;

    // Builds a text element with an empty string, so whatever a test later reads from it was put
    // there by the dialog. The box is fixed at 100 x 30; only the tag and the corner vary.
    std::string text(const char* tag, float x, float y)
    {
        return "<" + std::string(tag) + " font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" position=\"" + std::to_string(x) + "," +
               std::to_string(y) + "\" size=\"100,30\" string=\"\"/>";
    }

    // Buttons in a row of 60 x 40 boxes at y 100, x = 10 + 70 i, in the order given.
    std::string row(std::initializer_list<const char*> tags)
    {
        std::string out;
        float x = 10;
        for (const char* tag : tags)
        {
            // Each box is 60 wide and the step is 70, which leaves a gap of 10. Five buttons end
            // at 10 + 4 * 70 + 60 = 350, inside the 400 wide dialog; a sixth would not fit.
            out += boxButton(tag, x, 100, 60, 40, "FF00FF00");
            x += 70;
        }
        return out;
    }
    // Screen x of a button's middle: dialog origin, left margin, steps, then half of the 60 width.
    // Index 2 gives 280 + 10 + 140 + 30 = 460. It must follow any change to the boxes made by
    // row().
    int rowX(int index) { return kOriginX + 10 + 70 * index + 30; }
    // The buttons span y 100 to 140 in the dialog, so 120 is their middle and the click lands at
    // screen y 290.
    constexpr int kRowY = kOriginY + 120;

    // The root element takes the given name. The bounding box and the centring are what make the
    // origin constants true: (960 - 400) / 2 = 280 and (640 - 300) / 2 = 170.
    std::string dialogLayout(const std::string& name, const std::string& inner)
    {
        return "<" + name + " autocenter=\"1\" bounding_box=\"400,300\">" + inner + "</" + name + ">";
    }

    struct sCalls
    {
        std::vector<std::string> log;
    };
    // A callback is a plain function with a data pointer and cannot capture which button it
    // belongs to, so the template argument carries that. N indexes the names unchecked and must
    // stay within 0 to 6; data must point to an sCalls.
    template <int N>
    void record(void* data)
    {
        static const char* const names[] = {"restart", "mission", "shop", "options", "exit", "main", "selector"};
        static_cast<sCalls*>(data)->log.push_back(names[N]);
    }

    class MissionDialogsTest : public DialogTest
    {
    protected:
        // Writes small layouts with known button places, so the tests can click by coordinates.
        // The files have to exist before a test constructs its dialog.
        void start(bool withExit)
        {
            copyGameData("fonts");
            // The exit button has to stand fifth, at x 290, without moving the others. A row of
            // five is built and the text of its first four is cut off, which works because row()
            // gives equal tags at equal places equal text.
            writeData("game/in_game_menu.xml",
                      dialogLayout("in_game_menu", text("info_world_name", 10, 10) + text("info_mission_nr", 10, 50) +
                                                       row({"btnrestart", "btnmission", "btnshop", "btnoptions"}) +
                                                       (withExit ? row({"z", "z", "z", "z", "btnexit"}).substr(row({"z", "z", "z", "z"}).size()) : "")));
            writeData("game/game_over.xml",
                      dialogLayout("game_over", text("mission_number", 10, 10) + row({"btnmainmenu", "btnmissionselector", "btnright"})));
            writeData("game/yes_no.xml", dialogLayout("yes_no", row({"btnleft", "btnright"})));
            for (const char* name : {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml"})
                writeData(name, dialogLayout("c", text("text", 10, 10) + row({"btnleft", "btnright"})));
            startDialogs();
        }

        // The numbers must match the order of names in record(). The menu receives the address of
        // m_calls, so the fixture's log has to outlive the menu's last frame.
        void wire(cInGameMenu& menu)
        {
            menu.setRestartCallback(&record<0>, &m_calls);
            menu.setMissionCallback(&record<1>, &m_calls);
            menu.setShopCallback(&record<2>, &m_calls);
            menu.setOptionsCallback(&record<3>, &m_calls);
            menu.setExitCallback(&record<4>, &m_calls);
        }

        sCalls m_calls;
    };
}

TEST_F(MissionDialogsTest, TheMenuCallsItsButtonsAndStaysOpenOnlyForShopAndOptions)
{
    start(false);
    struct sCase
    {
        int button;
        const char* call;
        bool staysOpen;
    };
    const sCase cases[] = {{0, "restart", false}, {1, "mission", false}, {2, "shop", true}, {3, "options", true}};
    for (const sCase& c : cases)
    {
        // The log belongs to the fixture and outlives each menu; without clearing it the second
        // case would compare against two entries.
        m_calls.log.clear();
        cInGameMenu menu;
        ASSERT_TRUE(menu.isLoaded());
        EXPECT_EQ(menu.findObject(cInGameMenu::kExitId), nullptr) << "a layout without btnexit has no exit";
        wire(menu);
        menu.show(true);
        clickWith(rowX(c.button), kRowY, [&] { menu.processInput(1.0f / 60.0f); });
        EXPECT_EQ(m_calls.log, std::vector<std::string>{c.call});
        EXPECT_EQ(menu.isShown(), c.staysOpen) << c.call;
    }
}

TEST_F(MissionDialogsTest, TheMenuShowsTheMissionCountedFromOneAndAnExitWhenItsLayoutHasOne)
{
    start(true);
    cInGameMenu menu;
    wire(menu);
    menu.setInfo(L"Green Valley", 0);
    EXPECT_EQ(static_cast<guiText*>(menu.findObject(cInGameMenu::kMissionNumberId))->getText(), L"1");
    EXPECT_EQ(static_cast<guiText*>(menu.findObject(cInGameMenu::kWorldNameId))->getText(), L"Green Valley");
    ASSERT_NE(menu.findObject(cInGameMenu::kExitId), nullptr);
    menu.show(true);
    // Index 4 is the exit button, at screen x 280 + 10 + 280 + 30 = 600.
    clickWith(rowX(4), kRowY, [&] { menu.processInput(1.0f / 60.0f); });
    EXPECT_EQ(m_calls.log, std::vector<std::string>{"exit"});
    EXPECT_FALSE(menu.isShown());

    cInGameMenu unwired;
    unwired.show(true);
    clickWith(rowX(0), kRowY, [&] { unwired.processInput(1.0f / 60.0f); });
    EXPECT_FALSE(unwired.isShown()) << "a press closes the menu even without a callback";
}

TEST_F(MissionDialogsTest, GameOverCallsItsButtonsAndStaysOpenOnTheRightButton)
{
    start(false);
    cGameOver over;
    over.setMainMenuCallback(&record<5>, &m_calls);
    over.setMissionSelectorCallback(&record<6>, &m_calls);
    over.show(true);
    EXPECT_EQ(static_cast<guiText*>(over.findObject(cGameOver::kMissionNumberId))->getText(), L"1");
    // The right button goes first because it leaves the dialog open for the second click. The log
    // checked afterwards holds just "selector", so this press must not have reached either
    // callback.
    clickWith(rowX(2), kRowY, [&] { over.processInput(1.0f / 60.0f); });
    EXPECT_TRUE(over.isShown()) << "the right button leaves it open";
    clickWith(rowX(1), kRowY, [&] { over.processInput(1.0f / 60.0f); });
    EXPECT_EQ(m_calls.log, std::vector<std::string>{"selector"});
    EXPECT_FALSE(over.isShown());
}

TEST_F(MissionDialogsTest, AClickThatADialogTakesDropsTheRunningMissionsCameraDrag)
{
    start(false);
    cGameOver over;
    cGame game;
    // The dialog is never handed the game; registering it as the running mission is the link
    // through which a click can reach the camera.
    setRunningMission(&game);
    cPanZoom& camera = *game.getPanZoom();
    // Set by hand to a nonzero value, so that a drag dropped to 0 can be told from one left alone.
    camera.setDragState(5);
    over.show(true);
    clickWith(rowX(2), kRowY, [&] { over.processInput(1.0f / 60.0f); });
    EXPECT_EQ(camera.getDragState(), 0u);

    camera.setDragState(5);
    // Screen x 260 is 20 left of the dialog's edge at 280, at the same height as the buttons.
    clickWith(kOriginX - 20, kRowY, [&] { over.processInput(1.0f / 60.0f); });
    EXPECT_EQ(camera.getDragState(), 5u) << "a click beside the dialog is the battlefield's";
}

TEST_F(MissionDialogsTest, AConfirmationClosesBeforeItsActionRuns)
{
    start(false);
    cConfirmation confirmation;
    std::vector<std::string> log;
    // yes opens the next confirmation from inside the action; no records itself.
    confirmation.open("game/yes_no.xml", [&] {
        // If the action ran before the dialog closed, the log would hold the longer text and the
        // final comparison would fail.
        log.push_back(confirmation.isOpen() ? "yes (still open)" : "yes");
        // Reuses the object whose action is still running, so closing after the action would shut
        // this new dialog too. Its yes is null; the back key answers no.
        confirmation.open("game/yes_no.xml", nullptr, [&] { log.push_back("no"); });
    }, nullptr);
    ASSERT_TRUE(confirmation.isOpen());
    clickWith(rowX(0), kRowY, [&] { confirmation.processInput(1.0f / 60.0f); });
    ASSERT_TRUE(confirmation.isOpen()) << "the next confirmation";
    typeEscape();
    beginFrame();
    EXPECT_TRUE(confirmation.processInput(1.0f / 60.0f));
    EXPECT_FALSE(confirmation.isOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no"}));

    confirmation.open("game/missing.xml", [&] { log.push_back("yes"); }, [&] { log.push_back("no again"); });
    EXPECT_TRUE(confirmation.processInput(1.0f / 60.0f)) << "a missing layout answers no";
    EXPECT_EQ(log.back(), "no again");
    EXPECT_FALSE(confirmation.isOpen());
}

TEST_F(MissionDialogsTest, OnlyTheMoneyDialogOffersToPay)
{
    start(false);
    cConfirmation confirmation;
    int paid = 0;
    confirmation.openNotEnough(cConfirmation::kStars, 5, [&] { ++paid; }, nullptr);
    ASSERT_TRUE(confirmation.isOpen());
    EXPECT_FALSE(confirmation.getDialog()->getLeftButton()->isEnabled());
    clickWith(rowX(0), kRowY, [&] { confirmation.processInput(1.0f / 60.0f); });
    EXPECT_EQ(paid, 0);

    // The counter is shared with the stars dialog, so the expected 1 also shows that the earlier
    // click on the disabled button paid nothing.
    confirmation.openNotEnough(cConfirmation::kMoney, 5, [&] { ++paid; }, nullptr);
    clickWith(rowX(0), kRowY, [&] { confirmation.processInput(1.0f / 60.0f); });
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(confirmation.isOpen());

    confirmation.openNotEnough(7, 5, nullptr, nullptr);
    EXPECT_FALSE(confirmation.isOpen()) << "no dialog for an unknown currency";
}

TEST(CurrencyConversion, RatesConvertRoundingUpAndAtLeastOneWhenDividing)
{
    struct sCase
    {
        int from, to, amount, expected;
    };
    // With the default rates 2 to 1 multiplies by 4 and 1 to 0 by 10; the other way divides and
    // rounds up: 25 / 10 = 2.5 gives 3, and 1 / 4 gives 1. Equal currencies and the pair 0 to 2
    // have no rate and give -1.
    const sCase cases[] = {{0, 1, 5, 1}, {0, 1, 25, 3}, {2, 1, 3, 12}, {1, 0, 2, 20}, {1, 2, 9, 3}, {1, 2, 1, 1}, {1, 1, 5, -1}, {0, 2, 5, -1}};
    setCurrencyRates(kDefaultCoinsToStars, kDefaultStarsToMoney);
    for (const sCase& c : cases)
        EXPECT_EQ(convertCurrency(c.from, c.to, c.amount), c.expected) << c.from << "->" << c.to << " " << c.amount;
    // The first rate serves the pair 2 and 1: 3 * 2.5 = 7.5.
    setCurrencyRates(2.5f, 10.0f);
    EXPECT_EQ(convertCurrency(2, 1, 3), 8) << "7.5 rounds up";
    // The rates are shared state that outlives the test, so the defaults are put back for whatever
    // runs next in the process.
    setCurrencyRates(kDefaultCoinsToStars, kDefaultStarsToMoney);
}

// ---- the default content ----

namespace
{
    class DefaultMissionDialogsTest : public DialogTest
    {
    protected:
        void SetUp() override
        {
            DialogTest::SetUp();
            for (const char* folder : {"common", "game", "fonts", "gui", "sounds", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
            startDialogs();
            m_strings = std::make_unique<Engine::cStringManager>();
        }
        void TearDown() override
        {
            // Released before the base fixture is torn down, the reverse of the order in SetUp.
            m_strings.reset();
            DialogTest::TearDown();
        }
        // Shown over black, the dialog paints the screen's centre.
        void expectDrawn(cDialog& dialog, const char* what)
        {
            EXPECT_TRUE(dialog.isLoaded()) << what;
            dialog.show(true);
            ownerFrame(dialog);
            // A layout can load and still paint nothing; the pixel at the middle of the 960 x 640
            // screen would then stay black.
            EXPECT_FALSE(near(at(480, 320), kBlack)) << what;
        }
        std::unique_ptr<Engine::cStringManager> m_strings;
    };
}

TEST_F(DefaultMissionDialogsTest, TheDefaultLayoutsOpenWithTheirButtons)
{
    cInGameMenu menu;
    expectDrawn(menu, "in-game menu");
    for (int id : {100, 101, 102, 103, 104, 105})
        EXPECT_NE(menu.findObject(id), nullptr) << id;
    EXPECT_NE(menu.getLeftButton(), nullptr);
    EXPECT_NE(menu.getRightButton(), nullptr);
    cGameOver over;
    expectDrawn(over, "game over");
    for (int id : {100, 101, 102})
        EXPECT_NE(over.findObject(id), nullptr) << id;
    for (const char* layout : {"game/confirmation_restart.xml", "game/confirmation_exit.xml", "game/confirmation_sell.xml",
                               "game/all_missions_completed.xml"})
    {
        cDialog dialog(layout);
        expectDrawn(dialog, layout);
        // Just the right button is required of these layouts; a missing left one does not fail the
        // test.
        EXPECT_NE(dialog.getRightButton(), nullptr) << layout;
    }
}
