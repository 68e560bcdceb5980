// The stars dialog: the balance and the price put into its text as text, the purchase button
// shown only when the player can pay, the centred button in place of the right one otherwise,
// and the back key giving the right button's id.
#include "dialogtestkit.h"

#include "controls/starsdialog.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"

#include <string>

namespace
{
    using namespace dialogtest;

    // A 400 x 200 dialog centred at (280, 220): left (buy) green, right red, the centred right
    // button blue, the buy-stars button yellow, all 80 x 40.
    std::string layout(const std::string& text, bool buyStars = true)
    {
        // The text is put in literally, so each test decides which format marks the dialog meets.
        // Leaving out "btnbuystars" gives a layout in which the dialog does not rearrange its
        // buttons.
        return "<stars autocenter=\"1\" bounding_box=\"400,200\">"
               "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" position=\"10,10\" string=\"" +
               text + "\"/>" + boxButton("btnleft", 10, 150, 80, 40, "FF00FF00") + boxButton("btnright", 300, 150, 80, 40, "FFFF0000") +
               boxButton("btnrightcenter", 160, 150, 80, 40, "FF0000FF") +
               (buyStars ? boxButton("btnbuystars", 160, 100, 80, 40, "FFFFFF00") : "") + "</stars>";
    }
    // Button middles on the screen, from the dialog's corner at (280, 220): 280 + 10 + 40 = 330
    // for the left button, 220 + 150 + 20 = 390 for the row. They must change together with the
    // layout's boxes.
    constexpr int kStarsLeftX = 330, kStarsRightX = 620, kCentreX = 480, kButtonsY = 390, kBuyStarsY = 340;

    class StarsDialogTest : public DialogTest
    {
    protected:
        // Puts the fonts and the layout in place before the dialogs are started; the test then
        // builds its dialog from the written path.
        void startWith(const std::string& text, bool buyStars = true)
        {
            copyGameData("fonts");
            writeData("game/stars.xml", layout(text, buyStars));
            startDialogs();
        }

    };

    TEST_F(StarsDialogTest, ShortOfTheAmountTheBalanceAndPriceShowAndOneCentredButtonRemains)
    {
        startWith("You have %d, this costs %d.");
        // The price comes first and the balance second, while the text receives them the other way
        // round: 20, then 50.
        cStarsDialog dialog("game/stars.xml", 50, 20);
        ASSERT_TRUE(dialog.isLoaded());
        EXPECT_EQ(dialog.getTextWidget()->getText(), L"You have 20, this costs 50.");
        EXPECT_EQ(dialog.findObject(100), dialog.getTextWidget());

        dialog.show(true);
        ownerFrame(dialog);
        EXPECT_TRUE(near(at(kStarsLeftX, kButtonsY), kBlack)) << "the purchase is hidden";
        EXPECT_TRUE(near(at(kStarsRightX, kButtonsY), kBlack)) << "the right button is gone";
        EXPECT_TRUE(near(at(kCentreX, kButtonsY), kBlue));
        EXPECT_TRUE(near(at(kCentreX, kBuyStarsY), kBlack)) << "the buy-stars button is never shown";
        // The right button is the object with id 2 even when the centred one is drawn, so callers
        // see the same result in both arrangements. The cast gives both pointers one type to
        // compare.
        EXPECT_EQ(static_cast<guiObject*>(dialog.getRightButton()), dialog.findObject(2));

        typeEscape();
        EXPECT_TRUE(ownerFrame(dialog));
        // The back key gives 2, the right button's id, just as a click on that button would be
        // told apart from the purchase's 1.
        EXPECT_EQ(dialog.getResult(), 2);
    }

    TEST_F(StarsDialogTest, WithEnoughBothButtonsStay)
    {
        struct sCase
        {
            int needed, owned;
        };
        startWith("%d of %d");
        // Both cases sit on the boundary: owning exactly the price is enough, and a price of 0 is
        // met by a balance of 0.
        for (const sCase c : {sCase{50, 50}, sCase{0, 0}})
        {
            // A new dialog for each case, so the result of one click can't be taken for the next.
            cStarsDialog dialog("game/stars.xml", c.needed, c.owned);
            dialog.show(true);
            ownerFrame(dialog);
            EXPECT_TRUE(near(at(kStarsLeftX, kButtonsY), kGreen)) << c.needed;
            EXPECT_TRUE(near(at(kStarsRightX, kButtonsY), kRed)) << c.needed;
            EXPECT_TRUE(near(at(kCentreX, kButtonsY), kBlack)) << c.needed;
            clickWith(kStarsLeftX, kButtonsY, [&] { dialog.processInput(1.0f / 60.0f); });
            EXPECT_EQ(dialog.getResult(), 1) << c.needed;
        }
    }

    TEST_F(StarsDialogTest, TheNumbersGoInAsTextNeverThroughAFormat)
    {
        struct sCase
        {
            const char* text;
            const wchar_t* shown;
        };
        // Only "%d" is replaced, first by the balance and then by the price. "%s" and "%n" stay as
        // they are, and a third "%d" stays too, as there are only two numbers: 20 and 50 run
        // together as "2050%d".
        const sCase cases[] = {
            {"Balance: %d", L"Balance: 20"},
            {"%s and %n stay %d", L"%s and %n stay 20"},
            {"No numbers", L"No numbers"},
            {"%d%d%d", L"2050%d"},
        };
        copyGameData("fonts");
        // One file per case, all written before the dialogs start, as startWith would write a
        // single layout only.
        for (size_t i = 0; i < std::size(cases); ++i)
            writeData("game/stars" + std::to_string(i) + ".xml", layout(cases[i].text, false));
        startDialogs();
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            cStarsDialog dialog(("game/stars" + std::to_string(i) + ".xml").c_str(), 50, 20);
            EXPECT_EQ(dialog.getTextWidget()->getText(), cases[i].shown) << cases[i].text;
        }
        // Without "btnbuystars" the buttons stay as the layout built them, whatever the amounts.
        cStarsDialog dialog("game/stars0.xml", 50, 20);
        dialog.show(true);
        ownerFrame(dialog);
        EXPECT_TRUE(near(at(kStarsLeftX, kButtonsY), kGreen));
        EXPECT_TRUE(near(at(kStarsRightX, kButtonsY), kRed));
    }

    TEST_F(StarsDialogTest, AMissingLayoutGivesAnUnloadedDialog)
    {
        startWith("%d");
        // This path was never written. The object still exists but has no text widget, so isLoaded
        // must be checked before the widget is used.
        cStarsDialog dialog("game/none.xml", 1, 2);
        EXPECT_FALSE(dialog.isLoaded());
        EXPECT_EQ(dialog.getTextWidget(), nullptr);
    }
}
