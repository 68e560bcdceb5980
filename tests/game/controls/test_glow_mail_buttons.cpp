// Glowing buttons and check boxes around their base's drawing, and the mail button's data.
#include "guitestkit.h"

#include "controls/glowbuttons.h"
#include "controls/mailbutton.h"
#include "gui/glow.h"

namespace
{
    using namespace guitest;

    // Builds buttons from small layouts made in code and checks them either through whole frames
    // or by direct questions. The first test puts its check box in a guiManager, since the order
    // of drawing and updating within a frame shows only there, and reads the result back as
    // pixels. The other two construct buttons alone and ask for their position or mail data.
    class GlowButtonTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startGui();
        }

        // Both boxes cover the same square, so the opaque group 1 box hides the plain one once
        // checked: 404040 is the off look, 000080 the on look.
        Engine::iXML* layout()
        {
            return node("<screen><btnpause><button>" + box("out", 100, 100, 50, 50, "FF404040") + "<group group_id=\"1\">" +
                        box("out", 100, 100, 50, 50, "FF000080") + "</group></button></btnpause></screen>");
        }
    };

    TEST_F(GlowButtonTest, TheOwnGlowWrapsTheWholeDrawingAndAdvancesAfterTheBase)
    {
        guiManager manager;
        auto* pause = new cGlowCheckBox(3, layout(), "btnpause");
        manager.add(pause);
        // Off: a plain check box.
        frame(manager);
        EXPECT_TRUE(near(at(120, 120), 0xFF404040)) << std::hex << at(120, 120);
        press(120, 120);
        // The press gets a frame of its own, so the button is seen held before the release; the
        // frame after that reports id 3.
        frame(manager);
        release(120, 120);
        EXPECT_EQ(frame(manager), 3);
        EXPECT_TRUE(pause->isChecked());
        // On at phase 0: (63, 114, 63) added to the on look.
        pause->setGlow(true);
        // A zero step draws the glow without moving its phase. Blue comes to 128 + 63 = 191, the
        // BF expected below.
        frame(manager, 0.0f);
        EXPECT_TRUE(near(at(120, 120), 0xFF3F72BF)) << std::hex << at(120, 120);
        frame(manager, 0.5f);
        EXPECT_FLOAT_EQ(pause->getOwnGlow()->getPhase(), 1.5f);
        EXPECT_EQ(pause->getGlow()->getPhase(), 0.0f) << "the button's own highlight stays off";
    }

    TEST_F(GlowButtonTest, TheSpriteScreenPositionIsAnchoredOrLeftAlone)
    {
        cGlowButton button(1, layout(), "btnpause");
        button.setOffset(Engine::cVector2(5, 7));
        Engine::cVector2 point;
        button.getSpriteScreenPosition(point);
        EXPECT_EQ(point.x, 105.0f);
        EXPECT_EQ(point.y, 107.0f);
        // The layout has no such node, so the odd starting values must come back unwritten.
        cGlowButton missing(2, layout(), "btnspeedup");
        Engine::cVector2 untouched(-1, -2);
        missing.getSpriteScreenPosition(untouched);
        EXPECT_EQ(untouched.x, -1.0f);
        EXPECT_EQ(untouched.y, -2.0f);
    }

    TEST_F(GlowButtonTest, AMailButtonKeepsItsKindAndMessageFile)
    {
        auto* parent = node("<menu><btnsubscribe><button>" + box("out", 0, 0, 10, 10, "FFFFFFFF") +
                            "</button><message message_file=\"mail/abonn\u00E9.txt\"/></btnsubscribe>"
                            "<btnplain><button>" +
                            box("out", 0, 0, 10, 10, "FFFFFFFF") + "</button></btnplain></menu>");
        cMailButton subscribe(4, parent, "btnsubscribe", 1);
        EXPECT_EQ(subscribe.getMailKind(), 1);
        EXPECT_EQ(subscribe.getMessageFile(), "mail/abonn\u00E9.txt");
        EXPECT_NE(subscribe.getCurrentLayer(), nullptr);
        cMailButton plain(1, parent, "btnplain", 3);
        EXPECT_TRUE(plain.getMessageFile().empty());
        // Loading again reads only the mail part.
        plain.load(parent);
        EXPECT_TRUE(plain.getMessageFile().empty());
        EXPECT_NE(plain.getCurrentLayer(), nullptr);
    }
}
