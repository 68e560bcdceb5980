// The credits on the default content and on lists of their own: the scrolling, the pause, the
// closing, and the watched share raised for the credits achievement.
#include "mainmenutestkit.h"

#include "mainmenu/credits.h"

#include <fstream>

namespace
{
    using namespace mainmenutest;

    // Steps cCredits through frames of chosen length and checks where its list of authors stands
    // afterwards. The fixture loads the default content; a test either keeps that layout or
    // replaces it with writeCredits before it builds the dialog, then calls show and frames, so
    // that seconds times speed gives the expected offset. The watched share is tested apart, on a
    // static function that needs neither content nor a dialog.
    class CreditsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }

        // A credits layout whose authors union is that tall, scrolling at 10 pixels a second.
        void writeCredits(int height)
        {
            // The temporary stream closes at the end of this statement, so the whole layout is on
            // disk before a cCredits is built from it.
            std::ofstream(dataFolder() + "mainmenu/credits.xml", std::ios::trunc)
                << "<credits size=\"560,480\" autocenter=\"1\"><appearing_effect appear_time=\"0\"/>"
                   "<scissors position=\"0,0\" scissors_size=\"560,400\"/>"
                   "<authors size=\"500," << height << "\" position=\"280,400\" speed=\"10\"/>"
                   "<button tag=\"close\"><button><out texture=\"button_blue_m_out\" position=\"190,400\"/></button></button></credits>";
        }

        void frames(cCredits& credits, int count, float dt)
        {
            for (int i = 0; i < count; ++i)
            {
                beginFrame();
                credits.update(dt);
                credits.draw();
                m_renderer->flush();
            }
        }
    };

    TEST_F(CreditsTest, TheDefaultCreditsOpenScrollAndCloseOnTheBackKey)
    {
        auto credits = std::make_unique<cCredits>();
        ASSERT_TRUE(credits->isLoaded());
        EXPECT_EQ(getCredits(), credits.get());
        EXPECT_GT(credits->getAuthorsHeight(), 0);
        EXPECT_FLOAT_EQ(credits->getSpeed(), 30.0f);
        credits->show();
        frames(*credits, 30, 1.0f / 30.0f);
        EXPECT_GT(credits->getScrolled(), 0.0f);
        typeEscape();
        frames(*credits, 30, 1.0f / 30.0f);
        EXPECT_FALSE(credits->isEnabled());
        // Hiding went back to the top.
        EXPECT_FLOAT_EQ(credits->getScrolled(), 0.0f);
        // Destroying the dialog has to clear getCredits too, or its callers would be left with a
        // dangling pointer.
        credits.reset();
        EXPECT_EQ(getCredits(), nullptr);
    }

    TEST_F(CreditsTest, APauseFreezesTheScrollingAndTheEndOfTheListClosesIt)
    {
        writeCredits(100);
        cCredits credits;
        credits.show();
        // A zero step runs a frame without moving the list, so the five seconds after it give
        // exactly 5 x 10 = 50 pixels.
        frames(credits, 1, 0.0f);
        frames(credits, 5, 1.0f);
        EXPECT_FLOAT_EQ(credits.getScrolled(), 50.0f);
        const float y = credits.getAuthors()->getPosition().y;
        credits.setPaused(true);
        frames(credits, 5, 1.0f);
        EXPECT_FLOAT_EQ(credits.getScrolled(), 50.0f);
        EXPECT_FLOAT_EQ(credits.getAuthors()->getPosition().y, y);
        credits.setPaused(false);
        // The 50 pixels from before the pause plus 6 x 10 make 110, past the list's height of 100.
        frames(credits, 6, 1.0f);
        EXPECT_FALSE(credits.isEnabled()) << "the list has passed";
        // Opening again starts from the top.
        credits.show();
        frames(credits, 1, 0.0f);
        // The position was taken 50 pixels into the scroll and the list moves up, so its start
        // lies 50 further down.
        EXPECT_FLOAT_EQ(credits.getAuthors()->getPosition().y, y + 50.0f);
    }

    TEST_F(CreditsTest, AnEmptyListClosesWithoutDividingByItsHeight)
    {
        writeCredits(0);
        cCredits credits;
        EXPECT_EQ(credits.getAuthorsHeight(), 0);
        credits.show();
        frames(credits, 3, 0.1f);
        EXPECT_FALSE(credits.isEnabled());
    }
}

TEST(CreditsShare, TheWatchedShareIsTruncatedAndAnEmptyListHasNone)
{
    EXPECT_EQ(cCredits::watchedPercent(100.5f, 100), 100);
    EXPECT_EQ(cCredits::watchedPercent(50.0f, 100), 50);
    EXPECT_EQ(cCredits::watchedPercent(33.9f, 100), 33);
    // A height of 0 gives -1, which a caller can tell from a real share of 0 percent.
    EXPECT_EQ(cCredits::watchedPercent(10.0f, 0), -1);
}
