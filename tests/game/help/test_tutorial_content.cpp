// The tutorial manager in the drawing frame: a screen-size change drops the live steps before
// they draw, and the default "help/tutorial.xml" holds every node the hints read, with pointer
// animations that play on the art the build drew.
#include "../controls/controlstestkit.h"

#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxrenderer.h"
#include "resource/texture.h"
#include "xml/xml.h"
#include "convert.h"

#include <memory>

namespace
{
    using namespace controlstest;

    // A step that counts its drawing.
    class cDrawnHint : public cTutorial
    {
    public:
        // The 0 is the same id that the test registers its maker under.
        cDrawnHint(Engine::iXML* config) : cTutorial(0, config) {}
        void draw() override { ++s_draws; }
        // Static because the manager makes the steps through a maker and later drops them: the
        // count has to outlive each object. The test therefore sets it to zero before use.
        static inline int s_draws = 0;
    };

    class TutorialContentTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first, and the help and texture documents are copied
            // before startControls, so that they are in place when the controls start.
            ControlsTest::SetUp();
            copyGameData("help");
            copyGameData("textures.xml");
            copyGameData("atlases.xml");
            startControls();
        }
        void TearDown() override
        {
            // Makers are registered through a free function, not on the fixture, so they are
            // cleared here to keep cDrawnHint out of later tests.
            clearTutorialMakers();
            ControlsTest::TearDown();
        }
    };

    TEST_F(TutorialContentTest, AScreenSizeChangeDropsTheLiveStepsBeforeTheyDraw)
    {
        cTutorialManager& tutorials = *getTutorialManager();
        // Only id 0 gets the counting step; id 5 is created without a maker set here, so the drop
        // is tested on both kinds.
        setTutorialMaker(0, [](Engine::iXML* config) -> cTutorial* { return new cDrawnHint(config); });
        cDrawnHint::s_draws = 0;
        ASSERT_NE(tutorials.createTutorial(0), nullptr);
        ASSERT_NE(tutorials.createTutorial(5), nullptr);
        tutorials.getTutorial(5)->setStep(1);
        tutorials.draw();
        EXPECT_EQ(cDrawnHint::s_draws, 1);

        // The size is changed between two frames, so the frame begun next is the one that reports
        // it.
        m_renderer->endScene();
        m_renderer->init(20000, 500, -1);
        m_renderer->beginScene();
        // Without a reported change the checks below would say nothing about dropping, so the test
        // stops here if it is missing.
        ASSERT_TRUE(gfxRenderer::isScreenSizeChanged());
        tutorials.draw();
        EXPECT_EQ(cDrawnHint::s_draws, 1) << "dropped before drawing";
        EXPECT_TRUE(tutorials.getTutorials().empty());
        // The mask has to be emptied along with the list, as the same two ids are asked for again
        // straight away and must give new steps.
        EXPECT_EQ(tutorials.getShownMask(), 0u);
        EXPECT_NE(tutorials.createTutorial(0), nullptr) << "the game can ask again";
        EXPECT_NE(tutorials.createTutorial(5), nullptr);

        // The change may be reported for one frame only. If it were still set here, draw would
        // drop the two new steps and the count would stay at 1 instead of reaching 2.
        m_renderer->endScene();
        m_renderer->beginScene();
        tutorials.draw();
        EXPECT_EQ(tutorials.getTutorials().size(), 2u) << "the next frame keeps them";
        EXPECT_EQ(cDrawnHint::s_draws, 2);
    }

    TEST_F(TutorialContentTest, TheDocumentHoldsEveryNodeTheHintsRead)
    {
        Engine::iXML* config = getTutorialManager()->getConfig();
        ASSERT_NE(config, nullptr);
        // What one hint needs: numbers must parse and be above zero, pairs need only parse, and
        // pointer says whether a "pointer" child must be there or must be absent.
        struct sNode
        {
            const char* name;
            std::vector<const char*> numbers;
            std::vector<const char*> pairs;
            bool pointer;
        };
        // Of the five hints with a pointer, base_upgrade_2 is the one not asked for a speed. A
        // hint that gains a pointer also belongs in the name list of the next test.
        const sNode nodes[] = {
            {"tower_deployment", {"speed", "timeout", "slot"}, {"source_delta", "default_target"}, true},
            {"towers_management", {"speed", "timeout"}, {"target_delta"}, true},
            {"base_upgrade_1", {"speed", "timeout"}, {"start_pos", "default_target"}, true},
            {"base_upgrade_2", {"timeout"}, {"start_pos", "default_target"}, true},
            {"forcing_hero", {"speed", "timeout"}, {"source_delta"}, true},
            {"rescue_deer", {"tip_delay"}, {}, false},
            {"use_deer",
             {"santa_glow_delay", "santa_glow_duration", "santa_tip_delay", "supply_glow_delay", "supply_glow_duration", "supply_tip_delay"},
             {},
             false},
        };
        for (const sNode& n : nodes)
        {
            Engine::iXML* node = nullptr;
            // Fatal, because the node is used below: the first missing one ends the test and later
            // entries go unchecked. The attribute checks are not fatal and report every bad value.
            ASSERT_TRUE(config->getChild(n.name, node) && node) << n.name;
            for (const char* attribute : n.numbers)
            {
                // Starts below zero, so an attribute that leaves the value untouched fails the
                // range check as well.
                float value = -1.0f;
                EXPECT_NE(wstringToFloat(value, node->getAttribute(attribute)), nullptr) << n.name << " " << attribute;
                EXPECT_GT(value, 0.0f) << n.name << " " << attribute;
            }
            for (const char* attribute : n.pairs)
            {
                float pair[2] = {-1.0f, -1.0f};
                EXPECT_NE(wstringToFloat2(pair, node->getAttribute(attribute)), nullptr) << n.name << " " << attribute;
            }
            Engine::iXML* pointer = nullptr;
            // Compared for equality, so an unexpected pointer under rescue_deer or use_deer fails
            // just as a missing one does elsewhere.
            EXPECT_EQ(node->getChild("pointer", pointer) && pointer, n.pointer) << n.name;
        }
        Engine::iXML* slot = nullptr;
        Engine::iXML* avatar = nullptr;
        // This is the "slot" child of the root, not the number of the same name that
        // tower_deployment holds as an attribute.
        ASSERT_TRUE(config->getChild("slot", slot) && slot);
        EXPECT_TRUE(slot->getChild("avatar", avatar) && avatar);
        gfxSprite frame(slot, "avatar");
        EXPECT_NE(frame.getTexture(), nullptr) << "the avatar frame is drawn art";
    }

    TEST_F(TutorialContentTest, EveryPointerPlaysForwardsToTapAndBackwardsToLift)
    {
        Engine::iXML* config = getTutorialManager()->getConfig();
        ASSERT_NE(config, nullptr);
        for (const char* name : {"tower_deployment", "towers_management", "base_upgrade_1", "base_upgrade_2", "forcing_hero"})
        {
            Engine::iXML* node = nullptr;
            ASSERT_TRUE(config->getChild(name, node) && node) << name;
            gfxAnimation2 pointer(node, "pointer");
            ASSERT_NE(pointer.getTexture(), nullptr) << name;
            EXPECT_FALSE(pointer.getTexture()->isAtlas()) << name << ": cells are cut from a page of their own";
            ASSERT_EQ(pointer.getFramesCount(), 4) << name;
            Engine::cRect rect;
            pointer.getRect(rect);
            // The right edge equals the cell's width only while the first cell, with its left edge
            // at 0, is showing, so it is saved before anything plays.
            const float cell = rect.right;
            // The four cells fill the page's width exactly: a 64 pixel cell would need a page 256
            // wide.
            EXPECT_EQ(pointer.getTexture()->getImageWidth(), static_cast<int>(cell) * 4) << name;

            // Mode 1: forwards once, then it stops on the last cell.
            pointer.setMode(kAnimationOnce);
            pointer.setFrame(0);
            pointer.setPlaying(true);
            // Ten updates add up to 1.0, which must be enough to pass all four cells. Any updates
            // left over show that the animation stays on the last one.
            for (int i = 0; i < 10; ++i)
                pointer.update(0.1f);
            EXPECT_EQ(pointer.getFrame(), 3) << name;
            EXPECT_FALSE(pointer.isPlaying()) << name;
            pointer.getRect(rect);
            // Cell n starts at n times the cell width, so frame 3 has its left edge at 3 * cell.
            EXPECT_FLOAT_EQ(rect.left, 3 * cell) << name;

            // Mode 3: backwards once, back to the raised hand.
            pointer.setMode(kAnimationOnce | kAnimationBackwards);
            // No frame is set here: the backward run starts from cell 3, where the forward run
            // ended, so the two halves must keep this order. Playing is switched on again because
            // the first run switched it off.
            pointer.setPlaying(true);
            for (int i = 0; i < 10; ++i)
                pointer.update(0.1f);
            EXPECT_EQ(pointer.getFrame(), 0) << name;
            EXPECT_FALSE(pointer.isPlaying()) << name;
            // The rectangle is read again after the run, since the earlier copy still describes
            // cell 3.
            pointer.getRect(rect);
            EXPECT_FLOAT_EQ(rect.left, 0.0f) << name;
        }
    }
}
