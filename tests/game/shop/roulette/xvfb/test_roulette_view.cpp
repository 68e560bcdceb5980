// The roulette dialog on the default content in a real window on the X display, shown by the
// dialog manager and clicked like a player: a newby chest held, the spin button spends it, the
// arrow stops, the stars won are added and saved, a second press finds no chest, and "close"
// takes the prizes off.
#include "../roulettetestkit.h"

#include "common/gamestate.h"

namespace
{
    using namespace roulettetest;

    class RouletteViewTest : public RouletteTest
    {
    protected:
        void SetUp() override
        {
            RouletteTest::SetUp();
            begin();
            m_view = std::make_unique<cRouletteView>();
        }
        void TearDown() override
        {
            m_view.reset();
            RouletteTest::TearDown();
        }

        // The spin button's middle (the default layout's green button).
        void clickSpin() { clickWith(380, 568, [this] { managerFrame(); }); }

        std::unique_ptr<cRouletteView> m_view;
    };
}

TEST_F(RouletteViewTest, ANewbyChestSpinsOnceForStarsThatAreSaved)
{
    ASSERT_TRUE(m_view->isLoaded());
    cRouletteModel& model = *m_view->getModel();
    EXPECT_EQ(model.getSectors().size(), 12u);
    EXPECT_EQ(model.getArrows().size(), 2u);
    ASSERT_NE(model.getWheelPicture(), nullptr);

    addSupplies(kNewbyChest, 1);
    m_state->setStars(3);
    m_view->setChest("newby_chest");
    m_view->show();
    for (int i = 0; i < 30; ++i)
        managerFrame();
    ASSERT_EQ(model.getSpinningArrows().size(), 1u);

    clickSpin();
    ASSERT_TRUE(model.isSpinning());
    int frames = 0;
    while (model.isSpinning() && frames++ < 60 * 10)
        managerFrame();
    ASSERT_FALSE(model.isSpinning()) << "the arrow stops within its deceleration";
    EXPECT_EQ(getSupplyCount(kNewbyChest), 0);
    // Every sector of a newby chest holds stars: the arrow won 5 or 10.
    EXPECT_EQ(model.getAwardedCount(), 1u);
    const int won = m_state->getStars() - 3;
    EXPECT_TRUE(won == 5 || won == 10) << won;

    // Pressed again: no chest left, nothing spins.
    clickSpin();
    EXPECT_FALSE(model.isSpinning());
    EXPECT_EQ(m_state->getStars(), 3 + won);

    // Closed: the prizes come off.
    const int closeId = m_view->getChildId("close");
    ASSERT_NE(closeId, 0);
    clickWith(580, 568, [this] { managerFrame(); });
    for (int i = 0; i < 30; ++i)
        managerFrame();
    for (const auto& sector : model.getSectors())
        EXPECT_EQ(sector->prize, nullptr);

    m_view.reset();
    gamestatetest::endGameState(m_state);
    startState();
    EXPECT_EQ(m_state->getStars(), 3 + won);
}
