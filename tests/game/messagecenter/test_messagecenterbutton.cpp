// The main menu's message-centre button on the build's layout: its counts and marker, the shake
// cycle, and the click that opens the centre.
#include "messagecentertestkit.h"

#include "events/recievestarseventinfo.h"
#include "gui/glow.h"
#include "gui/guitext.h"
#include "messagecenter/messagecenterbutton.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
    using namespace messagecentertest;

    // The face of "btnmessagecenter" in mainmenu/mainmenu.xml: 72 x 56 at (852, 32).
    constexpr int kFaceX = 888, kFaceY = 60;

    class MessageCenterButtonTest : public MessageCenterTest
    {
    protected:
        void TearDown() override
        {
            // The button is destroyed before the base fixture tears down, so it is gone while
            // everything that fixture set up still stands.
            m_button.reset();
            MessageCenterTest::TearDown();
        }

        // The button from the menu's layout, less the attribute text the case cuts out.
        cMessageCenterButton& makeButton(const std::string& cut = "")
        {
            std::ifstream file(dataFolder() + "mainmenu/mainmenu.xml");
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const size_t begin = text.find("<btnmessagecenter"), end = text.find("</btnmessagecenter>");
            EXPECT_NE(begin, std::string::npos);
            EXPECT_NE(end, std::string::npos);
            // The search for the closing tag gives the position of its first character; adding the
            // tag's own length keeps it in the slice, so what is parsed is one complete element.
            text = text.substr(begin, end + std::string("</btnmessagecenter>").size() - begin);
            // Text that is not in the layout makes find return npos, and erase then throws
            // std::out_of_range. A case whose attribute has changed in the menu therefore fails
            // instead of running on an uncut button.
            if (!cut.empty())
                text.erase(text.find(cut), cut.size());
            Engine::cXML node(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            // The new button is built first, then the assignment destroys the previous one, so a
            // reference returned by an earlier call dangles from here on.
            m_button = std::make_unique<cMessageCenterButton>(11, &node);
            m_button->activate();
            return *m_button;
        }

        bool shown(const char* name) { return m_button->getChild(name)->isVisible(); }
        // The name must be that of a guiText child, since the result of the cast is used
        // unchecked.
        std::wstring text(const char* name) { return dynamic_cast<guiText*>(m_button->getChild(name))->getText(); }
        // Returned by value, so a position taken before a shake stays fixed while the counter
        // moves.
        Engine::cVector2 counterPosition() { return m_button->getChild("all_messages_count")->getPosition(); }

        std::unique_ptr<cMessageCenterButton> m_button;
    };

    TEST_F(MessageCenterButtonTest, CountsAndTheRewardMarkerFollowTheCentre)
    {
        start();
        setMessageCenter(nullptr);
        makeButton();
        EXPECT_FALSE(shown("number"));
        EXPECT_FALSE(shown("action_image"));
        EXPECT_EQ(text("all_messages_count"), L"") << "no centre, no counts";

        setMessageCenter(m_center.get());
        // The centre was set after the button was built; this update is what turns the empty count
        // into "0".
        m_button->update(0.1f);
        EXPECT_FALSE(shown("number"));
        EXPECT_FALSE(shown("number_back"));
        EXPECT_EQ(text("all_messages_count"), L"0");

        cEventInfo* welcome = postMessage("welcome_message");
        postMessage("start_bonus_action");
        m_store->postEvent(new cRecieveStarsEventInfo(3), 0);
        m_store->flushPending();
        // Three events are posted and this one is marked read. The expected total is 2 with 1
        // unread, so not every posted event counts as a message.
        welcome->m_isOld = true;
        m_button->update(0.1f);
        EXPECT_TRUE(shown("number"));
        EXPECT_TRUE(shown("number_back"));
        EXPECT_EQ(text("number"), L"1");
        EXPECT_EQ(text("all_messages_count"), L"2");
        EXPECT_TRUE(shown("action_image"));
    }

    // Cool-down 10 s, shakes of 1 s with two rocks to 10 degrees: 80 degrees a second, turning at
    // +-10, everything back in place after 11 s; then the cycle starts again.
    TEST_F(MessageCenterButtonTest, TheShakeRocksAfterTheCooldownAndPutsTheCounterBack)
    {
        start();
        postMessage("welcome_message");
        cMessageCenterButton& button = makeButton();
        // One rock runs 0, 10, -10, 0, which is 40 degrees, and two of them in 1 s make 80. The
        // sign is dropped because the first direction does not matter here.
        EXPECT_FLOAT_EQ(std::fabs(button.getAngularSpeed()), 80.0f);
        const Engine::cVector2 start = counterPosition();
        // A power of two adds up without rounding, so 640 steps give exactly 10 s and 704 give
        // exactly 11 s. Each step turns 80 / 64 = 1.25 degrees, and eight of them reach 10.
        const float dt = 1.0f / 64.0f;
        float elapsed = 0.0f;
        float highest = 0.0f, lowest = 0.0f;
        bool moved = false;
        while (elapsed + dt <= 11.0f)
        {
            button.update(dt);
            elapsed += dt;
            if (elapsed <= 10.0f)
            {
                EXPECT_EQ(button.getAngle(), 0.0f) << "still at rest at " << elapsed;
            }
            highest = std::max(highest, button.getAngle());
            lowest = std::min(lowest, button.getAngle());
            moved = moved || counterPosition().x != start.x || counterPosition().y != start.y;
        }
        EXPECT_FLOAT_EQ(highest, 10.0f);
        EXPECT_FLOAT_EQ(lowest, -10.0f);
        EXPECT_TRUE(moved) << "the counter text rocks with the button";
        // The frame that reaches 11 s resets.
        EXPECT_EQ(button.getAngle(), 0.0f);
        EXPECT_EQ(button.getShakeTimer(), 0.0f);
        EXPECT_NEAR(counterPosition().x, start.x, 0.01f);
        EXPECT_NEAR(counterPosition().y, start.y, 0.01f);
    }

    // At 30 and 60 frames a second a step overshoots the turning point and is clamped there (the
    // 1/64 s step above lands on it exactly): the counter must still rest exactly where it
    // started after every shake, not creep a little further each time. Ten minutes of the
    // menu's cycle, 54 shakes.
    TEST_F(MessageCenterButtonTest, AtCommonFrameRatesTheCounterComesHomeAfterEveryShake)
    {
        start();
        postMessage("welcome_message");
        for (int fps : {30, 60})
        {
            SCOPED_TRACE(testing::Message() << fps << " frames a second");
            cMessageCenterButton& button = makeButton();
            const Engine::cVector2 home = counterPosition();
            const float dt = 1.0f / static_cast<float>(fps);
            int shakes = 0;
            float worst = 0.0f;
            bool shaking = false;
            // 600 s hold 54 whole cycles of 11 s, ending at 594 s; the last 6 s fall within the
            // next cool-down, so no shake is left half done.
            for (int frame = 0; frame < 600 * fps; ++frame)
            {
                button.update(dt);
                // The counter is measured only at angle zero. Mid-shake the angle steps over zero:
                // at 30 frames a second it goes from 10 to 7.33, 4.67, 2 and -0.67. Landing on
                // zero there would count one shake twice.
                if (button.getAngle() != 0.0f)
                {
                    shaking = true;
                    continue;
                }
                // A shake is counted on the first resting frame after a moving one; further frames
                // at rest add nothing.
                shakes += shaking ? 1 : 0;
                shaking = false;
                const Engine::cVector2 at = counterPosition();
                worst = std::max({worst, std::fabs(at.x - home.x), std::fabs(at.y - home.y)});
            }
            EXPECT_EQ(shakes, 54);
            // No tolerance here: a drift too small to see in one shake would add up over the 54.
            EXPECT_EQ(worst, 0.0f) << "the counter at rest strayed from " << home.x << "," << home.y;
        }
    }

    TEST_F(MessageCenterButtonTest, WithoutAShakeTimeOrUnreadMessagesTheButtonNeverMoves)
    {
        start();
        cEventInfo* welcome = postMessage("welcome_message");
        // Each pass removes one condition for shaking: first the shake time with a message unread,
        // then the unread message with the layout whole.
        for (bool unread : {true, false})
        {
            welcome->m_isOld = !unread;
            // The cut starts with a space so that the attribute leaves together with its
            // separator.
            cMessageCenterButton& button = makeButton(unread ? " shake_time=\"1\"" : "");
            // 2000 steps of 0.01 s make 20 s, well past the 11 s in which the full layout
            // completes a shake.
            for (int i = 0; i < 2000; ++i)
            {
                button.update(0.01f);
                ASSERT_EQ(button.getAngle(), 0.0f) << (unread ? "no shake time" : "nothing unread");
                ASSERT_FALSE(std::isnan(button.getAngle()));
            }
        }
    }

    TEST_F(MessageCenterButtonTest, AClickOpensTheCentreAndEndsTheGlow)
    {
        start();
        cMessageCenterButton& button = makeButton();
        // The glow is switched on and checked first, so that finding it off at the end can be put
        // down to the click.
        button.setGlow(true);
        ASSERT_TRUE(button.getGlow().isEnabled());
        clickWith(kFaceX, kFaceY, [&] { button.update(1.0f / 60.0f); button.draw(); m_renderer->flush(); });
        EXPECT_TRUE(g_dialogsManager->isOpen(m_center.get()));
        EXPECT_FALSE(button.getGlow().isEnabled());
    }
}
