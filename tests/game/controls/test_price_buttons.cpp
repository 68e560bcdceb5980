// Price buttons and the tower panel's buttons: the price text, the money check at the price and
// one below, a button without a price font, the upgrade button's price back and hero mode, the
// supply counter, and the commander button showing a new commander's owner.
#include "controlstestkit.h"

#include "common/herotowerproperties.h"
#include "controls/friendavatar.h"
#include "controls/pricebutton.h"
#include "controls/towerinfobuttons.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxfont.h"
#include "gui/glow.h"

namespace
{
    using namespace controlstest;

    // The number goes between the two strings, so a price of 120 reads "$120 c".
    const char* const kPrice = "<price font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" position=\"5,5\" "
                               "string_before=\"$\" string_after=\" c\"/>";

    // Two greys tell an enabled button from a disabled one by a single pixel.
    std::string face(float x, float y) { return box("out", x, y, 80, 40, "FF808080") + box("disabled", x, y, 80, 40, "FF202020"); }

    // The "gui" child of a tower panel template.
    std::string panel()
    {
        // The buttons stand apart, so a click cannot reach a neighbour. Some children are left out
        // on purpose: "btnsell" has no price, and only the upgrade button has a price back, placed
        // relative to its face: (300, 100) + (0, 50) gives (300, 150).
        return std::string("<gui>") + "<btnrepair><button>" + face(100, 100) + "</button>" + kPrice + "</btnrepair>" +
               "<btnsell><button>" + face(100, 200) + "</button></btnsell>" + "<btnupgrade_c><button>" + face(300, 100) + "</button>" + kPrice +
               "<price_back><button>" + box("out", 0, 50, 80, 20, "FF0000FF") + "</button></price_back></btnupgrade_c>" +
               "<btnresp><button>" + face(500, 100) + "</button>" + kPrice +
               "<counter font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" position=\"0,-20\"/></btnresp>" +
               "<btn_add_friend><button>" + face(600, 300) + "</button><avatar><def_avatar rect=\"0,0,40,40\" color=\"FFFF0000\"/></avatar></btn_add_friend>" +
               "</gui>";
    }

    // The panel is parsed once per test and shared by every button in it. Each button picks its
    // own child by name.
    class PriceButtonTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            copyGameData("fonts");
            startControls();
            m_panel = node(panel());
        }

        Engine::iXML* m_panel = nullptr;
    };

    TEST_F(PriceButtonTest, PricesBelowOneShowAndStoreZero)
    {
        cPriceButton button(6, m_panel, "btnrepair");
        ASSERT_NE(button.getPriceFont(), nullptr);
        button.setPrice(120);
        EXPECT_EQ(button.getPriceFont()->getText(), L"$120 c");
        const int cases[][2] = {{0, 0}, {-5, 0}, {1, 1}};
        // The stored price is checked as well as the text, because -5 has to be kept as 0 and not
        // merely shown as 0.
        for (const auto& [price, shown] : cases)
        {
            button.setPrice(price);
            EXPECT_EQ(button.getPrice(), shown) << price;
            EXPECT_EQ(button.getPriceFont()->getText(), L"$" + std::to_wstring(shown) + L" c");
        }
    }

    TEST_F(PriceButtonTest, TheMoneyCheckEnablesAtThePriceAndNotOneBelow)
    {
        guiManager manager;
        auto* button = new cPriceButton(6, m_panel, "btnrepair");
        manager.add(button);
        button->setPrice(50);
        button->setCheckMoney(true);
        m_state->setGameMoney(50);
        // The money is compared during the frame, so a change of the balance needs another frame
        // before the button's state follows it.
        frame(manager);
        EXPECT_TRUE(button->isEnabled());
        // The point is near the right end of the 80-wide face, away from the price text, which
        // starts at its left.
        EXPECT_TRUE(near(at(170, 130), 0xFF808080));
        m_state->setGameMoney(49);
        frame(manager);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(near(at(170, 130), 0xFF202020));
    }

    TEST_F(PriceButtonTest, WithoutAPriceChildThereIsNoFontButStillAGlow)
    {
        cPriceButton sell(7, m_panel, "btnsell");
        EXPECT_EQ(sell.getPriceFont(), nullptr);
        // A missing price font must not stop the price from being stored.
        sell.setPrice(30);
        EXPECT_EQ(sell.getPrice(), 30);
        ASSERT_NE(sell.getOwnGlow(), nullptr);
        sell.setGlow(true);
        EXPECT_TRUE(sell.getOwnGlow()->isEnabled());
        // No such child exists in the panel, so this button has neither face nor price, but it
        // still owns a glow and can be drawn.
        cPriceButton missing(8, m_panel, "btn_nothing");
        EXPECT_NE(missing.getOwnGlow(), nullptr);
        missing.draw();
        // The -1 shows whether the call wrote anything. Without a sprite the argument has to stay
        // as the caller left it, so callers can set a fallback first.
        Engine::cVector2 untouched(-1, -1);
        missing.getSpriteTopCentre(untouched);
        EXPECT_EQ(untouched.x, -1.0f);
        Engine::cVector2 top;
        sell.setOffset(Engine::cVector2(3, 4));
        sell.getSpriteTopCentre(top);
        // The middle of the top edge plus the offset: 100 + 80 / 2 + 3 = 143 and 200 + 4 = 204.
        EXPECT_POINT(top, Engine::cVector2(143, 204));
    }

    TEST_F(PriceButtonTest, AClickOnThePriceBackIsTheUpgradeButtonsOwn)
    {
        guiManager manager;
        auto* upgrade = new cUpgradeButton(2, m_panel, "btnupgrade_c");
        manager.add(upgrade);
        ASSERT_NE(upgrade->getPriceBack(), nullptr);
        frame(manager);
        EXPECT_TRUE(near(at(340, 160), kBlue)) << "the price back hangs under the face";
        // The face ends at y 140 and the price back covers 150 to 170, so this press misses the
        // face and can count only through the price back.
        press(340, 160);
        frame(manager);
        release(340, 160);
        EXPECT_EQ(frame(manager), 2);

        upgrade->setHeroMode(true);
        // The blue from the earlier frames is wiped first, otherwise it could pass for a price
        // back that is still drawn.
        m_renderer->clear(0, 0, 0, 1);
        frame(manager);
        EXPECT_TRUE(near(at(340, 160), kBlack)) << "hero mode shows neither price back nor price";

        // The panel has no "btnupgrade_l", so both the hit test and the drawing have to cope with
        // an absent price back.
        cUpgradeButton bare(1, m_panel, "btnupgrade_l");
        EXPECT_EQ(bare.getPriceBack(), nullptr);
        EXPECT_FALSE(bare.isInside(Engine::cVector2(340, 160))) << "no price back to test";
        bare.draw();
    }

    TEST_F(PriceButtonTest, TheSupplyCounterShowsStocksOnly)
    {
        cSupplyButtonWithCounter resp(8, m_panel, "btnresp");
        ASSERT_NE(resp.getCounterFont(), nullptr);
        m_state->setInt("ressurections", 4);
        // The chest counter gets a value of its own, so showing it by mistake would turn the text
        // into "9".
        m_state->setInt("newby_chest", 9);
        resp.showCount(29);
        EXPECT_EQ(resp.getCounterFont()->getText(), L"4");
        resp.showCount(34);
        EXPECT_EQ(resp.getCounterFont()->getText(), L"4") << "34 and up change nothing";
    }

    TEST_F(PriceButtonTest, TheCommanderButtonShowsANewCommanderAndHidesForNone)
    {
        guiManager manager;
        auto* button = new cCommanderButton(10, m_panel, "btn_add_friend");
        manager.add(button);
        ASSERT_NE(button->getAvatar(), nullptr);
        cFriendInfo owner;
        // With no picture address the avatar falls back to the red square of its template, which
        // the pixel check below looks for.
        owner.m_pictureUrl.clear();
        cHeroTowerProperties tower(2, 0.0f, 1, 1, nullptr);
        tower.m_commander = cCommander(&owner);
        // The level is pinned at 0 because the button must show a commander by its owner, even
        // when there is no level yet.
        ASSERT_EQ(tower.m_commander.m_level, 0u) << "a new commander";
        button->setCommander(&tower);
        EXPECT_TRUE(button->isVisible());
        // The button is visible but not enabled: it shows the commander without taking clicks.
        EXPECT_FALSE(button->isEnabled());
        frame(manager);
        EXPECT_TRUE(near(at(620, 320), kRed)) << "the owner's picture (the default avatar) in place of the button";

        // A default commander has no owner, which is how a tower without one looks to the button.
        tower.m_commander = cCommander();
        button->setCommander(&tower);
        EXPECT_FALSE(button->isVisible());
        // The button is shown again by hand, so the null tower has something to hide.
        button->setVisible(true);
        button->setCommander(nullptr);
        EXPECT_FALSE(button->isVisible());
    }
}
