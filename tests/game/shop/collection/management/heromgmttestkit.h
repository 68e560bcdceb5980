// The hero management tests' set-up: the goals view's fixture (default content, scene, dialog
// manager, strings, game state over a profile in the case's folder) with the shop's layouts, a
// small commanders table of the tests' own, a recording report system, the management view and
// frames of it run through the dialog manager.
#pragma once

#include "goalstestkit.h"

#include "../../../common/recordingreports.h"
#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/profilekeys.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/skillinfo.h"
#include "shop/collection/skillselector.h"
#include "ui/dialogsmanager.h"

#include <memory>
#include <string>

namespace heromgmttest
{
    using namespace goalstest;

    // Commander levels 0-3 at 0, 100, 250 and 450 experience. Skills 0-3 open at level 0, skills
    // 4-9 at level 2 (unlock 30 coins each). Skill 0: three levels at 20 coins, 10 stars and 30
    // coins, with 5, 8 and 12 training points. Skill 5 (the discount) shows 10 % + 5 % a level.
    inline std::string commandersTable()
    {
        std::string skills;
        for (int i = 0; i < 10; ++i)
        {
            const std::string n = std::to_string(i);
            const char* required = i < 4 ? "0" : "2";
            const char* start = i == 5 ? "0.1" : "1";
            skills += "<skill name=\"S" + n + "\" description=\"D" + n + "\" unit=\"U\" start_value=\"" + start +
                      "\" per_level_bonus=\"0.05\" required=\"" + required + "\" max_level=\"3\"><unlock price=\"30\" type=\"3\"/><levels>"
                      "<level><p0 price=\"0\" type=\"3\"/><p1 price=\"0\" type=\"0\"/></level>"
                      "<level><p0 price=\"20\" type=\"3\"/><p1 price=\"5\" type=\"0\"/></level>"
                      "<level><p0 price=\"10\" type=\"2\"/><p1 price=\"8\" type=\"0\"/></level>"
                      "<level><p0 price=\"30\" type=\"3\"/><p1 price=\"12\" type=\"0\"/></level></levels></skill>";
        }
        return "<commanders><skills>" + skills +
               "</skills><levels><level experience=\"0\"/><level experience=\"100\"/><level experience=\"250\"/>"
               "<level experience=\"450\"/></levels><sale_costs><cost cost=\"50\"/><cost cost=\"100\"/><cost cost=\"200\"/>"
               "</sale_costs></commanders>";
    }

    // Where the default layout puts what the cases click (960 x 640 screen): middles.
    constexpr int kViewCloseX = 740 + 90, kSellX = 40 + 90, kBottomY = 570 + 28;
    constexpr int kBuyX = 380 + 90, kBuyY = 270 + 210 + 28;
    constexpr int kConfirmX = 240 + 40 + 90, kConfirmY = 176 + 212 + 28;

    class HeroMgmtTest : public GoalsTest
    {
    protected:
        void SetUp() override
        {
            GoalsTest::SetUp();
            copyGameData("shop");
            startSelectionContent();
            writeData("game/commanders.xml", commandersTable());
            startState();
            m_reports = std::make_unique<progresstest::cScopedReports>();
        }

        void TearDown() override
        {
            m_managed.reset();
            m_reports.reset();
            GoalsTest::TearDown();
            cCommander::clearConfig();
        }

        // A commander of the owner at the level (experience at its threshold), its skills 0-3
        // learnt to the levels given (-1 locked).
        static cCommander commander(const std::string& owner, unsigned level, std::initializer_list<int> skills = {0})
        {
            cFriendInfo info;
            info.m_fuid = owner;
            info.m_name = "Name " + owner;
            cCommander made(&info);
            made.m_level = level;
            made.m_experience = made.m_startExperience = cCommander::getLevelExperience(level);
            int i = 0;
            for (int skill : skills)
                made.m_skillLevels[static_cast<size_t>(i++)] = skill;
            return made;
        }

        static cHeroTowerProperties tower(int kind, const cCommander& boss, int rank = 0)
        {
            cHeroTowerProperties made(kind, 0.0f, 0, rank, &boss);
            return made;
        }

        // The view with no lists, showing the tower from that place, after its first frames.
        cCommanderManagementView& open(const cHeroTowerProperties& hero, int mode, int index, int locked = 0)
        {
            m_managed = std::make_unique<cCommanderManagementView>(nullptr, nullptr, nullptr);
            const bool flag = true;
            m_managed->setHero(hero, &mode, &index, &flag);
            m_managed->showLocked(locked);
            frames(30);
            return *m_managed;
        }

        void frames(int count)
        {
            for (int i = 0; i < count; ++i)
                managerFrame();
        }

        void click(int x, int y)
        {
            clickWith(x, y, [&] {
                g_dialogsManager->update(1.0f / 60.0f);
                g_dialogsManager->render();
                m_renderer->flush();
            });
            frames(20);
        }

        bool visible(guiUnion& owner, const char* name)
        {
            guiObject* child = owner.getChild(name);
            return child && child->isVisible();
        }

        static std::wstring textOf(guiUnion& owner, const char* name)
        {
            auto* text = dynamic_cast<guiText*>(owner.getChild(name));
            return text ? text->getText() : L"(none)";
        }

        cSkillSelector& selector() { return *m_managed->getSkillSelector(); }
        cSkillInfo& panel() { return *selector().getSkillInfo(); }

        // Selects the skill as its button's release does.
        void selectSkill(int index)
        {
            cSkillButton* button = selector().getButton(index);
            ASSERT_NE(button, nullptr);
            button->fireRelease();
        }

        size_t countEvents(const std::string& name)
        {
            size_t n = 0;
            for (const auto& event : m_reports->events())
                n += event.name == name ? 1 : 0;
            return n;
        }

        cCommandersStore& store() { return m_state->getCommandersStore(); }
        const cCommander* storeEntry(unsigned index) { return store().getCommander(&index); }
        int additional() const { return m_state->getInt(getProfileKeyName(kKeyCommandersAdditional), 0); }

        std::unique_ptr<progresstest::cScopedReports> m_reports;
        std::unique_ptr<cCommanderManagementView> m_managed;
    };
}
