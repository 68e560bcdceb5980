// The bonus button's wait, flight and hiding, and the bonus check box's two layer sets, on the
// units' harness (real sprites on the offscreen device).
#include "towerstestkit.h"

#include "game/towersbar/bonusbutton.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    // Gives each test the towers harness and keeps the XML documents its buttons are built from,
    // so a test can pass markup inline.
    class BonusButtonTest : public towerstest::TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            startTowers(unitstest::sFixture(), "", "");
        }
        // The returned pointer belongs to the fixture. A parse error is recorded with its text but
        // does not stop the test, so the document comes back even then.
        Engine::iXML* parsed(const std::string& text)
        {
            m_parsed.push_back(std::make_unique<Engine::cXML>());
            std::string error;
            EXPECT_TRUE(m_parsed.back()->parseText(text.data(), text.size(), error)) << error;
            return m_parsed.back().get();
        }
        // Held by unique_ptr so that a growing vector never moves a document already handed out;
        // they outlive the buttons, which are locals of the test bodies.
        std::vector<std::unique_ptr<Engine::cXML>> m_parsed;
    };

    const std::string kFace = "<button>" + guitest::box("out", 0, 0, 20, 20, "FFFFFFFF") + "</button>";
}

TEST_F(BonusButtonTest, WaitsThenFliesToItsTargetAndHides)
{
    struct sCase
    {
        const char* attributes;
        int waitFrames;   // updates that keep it in place
        int flyFrames;    // updates of flight
        float scale;      // at the end of the flight
    };
    // Quarter-second updates: a delay of 1 counts down to 0 and is spent on the fifth update.
    const sCase cases[] = {
        {"delay=\"1\" fly_time=\"2\" to_pos=\"100 50\"", 5, 8, 1.0f},
        {"delay=\"1\" fly_time=\"2\" to_pos=\"100 50\" to_scale=\"2\"", 5, 8, 2.0f},
        {"delay=\"0.5\" to_pos=\"100 50\"", 3, 0, 1.0f},
    };
    for (const sCase& c : cases)
    {
        cBonusButton button(1, parsed(std::string("<b ") + c.attributes + ">" + kFace + "</b>"));
        button.setVisible(true);
        // 0.25 is exact in binary, so a delay of 0.5 reaches exactly 0 after two updates and the
        // third spends it.
        for (int i = 0; i < c.waitFrames; ++i)
            button.update(0.25f);
        EXPECT_FLOAT_EQ(button.getFlightPosition().x, 0.0f) << c.attributes;
        for (int i = 0; i < c.flyFrames; ++i)
            button.update(0.25f);
        // The last flight update leaves the button showing at its target; hiding takes one update
        // more, also in the case without a flight.
        EXPECT_TRUE(button.isVisible()) << c.attributes;
        if (c.flyFrames > 0)
        {
            EXPECT_NEAR(button.getFlightPosition().x, 100.0f, 1e-3f) << c.attributes;
            EXPECT_NEAR(button.getFlightPosition().y, 50.0f, 1e-3f) << c.attributes;
            ASSERT_NE(button.getNormalLayer(), nullptr);
            // The sprite itself must have moved, not just the computed flight position.
            EXPECT_NEAR(button.getNormalLayer()->getPosition().x, 100.0f, 1e-3f);
        }
        EXPECT_NEAR(button.getScale(), c.scale, 1e-3f) << c.attributes;
        button.update(0.25f);
        EXPECT_FALSE(button.isVisible()) << c.attributes;
        // Nothing is checked here beyond a hidden button getting through a draw call.
        button.draw();
    }
}

TEST_F(BonusButtonTest, CheckBoxSwapsItsLayerSetsOnClicks)
{
    const std::string node = "<b><button state=\"1\">" + guitest::box("out", 0, 0, 20, 20, "FFFFFFFF") +
                             guitest::box("out2", 0, 0, 20, 20, "FF00FF00") + "</button></b>";
    cBonusCheckBox box(1, parsed(node));
    ASSERT_TRUE(box.isChecked());
    // Remembered as the checked state's layer, to compare by pointer after each click.
    gfxSprite* second = box.getNormalLayer();
    ASSERT_NE(second, nullptr);
    box.setMouseOver(true);
    // A press returns false and the release true, so the click counts on release.
    EXPECT_FALSE(box.setPressed(true));
    EXPECT_TRUE(box.setPressed(false));
    EXPECT_FALSE(box.isChecked());
    EXPECT_NE(box.getNormalLayer(), second);
    box.setPressed(true);
    box.setPressed(false);
    EXPECT_TRUE(box.isChecked());
    // Two clicks bring back the very same sprite, not an equal copy.
    EXPECT_EQ(box.getNormalLayer(), second);
}
