// The background effects from a layout's "particles" element, with the exploding manager's
// catalogue of effects written by the particle writer.
#include "effectstestkit.h"

#include "effects/background.h"

namespace
{
    using namespace effectstest;

    // Fixture that loads a background's effects from layout text and checks which keys they end up
    // under. Its set-up writes one effect file and a catalogue naming it twice, so "glow" and
    // "spark" differ by catalogue entry, not by file.
    class BackgroundTest : public EffectsTest
    {
    protected:
        void SetUp() override
        {
            EffectsTest::SetUp();
            writeEffect("particles/square.ember", squareEffect());
            writeCatalogue("<effect name=\"glow\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                           "<effect name=\"spark\" filename=\"particles/square.ember\"/>");
            start();
        }
    };

    TEST_F(BackgroundTest, EffectsAreKeyedByIdOrNameAndARepeatedKeyTakesTheCount)
    {
        cBackground background;
        // An id takes precedence over the name as key, so "glow" is found under "sky". "missing"
        // has no catalogue entry and is not stored, so four elements give three effects.
        background.load(node("<screen><particles>"
                             "<effect id=\"sky\" name=\"glow\" position=\"10,10\"/>"
                             "<effect name=\"spark\"/>"
                             "<effect name=\"missing\"/>"
                             "<effect id=\"sky\" name=\"spark\"/>"
                             "</particles></screen>"),
                        Engine::cVector2(0.0f, 0.0f), true);
        ASSERT_EQ(background.getEffectCount(), 3u);
        EXPECT_NE(background.getEmitter("sky"), nullptr);
        EXPECT_NE(background.getEmitter("spark"), nullptr);
        // Two effects were stored before the second "sky": it becomes "2ky".
        EXPECT_NE(background.getEmitter("2ky"), nullptr);
        EXPECT_EQ(background.getEmitter("missing"), nullptr);
        // The effect stored last comes first: positions follow the keys' order, where '2' sorts
        // before 's', not the layout's.
        EXPECT_EQ(background.getKeyAt(0), "2ky");
        background.restartEffects();
        background.draw();
        m_renderer->flush();

        // Loading again replaces the three effects held; a layout without "particles" leaves none.
        background.load(node("<screen/>"), Engine::cVector2(0.0f, 0.0f), true);
        EXPECT_EQ(background.getEffectCount(), 0u);
    }
}
