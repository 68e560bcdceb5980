// The roulette's wheel on a layout and chests written by the test: the sectors' places, the
// sector an arrow points at, the prizes scattered (and dropped beyond the sectors), the spin's
// speeds and its end, the chest it spends with the awards (refused without one, kept by a spin cut
// short), the awards paid and saved, and the dialog's close.
#include "roulettetestkit.h"

#include "common/gamestate.h"

#include <cmath>
#include <set>
#include <vector>

namespace
{
    using namespace roulettetest;

    // Twelve sectors make slices of 30 degrees. The four arrow entries are separate cases: a1 and
    // a2 are complete and turn opposite ways, a3 has no minimum speed, and a4 has no image.
    const char* const kLayout =
        "<r><roulette_back size=\"960,640\" hotspot=\"0,0\"><button tag=\"close\"><button><out rect=\"0 0 80 40\" position=\"800 20\"/></button></button>"
        "</roulette_back>"
        "<roulette distance_to_sectors=\"100\" sectors_count=\"12\">"
        "<image rect=\"0 0 200 200\" position=\"480 300\" hotspot=\"100,100\"/>"
        "<btnrunroulette><button><out rect=\"0 0 100 40\" position=\"100 500\"/></button></btnrunroulette>"
        "<arrows>"
        "<a1 min_arrow_speed=\"300\" max_arrow_speed=\"400\" slow_coof=\"100\" clockwise=\"1\"><image rect=\"0 0 80 10\" position=\"480 300\"/></a1>"
        "<a2 min_arrow_speed=\"300\" max_arrow_speed=\"400\" slow_coof=\"100\" clockwise=\"0\"><image rect=\"0 0 80 10\" position=\"480 300\"/></a2>"
        "<a3 max_arrow_speed=\"400\" slow_coof=\"100\"><image rect=\"0 0 80 10\"/></a3>"
        "<a4 min_arrow_speed=\"300\"/>"
        "</arrows></roulette></r>";

    // The star count doubles as the prize's identity: the tests read it back to tell which prize
    // landed where.
    std::string stars(int count) { return "<p name=\"stars\" star_count=\"" + std::to_string(count) + "\"/>"; }

    // Each chest sets up one case: newby has fewer prizes than sectors, warrior has more, veteran
    // mixes an unknown name with real prizes and asks for nine arrows, and elite has no arrows
    // attribute.
    std::string prizes()
    {
        std::string fourteen;
        for (int i = 0; i < 14; ++i)
            fourteen += stars(i + 1);
        return "<c><chests>"
               "<newby_chest arrows=\"1\">" + stars(10) + stars(20) + stars(30) + "</newby_chest>"
               "<warrior_chest arrows=\"1\">" + fourteen + "</warrior_chest>"
               "<veteran_chest arrows=\"9\">" + stars(7) + "<p name=\"bogus\"/><p name=\"rashodka\"/></veteran_chest>"
               "<elite_chest><p name=\"rashodka\"/></elite_chest>"
               "</chests><sprites><stars rect=\"0 0 20 20\"/><repair rect=\"0 0 20 20\"/></sprites></c>";
    }

    // Each case gets a fresh view, and with it a fresh model, built from kLayout and prizes().
    class RouletteModelTest : public RouletteTest
    {
    protected:
        void SetUp() override
        {
            RouletteTest::SetUp();
            // The files must be written and the content started before the view is constructed.
            begin(kLayout, prizes());
            m_view = std::make_unique<cRouletteView>();
            ASSERT_TRUE(m_view->isLoaded());
        }
        void TearDown() override
        {
            // Left to the member's destructor, the view would outlive the base fixture's TearDown.
            m_view.reset();
            RouletteTest::TearDown();
        }
        // This goes through m_view on each call, so it must not be used once a test has reset
        // m_view.
        cRouletteModel& model() { return *m_view->getModel(); }
        std::unique_ptr<cRouletteView> m_view;
    };
}

TEST_F(RouletteModelTest, SectorsSitInTheMiddleOfTheirSlicesAndArrowsPointAtThem)
{
    ASSERT_EQ(model().getSectors().size(), 12u);
    const auto& first = *model().getSectors().front();
    const auto& last = *model().getSectors().back();
    // Sector i is centred at 30 * i + 15 degrees: 15 for the first, 345 for the twelfth.
    EXPECT_FLOAT_EQ(first.angle, 15.0f);
    EXPECT_FLOAT_EQ(last.angle, 345.0f);
    // Sector positions are offsets from the wheel's centre, not screen coordinates, so their
    // length is the layout's distance_to_sectors.
    for (const auto& sector : model().getSectors())
        EXPECT_NEAR(std::hypot(sector->x, sector->y), 100.0f, 1e-3f) << sector->index;
    EXPECT_NEAR(first.x, 100.0f * std::cos(15.0f * 3.14159265f / 180.0f), 1e-3f);

    // Angles wrap into one turn before the division by 30: -10 becomes 350 and falls in sector 11,
    // 725 becomes 5 and falls in sector 0. A boundary belongs to the slice it opens, so 30 is
    // already sector 1, and -360 must give 0, not 12.
    const struct
    {
        float angle;
        int sector;
    } cases[] = {{-10.0f, 11}, {725.0f, 0}, {0.0f, 0}, {29.9f, 0}, {30.0f, 1}, {359.9f, 11}, {-360.0f, 0}, {-725.0f, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(model().sectorAt(c.angle), c.sector) << c.angle;

    // Arrows need a picture; one without its speeds keeps still.
    ASSERT_EQ(model().getArrows().size(), 3u);
    EXPECT_TRUE(model().getArrows()[0]->canSpin);
    EXPECT_TRUE(model().getArrows()[0]->clockwise);
    // This is a3, kept for its image; a4 was dropped, which is why the count above is three.
    EXPECT_FALSE(model().getArrows()[2]->canSpin);
    ASSERT_NE(model().getButtons(), nullptr);
    EXPECT_NE(model().getButtons()->getObject(1), nullptr);
}

TEST_F(RouletteModelTest, PrizesTakeDistinctSectorsAndThoseBeyondTheSectorsAreDropped)
{
    // Setting the same chest again replaces the earlier prizes, so the count stays at 3 instead of
    // growing. Two prizes sharing a sector would make it smaller.
    for (unsigned seed : {1u, 2u, 3u})
    {
        Engine::srand15(seed);
        model().setChest("newby_chest");
        EXPECT_EQ(prizeCount(model()), 3);
        EXPECT_EQ(model().getSpinningArrows().size(), 1u);
    }
    // These are the prizes of the last seed. The cast result is used unchecked because a newby
    // chest here holds nothing but stars.
    std::set<int> won;
    for (const auto& sector : model().getSectors())
        if (sector->prize)
            won.insert(dynamic_cast<cPrizeStars*>(sector->prize.get())->getStars());
    EXPECT_EQ(won, (std::set<int>{10, 20, 30}));

    model().setChest("warrior_chest");
    EXPECT_EQ(prizeCount(model()), 12);
    // An unknown prize name gives nothing; the arrows asked for beyond the wheel's are its all.
    model().setChest("veteran_chest");
    EXPECT_EQ(prizeCount(model()), 2);
    // The list holds the arrows assigned to the chest, before any spin and including a3, which
    // cannot spin.
    EXPECT_EQ(model().getSpinningArrows().size(), 3u);
    // Without "arrows" one arrow spins.
    model().setChest("elite_chest");
    EXPECT_EQ(model().getSpinningArrows().size(), 1u);
    for (const auto& sector : model().getSectors())
    {
        if (sector->prize)
        {
            EXPECT_NE(dynamic_cast<cPrizeRepair*>(sector->prize.get()), nullptr);
        }
    }
    m_view->draw();
}

TEST_F(RouletteModelTest, ASpinSpendsOneChestAsItEndsAndTheArrowsStopWithinTheirDeceleration)
{
    addSupplies(kNewbyChest, 2);
    model().setChest("newby_chest");
    ASSERT_TRUE(model().startSpin());
    const float speed = model().getSpinningArrows()[0]->speed;
    // The starting speed is drawn from a half-open range: the minimum can occur, the maximum
    // cannot.
    EXPECT_GE(speed, 300.0f);
    EXPECT_LT(speed, 400.0f);
    // Pressing again while it spins does nothing and spends nothing.
    EXPECT_FALSE(model().startSpin());
    EXPECT_EQ(getSupplyCount(kNewbyChest), 2) << "spent with the prizes, at the spin's end";
    const int steps = spinOut(model());
    // The arrow loses 100 per second, so 300 takes 3 seconds (180 steps) and just under 400 takes
    // almost 4 (240 steps), with one step spare for rounding. A spin that never ends returns -1
    // and fails here.
    EXPECT_GE(steps, 3 * 60);
    EXPECT_LE(steps, 4 * 60 + 1);
    EXPECT_FALSE(model().isSpinning());
    EXPECT_EQ(getSupplyCount(kNewbyChest), 1);
}

TEST_F(RouletteModelTest, ASpinIsRefusedWithoutAChestSetOrHeld)
{
    // No chest ever set.
    EXPECT_FALSE(model().startSpin());
    // None held.
    model().setChest("newby_chest");
    // Setting a chest does not require holding one; the supply is checked when the spin starts.
    EXPECT_EQ(getSupplyCount(kNewbyChest), 0);
    EXPECT_FALSE(model().startSpin());
    EXPECT_EQ(getSupplyCount(kNewbyChest), 0);
    // An unknown chest leaves the wheel empty and no chest to spend, whatever was set before.
    addSupplies(kNewbyChest, 1);
    // The name is absent from prizes(). The newby chest now held must not be spent in its place.
    model().setChest("golden_chest");
    EXPECT_EQ(prizeCount(model()), 0);
    EXPECT_EQ(model().getCurrentChest(), "");
    EXPECT_FALSE(model().startSpin());
    EXPECT_EQ(getSupplyCount(kNewbyChest), 1);
}

TEST_F(RouletteModelTest, MaximumBelowMinimumWrapsToTheGeneratorValuePlusTheMinimum)
{
    auto& arrow = *model().getArrows()[0];
    arrow.minSpeed = 400;
    arrow.maxSpeed = 300;
    addSupplies(kNewbyChest, 1);
    model().setChest("newby_chest");
    Engine::srand15(77);
    // Look at the next draw, then seed again so that startSpin gets the same one. The prizes are
    // scattered before this, so they take no draws in between.
    const int draw = Engine::rand15();
    Engine::srand15(77);
    ASSERT_TRUE(model().startSpin());
    // In unsigned arithmetic 300 - 400 wraps to 4294967196, so a smaller draw passes through the
    // modulo unchanged: a draw of 1000 gives a speed of 1400.
    EXPECT_EQ(arrow.speed, static_cast<float>(static_cast<uint32_t>(draw) % (300u - 400u)) + 400.0f);
}

TEST_F(RouletteModelTest, WinsArePaidOncePerSectorSavedAndTheNextSpinStartsWhereTheArrowsStopped)
{
    addSupplies(kNewbyChest, 2);
    m_state->setStars(0);
    model().setChest("veteran_chest");
    // The veteran chest has no stock: give the spin one by hand.
    addSupplies(getSupplyTypeByName("veteran_chest"), 1);
    m_state->setInt("autorepairs", 0);
    ASSERT_TRUE(model().startSpin());
    // Every arrow stops on the sector of the 7 stars.
    int starsSector = -1;
    for (const auto& sector : model().getSectors())
        if (sector->prize && dynamic_cast<cPrizeStars*>(sector->prize.get()))
            starsSector = sector->index;
    ASSERT_GE(starsSector, 0);
    // Stop the arrows by hand inside the chosen slice, one full turn further on. For sector 4 the
    // angle is 120 + 5 + 360 = 485, which wraps to 125 and is sector 4 again.
    for (cRouletteModel::sArrow* arrow : model().getSpinningArrows())
    {
        arrow->speed = 0.0f;
        arrow->angle = 30.0f * static_cast<float>(starsSector) + 5.0f + 360.0f;
    }
    // With all speeds at zero, a single update ends the spin and pays the awards.
    model().update(kStep);
    EXPECT_FALSE(model().isSpinning());
    EXPECT_EQ(model().getAwardedCount(), 1u) << "the first arrow wins, the others find the sector empty";
    EXPECT_EQ(m_state->getStars(), 7);
    EXPECT_EQ(prizeCount(model()), 1);

    // The repair prize, won by a second spin from where the arrows stopped.
    int repairSector = -1;
    // One prize is left on the wheel, so the sector found is the repair's.
    for (const auto& sector : model().getSectors())
        if (sector->prize)
            repairSector = sector->index;
    addSupplies(getSupplyTypeByName("veteran_chest"), 1);
    const float stoppedAt = model().getSpinningArrows()[0]->angle;
    ASSERT_TRUE(model().startSpin());
    // Starting a spin draws new speeds but leaves the angles alone.
    EXPECT_EQ(model().getSpinningArrows()[0]->angle, stoppedAt);
    for (cRouletteModel::sArrow* arrow : model().getSpinningArrows())
    {
        arrow->speed = 0.0f;
        arrow->angle = 30.0f * static_cast<float>(repairSector) + 1.0f;
    }
    model().update(kStep);
    EXPECT_EQ(m_state->getInt("autorepairs", 0), 1);
    EXPECT_EQ(prizeCount(model()), 0);

    // Saved: a new run finds the stars and the repair, and both chests spent.
    m_view.reset();
    // Ending the state and starting it again over the same profile means the values below come
    // from what was saved, not from memory.
    gamestatetest::endGameState(m_state);
    startState();
    EXPECT_EQ(m_state->getStars(), 7);
    EXPECT_EQ(m_state->getInt("autorepairs", 0), 1);
    EXPECT_EQ(getSupplyCount(getSupplyTypeByName("veteran_chest")), 0);
}

TEST_F(RouletteModelTest, ClosingTakesThePrizesOffAndKeepsTheChestEvenMidSpin)
{
    addSupplies(kNewbyChest, 1);
    model().setChest("newby_chest");
    ASSERT_TRUE(model().startSpin());
    // One step takes under 2 off a speed of at least 300, so the arrow is still moving when the
    // reset comes.
    model().update(kStep);
    ASSERT_TRUE(model().isSpinning());
    model().reset();
    EXPECT_FALSE(model().isSpinning());
    EXPECT_EQ(prizeCount(model()), 0);
    EXPECT_TRUE(model().getSpinningArrows().empty());
    // The chest's name survives the reset, although its prizes and arrows are gone.
    EXPECT_EQ(model().getCurrentChest(), "newby_chest");
    // The spin cut short won nothing and cost nothing.
    EXPECT_EQ(getSupplyCount(kNewbyChest), 1);
    EXPECT_EQ(model().getAwardedCount(), 0u);
}

TEST_F(RouletteModelTest, CloseTakesThePrizesOffAndTheClickAnswersTheDialogNotItsButton)
{
    model().setChest("newby_chest");
    ASSERT_EQ(prizeCount(model()), 3);
    m_view->show();
    // The dialog needs some updates before it is on top; the limit keeps a failure from hanging
    // the test.
    for (int i = 0; i < 60 && !m_view->isOnTop(); ++i)
    {
        readInput();
        g_dialogsManager->update(kStep);
    }
    ASSERT_TRUE(m_view->isOnTop());
    const int close = m_view->getChildId("close");
    ASSERT_NE(close, 0);
    std::vector<int> answers;
    // The point is the middle of the close button, 80 x 40 at (800, 20). The view is updated
    // directly, not through the manager, so that each return value can be recorded.
    clickWith(840, 40, [&] { answers.push_back(m_view->update(kStep)); });
    // The first update of the click answers 0, and the second answers with the dialog's own id.
    EXPECT_EQ(answers, (std::vector<int>{0, m_view->getId()}));
    EXPECT_NE(answers.back(), close);
    EXPECT_EQ(prizeCount(model()), 0);
    EXPECT_EQ(model().getCurrentChest(), "newby_chest");
}
