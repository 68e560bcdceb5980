// The engineer tower on the units' harness: its stock and reload, the candidate points of its
// reach, throws ahead of a tank column with the release at the throw frame, its level, and the
// constructions of a sold engineer, which are not its successor's.
#include "baseupgradeskit.h"

#include "common/towershierarchy.h"
#include "game/constructions/hedgehog.h"
#include "game/enemies/tankbase.h"
#include "game/towers/engineer.h"
#include "game/towers/towerinfo.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
    using baseupgradestest::BaseUpgradesTest;

    // Call beginEngineer before building a tower, since it supplies the descriptions that the
    // tower names refer to and the road that the coverage is computed on.
    class EngineerTest : public BaseUpgradesTest
    {
    protected:
        // An engineer of that "type" and extra keys on the default road; the construction's
        // radius is 30.
        void beginEngineer(const std::string& type, const std::string& extra = "")
        {
            // The extra text lands inside the opening tag of the engineer, so a caller can add
            // attributes or close the tag and start a child element. The lists hold one value per
            // level: the stock is 1, 2 or 3, and the reload time drops to 0 at the highest level.
            const std::string description =
                "<towers><tower_a><eng tag=\"engineer\" type=\"" + type +
                "\" max_constructions=\"1,2,3\" reload_time=\"1,1,0\" throw_sound=\"throw\" " + extra +
                "><construction size=\"30,30\" hp=\"500\" resistance=\"2,2,2\" living_distance=\"50,50,50\" "
                "living_time=\"7,7,7\" self_radius=\"30\" damage=\"0.2,0.2,0.2\"/></eng><plain/></tower_a></towers>";
            begin(0, -40, 960, description);
            // The base lies at the road's end: a goal point 67 points before it.
            Engine::cVector2 goal;
            // The last index is the count less 1, so the count less 68 lies 67 points before it.
            // The road must have at least 68 points or the unsigned subtraction wraps.
            road()->getPoint(road()->getPointsCount() - 68, goal);
            constructions().addBaseApproachPoint(goal);
        }
        cTowerBase* build(const std::string& name, const Engine::cVector2& at, float radius = 5000.0f)
        {
            // The tower_name picks the description by its element name, "eng" or "plain". Three
            // sub_levels match the three values in the description's lists.
            const std::string text = "<node tower_name=\"" + name + "\" attack_radius=\"" + std::to_string(radius) +
                                     "\" attack_speed=\"10,10,10\" health=\"100,100,100\" sub_levels=\"3\"/>";
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            m_nodes.push_back(std::make_unique<cNode>(m_xml.back().get(), nullptr, 0, 1.0f, 1.0f));
            cTowerBase* tower = m_towers->createTower(kTowerA, m_nodes.back().get(), 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }
        // The default radius is far larger than the road, so reach does not limit the candidates
        // unless a test asks for a small one.
        cEngineer* engineer(const Engine::cVector2& at = Engine::cVector2(480.0f, 200.0f), float radius = 5000.0f)
        {
            auto* made = dynamic_cast<cEngineer*>(build("eng", at, radius));
            EXPECT_NE(made, nullptr);
            return made;
        }

        // The objects are held by pointer so that their addresses stay the same when the vectors
        // grow; each tower is created from a node kept here. Members are destroyed in reverse
        // order, so the nodes go before the XML they were made from.
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

TEST_F(EngineerTest, OnlyTheTaggedDescriptionMakesAnEngineer)
{
    beginEngineer("hedgehog");
    // This description has no tag, and the tower made from it must not be an engineer even though
    // it stands in the same group.
    EXPECT_EQ(dynamic_cast<cEngineer*>(build("plain", Engine::cVector2(100, 100))), nullptr);
    cEngineer* tower = engineer();
    EXPECT_EQ(tower->getConstructionKind(), cEngineer::kThrowHedgehog);
    EXPECT_EQ(tower->getCharges(), 1u);
    EXPECT_EQ(tower->getThrowSound(), "throw");
}

TEST_F(EngineerTest, TheCoverageStartsAt201AndStepsOver115Points)
{
    beginEngineer("hedgehog");
    cEngineer* tower = engineer();
    const auto& coverage = tower->getCoverage();
    ASSERT_EQ(coverage.count(road()), 1u);
    const auto& list = coverage.at(road());
    ASSERT_GE(list.size(), 3u);
    const unsigned count = road()->getPointsCount();
    // A candidate stores the points remaining to the road's end, so its index is the count less
    // that number. The step from 201 to 317 is 116, leaving 115 points between the two.
    EXPECT_EQ(count - list[0].remaining, 201u);
    EXPECT_EQ(count - list[1].remaining, 317u);
    EXPECT_LT(count - list.back().remaining, count - 68) << "it stops before the goal point";

    // A short reach keeps the candidates near the tower, and moving it rebuilds them.
    cEngineer* near = engineer(Engine::cVector2(100.0f, 300.0f), 100.0f);
    for (const sThrowCandidate& candidate : near->getCoverage().at(road()))
        EXPECT_LT(std::abs(candidate.x - 100.0f), 100.0f);
    // The new place is 600 units away with a radius of 100, so no candidate of the old reach can
    // pass the check below.
    near->setPosition(Engine::cVector2(700.0f, 300.0f));
    // A loop over an empty list would pass without checking anything, so the list must hold
    // something first.
    ASSERT_FALSE(near->getCoverage().at(road()).empty());
    for (const sThrowCandidate& candidate : near->getCoverage().at(road()))
        EXPECT_LT(std::abs(candidate.x - 700.0f), 100.0f);
}

TEST_F(EngineerTest, AHedgehogIsThrownAheadOfTheTankColumnAndReleasedWithItsSound)
{
    beginEngineer("hedgehog");
    cEngineer* tower = engineer();
    // The soldier stands far ahead of the tank, at 900 against 300. A throw aimed at the infantry
    // would land beyond the soldier, while one aimed at the tank lands between the two.
    cEnemyBase* soldier = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 900.0f);
    cEnemyBase* tank = enemies().spawnUnit(2, 0xFFFFFFFF, 0, 300.0f);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(stepUntil([&] { battle(); return !constructions().getThrownConstructions().empty(); }, 30));
    ASSERT_EQ(constructions().getThrownConstructions().size(), 1u);
    cEngineeringConstruction* thrown = constructions().getThrownConstructions().front();
    EXPECT_NE(dynamic_cast<cHedgehog*>(thrown), nullptr);
    EXPECT_GT(thrown->getPosition().x, tank->getPosition().x) << "ahead of the tank";
    EXPECT_LT(thrown->getPosition().x, soldier->getPosition().x) << "infantry is not what hedgehogs wait for";
    EXPECT_EQ(tower->getCharges(), 0u);
    EXPECT_EQ(tower->getPlacedCount(), 1u);
    EXPECT_EQ(tower->getPendingConstruction(), nullptr) << "no animation: released at once";
    EXPECT_EQ(logOf("sound throw").size(), 1u);
}

TEST_F(EngineerTest, WithoutAUsableCandidateOrAKnownTypeNothingIsThrown)
{
    // A construction type that is not known must neither throw nor use up the charge.
    beginEngineer("rocks");
    cEngineer* odd = engineer();
    battle(30);
    EXPECT_TRUE(constructions().getThrownConstructions().empty());
    EXPECT_EQ(odd->getCharges(), 1u);

    // The second half needs a different description, so the whole fixture is rebuilt. The first
    // engineer belongs to the old battle and is not used again.
    TearDown();
    SetUp();
    beginEngineer("barb_wire");
    // Every candidate is taken by a vehicle standing on it.
    cEngineer* tower = engineer(Engine::cVector2(480.0f, 200.0f), 5000.0f);
    for (const sThrowCandidate& candidate : tower->getCoverage().at(road()))
        enemies().spawnUnit(2, 0xFFFFFFFF, 0, static_cast<float>(road()->getPointsCount() - candidate.remaining));
    // The vehicles are stopped because a moving one would leave its candidate free during the
    // steps below.
    for (cEnemyBase* unit : enemies().getEnemies())
        unit->setSpeed(0.0f);
    battle(30);
    EXPECT_TRUE(constructions().getThrownConstructions().empty());
    EXPECT_EQ(tower->getCharges(), 1u);
}

TEST_F(EngineerTest, TheStockFollowsTheLevelAndRefills)
{
    beginEngineer("hedgehog");
    cEngineer* tower = engineer();
    tower->setLevel(2);
    // Going from level 0 to level 2 raises the stock size from 1 to 3, and the 2 gained are added
    // to the 1 in hand. Going back takes the same 2 away.
    EXPECT_EQ(tower->getCharges(), 3u) << "the difference of the stock sizes is added";
    EXPECT_FLOAT_EQ(tower->getReloadProgress(), 1.0f);
    tower->setLevel(0);
    EXPECT_EQ(tower->getCharges(), 1u);
    enemies().spawnUnit(2, 0xFFFFFFFF, 0, 300.0f);
    ASSERT_TRUE(stepUntil([&] { battle(); return tower->getPlacedCount() == 1u; }, 30));
    ASSERT_EQ(tower->getCharges(), 0u);
    EXPECT_LT(tower->getReloadProgress(), 1.0f);
    tower->setLevel(2);
    // The charge spent on the throw stays missing: 0 in hand plus the difference of 2 gives 2, not
    // a full stock of 3.
    EXPECT_EQ(tower->getCharges(), 2u);
    // A level whose reload time is 0 shows its bar full, not NaN.
    EXPECT_FLOAT_EQ(tower->getReloadProgress(), 1.0f);
    tower->setLevel(0);
    EXPECT_EQ(tower->getCharges(), 0u) << "a smaller stock holds the charges at 0";
    battle(70);
    EXPECT_GE(tower->getCharges() + tower->getPlacedCount(), 1u) << "the reload refills the stock";
}

TEST_F(EngineerTest, AThrowShortOfItsFrameStaysPendingUntilTheNextThrowReleasesIt)
{
    // The extra text closes the engineer's tag itself and leaves the animation element open, to be
    // closed by the bracket that follows it in the description. Four frames with a throw at frame
    // 9 mean that the release frame never comes.
    beginEngineer("hedgehog", "><animation frames=\"4\" fps=\"10\" throw_frame=\"9\"/");
    cEngineer* tower = engineer();
    // Level 2 provides three charges, so a second throw can follow the first.
    tower->setLevel(2);
    enemies().spawnUnit(2, 0xFFFFFFFF, 0, 300.0f);
    ASSERT_TRUE(stepUntil([&] { battle(); return tower->getPlacedCount() == 1u; }, 30));
    cEngineeringConstruction* first = tower->getPendingConstruction();
    ASSERT_NE(first, nullptr) << "frame 9 is never reached";
    // The sound belongs to the release and not to the start of the throw, so it is still absent
    // although the construction already counts as placed.
    EXPECT_TRUE(logOf("sound throw").empty());
    ASSERT_TRUE(stepUntil([&] { battle(); return tower->getPlacedCount() == 2u; }, 30));
    EXPECT_EQ(logOf("sound throw").size(), 1u) << "the first is released by the second throw";
    // The second construction has now taken the pending place and waits for a release in its turn,
    // which is why only one sound was logged.
    EXPECT_NE(tower->getPendingConstruction(), first);
}

// An engineer is sold and another built on its place (here, as the allocator hands the freed
// block back first, at the sold one's address): the hedgehog the sold one threw is nobody's, so
// neither its crushing nor its removal is put down to the new engineer, whose count and
// experience stay its own.
TEST_F(EngineerTest, ANewEngineerIsNotTheOwnerOfWhatASoldOneThrew)
{
    beginEngineer("hedgehog");
    const Engine::cVector2 at(480.0f, 200.0f);
    cEngineer* sold = engineer(at);
    auto* tank = dynamic_cast<cTankBase*>(enemies().spawnUnit(2, 0xFFFFFFFF, 0, 300.0f));
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(stepUntil([&] { battle(); return sold->getPlacedCount() == 1u; }, 30));
    cEngineeringConstruction* thrown = constructions().getThrownConstructions().front();
    ASSERT_EQ(thrown->getOwnerIfLive(), sold);
    // The address is kept as a plain pointer value for comparison only, and is not followed after
    // the sale.
    const void* freed = sold;
    // Selling works on the selected tower, so the engineer has to be selected first.
    m_towers->getTowerInfo()->select(sold);
    m_towers->sellSelectedTower();
    ASSERT_TRUE(m_towers->getTowers().empty());
    EXPECT_EQ(thrown->getOwnerIfLive(), nullptr);

    cEngineer* built = engineer(at);
    SCOPED_TRACE(static_cast<const void*>(built) == freed ? "built at the sold one's address" : "built elsewhere");
    EXPECT_EQ(thrown->getOwnerIfLive(), nullptr) << "the new engineer did not throw it";
    // The new engineer must have a placed count of its own before the old hedgehog goes; a wrong
    // deduction would then show as 0 instead of 1.
    ASSERT_TRUE(stepUntil([&] { battle(); return built->getPlacedCount() == 1u; }, 30)) << "its own throw";
    const float experience = built->getExperience();
    const float health = tank->getHealth();
    // The damage is dealt by a direct call with no battle step after the readings above, so any
    // change in health or experience comes from this hedgehog alone.
    thrown->damageOnDeath(tank);
    EXPECT_LT(tank->getHealth(), health);
    EXPECT_FLOAT_EQ(built->getExperience(), experience) << "not credited with the sold one's damage";
    thrown->destroy();
    // The list is held by reference so that each step's search sees its current contents. After
    // the removal the pointer is only compared, not followed.
    const auto& list = constructions().getThrownConstructions();
    ASSERT_TRUE(stepUntil([&] { battle(); return std::find(list.begin(), list.end(), thrown) == list.end(); }, 30));
    EXPECT_EQ(built->getPlacedCount(), 1u) << "the sold one's hedgehog is not counted off the new engineer";
}
