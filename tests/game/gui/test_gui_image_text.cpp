// Images, animations and fading backgrounds; texts with fixed strings, pulsing texts, and both
// kinds built from a missing child.
#include "guitestkit.h"

#include "gfx/gfxanimation.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"

namespace
{
    using namespace guitest;

    class GuiImageTextTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startGui();
        }
    };

    TEST_F(GuiImageTextTest, ABackgroundFadesInAFifthOfASecondAndRestartsFromTheFarEnd)
    {
        guiImageBackground background(1, node(box("image", 0, 0, 10, 10, "FFFFFFFF")));
        EXPECT_EQ(background.getSprite()->getAlpha(), 1.0f) << "its own alpha before the first activate";
        // The first activate starts the fade from 0. At a fifth of a second for the whole way, 0.1
        // seconds bring the alpha to 0.5.
        background.activate();
        EXPECT_EQ(background.getSprite()->getAlpha(), 0.0f);
        background.update(0.1f);
        EXPECT_NEAR(background.getSprite()->getAlpha(), 0.5f, 1e-6f);
        // Deactivated halfway: jumps to 1 and fades out from there.
        background.deactivate();
        EXPECT_EQ(background.getSprite()->getAlpha(), 1.0f);
        background.update(0.1f);
        // The first step takes the alpha from 1 to 0.5. This one would carry it to -0.25, so it is
        // clamped to 0, and the fade mode goes back to 0, which means idle.
        background.update(0.15f);
        EXPECT_EQ(background.getSprite()->getAlpha(), 0.0f);
        EXPECT_EQ(background.getFadeMode(), 0);
        // Idle: the alpha is left to whoever sets it.
        background.getSprite()->setAlpha(0.7f);
        background.update(1.0f);
        EXPECT_NEAR(background.getSprite()->getAlpha(), 0.7f, 1e-6f);
        // With the fade skipped, activate and deactivate set the final alpha at once and need no
        // update.
        background.setSkipFade(true);
        background.activate();
        EXPECT_EQ(background.getSprite()->getAlpha(), 1.0f);
        background.deactivate();
        EXPECT_EQ(background.getSprite()->getAlpha(), 0.0f);
    }

    TEST_F(GuiImageTextTest, AnImageNeverTakesThePointerFromTheButtonBelow)
    {
        guiManager manager;
        // The image lies above the button, with depth 2 against 1, and covers it fully. The click
        // must still come back with the button's id 1, not the image's 2.
        auto* button = new guiButton(1, node("<b deep=\"1\"><button>" + box("out", 0, 0, 100, 100, "FFFF0000") + "</button></b>"));
        auto* image = new guiImage(2, node("<image deep=\"2\" position=\"0,0\" rect=\"0,0,100,100\" color=\"FF00FF00\"/>"));
        manager.add(button);
        manager.add(image);
        EXPECT_EQ(image->getWidth(), 100);
        press(50, 50);
        frame(manager);
        release(50, 50);
        EXPECT_EQ(frame(manager), 1);
        EXPECT_TRUE(near(at(50, 50), kGreen)) << "the image draws over the button";
        image->setOffset(Engine::cVector2(200, 0));
        frame(manager);
        // The offset moves the drawn image to x 200 to 300, so green is now found at 250.
        EXPECT_TRUE(near(at(250, 50), kGreen));
    }

    TEST_F(GuiImageTextTest, AnImageMeasuresItsDrawnSizeWhereverItSitsOnItsPage)
    {
        struct sCase
        {
            const char* attributes;
            int width, height;
        };
        // A picture inside an atlas page: its rectangle is x, y, width, height.
        for (const sCase& c : {sCase{"rect=\"30,20,100,60\"", 100, 60}, sCase{"rect=\"300,200,100,60\" sprite_size=\"50,120\"", 50, 120}})
        {
            guiImage image(1, node(std::string("<image ") + c.attributes + "/>"));
            EXPECT_EQ(image.getWidth(), c.width) << c.attributes;
            EXPECT_EQ(image.getHeight(), c.height) << c.attributes;
        }
    }

    TEST_F(GuiImageTextTest, AnImageOrTextFromAMissingChildIsInert)
    {
        auto* parent = node("<screen/>");
        guiImage image(1, parent, "missing");
        // The setters must be harmless without a sprite and leave no trace: position, anchor, size
        // and depth still read 0 afterwards.
        image.setPosition(Engine::cVector2(5, 5));
        image.setColor(0xFF00FF00);
        image.setAnchor(4);
        image.reload();
        image.draw();
        EXPECT_EQ(image.getPosition().x, 0.0f);
        EXPECT_EQ(image.getAnchor(), 0);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
        EXPECT_EQ(image.getDepth(), 0.0f);
        guiImageBackground background(2, parent, "missing");
        background.activate();
        background.update(1.0f);
        guiText text(3, parent, "missing");
        // Without a text element there is no font to measure or colour, so the text given here is
        // dropped and reads back empty with a width of 0.
        text.setText(L"hello");
        text.setPosition(Engine::cVector2(5, 5));
        text.setColor(0xFF00FF00);
        text.reload();
        text.draw();
        EXPECT_EQ(text.getText(), L"");
        EXPECT_EQ(text.getPosition().y, 0.0f);
        EXPECT_EQ(text.getTextWidth(), 0.0f);
        guiTextUrgent urgent(4, parent, "missing");
        urgent.update(0.5f);
        // The image and the text were drawn above, and neither has queued a quad.
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
    }

    TEST_F(GuiImageTextTest, AnAnimationPlaysWhileHidden)
    {
        guiManager manager;
        auto* animation = new guiAnimation(1, node("<anim rect=\"0,0,10,10\" fps=\"10\" frames=\"4\"/>"));
        manager.add(animation);
        manager.setObjectVisible(1, false);
        // At 10 frames a second a quarter of a second is two and a half frames. That is past frame
        // 0 and short of the wrap after the fourth, so a frame other than 0 proves that the hidden
        // animation was updated.
        frame(manager, 0.25f);
        EXPECT_NE(static_cast<gfxAnimation2*>(animation->getSprite())->getFrame(), 0);
    }

    TEST_F(GuiImageTextTest, FixedStringsFrameEveryTextGivenAfterwards)
    {
        guiText text(1, node("<text localized=\"0\" string_before=\"$\" string_after=\"%\" deep=\"3\"/>"));
        EXPECT_EQ(text.getDepth(), 3.0f);
        text.setText(L"42");
        EXPECT_EQ(text.getText(), L"$42%");
        text.setStringAfter(L"!");
        // A changed fixed string does not touch the text already built. It shows with the next
        // setText, which frames the bare "7" and not the old result.
        EXPECT_EQ(text.getText(), L"$42%");
        text.setText(L"7");
        EXPECT_EQ(text.getText(), L"$7!");
        text.setColor(0x80112233);
        EXPECT_EQ(text.getFont()->getColor(), 0x80112233u);
    }

    TEST_F(GuiImageTextTest, AnUrgentTextPulsesItsAlphaOverTheBaseColour)
    {
        guiTextUrgent urgent(1, node("<text localized=\"0\" color=\"FF102030\" speed=\"1\"/>"));
        // The font is made white on purpose. The pulse has to write the colour of the layout,
        // 102030, with its own alpha, and must not build on what the font holds.
        urgent.getFont()->setColor(0xFFFFFFFF);
        const struct
        {
            float dt;
            float alpha;
            // The alpha byte is 255 times the alpha with the fraction cut off: 0.5 gives 127.5 and
            // so 7F, and 0.25 gives 63.75 and so 3F.
            uint32_t color;
        } steps[] = {
            {0.25f, 1.0f, 0xFF102030}, // at the top already: clamped, turns to falling
            {0.5f, 0.5f, 0x7F102030},
            {0.75f, 0.0f, 0x00102030}, // crosses 0: clamped, turns to rising
            {0.25f, 0.25f, 0x3F102030},
            {1.0f, 1.0f, 0xFF102030},
        };
        for (const auto& step : steps)
        {
            // The update answers with the object's id, which is 1 here, whatever the alpha does.
            EXPECT_EQ(urgent.update(step.dt), 1);
            EXPECT_FLOAT_EQ(urgent.getAlpha(), step.alpha) << step.dt;
            EXPECT_EQ(urgent.getFont()->getColor(), step.color) << std::hex << urgent.getFont()->getColor();
        }
        urgent.update(0.5f);
        // The text was falling and stood at 0.5. The reset sets the alpha to 1 and the direction
        // to rising, so the next step is clamped at the top and only the one after it would fade.
        urgent.reset();
        EXPECT_EQ(urgent.getAlpha(), 1.0f);
        urgent.update(0.1f);
        EXPECT_EQ(urgent.getAlpha(), 1.0f) << "a reset text stays opaque for one more frame";

        // With speed 0 the alpha never leaves 1. This text has no colour attribute either, and its
        // base colour is then opaque white.
        guiTextUrgent still(2, node("<text localized=\"0\" speed=\"0\"/>"));
        for (int i = 0; i < 5; ++i)
            still.update(1.0f);
        EXPECT_EQ(still.getAlpha(), 1.0f);
        EXPECT_EQ(still.getFont()->getColor(), 0xFFFFFFFFu);
    }
}
