// The goals view tests' set-up: the selection screen's fixture (default content, scene, game
// state over a profile in the case's folder) with the hint bubbles, the default goals layout
// (or a variant of it) and frames of a view run the way the mission selector runs it.
#pragma once

#include "selectiontestkit.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/shellaccess.h"
#include "missionselector/missiongoalsview.h"
#include "testsupport.h"
#include "ui/tooltip.h"

#include <memory>
#include <string>

namespace goalstest
{
    using namespace selectiontest;

    // Where the default layout puts its buttons (960 x 640 screen): their middles.
    constexpr int kAcceptX = 540 + 90, kCloseX = 240 + 90, kButtonsY = 516 + 28;

    class GoalsTest : public SelectionTest
    {
    protected:
        void TearDown() override
        {
            m_view.reset();
            setToolTip(nullptr);
            m_toolTip.reset();
            SelectionTest::TearDown();
        }

        // The default content, the game state and the hint bubbles.
        void startGoals()
        {
            startSelectionContent();
            startState();
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
        }

        // The default layout's text.
        std::string defaultLayout() { return qmtest::readFile(dataFolder() + "game/mission_goals_view.xml"); }

        // The layout with one text replaced by another (the replaced text must be there).
        void writeLayoutReplacing(const std::string& from, const std::string& to)
        {
            std::string layout = defaultLayout();
            const size_t at = layout.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            writeData("game/mission_goals_view.xml", layout.replace(at, from.size(), to));
        }

        // A new view of the mission, shown, as the mission selector opens it.
        cMissionGoalsView& open(int worldIndex, int mission)
        {
            m_state->setCurrentWorld(worldIndex);
            m_state->setCurrentMission(mission);
            m_view = std::make_unique<cMissionGoalsView>();
            m_view->setMission(worldIndex, mission);
            m_view->show();
            return *m_view;
        }

        // One frame of the view: input, update, drawing. What the update returned.
        int viewFrame()
        {
            beginFrame();
            const int clicked = m_view->update(1.0f / 60.0f);
            m_view->draw();
            m_renderer->flush();
            return clicked;
        }

        // A click on a point of the view.
        void clickView(int x, int y)
        {
            clickWith(x, y, [&] {
                m_view->update(1.0f / 60.0f);
                m_view->draw();
                m_renderer->flush();
            });
        }

        // A hero tower of the kind, with a commander when the owner is not empty.
        static cHeroTowerProperties hero(int kind, const std::string& owner = "")
        {
            cHeroTowerProperties tower;
            tower.m_kind = kind;
            if (!owner.empty())
            {
                tower.m_commander.m_kind = 1;
                tower.m_commander.m_owner.m_fuid = owner;
            }
            return tower;
        }

        int getInt(const std::string& key) const { return m_state->getInt(key.c_str(), 0); }

        std::unique_ptr<cToolTip> m_toolTip;
        std::unique_ptr<cMissionGoalsView> m_view;
    };
}
