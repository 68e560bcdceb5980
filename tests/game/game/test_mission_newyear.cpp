// The New Year view over the scripted battle on the first mission: the battle calls the running
// mission's showNewYearView, the view grows in zoomed with the Santa Claus show over the paused
// battle, and its apply lets the battle go on with the New Year bonus started and its 50 stars
// granted and saved in the profile file; opened over a tower's drag it ends the drag unpaid.
#include "missionscreenkit.h"

#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"
#include "actions/newyear2014view.h"
#include "effects/santaclauseffect.h"
#include "game/game.h"
#include "gfx/gfxrenderer.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "ui/dialogsmanager.h"

namespace
{
    using namespace missionscreentest;

    class MissionNewYearTest : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            installActionsManager(nullptr);
            MissionScreenTest::TearDown();
        }

        cNewYear2014View* shownView() const
        {
            const auto& layers = g_dialogsManager->getLayers();
            return layers.empty() || layers.back().empty() ? nullptr : dynamic_cast<cNewYear2014View*>(layers.back().back());
        }

        // A frame of the shell while a dialog is open: the dialogs take it, the battle waits.
        void dialogFrame()
        {
            managerFrame(kFrame);
            m_clock.advanceMicroseconds(static_cast<uint64_t>(kFrame * 1e6f));
        }
    };
}

TEST_F(MissionNewYearTest, TheBattlesNewYearViewZoomsInAndItsApplyGrantsTheStarsSaved)
{
    copyGameData("actions");
    start();
    ASSERT_NE(loadActions(), nullptr);
    tap(SDL_SCANCODE_2, SDLK_2);
    ASSERT_TRUE(stepUntil([&] { return enemyCount() > 0; }, 200.0f)) << "the battle is on";
    const int stars = m_state->getStars();

    cGame* battle = getRunningMission();
    ASSERT_NE(battle, nullptr);
    battle->showNewYearView();
    cNewYear2014View* view = shownView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(paused()) << "the battle waits under the view";
    ASSERT_NE(view->getEffect()->getSanta(), nullptr);
    EXPECT_TRUE(view->getEffect()->getSanta()->isStarted());

    // The content's run: 0.3 s of delay, then 0.6 s growing from nothing; half way in the view
    // is drawn at about half its size.
    for (int i = 0; i < 36; ++i)
        dialogFrame();
    gfxRenderer* renderer = gfxRenderer::getInstance();
    const float zoom = renderer->getZoom();
    view->getEffect()->apply(true);
    const float halfway = renderer->getZoom();
    view->getEffect()->apply(false);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    EXPECT_FLOAT_EQ(renderer->getZoom(), zoom);
    for (int i = 0; i < 60; ++i)
        dialogFrame();
    EXPECT_TRUE(view->getEffect()->isFinished());

    // "apply_btn" (180 x 50 at 150,244 of the 480 x 320 view centred on the 960 x 640 screen).
    clickWith(240 + 150 + 90, 160 + 244 + 25, [this] {
        m_clock.advanceMicroseconds(static_cast<uint64_t>(kFrame * 1e6f));
        g_dialogsManager->update(kFrame);
        g_dialogsManager->render();
        m_renderer->flush();
    });
    EXPECT_FALSE(paused()) << "the battle goes on";
    EXPECT_EQ(m_state->getStars(), stars + 50);
    cBonusActionBase* bonus = getActionsManager()->getAction(kActionNewYear2014);
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isActive());

    // Saved: the profile read back from its file holds them.
    m_screen.reset();
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    const std::string name = profile->getName();
    profile->setReadOnly(true);
    delete profile;
    Engine::cProperties::clearAllValues();
    new Engine::cProfile(name.c_str());
    EXPECT_EQ(m_state->getInt("stars", 0), stars + 50);
    EXPECT_EQ(m_state->getInt("is_active_new_year_bonus_action", 0), 1);
}

// The New Year view opens while a tower dragged out of the bar hovers over a free place: the drag
// ends as the view takes the screen, and once its apply lets the battle go on the released press
// builds and pays nothing.
TEST_F(MissionNewYearTest, TheViewOpenedOverATowersDragEndsItUnpaid)
{
    copyGameData("actions");
    start();
    ASSERT_NE(loadActions(), nullptr);
    loadTowersHierarchies(true);
    m_state->setGameMoney(1000);
    frame();
    cTowersManager* towers = getTowersManager();
    const Engine::cVector2 place = freePlaceOnScreen();
    ASSERT_TRUE(holdTowerFromBarAt(place));

    getRunningMission()->showNewYearView();
    cNewYear2014View* view = shownView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(towers->isFloating()) << "the drag ended as the view opened";
    release(static_cast<int>(place.x), static_cast<int>(place.y));
    for (int i = 0; i < 100; ++i)
        dialogFrame();
    view->apply();
    EXPECT_FALSE(paused()) << "the battle goes on";
    frame();
    frame();
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing is built where the tower hovered";
    EXPECT_EQ(towers->getTowersBuilt(), 0);
    EXPECT_EQ(m_state->getGameMoney(), 1000) << "nothing is paid";
}
