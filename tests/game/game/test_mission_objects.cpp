// The mission's burns, base box and objects over the exploding manager with particle files
// written by the particle writer: the burn thresholds, the box's blink, its ruins once the lives
// are gone, the box level through a save and a resume, and the objects' placement and tint.
#include "effectstestkit.h"

#include "bytefile.h"

#include "effects/particleeffect.h"
#include "common/gameconfig.h"
#include "game/box.h"
#include "game/burn.h"
#include "game/missionmanager.h"
#include "gfx/gfxanimation.h"

#include <optional>

namespace
{
    using namespace effectstest;

    // The base's burns as the mission layout names them.
    const char* const kBurnBox = "<game><burn_box><b threshold=\"0.5\" effect=\"half\"/><b threshold=\"0.25\" effect=\"quarter\"/></burn_box></game>";

    // Gives the cases three looping effects, the base's burn thresholds and a small base of
    // coloured boxes, so that what is drawn can be told from the colour of single pixels.
    class MissionObjectsTest : public EffectsTest
    {
    protected:
        void SetUp() override
        {
            EffectsTest::SetUp();
            // One particle file serves the three catalogue names, so the cases tell the effects
            // apart by name and not by their picture.
            writeEffect("particles/square.ember", squareEffect());
            writeCatalogue("<effect name=\"half\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                           "<effect name=\"quarter\" filename=\"particles/square.ember\" loop=\"-1\"/>"
                           "<effect name=\"shield\" filename=\"particles/square.ember\" loop=\"-1\"/>");
            writeData("game/game.xml", kBurnBox);
            // The files are written before the start, so that what it loads is already in place.
            start();
        }

        void TearDown() override
        {
            // The base fixture goes down first, so the configuration is still there for whatever
            // it releases.
            EffectsTest::TearDown();
            // The game state made its campaign configuration; the next case makes its own.
            delete cGameConfig::getInstance();
        }

        // A base of a red box at (100, 100) and blue ruins at (300, 100), 40 units a side, with the
        // blink's count and time.
        Engine::iXML* baseNode(int count = 2, float timeout = 0.5f)
        {
            // The colours are written as alpha, red, green, blue. Both boxes are 40 wide, so
            // 120,120 is the middle of the red box and 320,120 the middle of the ruins.
            return node("<background><base count=\"" + std::to_string(count) + "\" timeout=\"" + std::to_string(timeout) + "\">" +
                        box("box", 100, 100, 40, 40, "FFFF0000") + box("ruins", 300, 100, 40, 40, "FF0000FF") +
                        "<shield_effect name=\"shield\" position=\"120,120\"/></base></background>");
        }
    };

    TEST_F(MissionObjectsTest, BurnStartsTheFirstEntryAboveTheHealthAndKeepsItUntilItGoesOut)
    {
        // The entries sort by threshold whatever their file order: 0.25 "quarter", 0.5 "half".
        Engine::iXML* entries = nullptr;
        // The entries node is the burn_box element itself, whose children are the thresholds.
        ASSERT_TRUE(node(kBurnBox)->getChild("burn_box", entries));
        cBurn burn(entries);
        burn.setPosition(Engine::cVector2(40, 50));
        ASSERT_EQ(burn.getEntries().size(), 2u);
        struct sStep
        {
            float health;
            std::optional<std::string> effect;
        };
        // The steps act on one burn, so their order counts. At 0.4 the entry 0.25 is too low and
        // 0.5 fits: "half". At 0.2 "half" is still running and stays. At 0.7 no threshold is above
        // the health and it goes out, so the next 0.2 chooses afresh and finds "quarter" first.
        const sStep steps[] = {
            {0.6f, std::nullopt}, {0.4f, "half"}, {0.2f, "half"}, {0.7f, std::nullopt}, {0.2f, "quarter"},
        };
        for (const sStep& step : steps)
        {
            burn.update(step.health);
            SCOPED_TRACE(step.health);
            ASSERT_EQ(burn.isBurning(), step.effect.has_value());
            if (!step.effect)
            {
                EXPECT_EQ(burn.getEmitter(), nullptr);
                // While nothing burns there is no emitter and the index is -1, so neither may be
                // used without asking isBurning.
                EXPECT_EQ(burn.getEntryIndex(), -1);
                continue;
            }
            ASSERT_NE(burn.getEmitter(), nullptr);
            EXPECT_EQ(burn.getEmitter()->getName(), *step.effect);
            ASSERT_NE(burn.getEmitter()->getPosition(), nullptr);
            EXPECT_FLOAT_EQ(burn.getEmitter()->getPosition()->x, 40.0f);
        }
        // The last step left "quarter" burning, which is why there is an emitter to move here.
        burn.setPosition(Engine::cVector2(70, 80));
        EXPECT_FLOAT_EQ(burn.getEmitter()->getPosition()->y, 80.0f) << "a running effect moves with the burn";
        burn.draw();

        // Covers both ways to have no entries, the default constructor and a null node, at health
        // 0, which lies below any positive threshold.
        for (cBurn* empty : {new cBurn(), new cBurn(nullptr)})
        {
            empty->update(0.0f);
            EXPECT_FALSE(empty->isBurning()) << "a burn without entries never burns";
            delete empty;
        }
    }

    // A count of 2 gives 2 x 2 = 4 half-blinks. Phase 1 rises, phase 2 falls and phase 0 is rest;
    // the updates below add up to 2 s, four times 0.5 s.
    TEST_F(MissionObjectsTest, BoxBlinksTwiceTheCountOfHalfBlinksOnceADropStartsIt)
    {
        cBox base;
        base.load(baseNode(2, 0.5f), Engine::cVector2(0, 0), {});
        base.setLevel(0.8f);
        EXPECT_EQ(base.getBlinkPhase(), 1);
        EXPECT_EQ(base.getBlinksLeft(), 4);
        // 0.25 s of the 0.5 s have passed, so the rising value is 0.25 / 0.5 = 0.5.
        base.update(0.25f);
        EXPECT_FLOAT_EQ(base.getBlinkValue(), 0.5f) << "rising half-way";
        base.setLevel(0.6f);
        EXPECT_EQ(base.getBlinksLeft(), 4) << "a further drop during the blink does not restart it";
        EXPECT_FLOAT_EQ(base.getLevel(), 0.6f);
        // Completes the first half-blink exactly: the phase turns to falling and 3 of the 4 are
        // left.
        base.update(0.25f);
        EXPECT_EQ(base.getBlinkPhase(), 2);
        EXPECT_EQ(base.getBlinksLeft(), 3);
        // 0.5 - 0.125 = 0.375 s are left of the fall, and 0.375 / 0.5 = 0.75.
        base.update(0.125f);
        EXPECT_FLOAT_EQ(base.getBlinkValue(), 0.75f) << "falling: time left over the blink time";
        // The remaining 0.375 s end the second half-blink, and the two updates after it are the
        // third and the fourth.
        base.update(0.375f);
        base.update(0.5f);
        base.update(0.5f);
        EXPECT_EQ(base.getBlinkPhase(), 0) << "four half-blinks of 0.5 s";
        EXPECT_EQ(base.getBlinksLeft(), 0);
        base.setLevel(0.9f);
        EXPECT_EQ(base.getBlinkPhase(), 0) << "a rising level does not blink";
        // The drop counts from the level set last, 0.9, and the finished blink does not stand in
        // the way of a new one.
        base.setLevel(0.5f);
        EXPECT_EQ(base.getBlinkPhase(), 1);
    }

    TEST_F(MissionObjectsTest, BoxWithoutLivesDrawsOnlyItsRuins)
    {
        cGameState& state = makeState();
        cBox base;
        // The list holds the places of the burns: one position makes one burn.
        base.load(baseNode(), Engine::cVector2(0, 0), {Engine::cVector2(500, 300)});
        ASSERT_NE(base.getShieldEffect(), nullptr);
        EXPECT_FALSE(base.getShieldEffect()->isVisible()) << "the shield starts hidden";
        ASSERT_EQ(base.getBurns().size(), 1u);

        state.setLives(5);
        base.draw();
        EXPECT_TRUE(near(at(120, 120), kRed));
        EXPECT_TRUE(near(at(320, 120), kBlack));
        EXPECT_FALSE(base.getShieldEffect()->isVisible()) << "no running mission: no shield";

        state.setLives(0);
        // The picture is cleared between the draws, or the red box of the draw before would still
        // be there and hide that it is no longer drawn.
        m_renderer->clear(0, 0, 0, 1);
        base.draw();
        EXPECT_TRUE(near(at(120, 120), kBlack));
        EXPECT_TRUE(near(at(320, 120), kBlue));

        // The pixel must turn green and not black, so the tint takes the place of the ruins' blue
        // instead of being multiplied with it.
        base.setColor(0xFF00FF00);
        m_renderer->clear(0, 0, 0, 1);
        base.draw();
        EXPECT_TRUE(near(at(320, 120), kGreen)) << "the game-over tint reaches the ruins";
    }

    // Saves a damaged base, loads it into a fresh manager and checks that the burns follow from
    // the restored level, as the record holds nothing about them.
    TEST_F(MissionObjectsTest, ABoxLevelSavedAtHalfRestoresTheBurnsOnResume)
    {
        // Here the box burns "half" below 0.6 and "quarter" below 0.3.
        writeData("game/game.xml", "<game><burn_box><b threshold=\"0.6\" effect=\"half\"/><b threshold=\"0.3\" effect=\"quarter\"/></burn_box></game>");
        const std::vector<Engine::cVector2> positions = {Engine::cVector2(500, 300), Engine::cVector2(520, 320)};
        qmtest::cByteFile file;
        {
            cMissionManager mission;
            mission.loadObjects(baseNode(), Engine::cVector2(0, 0), positions);
            for (const auto& burn : mission.getBox()->getBurns())
                EXPECT_FALSE(burn->isBurning()) << "a new base does not burn";
            // 0.5 is below 0.6 but not below 0.3, so "half" is the effect that fits.
            mission.getBox()->setLevel(0.5f);
            mission.save(&file);
        }
        ASSERT_EQ(file.bytes().size(), 4u) << "one 32-bit float";

        cMissionManager resumed;
        // The objects are loaded before the record, because the level is restored into a box and
        // burns that must already exist.
        resumed.loadObjects(baseNode(), Engine::cVector2(0, 0), positions);
        file.seek(0, Engine::kSeekSet);
        resumed.load(&file);
        EXPECT_FLOAT_EQ(resumed.getBox()->getLevel(), 0.5f);
        ASSERT_EQ(resumed.getBox()->getBurns().size(), 2u);
        for (const auto& burn : resumed.getBox()->getBurns())
        {
            ASSERT_TRUE(burn->isBurning());
            EXPECT_EQ(burn->getEmitter()->getName(), "half");
        }

        // Two bytes cannot fill the 32-bit float, so the level read before must stay.
        qmtest::cByteFile shortFile(std::string(2, '\0'));
        resumed.load(&shortFile);
        EXPECT_FLOAT_EQ(resumed.getBox()->getLevel(), 0.5f) << "a short record changes nothing";
    }

    // Two animations, red and green, serve three objects whose ids are 0, 3 and -1, so two of the
    // ids lie outside the list.
    TEST_F(MissionObjectsTest, ObjectsArePlacedWithTheOffsetTheirIdsWrapAndTheyTakeTheTint)
    {
        cMissionManager mission;
        mission.loadObjects(node("<background><objectslist>" + box("o", 0, 0, 20, 20, "FFFF0000") + box("o", 0, 0, 20, 20, "FF00FF00") +
                                 "</objectslist><objects><o id=\"0\" position=\"90 80\"/><o id=\"3\" position=\"190 80\"/>"
                                 "<o id=\"-1\" position=\"290 80\"/></objects></background>"),
                            Engine::cVector2(10, 20), {});
        ASSERT_EQ(mission.getObjects().size(), 3u);
        // The offset 10,20 is added to the position in the file: 90 + 10 and 80 + 20 both give
        // 100.
        EXPECT_FLOAT_EQ(mission.getObjects()[0].position.x, 100.0f);
        EXPECT_FLOAT_EQ(mission.getObjects()[0].position.y, 100.0f);
        mission.update(0.1f);
        mission.draw();
        EXPECT_TRUE(near(at(110, 110), kRed));
        // 3 modulo 2 is 1. For -1 the C++ remainder would be -1, so a negative id must be brought
        // back into the range to reach index 1.
        EXPECT_TRUE(near(at(210, 110), kGreen)) << "id 3 of two animations is the second";
        EXPECT_TRUE(near(at(310, 110), kGreen)) << "id -1 wraps to the last";

        mission.setColor(0xFF0000FF);
        // Cleared so that the blue pixels can come from the tinted draw alone.
        m_renderer->clear(0, 0, 0, 1);
        mission.draw();
        EXPECT_TRUE(near(at(110, 110), kBlue));
        EXPECT_TRUE(near(at(210, 110), kBlue));

        // Objects without any animation draw nothing.
        cMissionManager bare;
        // With an empty list there is no count to wrap id 2 by, so the draw has to get by without
        // choosing an animation.
        bare.loadObjects(node("<background><objects><o id=\"2\" position=\"1 1\"/></objects></background>"), Engine::cVector2(0, 0), {});
        bare.draw();
        // The manager has its box object even without a base in the layout; what is null is the
        // animation inside it.
        EXPECT_EQ(bare.getBox()->getBox(), nullptr);
    }
}
