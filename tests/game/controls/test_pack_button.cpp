// Pack buttons: the stock caption from the profile counters, the supplies hint started once, the
// faces through hover, press, release and disabling, clicks through a GUI manager, a template
// without its child, and the check box's two face sets.
#include "controlstestkit.h"

#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/packbutton.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guitext.h"

namespace
{
    using namespace controlstest;

    // The shared font attributes stop short of a position, so the caption and its optional second
    // line can each add their own.
    const char* const kFont = "font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\"";

    // The "btnfreeze" child of a mission template: out, pressed and disabled faces of 60 x 60 at
    // (100, 100), a caption (or two), and the check box's second faces.
    std::string gameTemplate(bool twoCaptions = false)
    {
        // With two captions the second font sits inside the first as a "line" child. The button
        // then counts two captions, which is the case in which it shows no stock.
        const std::string caption = std::string("<caption ") + kFont + " position=\"0,0\">" +
                                    (twoCaptions ? std::string("<line ") + kFont + " position=\"0,20\"/>" : std::string()) + "</caption>";
        // All five faces cover the same rectangle, so a test can tell them apart only by colour or
        // by sprite pointer. The "deep" value comes back as the button's depth.
        return "<game><btnfreeze deep=\"3\"><button state=\"0\">" + box("out", 100, 100, 60, 60, "FF808080") +
               box("pressed", 100, 100, 60, 60, "FF00FF00") + box("disabled", 100, 100, 60, 60, "FF202020") +
               box("out2", 100, 100, 60, 60, "FF0000FF") + box("pressed2", 100, 100, 60, 60, "FFFF00FF") + "</button>" + caption +
               "</btnfreeze></game>";
    }

    // The fonts and the tooltip's description are copied before startControls, because the
    // resource manager lists the data folder when it is made and files added later could be
    // missed.
    class PackButtonTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            copyGameData("fonts");
            copyGameData("common/tooltip.xml");
            startControls();
        }
    };

    TEST_F(PackButtonTest, TheCaptionShowsTheStockAndAPositiveOneStartsTheSuppliesHintOnce)
    {
        // The tooltip has to be running before the button's first update, since its queue is where
        // the supplies hint becomes visible to the test.
        cToolTip& tip = startToolTip();
        cPackButton button(9, node(gameTemplate()), "btnfreeze");
        EXPECT_EQ(button.getDepth(), 3.0f);
        ASSERT_EQ(button.getCaptionCount(), 1u);
        button.onProfileCount(32);
        EXPECT_EQ(button.getCaption(0)->getText(), L"0");
        // Update returns the button's own command, 9, whether or not a hint starts.
        EXPECT_EQ(button.update(0.1f), 9);
        EXPECT_EQ(getTutorialManager()->getTutorial(8), nullptr) << "an empty stock starts no hint";
        EXPECT_EQ(tip.getQueueSize(), 0u);

        // The two counters get different values, so a caption that read the wrong one would show 5
        // and not 3.
        m_state->setInt("freeze", 3);
        m_state->setInt("godhands", 5);
        // The stock is already 3 here, so a caption that still says "0" proves that this
        // notification was ignored and not merely that nothing had changed.
        button.onProfileCount(34);
        EXPECT_EQ(button.getCaption(0)->getText(), L"0") << "34 is a chest, not a stock this button shows";
        button.onProfileCount(32);
        EXPECT_EQ(button.getCaption(0)->getText(), L"3");
        // The hint starts in update, not in onProfileCount: the count only changes the caption,
        // and the next update moves tutorial 8 to step 1 and queues tip 7.
        button.update(0.1f);
        cTutorial* hint = getTutorialManager()->getTutorial(8);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getStep(), 1);
        EXPECT_TRUE(getTutorialManager()->isDone(8)) << "hint 8 counts as done from step 1";
        EXPECT_TRUE(tip.isQueued(7));
        // Emptying the queue by hand makes a second request countable. Without it, the tip left
        // from the first update would hide whether the button asked again.
        tip.clearQueue();
        button.update(0.1f);
        EXPECT_EQ(tip.getQueueSize(), 0u) << "the tip is asked for once";
        EXPECT_EQ(hint->getStep(), 1);

        cPackButton two(8, node(gameTemplate(true)), "btnfreeze");
        ASSERT_EQ(two.getCaptionCount(), 2u);
        two.onProfileCount(31);
        EXPECT_EQ(two.getCaption(0)->getText(), L"") << "several captions: no stock is shown";
    }

    TEST_F(PackButtonTest, FacesFollowHoverPressAndRelease)
    {
        cPackButton button(9, node(gameTemplate()), "btnfreeze");
        EXPECT_EQ(button.getCurrentSprite(), button.getOutSprite());
        button.setMouseOver(true);
        // setPressed returns whether a click was completed, not the new state: going down gives
        // false, and coming up over the button gives true.
        EXPECT_FALSE(button.setPressed(true));
        EXPECT_EQ(button.getCurrentSprite(), button.getPressedSprite());
        EXPECT_TRUE(button.setPressed(false));
        EXPECT_EQ(button.getCurrentSprite(), button.getPressedSprite()) << "still over it after the click";
        button.setMouseOver(false);
        EXPECT_EQ(button.getCurrentSprite(), button.getOutSprite());

        // A release away from the button is no click and keeps the press.
        button.setMouseOver(true);
        button.setPressed(true);
        button.setMouseOver(false);
        // With the pointer gone the release gives false and leaves the button pressed, so reset is
        // what clears the press before the disabled face is checked.
        EXPECT_FALSE(button.setPressed(false));
        EXPECT_TRUE(button.isPressed());
        button.reset();
        EXPECT_FALSE(button.isPressed());

        button.setEnabled(false);
        // The face is refreshed by an explicit call here, as no manager runs frames for this
        // button.
        button.refreshSprite();
        EXPECT_EQ(button.getCurrentSprite(), button.getDisabledSprite());
    }

    TEST_F(PackButtonTest, AClickThroughTheManagerReportsTheCommandAndDrawsTheFace)
    {
        guiManager manager;
        // Widgets handed to a manager are made with new in these tests, while those driven
        // directly live on the stack and are not added to one.
        auto* button = new cPackButton(9, node(gameTemplate()), "btnfreeze");
        manager.add(button);
        // The offset moves the face from x 100..160 to 120..180. The point (150, 130) lies in both
        // places, but (110, 130) lies only in the old one, so it tells a moved face from an
        // unmoved one.
        button->setOffset(Engine::cVector2(20, 0));
        frame(manager);
        EXPECT_TRUE(near(at(150, 130), 0xFF808080)) << std::hex << at(150, 130);
        EXPECT_TRUE(near(at(110, 130), kBlack)) << "drawn at its place plus the origin";
        press(150, 130);
        frame(manager);
        EXPECT_TRUE(near(at(150, 130), kGreen)) << std::hex << at(150, 130);
        release(150, 130);
        // The click comes out of the frame after the release, as the command 9. A press alone only
        // changes the face.
        EXPECT_EQ(frame(manager), 9);
        press(110, 130);
        frame(manager);
        release(110, 130);
        EXPECT_EQ(frame(manager), 0) << "outside the moved face";
    }

    TEST_F(PackButtonTest, AMissingTemplateChildGivesAButtonThatIsNeverHitButStillGlows)
    {
        guiManager manager;
        // The template has no "btnrepair" child, so the button gets no sprites and stays at (0,
        // 0). That is why the hit test and the press below aim at the origin, where an empty
        // rectangle could be taken for a hit.
        auto* button = new cPackButton(6, node(gameTemplate()), "btnrepair");
        manager.add(button);
        EXPECT_EQ(button->getCurrentSprite(), nullptr);
        EXPECT_FALSE(button->isInside(Engine::cVector2(0, 0)));
        press(0, 0);
        frame(manager);
        release(0, 0);
        EXPECT_EQ(frame(manager), 0) << "a press is never a click";
        EXPECT_EQ(button->update(0.1f), 6);
        ASSERT_NE(button->getGlow(), nullptr);
        // An enabled glow on a button without a sprite must get through a whole frame, since the
        // glow exists even when there is no face for it to follow.
        button->getGlow()->setEnabled(true);
        frame(manager);
        EXPECT_TRUE(near(at(5, 5), kBlack)) << "nothing to draw, glow or not";
        EXPECT_EQ(button->getPosition().x, 0.0f);
    }

    TEST_F(PackButtonTest, TheCheckBoxSwapsItsFacesUnlessLocked)
    {
        cPackCheckBox box(9, node(gameTemplate()), "btnfreeze");
        EXPECT_FALSE(box.isChecked());
        gfxSprite* first = box.getOutSprite();
        box.setMouseOver(true);
        box.setPressed(true);
        // The completed click is what toggles the box. A press that is not released over it would
        // leave the state alone.
        EXPECT_TRUE(box.setPressed(false));
        EXPECT_TRUE(box.isChecked());
        EXPECT_NE(box.getOutSprite(), first) << "the second set is in place";
        // Setting the state from code swaps the faces just as a click does, and the original
        // sprite itself returns, not a copy.
        box.setChecked(false);
        EXPECT_EQ(box.getOutSprite(), first);

        // The box is unchecked with its first faces here, and the pointer is still over it from
        // above, so the next release counts as a click.
        box.setShowLock(true);
        box.setPressed(true);
        EXPECT_TRUE(box.setPressed(false));
        EXPECT_TRUE(box.isChecked()) << "a locked box still changes its state";
        EXPECT_EQ(box.getOutSprite(), first) << "but keeps its faces";
    }
}
