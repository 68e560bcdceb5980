// The commander management view on a real X display: a hero of the first kind whose commander
// (level 3, part of the way to level 4) has learnt its first skills and opened the others
// in its reach, with the skill panel of the
// last skill in its reach, the currencies bar and the sale button, drawn from the default
// layout, art, fonts and strings; it matches the reviewed golden image.
//
// To make the golden image again (after a deliberate change), run scripts/write-golden.sh, then
// look at tests/game/shop/collection/management/golden/management_view.png before committing it.
#include "goldenscene.h"

#include "gamestatekit.h"

#include "common/commander.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "config/stringmanager.h"
#include "shop/collection/commandermanagementview.h"
#include "testsupport.h"

#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/shop/collection/management/golden/management_view.png";

    class ManagementViewScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void TearDown() override
        {
            m_view.reset();
            gamestatetest::endGameState(m_state);
            m_strings.reset();
            GoldenSceneTest::TearDown();
        }

        std::unique_ptr<Engine::cStringManager> m_strings;
        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cCommanderManagementView> m_view;
    };

    TEST_F(ManagementViewScreenshot, AHeroWithItsCommanderMatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] {
            goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            writeData("sys/strings.xml", qmtest::readFile(qmtest::builtDataPath("sys/strings.xml")));
        });
        m_strings = std::make_unique<Engine::cStringManager>();
        m_state = std::make_unique<cGameState>();
        setGameState(m_state.get());
        m_state->load();
        m_state->setStars(120);
        m_state->setCoins(3456);
        m_state->setTrainingPoints(6);

        cFriendInfo owner;
        owner.m_fuid = "friend_1";
        owner.m_name = "Captain Reed";
        cCommander boss(&owner);
        boss.m_level = 3;
        boss.m_experience = 560.0f;
        boss.m_startExperience = 560.0f;
        boss.m_skillLevels = {2, 1, 0, -1, -1, -1, -1, -1, -1, -1};
        // The skills in its reach are open, as the commander's growth leaves them.
        for (unsigned i = 0; i < boss.m_skillLevels.size(); ++i)
            if (boss.isSkillReachable(&i) && boss.m_skillLevels[i] < 0)
                boss.m_skillLevels[i] = 0;
        const cHeroTowerProperties hero(0, 0.0f, 0, 1, &boss);

        m_view = std::make_unique<cCommanderManagementView>(nullptr, nullptr, nullptr);
        const int mode = cCommanderManagementView::kNowhere, index = -1;
        const bool flag = true;
        m_view->setHero(hero, &mode, &index, &flag);
        // Shown without a dialog manager: the view is made active the way its show does.
        m_view->setActive(true);
        m_view->storeHero(hero);
        for (int i = 0; i < 120; ++i)
            m_view->update(1.0f / 60.0f);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene([&] { drawFrame(kBackground, [&] { m_view->draw(); }); }, client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
