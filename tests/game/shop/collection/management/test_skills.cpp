// The commander panel, the skill panel and the skill selector in the management view over the
// tests' commanders table.
#include "heromgmttestkit.h"

#include "shop/collection/commanderinfo.h"
#include "friends/someservice.h"
#include "friends/survivalfbdelegate.h"
#include "logic/profile.h"
#include "social/facebookcomponent.h"
#include "ui/guiprogressbutton.h"

namespace
{
    using namespace heromgmttest;

    class SkillsTest : public HeroMgmtTest
    {
    protected:
        // The commander alone in the commanders collection, shown with skill `skill` selected.
        cCommanderManagementView& openSkill(const cCommander& boss, int skill)
        {
            const unsigned zero = 0;
            store().insertCommander(&zero, boss);
            cCommanderManagementView& view = open(tower(-1, boss), 2, 0);
            selectSkill(skill);
            return view;
        }

        int level(int skill)
        {
            const unsigned index = static_cast<unsigned>(skill);
            return storeEntry(0)->getSkillLevel(&index);
        }

        guiButton& button(const char* name) { return *dynamic_cast<guiButton*>(panel().getChild(name)); }
        std::wstring caption(const char* name) { return button(name).getCaption(0)->getText(); }
    };

    TEST_F(SkillsTest, TheInfoPanelFillsItsTemplatesFromTheCommander)
    {
        struct sCase
        {
            cHeroTowerProperties hero;
            std::wstring total;
            bool slot;
        };
        cCommander last = commander("a", 3);
        cCommander middle = commander("b", 1);
        middle.m_experience = 160.0f;
        m_state->setTrainingPoints(7);
        for (const sCase& c : {sCase{tower(0, cCommander()), L"%dc / %dt", false}, sCase{tower(1, middle), L"160 / 250", true},
                               sCase{tower(-1, last), L"450 / 450", false}})
        {
            cCommanderManagementView& view = open(c.hero, 0, 0);
            cCommanderInfoControl& info = *view.getInfoPanel();
            EXPECT_EQ(info.getCurrVsTotal()->getText(), c.total);
            EXPECT_EQ(info.getInfoSlot() != nullptr, c.slot);
            if (info.getInfoSlot())
            {
                // The layout's "rank_delta" places the rank, "rank_icon_delta" the tower's icon.
                EXPECT_EQ(info.getInfoSlot()->getRankIconOffset().x, 8.0f);
                EXPECT_EQ(info.getInfoSlot()->getHeroIconOffset().x, 60.0f);
            }
            if (c.hero.m_commander.m_kind == 0)
            {
                EXPECT_EQ(info.getTrainingPoints()->getText().find(L"%d") != std::wstring::npos, true);
                continue;
            }
            EXPECT_NE(info.getTrainingPoints()->getText().find(L"7"), std::wstring::npos);
            EXPECT_EQ(info.getName()->getText(), L"Name " + std::wstring(c.hero.m_commander.m_owner.m_fuid.begin(), c.hero.m_commander.m_owner.m_fuid.end()));
            EXPECT_EQ(info.getLevelButton()->getCaption(0)->getText(), std::to_wstring(c.hero.m_commander.m_level + 1));
            ASSERT_NE(info.getExperienceBar(), nullptr);
            if (c.hero.m_commander.m_level == 3)
                EXPECT_FLOAT_EQ(info.getExperienceBar()->m_target, 100.0f);
            else
                EXPECT_FLOAT_EQ(info.getExperienceBar()->m_target, 160.0f / 250.0f * 100.0f);
        }
    }

    TEST_F(SkillsTest, LearningANextLevelForCoinsPaysAndStoresIt)
    {
        m_state->setCoins(25);
        openSkill(commander("a", 0), 0);
        EXPECT_EQ(caption("buy_btn"), L"Learn: 20");
        EXPECT_EQ(button("buy_btn").getState(), 1);
        click(kBuyX, kBuyY);
        EXPECT_EQ(m_state->getCoins(), 5);
        EXPECT_EQ(level(0), 1);
        EXPECT_EQ(countEvents("skill"), 1u);
        EXPECT_EQ(countEvents("skill_0"), 1u);
        // The panel shows the next offer after the rebuild: 10 stars.
        EXPECT_EQ(caption("buy_btn"), L"Learn: 10");
        EXPECT_EQ(button("buy_btn").getState(), 2);
    }

    TEST_F(SkillsTest, ShortOfStarsNothingChanges)
    {
        m_state->setStars(3);
        openSkill(commander("a", 0, {1}), 0);
        click(kBuyX, kBuyY);
        EXPECT_EQ(m_state->getStars(), 3);
        EXPECT_EQ(level(0), 1);
        EXPECT_EQ(countEvents("skill"), 0u);
    }

    TEST_F(SkillsTest, AnOutOfReachSkillIsUnlockedByRaisingTheCommander)
    {
        m_state->setCoins(100);
        openSkill(commander("a", 0), 4);
        EXPECT_EQ(selector().getButton(4)->getState(), cSkillButton::kOutOfReachSelected);
        EXPECT_TRUE(visible(panel(), "required_level"));
        EXPECT_NE(textOf(panel(), "required_level").find(L"3"), std::wstring::npos);
        EXPECT_EQ(caption("buy_btn"), L"Unlock: 30");
        EXPECT_EQ(button("buy_btn").getState(), 0);
        click(kBuyX, kBuyY);
        EXPECT_EQ(m_state->getCoins(), 70);
        EXPECT_EQ(storeEntry(0)->m_level, 2u);
        EXPECT_FALSE(storeEntry(0)->m_hasNewSkill);
        EXPECT_FALSE(visible(panel(), "required_level"));
    }

    // A stored level behind the experience the commander has (a damaged or edited profile): the
    // unlock brings the level up to it, so the price buys the skill.
    TEST_F(SkillsTest, AnUnlockBringsALaggingLevelUpToItsExperience)
    {
        m_state->setCoins(100);
        cCommander lagging = commander("a", 0);
        lagging.m_experience = cCommander::getLevelExperience(2);
        openSkill(lagging, 4);
        EXPECT_EQ(caption("buy_btn"), L"Unlock: 30");
        click(kBuyX, kBuyY);
        EXPECT_EQ(m_state->getCoins(), 70);
        EXPECT_EQ(storeEntry(0)->m_level, 2u);
        EXPECT_EQ(level(4), 0) << "the skill is unlocked";
        EXPECT_FALSE(visible(panel(), "required_level"));
    }

    TEST_F(SkillsTest, DescriptionsFollowTheLevelAndTheDiscountSign)
    {
        struct sCase
        {
            int skill;
            std::initializer_list<int> levels;
            std::wstring level;
            std::wstring current;
        };
        // Skill 5 sits beyond the four levels given, so its level is set apart.
        for (const sCase& c : {sCase{1, {0, -1}, L"Level 0", L"D1"}, sCase{0, {2}, L"Level 3", L"D0 +110U"}})
        {
            openSkill(commander("a", 0, c.levels), c.skill);
            EXPECT_EQ(textOf(panel(), "level"), c.level);
            EXPECT_EQ(textOf(panel(), "current_level_description"), c.current);
            store().clearAll();
        }
        cCommander discount = commander("d", 2);
        discount.m_skillLevels[5] = 1;
        openSkill(discount, 5);
        EXPECT_EQ(textOf(panel(), "current_level_description"), L"D5 -15U");
        EXPECT_EQ(textOf(panel(), "next_level_description"), L"Level 3: -20U");
    }

    TEST_F(SkillsTest, TrainingOffersToLearnOnlyWithEnoughPoints)
    {
        for (auto [points, text, state] : {std::tuple{4, L"Ask friends", 0}, std::tuple{5, L"Train: 5", 1}})
        {
            m_state->setTrainingPoints(points);
            openSkill(commander("a", 0), 0);
            EXPECT_EQ(caption("train_btn"), text);
            EXPECT_EQ(button("train_btn").getState(), state);
            EXPECT_NE(textOf(panel(), "requirements").find(std::to_wstring(points)), std::wstring::npos);
            store().clearAll();
        }
    }

    TEST_F(SkillsTest, TrainingLearnsForPointsOnlyWithTheSocialService)
    {
        constexpr int kTrainX = 380 + 200 + 90;
        m_state->setTrainingPoints(5);
        openSkill(commander("a", 0), 0);
        // Without the social service the button does nothing.
        click(kTrainX, kBuyY);
        EXPECT_EQ(m_state->getTrainingPoints(), 5);
        EXPECT_EQ(level(0), 0);

        std::unique_ptr<cFacebookComponent> component(createFacebookComponent(new cSurvivalFBDelegate()));
        auto service = std::make_unique<cSomeService>(component.get());
        // What each write of the profile held: the points spent and the level learnt go together.
        struct sWritten
        {
            cGameState* state;
            std::vector<std::pair<int, std::string>> writes;
            void onSave(uint32_t) { writes.emplace_back(state->getTrainingPoints(), state->getString("commander_0", "")); }
        } written{m_state.get(), {}};
        Engine::cProfile::getInstance()->getSaveSignal().connect(&written, &sWritten::onSave);
        click(kTrainX, kBuyY);
        Engine::cProfile::getInstance()->getSaveSignal().disconnect(&written, &sWritten::onSave);
        EXPECT_EQ(m_state->getTrainingPoints(), 0);
        EXPECT_EQ(level(0), 1);
        ASSERT_FALSE(written.writes.empty());
        for (const auto& [points, commander] : written.writes)
            EXPECT_TRUE(points != 0 || commander == storeEntry(0)->toText()) << "the points spent were written without the level";
        EXPECT_EQ(countEvents("spend_training_points"), 1u);
        EXPECT_EQ(countEvents("skill"), 1u);
        // Short of points now: the friends are asked instead, nothing is learnt.
        click(kTrainX, kBuyY);
        EXPECT_EQ(level(0), 1);
        EXPECT_EQ(countEvents("spend_training_points"), 1u);
    }

    // A bot's preview is read-only: its hero is stored nowhere, so training would spend the
    // points for nothing. Its train button is hidden, and a release reaching it is refused.
    TEST_F(SkillsTest, TheReadOnlyViewNeitherOffersNorTakesTraining)
    {
        m_state->setTrainingPoints(5);
        std::unique_ptr<cFacebookComponent> component(createFacebookComponent(new cSurvivalFBDelegate()));
        auto service = std::make_unique<cSomeService>(component.get());
        open(tower(0, commander("bot", 0)), 3, 0, 1);
        selectSkill(0);
        EXPECT_FALSE(button("train_btn").isVisible());
        cSkillInfo::onTrainClicked(&button("train_btn"));
        cSkillInfo::onBuyClicked(&button("buy_btn"));
        EXPECT_EQ(m_state->getTrainingPoints(), 5);
        EXPECT_EQ(countEvents("spend_training_points"), 0u);
        EXPECT_EQ(countEvents("skill"), 0u);
    }

    TEST_F(SkillsTest, TheSelectorPicksTheLastReachableSkillAndKeepsItsChoice)
    {
        openSkill(commander("a", 0), 3);
        cSkillSelector& strip = selector();
        // The first rebuild chose skill 3 already; the click above kept it.
        EXPECT_EQ(strip.getSelected(), 3);
        for (int i = 0; i < 10; ++i)
        {
            const int want = i < 3 ? cSkillButton::kReachable : i == 3 ? cSkillButton::kReachableSelected : cSkillButton::kOutOfReach;
            EXPECT_EQ(strip.getButton(i)->getState(), want) << i;
        }
        EXPECT_EQ(strip.getButton(0)->getCaption(0)->getText(), L"1");
        EXPECT_FALSE(strip.getButton(5)->getCaption(0)->isVisible());

        selectSkill(7);
        EXPECT_EQ(strip.getSelected(), 7);
        EXPECT_EQ(strip.getButton(7)->getState(), cSkillButton::kOutOfReachSelected);
        EXPECT_EQ(strip.getButton(3)->getState(), cSkillButton::kReachable);

        // Another hero keeps the index and rebuilds at the next update.
        const int mode = 3, index = -1;
        const bool flag = false;
        m_managed->setHero(tower(0, commander("b", 2)), &mode, &index, &flag);
        EXPECT_TRUE(strip.isDirty());
        managerFrame();
        EXPECT_FALSE(strip.isDirty());
        EXPECT_EQ(strip.getSelected(), 7);
        EXPECT_EQ(strip.getButton(7)->getState(), cSkillButton::kReachableSelected);
    }

    TEST_F(SkillsTest, AChangedCommanderIsShownOverTheSameButtonsAndNoCommanderRebuildsThem)
    {
        m_state->setCoins(25);
        openSkill(commander("a", 0), 0);
        cSkillSelector& strip = selector();
        // A mark a rebuild would wipe: the out-of-reach skill 5 has no caption text of its own.
        auto marked = [&] { return strip.getButton(5)->getCaption(0)->getText() == L"mark"; };
        strip.getButton(5)->getCaption(0)->setText(L"mark");
        click(kBuyX, kBuyY);
        ASSERT_EQ(level(0), 1);
        // The purchase changed the hero, not the layout: the strip keeps its buttons.
        EXPECT_TRUE(marked());
        EXPECT_EQ(strip.getButton(0)->getCaption(0)->getText(), L"2");
        EXPECT_EQ(strip.getButton(0)->getState(), cSkillButton::kReachableSelected);
        EXPECT_EQ(caption("buy_btn"), L"Learn: 10");
        // Shown again, the selection is cleared and the last reachable skill chosen, as at the start.
        m_managed->showLocked(0);
        frames(2);
        EXPECT_TRUE(marked());
        EXPECT_EQ(strip.getSelected(), 3);
        EXPECT_EQ(strip.getButton(0)->getState(), cSkillButton::kReachable);
        EXPECT_EQ(strip.getButton(3)->getState(), cSkillButton::kReachableSelected);
        EXPECT_TRUE(strip.getSkillInfo()->isVisible());

        // To no commander and back: the buttons are built anew, with the layout's looks and then
        // with the commander's.
        const int mode = 3, index = -1;
        const bool flag = false;
        for (const cCommander& boss : {cCommander(), commander("b", 2)})
        {
            strip.getButton(5)->getCaption(0)->setText(L"mark");
            m_managed->setHero(tower(0, boss), &mode, &index, &flag);
            frames(2);
            EXPECT_FALSE(marked());
            const bool none = boss.m_kind == 0;
            EXPECT_EQ(strip.getButton(5)->getState(), none ? 0 : cSkillButton::kReachable);
            EXPECT_EQ(strip.getButton(0)->getCaption(0)->getText(), none ? L"" : L"1");
        }
    }

    TEST_F(SkillsTest, TheCommanderPanelIsReadAnewOnlyWhenWhatItShowsChanged)
    {
        m_state->setCoins(100);
        m_state->setTrainingPoints(7);
        openSkill(commander("a", 0), 0);
        cCommanderInfoControl& info = *m_managed->getInfoPanel();
        // A mark a new read of the panel would wipe.
        info.getLevelButton()->setVisible(false);
        // A learnt skill and the hero written back show nothing new: the panel stays as it is.
        click(kBuyX, kBuyY);
        ASSERT_EQ(level(0), 1);
        m_managed->showLocked(0);
        frames(2);
        EXPECT_FALSE(info.getLevelButton()->isVisible());
        EXPECT_EQ(info.getLevelButton()->getCaption(0)->getText(), L"1");
        EXPECT_NE(info.getTrainingPoints()->getText().find(L"7"), std::wstring::npos);
        // The training points, then the commander's level (unlocking skill 4 raises it to 3),
        // are shown afresh.
        m_state->setTrainingPoints(9);
        m_managed->showLocked(0);
        EXPECT_TRUE(info.getLevelButton()->isVisible());
        EXPECT_NE(info.getTrainingPoints()->getText().find(L"9"), std::wstring::npos);
        info.getLevelButton()->setVisible(false);
        selectSkill(4);
        click(kBuyX, kBuyY);
        ASSERT_EQ(storeEntry(0)->m_level, 2u);
        EXPECT_TRUE(info.getLevelButton()->isVisible());
        EXPECT_EQ(info.getLevelButton()->getCaption(0)->getText(), L"3");
        EXPECT_EQ(info.getCurrVsTotal()->getText().find(L"%d"), std::wstring::npos);
    }

    TEST_F(SkillsTest, WithoutACommanderTheButtonsShowNoLevels)
    {
        open(tower(0, cCommander()), 0, 0);
        for (int i = 0; i < selector().getSkillCount(); ++i)
        {
            EXPECT_EQ(selector().getButton(i)->getState(), 0) << i;
            EXPECT_EQ(selector().getButton(i)->getCaption(0)->getText(), L"") << i;
        }
        EXPECT_EQ(selector().getSelected(), -1);
    }
}
