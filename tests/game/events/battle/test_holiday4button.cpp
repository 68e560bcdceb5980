// The holiday-4 button on the units' harness: its landing places along a road, the throw ahead of
// the leading vehicle (and none without a free place, the item kept), the count and its caption,
// the pointer, the sprite table, the battlefield position, and a button without effects.
#include "unitsharness.h"

#include "events/battle/holiday4button.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/panzoom.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "motion/path.h"
#include "resource/soundresource.h"
#include "xml/xml.h"

#include "soundfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    std::string buildData(const std::string& name)
    {
        const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../data" / name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A road every 10 units from x = -40 to 960 along y = 300.
    std::string straightRoad()
    {
        std::vector<Engine::cVector2> points;
        for (int i = -40; i <= 960; i += 10)
            points.push_back(Engine::cVector2(static_cast<float>(i), 300.0f));
        return "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints(points) + "</path>";
    }

    const char* const kFont = "texture=\"fonts/regular_16.png\" font=\"fonts/regular_16.fnt\"";

    class Holiday4ButtonTest : public unitstest::UnitsTest
    {
    protected:
        // The layout with the captions given (one counting caption by default), the barrier and
        // further children of the root.
        void begin(const std::string& captions = "", const std::string& barrier = "900 300", const std::string& more = "")
        {
            for (const char* name : {"fonts/regular_16.png", "fonts/regular_16.fnt"})
                writeData(name, buildData(name));
            writeData("game/holiday_4_item.xml",
                      "<holiday deep=\"3\" dummy_construction_radius=\"20\" pos_of_construction_barier=\"" + barrier +
                          "\" fly_sound=\"h4_fly\" fly_speed_sound=\"h4_fly_fast\">"
                          "<button><out rect=\"0 0 100 60\" position=\"100 60\" anchor=\"2\"/>"
                          "<pressed rect=\"0 0 100 60\" position=\"100 60\" anchor=\"2\"/>"
                          "<disabled rect=\"0 0 100 60\" position=\"100 60\" anchor=\"2\"/></button>"
                          "<caption " + std::string(kFont) + " color=\"0xFFFFFFFF\">" + captions + "</caption>"
                          "<particle name=\"h4_sparks\" delta=\"0 -10\"/><effects><e name=\"h4_idle\" delta=\"5 5\"/></effects>"
                          "<icon_lock rect=\"0 0 20 20\"/>"
                          "<construction size=\"30,30\" hp=\"100\" self_radius=\"16\" deployment_time=\"0.5\"/>" + more + "</holiday>");
            unitstest::sFixture fixture;
            fixture.units = "<tank_a internal_id=\"1\" kind=\"1\" health=\"1000\" money=\"10\" self_radius=\"15\" "
                            "path_deviation=\"0\" speed=\"0\" pressure=\"10\"/>";
            fixture.paths = straightRoad();
            fixture.sounds = "<s name=\"h4_fly\"/><s name=\"h4_fly_fast\"/>";
            fixture.effects = {"h4_sparks", "h4_idle", "hedge_interact"};
            start(fixture);
            clearLog();
        }

        std::unique_ptr<cHoliday4Button> button(cPanZoom* camera = nullptr)
        {
            return std::make_unique<cHoliday4Button>(11, camera);
        }

        Engine::iXML* xml(const std::string& text)
        {
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            return m_xml.back().get();
        }
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;

        cSplinePath* road() { return enemies().getPaths()->at(0).get(); }
        unsigned count() { return road()->getPointsCount(); }
        // The road's point index of a candidate.
        unsigned indexOf(const sThrowCandidate& candidate) { return count() - candidate.remaining; }
    };
}

TEST_F(Holiday4ButtonTest, LandingPlacesStartClearOfTheRoadsStartAndStepUpToTheBarrier)
{
    begin();
    auto holiday = button();
    EXPECT_EQ(holiday->getDummyRadius(), 20.0f);
    holiday->buildCandidates();
    ASSERT_EQ(holiday->getCandidates().size(), 1u);
    const std::vector<sThrowCandidate>& list = holiday->getCandidates().begin()->second;
    ASSERT_GT(list.size(), 3u);
    const unsigned barrier = road()->findNearestPoint(Engine::cVector2(900, 300));
    // trunc(85 x 1.9230769) = 163, then trunc(40 x 1.9230769) + 1 = 77 points apart.
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(indexOf(list[i]), 163u + 77u * i) << i;
        EXPECT_TRUE(list[i].usable);
    }
    EXPECT_LT(indexOf(list.back()), barrier);
    EXPECT_GE(indexOf(list.back()) + 77u, barrier);
    Engine::cVector2 first;
    road()->getPoint(163, first);
    EXPECT_EQ(list.front().x, first.x);

    // Rebuilt from scratch, not appended (the rebuild frees the list read above).
    const size_t count = list.size();
    holiday->buildCandidates();
    EXPECT_EQ(holiday->getCandidates().begin()->second.size(), count);
}

TEST_F(Holiday4ButtonTest, TheItemLandsAheadOfTheLeadingVehicleOnAFreePlaceAndTheCountDrops)
{
    begin();
    auto holiday = button();
    holiday->buildCandidates();
    holiday->setItemCount(2);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"2");
    const std::vector<sThrowCandidate> list = holiday->getCandidates().begin()->second;

    // A standing tank at road point 900: the free place just ahead of it is the first one past
    // it, unless something lies there.
    cEnemyBase* tank = enemies().spawnUnit(1, 0xFFFFFFFF, 0, 900.0f);
    ASSERT_NE(tank, nullptr);
    step();
    size_t ahead = 0;
    while (indexOf(list[ahead]) <= 900u)
        ++ahead;
    // A construction lies on that place: the next one is taken.
    constructions().createHedgehog(Engine::cVector2(list[ahead].x, list[ahead].y), road());

    cHoliday4Item* item = holiday->throwItem();
    ASSERT_NE(item, nullptr);
    const cEngineeringConstruction* landed = item;
    EXPECT_EQ(const_cast<cEngineeringConstruction*>(landed)->getPosition().x, list[ahead + 1].x);
    EXPECT_EQ(holiday->getItemCount(), 1u);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"1");
    EXPECT_EQ(logOf("sound h4_fly"), std::vector<std::string>{"sound h4_fly"});
    const auto& thrown = constructions().getThrownConstructions();
    EXPECT_NE(std::find(thrown.begin(), thrown.end(), item), thrown.end());

    // With speed-up on the fast flight sounds; the item just thrown keeps its place taken, and
    // the last item empties the caption.
    state().setSpeedUp(true);
    clearLog();
    cHoliday4Item* second = holiday->throwItem();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPosition().x, list[ahead + 2].x);
    EXPECT_EQ(logOf("sound h4_fly"), std::vector<std::string>{"sound h4_fly_fast"});
    EXPECT_EQ(holiday->getItemCount(), 0u);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"");
}

TEST_F(Holiday4ButtonTest, WithoutAFreePlaceNothingIsThrownAndTheItemIsKept)
{
    // The barrier at the road's start: no place at all.
    begin("", "-40 300");
    auto holiday = button();
    holiday->buildCandidates();
    holiday->setItemCount(2);
    EXPECT_EQ(holiday->throwItem(), nullptr);
    EXPECT_EQ(holiday->getItemCount(), 2u);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"2");
    EXPECT_TRUE(constructions().getThrownConstructions().empty());
    EXPECT_TRUE(logOf("sound h4_fly").empty());
}

TEST_F(Holiday4ButtonTest, APlaceUnderAConstructionOrWithAVehicleInItsRadiusIsNotFree)
{
    begin();
    auto holiday = button();
    holiday->buildCandidates();
    holiday->setItemCount(1);
    const std::vector<sThrowCandidate> list = holiday->getCandidates().begin()->second;
    // A standing tank on the second place, a hedgehog beside the fourth.
    ASSERT_NE(enemies().spawnUnit(1, 0xFFFFFFFF, 0, static_cast<float>(indexOf(list[1]))), nullptr);
    step();
    Engine::iXML* hedgehog = xml("<construction size=\"30,30\" hp=\"500\" self_radius=\"16\"/>");
    constructions().addThrownConstruction(new cHedgehog(hedgehog, Engine::cVector2(list[3].x + 2.0f, list[3].y), nullptr, road()));
    holiday->refreshCandidates();
    const std::vector<sThrowCandidate>& now = holiday->getCandidates().begin()->second;
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i].usable, i != 1 && i != 3) << i;
    // The free place just ahead of the tank is the third.
    cHoliday4Item* item = holiday->throwItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition().x, list[2].x);
}

TEST_F(Holiday4ButtonTest, WithTwoCaptionsTheCountAndItsTextStay)
{
    begin(std::string("<second ") + kFont + "/>");
    auto holiday = button();
    ASSERT_EQ(holiday->getCaptionCount(), 2u);
    holiday->getCaption(0)->setText(L"items");
    holiday->buildCandidates();
    holiday->setItemCount(2);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"items");
    ASSERT_NE(holiday->throwItem(), nullptr);
    EXPECT_EQ(holiday->getItemCount(), 2u);
    EXPECT_EQ(holiday->getCaption(0)->getText(), L"items");
}

TEST_F(Holiday4ButtonTest, AClickIsAReleaseOverTheButtonAndTheSpriteFollowsTheState)
{
    begin();
    auto holiday = button();
    gfxSprite* out = holiday->getOutSprite();
    gfxSprite* pressed = holiday->getPressedSprite();
    gfxSprite* disabled = holiday->getDisabledSprite();
    ASSERT_TRUE(out && pressed && disabled);
    EXPECT_EQ(holiday->getCurrentSprite(), out);

    // Pressed over it, released elsewhere: no click.
    holiday->setMouseOver(true);
    EXPECT_FALSE(holiday->setPressed(true));
    EXPECT_EQ(holiday->getCurrentSprite(), pressed);
    holiday->setMouseOver(false);
    EXPECT_EQ(holiday->getCurrentSprite(), out);
    EXPECT_FALSE(holiday->setPressed(false));
    EXPECT_TRUE(holiday->isPressed()) << "the press waits for the pointer to come back";

    // Back over it and released: a click.
    holiday->setMouseOver(true);
    EXPECT_TRUE(holiday->setPressed(false));
    EXPECT_EQ(holiday->getCurrentSprite(), pressed) << "hovered and not pressed keeps the sprite";
    holiday->setMouseOver(false);
    EXPECT_EQ(holiday->getCurrentSprite(), out);

    // Disabled shows the disabled sprite, hovered or not.
    holiday->setEnabled(false);
    holiday->refreshSprite();
    EXPECT_EQ(holiday->getCurrentSprite(), disabled);
    holiday->setMouseOver(false);
    EXPECT_EQ(holiday->getCurrentSprite(), disabled);

    holiday->setMouseOver(true);
    holiday->setPressed(true);
    holiday->reset();
    EXPECT_FALSE(holiday->isPressed());
}

// The click's sound is named by the whole attribute, as every button's is: a file name may hold
// a blank.
TEST_F(Holiday4ButtonTest, TheClickSoundIsNamedByItsWholeAttribute)
{
    writeData("sounds/h4 click.wav", soundtest::wave16(1, 44100, 4410));
    begin("", "900 300", "<sounds click=\"sounds/h4 click.wav\"/>");
    auto holiday = button();
    ASSERT_NE(holiday->getClickSound(), nullptr);
    EXPECT_NE(holiday->getClickSound()->getAudioBuffer(), nullptr) << "made of its file";
}

TEST_F(Holiday4ButtonTest, TheButtonIsHitWhereItIsDrawnAndPlacedOnTheBattlefieldThroughTheCamera)
{
    begin();
    cPanZoom camera;
    camera.setZoomCentered(2.0f);
    auto holiday = button(&camera);
    EXPECT_EQ(holiday->getDepth(), 3.0f);
    EXPECT_EQ(holiday->getAnchor(), 2);
    // Anchored at the bottom right, 100 and 60 in from the corner.
    const Engine::cVector2 offset = camera.getOffset();
    const Engine::cVector2 world = holiday->getWorldPosition();
    EXPECT_FLOAT_EQ(world.x, (static_cast<float>(gfxRenderer::getScreenWidth()) - 100.0f) / 2.0f + offset.x);
    EXPECT_FLOAT_EQ(world.y, (static_cast<float>(gfxRenderer::getScreenHeight()) - 60.0f) / 2.0f + offset.y);

    holiday->setPosition(Engine::cVector2(200, 100));
    EXPECT_EQ(holiday->getPosition().x, 200.0f);
    EXPECT_EQ(holiday->getPressedSprite()->getPosition().y, 100.0f);

    // Drawn with its decorations (the particle, the lock, the idle effects when disabled).
    holiday->setLocked(true);
    holiday->setEnabled(false);
    holiday->setGlowing(true);
    EXPECT_TRUE(holiday->isGlowing());
    holiday->draw();
    holiday->setGlowing(false);
    EXPECT_FALSE(holiday->isGlowing());
}

TEST_F(Holiday4ButtonTest, WithoutTheExplodingManagerOnlyTheDepthIsReadAndNothingIsHitOrThrown)
{
    begin();
    cExplodingManager* effects = getExplodingManager();
    setExplodingManager(nullptr);
    auto holiday = button();
    setExplodingManager(effects);
    EXPECT_EQ(holiday->getDepth(), 3.0f);
    EXPECT_EQ(holiday->getCurrentSprite(), nullptr);
    EXPECT_EQ(holiday->getCaptionCount(), 0u);
    EXPECT_FALSE(holiday->isInside(Engine::cVector2(0, 0)));
    holiday->draw();
    holiday->buildCandidates();
    holiday->setItemCount(1);
    EXPECT_EQ(holiday->throwItem(), nullptr);
    EXPECT_EQ(holiday->getItemCount(), 1u);
}
