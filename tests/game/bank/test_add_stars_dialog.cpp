// The add-stars message on layouts of its own: the amount written into the layout's text (which
// is never used as a format), the layout read again for every showing, and which button or key
// closes it.
#include "mainmenutestkit.h"

#include "bank/addstarsdialog.h"
#include "gui/guitext.h"

#include <fstream>

namespace
{
    using namespace mainmenutest;

    class AddStarsDialogTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }

        // A 480 x 288 box with the text of that format, the left button at (40, 212) and, when
        // asked, the right one at (300, 212), both 100 x 40.
        void writeLayout(const std::string& format, bool withRight)
        {
            std::ofstream(dataFolder() + "common/addstarsdialog.xml", std::ios::trunc)
                << "<addstarsdialog autocenter=\"1\" bounding_box=\"480,288\">"
                   "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\""
                << format << "\" size=\"400,100\" position=\"40,80\"/>" << boxButton("btnleft", 40, 212, 100, 40, "FF20A020")
                << (withRight ? boxButton("btnright", 300, 212, 100, 40, "FFA02020") : "") << "</addstarsdialog>";
        }

        static std::wstring shownText(cAddStarsDialog& dialog) { return dialog.getText() ? dialog.getText()->getText() : L"(none)"; }

        static constexpr int kLeftX = 240 + 90, kRightX = 240 + 350, kButtonsY = 176 + 232;
    };

    TEST_F(AddStarsDialogTest, EachShowingReadsTheLayoutAndFillsOnlyTheFirstPlaceholder)
    {
        cAddStarsDialog dialog;
        struct Case
        {
            const char* format;
            int amount;
            const wchar_t* shown;
        };
        const Case cases[] = {
            {"You got %d stars", 5, L"You got 5 stars"},
            {"Now %d, not %d", 12, L"Now 12, not %d"},
            {"%s and %n: %d", 7, L"%s and %n: 7"},
            {"No number", 3, L"No number"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.format);
            writeLayout(c.format, false);
            dialog.setAmount(c.amount);
            dialog.show(true);
            EXPECT_TRUE(dialog.isShown());
            EXPECT_EQ(shownText(dialog), c.shown);
            dialog.show(false);
            EXPECT_EQ(dialog.getText(), nullptr);
        }
    }

    TEST_F(AddStarsDialogTest, TheLeftButtonClosesItAndTheBackKeyOnlyWithoutARightButton)
    {
        cAddStarsDialog dialog;
        for (bool withRight : {true, false})
        {
            SCOPED_TRACE(withRight);
            writeLayout("%d", withRight);
            dialog.show(true);
            ASSERT_TRUE(dialog.isShown());
            if (withRight)
            {
                EXPECT_FALSE(clickOwner(dialog, kRightX, kButtonsY));
                EXPECT_TRUE(dialog.isShown());
            }
            // The back key counts as the right button when there is one.
            typeEscape();
            ownerFrame(dialog);
            ownerFrame(dialog);
            EXPECT_EQ(dialog.isShown(), withRight);
            if (dialog.isShown())
            {
                EXPECT_TRUE(clickOwner(dialog, kLeftX, kButtonsY));
                EXPECT_FALSE(dialog.isShown());
            }
        }
    }

    TEST_F(AddStarsDialogTest, WithoutItsTextTheDialogStaysHidden)
    {
        std::ofstream(dataFolder() + "common/addstarsdialog.xml", std::ios::trunc) << "<addstarsdialog/>";
        cAddStarsDialog dialog;
        dialog.setAmount(4);
        dialog.show(true);
        EXPECT_FALSE(dialog.isShown());
        EXPECT_FALSE(ownerFrame(dialog));
        EXPECT_EQ(dialog.getText(), nullptr);
    }
}
