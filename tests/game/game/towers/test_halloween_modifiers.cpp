// The Halloween amenities and nasties on the units' harness with the towers manager: the money
// they give and take, the wrecks raised, the towers disabled, the running wave weakened or
// strengthened, their sounds and appearing countdowns, the towers manager telling them of lost
// towers, and the manager's references let go when they end or are destroyed.
#include "towerstestkit.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "events/battle/amenities.h"
#include "events/battle/nasties.h"
#include "game/missionmanager.h"
#include "game/statistic.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/wave.h"
#include "game/world.h"
#include "mathutil.h"
#include "random.h"
#include "xml/xml.h"
#include "xmltestkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    using towerstest::TowersTest;

    // The hierarchy's one node is also called "root", so the towers made by add() come from this
    // element.
    const std::string kHalloweenTowers = "<towers><tower_a><root/></tower_a></towers>";
    // Full health of 100 lets the tests read a health value directly as a percentage, which the
    // checks around 99 percent rely on.
    const std::string kHalloweenHierarchy =
        "<h><worlds><world world_number=\"0\"><towers repair_coefficient=\"1\">"
        "<node tower_name=\"root\" health=\"100,100\" price=\"40,0\" sell_price=\"10,10\" sub_levels=\"2\"/>"
        "</towers></world></worlds></h>";
    // One template of the show's effect.
    const std::string kSpark = "<e name=\"halloween_spark\"/>";

    // Tests write an element as text, turn it into a list item through amenity() or nasty(),
    // activate it and step time with updateAll(). Items stay in their list until it is destroyed,
    // so one made just to ask isApplicable() is still there, inactive, during later updates. Items
    // may be registered with the towers manager, which is why the order of the teardown matters.
    class HalloweenModifiersTest : public TowersTest
    {
    protected:
        // The hierarchy file is written before loadTowersHierarchies() runs, and the statistic is
        // attached once startTowers() has set up the battle.
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kHalloweenHierarchy);
            unitstest::sFixture fixture;
            fixture.effects = {"halloween_spark"};
            fixture.sounds = "<s name=\"boo\"/><s name=\"howl\"/>";
            startTowers(fixture, "", kHalloweenTowers);
            loadTowersHierarchies(true);
            m_statistic = std::make_unique<cStatistic>();
            m_game->setStatistic(m_statistic.get());
            // A fixed seed makes random draws repeat from run to run.
            Engine::srand15(kSeed);
        }

        void TearDown() override
        {
            // The lists go while the battle still holds its towers manager.
            destroyAmenities(m_amenities);
            destroyNasties(m_nasties);
            // The game was given a raw pointer to the statistic, so it is detached before the
            // object is freed. The check covers a setup that stopped before there was a game.
            if (m_game)
                m_game->setStatistic(nullptr);
            m_statistic.reset();
            m_documents.clear();
            clearHierarchies();
            TowersTest::TearDown();
        }

        // Towers share y = 100 and differ by x alone. The pointer returned is the one handed to
        // the manager, so a test can damage or select that very tower.
        cTowerBase* add(float x)
        {
            const Engine::cVector2 at(x, 100.0f);
            cTowerBase* tower = m_towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        // The element of the model list written as the file's text.
        Engine::iXML* list(const std::string& name, const std::string& children)
        {
            // The document is kept because the element returned lives inside it. Growth of the
            // vector moves the unique pointers, not the documents, so earlier elements stay valid.
            m_documents.push_back(xmltest::fromText("<model><" + name + ">" + children + "</" + name + "></model>"));
            // The document is the root element.
            return xmltest::child(*m_documents.back(), name);
        }

        // Gives nullptr for a name that createAmenity() refuses. Each successful call adds another
        // item to m_amenities, even for the same element.
        cAmenityBase* amenity(const std::string& name, const std::string& element)
        {
            return createAmenity(m_amenities, list("amenities", element), name);
        }
        // Unlike the weakening amenity, which the tests find registered once its show runs, the
        // "n01" nasty is registered with the towers manager as soon as it is made.
        cNastyBase* nasty(const std::string& name, const std::string& element)
        {
            return createNasty(m_nasties, list("nasties", element), name);
        }

        // The running wave: one entry of health and speed factors 1.
        sWaveEntry& runningWaveEntry()
        {
            // Replaces the mission's waves with a single one. With factors of 1, a scaled factor
            // equals the coefficient itself: 1 * 0.5 gives 0.5, and a second scaling would show as
            // 0.25.
            std::vector<std::unique_ptr<cWave>> waves;
            waves.push_back(std::make_unique<cWave>());
            sWaveEntry entry;
            entry.factorHealth = 1.0f;
            entry.factorSpeedMove = 1.0f;
            entry.colour = 0xFFFFFFFFu;
            waves.back()->getEntries().push_back(entry);
            world().getMissionManager()->setWaves(std::move(waves));
            // Fetched through the manager because push_back stored a copy: the local entry would
            // not see later changes. The reference holds until the waves are set again.
            return world().getMissionManager()->getCurrentWave()->getEntries().front();
        }

        // Advances frames * dt seconds, modifiers before the world, so the towers' frame already
        // sees what a modifier did in that step.
        void updateAll(int frames, float dt)
        {
            for (int i = 0; i < frames; ++i)
            {
                updateAmenities(m_amenities, dt);
                updateNasties(m_nasties, dt);
                frame(1, dt);
            }
        }

        // Counts log entries, so a test that steps the lists without frame() calls collect()
        // before asking.
        size_t sounds(const std::string& name) const { return logOf("sound " + name).size(); }

        std::unique_ptr<cStatistic> m_statistic;
        sAmenityList m_amenities;
        sNastyList m_nasties;
        std::vector<std::unique_ptr<Engine::cXML>> m_documents;
    };

    // A money gift whose flight takes 0.5 s and whose pulse 1 s.
    std::string gift(const std::string& bounds)
    {
        // The bounds are spliced in as attributes, and an empty string leaves them out. The delay
        // comes before the flight, so the money is due about 0.1 + 0.5 = 0.6 s after activation.
        return "<a00 " + bounds + "><main_ember main_effect_delay=\"0.1\" main_effect_time=\"0.5\" main_effect_aim=\"100 50\" "
               "main_effect_max_arc=\"0 -40\" max_scale=\"1.5\" period=\"2\">" + kSpark + "</main_ember>"
               "<money_pulser money_pulser_time=\"1\"/></a00>";
    }
}

// The amount is rounded down to a multiple of the ratio, so it may fall below the low bound: 95
// with ratio 10 gives 90. Any draw from 100 to 149 with ratio 50 gives 100.
TEST(HalloweenAmounts, BoundsAndRatioGiveMultiplesWithinTheRangeAndBadOnesAreMended)
{
    struct sCase
    {
        unsigned low, high, ratio, min, max;
    };
    // Ratio 0 counts as 1, a high bound below the low one as the low one.
    const sCase cases[] = {{95, 95, 10, 90, 90}, {100, 149, 50, 100, 100}, {7, 7, 0, 7, 7}, {40, 10, 1, 40, 40}, {0, 0, 0, 0, 0}};
    // Seeds 1 to 39 try many points of a range, so the 100 to 149 case does not pass on one lucky
    // draw.
    for (const sCase& c : cases)
        for (unsigned seed = 1; seed < 40; ++seed)
        {
            Engine::srand15(seed);
            const unsigned amount = halloween::drawAmount(c.low, c.high, c.ratio);
            EXPECT_GE(amount, c.min) << c.low << " " << c.high << " " << c.ratio;
            EXPECT_LE(amount, c.max) << c.low << " " << c.high << " " << c.ratio;
        }
}

TEST_F(HalloweenModifiersTest, OnlyTheThreeNamedKindsAreMade)
{
    // The list really holds "a03" and "x", so these two are refused for their names and not for a
    // lacking element.
    const std::string all = gift("") + "<a01/><a02/><a03/><x/>";
    for (const char* name : {"a03", "x", "", "a04", "n00"})
        EXPECT_EQ(createAmenity(m_amenities, list("amenities", all), name), nullptr) << name;
    // A null list gives nullptr, just as an unknown name does.
    EXPECT_EQ(createAmenity(m_amenities, nullptr, "a00"), nullptr);
    EXPECT_TRUE(m_amenities.items.empty());
    // A dynamic_cast of nullptr yields nullptr, so these checks catch both a refused creation and
    // a wrong class.
    EXPECT_NE(dynamic_cast<cAmenity1*>(amenity("a00", all)), nullptr);
    EXPECT_NE(dynamic_cast<cAmenity2*>(amenity("a01", all)), nullptr);
    EXPECT_NE(dynamic_cast<cAmenity3*>(amenity("a02", all)), nullptr);
    EXPECT_NE(dynamic_cast<cNasty3*>(nasty("n02", "<n02/>")), nullptr);
    EXPECT_EQ(nasty("n03", "<n03/>"), nullptr);
    // Refused names leave nothing behind: the counts match the successful creations alone.
    EXPECT_EQ(m_amenities.items.size(), 3u);
    EXPECT_EQ(m_nasties.items.size(), 1u);
}

TEST_F(HalloweenModifiersTest, TheGiftFliesThenPaysAMultipleOfTheRatioAndPulses)
{
    struct sCase
    {
        std::string bounds;
        int paid;
    };
    // In the last case the high bound 10 is raised to 40 and ratio 0 counts as 1, which leaves
    // exactly 40.
    const sCase cases[] = {{"low_bound=\"95\" high_bound=\"95\" ratio=\"10\"", 90},
                           {"low_bound=\"100\" high_bound=\"149\" ratio=\"50\"", 100},
                           {"low_bound=\"40\" high_bound=\"10\" ratio=\"0\"", 40}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.bounds);
        state().setGameMoney(100);
        // Mission counter 0 moves against the money: a gift of 90 takes it from 500 to 410, and
        // the theft further down raises it.
        state().setMissionCounter(0, 500);
        cAmenityBase* gift1 = amenity("a00", gift(c.bounds));
        ASSERT_NE(gift1, nullptr);
        gift1->activate();
        EXPECT_TRUE(isAnyAmenityActive(m_amenities));
        // 0.4 s is short of the landing at 0.6 s; the next four updates reach 0.8 s, when the
        // money is in and the pulse runs.
        updateAll(4, 0.1f);
        EXPECT_EQ(state().getGameMoney(), 100) << "still flying";
        updateAll(4, 0.1f);
        EXPECT_EQ(state().getGameMoney(), 100 + c.paid);
        EXPECT_EQ(state().getMissionCounter(0), 500 - c.paid);
        EXPECT_TRUE(m_statistic->isPulseEnabled());
        // Brings the total to 2 s, past the end of the 1 s pulse at about 1.6 s. The gift stays
        // active until then.
        updateAll(12, 0.1f);
        EXPECT_FALSE(m_statistic->isPulseEnabled());
        EXPECT_FALSE(gift1->isActive());
        EXPECT_EQ(state().getGameMoney(), 100 + c.paid) << "paid once";
        // Empties the list so that the next case starts without this gift.
        destroyAmenities(m_amenities);
    }
}

TEST_F(HalloweenModifiersTest, TheAppearDelayHoldsEverythingBackAndEachSoundPlaysOnce)
{
    // A 1 s appearance at 0.4 s frames: the fourth update is the first past it. "boo" is due at
    // once, "howl" lands exactly on 0 after two frames.
    cAmenityBase* item = amenity("a00", "<a00><appearing_ember delay=\"1.0\">" + kSpark + "</appearing_ember>"
                                        "<sounds><s name=\"boo\" delay=\"0\"/><s name=\"howl\" delay=\"0.5\"/></sounds>"
                                        "<main_ember main_effect_time=\"2\">" + kSpark + "</main_ember></a00>");
    ASSERT_NE(item, nullptr);
    item->activate();
    clearLog();
    // Steps of 0.25, 0.25 and 0.5 are exact in binary floating point, so "howl" reaches exactly 0
    // after two steps and the appearance after three.
    for (int i = 0; i < 3; ++i)
    {
        updateAmenities(m_amenities, i < 2 ? 0.25f : 0.5f);
        collect();
        EXPECT_FALSE(item->isMainShowStarted()) << i;
    }
    EXPECT_EQ(sounds("boo"), 1u);
    EXPECT_EQ(sounds("howl"), 1u);
    // The delay is used up here although the loop saw no main show: the show starts in the update
    // after the one that finishes the countdown.
    EXPECT_LE(item->getAppearDelay(), 0.0f);
    updateAmenities(m_amenities, 0.4f);
    EXPECT_TRUE(item->isMainShowStarted());
    for (int i = 0; i < 5; ++i)
        updateAmenities(m_amenities, 0.4f);
    collect();
    EXPECT_EQ(sounds("boo"), 1u);
    EXPECT_EQ(sounds("howl"), 1u) << "a countdown landing on 0 plays once";

    // Paused or inactive, nothing runs.
    cAmenityBase* still = amenity("a00", "<a00><sounds><s name=\"boo\" delay=\"0\"/></sounds></a00>");
    // The first item is still in the list and updated too, but its "boo" has played, so a further
    // one can come from this item alone.
    still->activate();
    still->pause();
    updateAmenities(m_amenities, 0.4f);
    collect();
    EXPECT_EQ(sounds("boo"), 1u);
    // The pause kept the countdown from running out unheard: the sound due at once plays in the
    // first update after resuming.
    still->resume();
    updateAmenities(m_amenities, 0.4f);
    collect();
    EXPECT_EQ(sounds("boo"), 2u);
}

TEST_F(HalloweenModifiersTest, RaisingTheWrecksNeedsAWreckOrADamagedTowerAndRepairsForAWhile)
{
    const std::string element = "<a01><main_ember main_effect_delay=\"0.2\" main_effect_time=\"0.2\">" + kSpark +
                                "</main_ember><money_pulser money_pulser_time=\"1\"/></a01>";
    EXPECT_FALSE(amenity("a01", element)->isApplicable()) << "no tower";
    cTowerBase* healthy = add(100.0f);
    EXPECT_FALSE(amenity("a01", element)->isApplicable()) << "every tower whole";
    healthy->setHealth(99.5f);
    EXPECT_FALSE(amenity("a01", element)->isApplicable()) << "above 99 percent";
    // Exactly 99 of 100 counts as damaged, so the limit is inclusive.
    healthy->setHealth(99.0f);
    EXPECT_TRUE(amenity("a01", element)->isApplicable());
    // Healed again, so that the wreck alone makes the next amenity applicable and accounts for its
    // single effect.
    healthy->setHealth(100.0f);

    cTowerBase* wreck = add(200.0f);
    // Setting the health does not move the tower by itself; the frame that follows lets the
    // manager put it among the destroyed ones.
    wreck->setHealth(-1.0f);
    frame();
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    cAmenityBase* raise = amenity("a01", element);
    ASSERT_TRUE(raise->isApplicable());
    EXPECT_EQ(raise->getMainEffectCount(), 1u);
    raise->activate();
    // 0.3 s falls short of the 0.2 s delay plus 0.2 s show; the next three updates pass 0.4 s and
    // the wreck is raised.
    updateAll(3, 0.1f);
    EXPECT_EQ(m_towers->getDestroyedTowers().size(), 1u) << "the show first";
    updateAll(3, 0.1f);
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    EXPECT_EQ(m_towers->getTowers().size(), 2u);
    EXPECT_FALSE(m_towers->isReviveMode()) << "raised, not the revive supply's mode";
    EXPECT_TRUE(raise->isActive());
    // The amenity outlives the raising by the 1 s pulse, which is over by 1.7 s in total.
    updateAll(11, 0.1f);
    EXPECT_FALSE(raise->isActive());
}

TEST_F(HalloweenModifiersTest, TheWeakenedWaveTellsTheTowersUntilItEnds)
{
    sWaveEntry& entry = runningWaveEntry();
    add(100.0f);
    add(200.0f);
    add(300.0f);
    const std::string element = "<a02 health_factor_coef=\"0.5\" speed_factor_coef=\"0.8\"><main_ember main_effect_delay=\"0.1\" "
                                "main_effect_time=\"1\">" + kSpark + "</main_ember></a02>";
    auto* weaken = dynamic_cast<cAmenity3*>(amenity("a02", element));
    ASSERT_NE(weaken, nullptr);
    // One effect for each of the three towers.
    EXPECT_EQ(weaken->getMainEffectCount(), 3u);
    weaken->activate();
    updateAll(2, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 0.5f);
    EXPECT_FLOAT_EQ(entry.factorSpeedMove, 0.8f);
    EXPECT_EQ(m_towers->getAmenity(), weaken);

    // A tower sold takes its effect along; an index past the list changes nothing.
    m_towers->getTowerInfo()->select(m_towers->getTowers()[1]);
    m_towers->sellSelectedTower();
    EXPECT_EQ(weaken->getMainEffectCount(), 2u);
    // Two effects are left, so index 5 lies outside the list and must be ignored.
    weaken->onTowerDestroyed(5);
    EXPECT_EQ(weaken->getMainEffectCount(), 2u);
    EXPECT_TRUE(weaken->isActive());
    // Draws while the amenity is registered and one effect is gone; nothing is asserted beyond
    // getting through.
    m_towers->drawPlatforms();

    // 1.4 s in total, past the 0.1 s delay and the 1 s show. The factors stay scaled after the
    // end.
    updateAll(12, 0.1f);
    EXPECT_FALSE(weaken->isActive());
    EXPECT_EQ(m_towers->getAmenity(), nullptr);
    EXPECT_FLOAT_EQ(entry.factorHealth, 0.5f) << "scaled once";

    // Deactivated or destroyed while it runs, it lets go of the towers as well.
    cAmenityBase* again = amenity("a02", element);
    again->activate();
    updateAll(2, 0.1f);
    ASSERT_EQ(m_towers->getAmenity(), again);
    deactivateAmenities(m_amenities);
    EXPECT_EQ(m_towers->getAmenity(), nullptr);
    cAmenityBase* third = amenity("a02", element);
    third->activate();
    updateAll(2, 0.1f);
    ASSERT_EQ(m_towers->getAmenity(), third);
    destroyAmenities(m_amenities);
    EXPECT_EQ(m_towers->getAmenity(), nullptr);
    // A tower lost now would reach a deleted amenity if the manager had kept its pointer.
    m_towers->getTowers()[0]->setHealth(-1.0f);
    frame();
}

TEST_F(HalloweenModifiersTest, TheWeakenedWaveWithoutTowersIsWeakenedAllTheSameAndEnds)
{
    // With no tower there is no effect to wait for, so the amenity has to end by its time alone:
    // 1.4 s pass against 0.1 + 1 s.
    sWaveEntry& entry = runningWaveEntry();
    const std::string element = "<a02 health_factor_coef=\"0.5\" speed_factor_coef=\"0.8\"><main_ember main_effect_delay=\"0.1\" "
                                "main_effect_time=\"1\">" + kSpark + "</main_ember></a02>";
    auto* weaken = dynamic_cast<cAmenity3*>(amenity("a02", element));
    ASSERT_NE(weaken, nullptr);
    EXPECT_EQ(weaken->getMainEffectCount(), 0u);
    weaken->activate();
    updateAll(2, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 0.5f) << "the stars paid buy the weaker wave";
    EXPECT_FLOAT_EQ(entry.factorSpeedMove, 0.8f);
    updateAll(12, 0.1f);
    EXPECT_FALSE(weaken->isActive());
    EXPECT_EQ(m_towers->getAmenity(), nullptr);
}

TEST_F(HalloweenModifiersTest, TheTheftTakesNoMoreThanThereIs)
{
    // Equal bounds and ratio 1 fix the demand at 50, whatever the seed. With 30 held, 30 are taken
    // and the counter goes from 10 to 40.
    const std::string element = "<n00 low_bound=\"50\" high_bound=\"50\" ratio=\"1\"><appearing_ember appearing_time=\"2\"/>"
                                "<money_pulser pulser_effect_delay=\"0.2\" pulser_effect_time=\"0.5\"/></n00>";
    state().setGameMoney(0);
    EXPECT_FALSE(nasty("n00", element)->isApplicable());
    state().setGameMoney(30);
    state().setMissionCounter(0, 10);
    cNastyBase* theft = nasty("n00", element);
    ASSERT_TRUE(theft->isApplicable());
    theft->activate();
    updateAll(3, 0.1f);
    EXPECT_EQ(state().getGameMoney(), 0);
    EXPECT_EQ(state().getMissionCounter(0), 40) << "only the 30 held count";
    EXPECT_TRUE(m_statistic->isPulseEnabled());
    // At 0.9 s the pulse, due from 0.2 to 0.7 s, is over, yet the 2 s appearance keeps the nasty
    // active until the last updates reach 2.1 s.
    updateAll(6, 0.1f);
    EXPECT_FALSE(m_statistic->isPulseEnabled());
    EXPECT_TRUE(theft->isActive());
    updateAll(12, 0.1f);
    EXPECT_FALSE(theft->isActive());
    EXPECT_EQ(state().getMissionCounter(0), 40) << "taken once";
}

TEST_F(HalloweenModifiersTest, DisabledTowersFollowTheirEffectsAndTheNastyLetsGoOfTheTowers)
{
    const std::string element = "<n01 towers_count=\"3\"><main_ember main_effect_delay=\"0.1\" main_effect_time=\"5\">" + kSpark +
                                "</main_ember><damped_sin_effect initial_amplitude=\"0.3\" attenuation_constant=\"1\" omega=\"6\"/></n01>";
    EXPECT_FALSE(nasty("n01", element)->isApplicable()) << "no tower";
    // Clears the nasty made without towers, so that the one checked below is the only one that can
    // be registered.
    destroyNasties(m_nasties);
    EXPECT_EQ(m_towers->getNasty(), nullptr);
    cTowerBase* first = add(100.0f);
    cTowerBase* second = add(200.0f);
    auto* disable = dynamic_cast<cNasty2*>(nasty("n01", element));
    ASSERT_NE(disable, nullptr);
    ASSERT_TRUE(disable->isApplicable());
    EXPECT_EQ(disable->getMainEffectCount(), 2u) << "three asked, two there";
    // Registered before activation, so a tower lost in between is reported as well.
    EXPECT_EQ(m_towers->getNasty(), disable);
    disable->activate();
    updateAll(2, 0.1f);
    EXPECT_TRUE(first->isDisabled());
    EXPECT_TRUE(second->isDisabled());

    // Selling drops that tower's effect; the last one ends the nasty.
    m_towers->getTowerInfo()->select(first);
    m_towers->sellSelectedTower();
    EXPECT_EQ(disable->getMainEffectCount(), 1u);
    EXPECT_TRUE(disable->isActive());
    // The show's 5 s have barely begun, so it is the loss of the last effect that ends the nasty.
    second->setHealth(-1.0f);
    frame();
    EXPECT_EQ(disable->getMainEffectCount(), 0u);
    EXPECT_FALSE(disable->isActive());

    // The next wave's start enables the towers and the manager forgets the nasty.
    deactivateNasties(m_nasties);
    EXPECT_FALSE(second->isDisabled());
    EXPECT_EQ(m_towers->getNasty(), nullptr);

    // Destroyed while registered: a tower lost afterwards reaches no deleted nasty.
    cTowerBase* third = add(300.0f);
    nasty("n01", element)->activate();
    ASSERT_NE(m_towers->getNasty(), nullptr);
    destroyNasties(m_nasties);
    EXPECT_EQ(m_towers->getNasty(), nullptr);
    third->setHealth(-1.0f);
    frame();
    // The second and third towers; the first was sold and leaves no wreck.
    EXPECT_EQ(m_towers->getDestroyedTowers().size(), 2u);
}

TEST_F(HalloweenModifiersTest, TheStrengthenedWaveIsScaledAndRecolouredOnce)
{
    sWaveEntry& entry = runningWaveEntry();
    // The six colour digits carry no alpha; the entry gets them as fully opaque, 0xFFFF3300.
    cNastyBase* strengthen = nasty("n02", "<n02 health_factor_coef=\"2\" speed_factor_coef=\"1.5\" color=\"FF3300\">"
                                          "<appearing_ember appearing_delay=\"0.15\"/><main_ember main_effect_delay=\"0.1\" main_effect_time=\"0.3\"/></n02>");
    ASSERT_NE(strengthen, nullptr);
    strengthen->activate();
    // 0.2 s exceeds the 0.15 s appearance, but the main show and its own 0.1 s delay follow in
    // later updates, so the factors are still 1.
    updateAll(2, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 1.0f) << "the appearance first";
    updateAll(2, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 2.0f);
    EXPECT_FLOAT_EQ(entry.factorSpeedMove, 1.5f);
    EXPECT_EQ(entry.colour, 0xFFFF3300u);
    updateAll(5, 0.1f);
    EXPECT_FALSE(strengthen->isActive());
    // Neither scaled again to 4 nor set back to 1 when the nasty ends.
    EXPECT_FLOAT_EQ(entry.factorHealth, 2.0f);
}

TEST_F(HalloweenModifiersTest, TheStrengtheningWaitsItsDelayThenLastsItsTime)
{
    sWaveEntry& entry = runningWaveEntry();
    // A delay longer than the show's time: the time runs only from the end of the delay.
    cNastyBase* strengthen = nasty("n02", "<n02 health_factor_coef=\"2\" speed_factor_coef=\"1\">"
                                          "<main_ember main_effect_delay=\"0.55\" main_effect_time=\"0.3\"/></n02>");
    ASSERT_NE(strengthen, nullptr);
    strengthen->activate();
    // At 0.5 s the 0.55 s delay still runs. Were the 0.3 s counted from activation, the nasty
    // would have ended by now without touching the wave.
    updateAll(5, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 1.0f) << "the delay runs";
    EXPECT_TRUE(strengthen->isActive());
    updateAll(1, 0.1f);
    EXPECT_FLOAT_EQ(entry.factorHealth, 2.0f);
    // 0.8 s lies before the end at 0.55 + 0.3 = 0.85 s; the last two updates reach 1 s and pass
    // it.
    updateAll(2, 0.1f);
    EXPECT_TRUE(strengthen->isActive()) << "its time runs from the end of the delay";
    updateAll(2, 0.1f);
    EXPECT_FALSE(strengthen->isActive());
    EXPECT_FLOAT_EQ(entry.factorHealth, 2.0f) << "strengthened once";
}
