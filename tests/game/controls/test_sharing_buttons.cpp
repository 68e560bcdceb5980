// Sharing buttons: the url and translated body of their template, the class globals (a deleted
// button leaves a later one in place), one reported click per click through a GUI manager, the
// shared flags of a new profile and the tweet report.
#include "controlstestkit.h"

#include "controls/sharingbuttons.h"
#include "engine/reportsystem.h"

#include <string>
#include <vector>

namespace
{
    using namespace controlstest;

    // Tests both sharing buttons against one in-memory dialog, from which each button picks its
    // own child by the name it is given. SharingButtonTest starts the controls before each test.
    // The first test reads what the constructors took from the template and follows the per-class
    // current button. The second sends presses through a GUI manager, and the third goes from the
    // game state's flags to a recording report system.
    std::string sharingLayout()
    {
        return "<dialog><btnfacebook><button>" + box("out", 100, 100, 60, 40, "FF3050A0") +
               "</button><message url=\"https://example.invalid/share?a=1&amp;b=\u00E9\" body=\"share_text\"/></btnfacebook>"
               "<btntwitter><button>" +
               box("out", 300, 100, 60, 40, "FF30A0F0") + "</button><message body=\"tweet_text\"/></btntwitter><btnplain/></dialog>";
    }

    // Records the names of the events reported with parameters.
    class cRecordingReports : public Engine::cReportSystem
    {
    public:
        explicit cRecordingReports(std::vector<std::string>& names) : m_names(names) {}
        void logEventWithParams(const char* name, ...) override { m_names.push_back(name); }

    private:
        // A reference, so the list belongs to the test and can still be read once the report
        // system has been replaced.
        std::vector<std::string>& m_names;
    };

    class SharingButtonTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            startControls();
        }
    };

    TEST_F(SharingButtonTest, TheTemplateGivesTheAddressAndBodyAndTheGlobalsNameTheButtons)
    {
        // Made on the heap so that it can be deleted while the second button is still alive.
        auto* first = new cFacebookButton(100, node(sharingLayout()), "btnfacebook");
        // The layout writes "&amp;amp;" in the attribute, and it is read back as a single "&".
        EXPECT_EQ(first->getUrl(), "https://example.invalid/share?a=1&b=\u00E9");
        EXPECT_EQ(first->getBody(), "share_text") << "an untranslated key stands for itself";
        EXPECT_EQ(cFacebookButton::getCurrent(), first);
        cFacebookButton second(101, node(sharingLayout()), "btnplain");
        EXPECT_TRUE(second.getUrl().empty());
        EXPECT_EQ(cFacebookButton::getCurrent(), &second);
        delete first;
        EXPECT_EQ(cFacebookButton::getCurrent(), &second) << "deleting an older button leaves the later one";

        {
            cTwitterButton twitter(102, node(sharingLayout()), "btntwitter");
            EXPECT_TRUE(twitter.getUrl().empty()) << "no \"url\": empty";
            EXPECT_EQ(twitter.getBody(), "tweet_text");
            EXPECT_EQ(cTwitterButton::getCurrent(), &twitter);
        }
        EXPECT_EQ(cTwitterButton::getCurrent(), nullptr);
    }

    TEST_F(SharingButtonTest, EachClickIsReportedOnceAndTheTwitterButtonDoesNotToggle)
    {
        guiManager manager;
        manager.add(new cFacebookButton(100, node(sharingLayout()), "btnfacebook"));
        auto* twitter = new cTwitterButton(101, node(sharingLayout()), "btntwitter");
        manager.add(twitter);
        // The boxes start at x 100 and 300 and are 60 wide, so 130 and 330 are their middles.
        for (int x : {130, 330})
        {
            int reported = 0;
            press(x, 120);
            // Adds 1 when the press frame gives an id; with the release frame added below, a total
            // of 2 would mean one click reported twice.
            reported += frame(manager) != 0;
            release(x, 120);
            const int id = frame(manager);
            reported += id != 0;
            EXPECT_EQ(reported, 1) << x;
            EXPECT_EQ(id, x == 130 ? 100 : 101);
        }
        EXPECT_FALSE(twitter->isChecked());
    }

    TEST_F(SharingButtonTest, ANewProfileHasSharedNothingAndTweetsAreReported)
    {
        EXPECT_TRUE(notFacebooked());
        EXPECT_TRUE(notFacebookPosted());
        EXPECT_TRUE(notTwitted());
        m_state->setInt("is_twitted", 1);
        EXPECT_FALSE(notTwitted());

        std::vector<std::string> names;
        Engine::setReportSystem(new cRecordingReports(names));
        trackPostTwitter();
        // The recorder refers to the local list, so it is taken out of use before that list goes
        // out of scope.
        Engine::setReportSystem(nullptr);
        EXPECT_EQ(names, std::vector<std::string>{"post_twitter"});
    }
}
