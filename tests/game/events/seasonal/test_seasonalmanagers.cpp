// The seasonal managers over the real game state, events store and notification service with the
// manual clock read as UTC: the seasons' states, what won missions bring, the once-only pay-outs
// after each period with one rewards message, and the reward arithmetic.
#include "seasonalkit.h"

#include "ui/dialogsmanager.h"

#include <climits>
#include <vector>

namespace
{
    using namespace seasonaltest;

    const char* const kHalloween = "game/halloween2014.xml";
    const char* const kNewYear = "game/newyear2015.xml";
    // Spliced into the selector of both seasons' files, so the New Year document also carries a
    // text tagged "pumpkins". The last test's own file leaves it out, as no reward falls due
    // there.
    const std::string kDialog = "<reward_dialog_end><text tag=\"pumpkins\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\"/>"
                                "<button tag=\"ok\"><button><out position=\"0,0\" rect=\"0,0,20,20\" color=\"FFFFFFFF\"/></button></button></reward_dialog_end>";

    // Builds the season's file around the given rewards element, which is the only part that
    // differs between tests. The season runs from 20 October to the last second of 3 November.
    std::string halloweenFile(const std::string& rewards)
    {
        return "<halloween2014><survival_selector start_time=\"2014-10-20 00:00:00\" end_time=\"2014-11-03 23:59:59\">" + kDialog +
               "</survival_selector>" + rewards + "<rewards_mission star_0=\"1\" star_1=\"2\" star_2=\"3\" star_3=\"5\"/></halloween2014>";
    }

    // The same shape with two periods: gifts for the first are due from "reward_time", noon on 31
    // December, and the second opens at "start_time_2", midnight on 1 January. The twelve hours
    // between them belong to neither collecting period.
    std::string newYearFile(const std::string& rewards)
    {
        return "<newyear2015><survival_selector start_time=\"2014-12-20 00:00:00\" reward_time=\"2014-12-31 12:00:00\" "
               "start_time_2=\"2015-01-01 00:00:00\" end_time=\"2015-01-15 23:59:59\">" +
               kDialog + "</survival_selector>" + rewards + "<rewards_mission star_0=\"1\" star_1=\"2\" star_2=\"3\" star_3=\"5\"/></newyear2015>";
    }

    class SeasonalManagersTest : public SeasonalTest
    {
    protected:
        // Builds a manager from the file as last written and registers it. The document's root is
        // released when this returns, while the manager lives on with the caller, who owns it; the
        // registration is a plain pointer and does not keep it alive. Tests set the clock and the
        // profile first, then call this.
        std::unique_ptr<cHalloween2014Manager> halloween()
        {
            sDocument document{getExistingXml(kHalloween)};
            auto manager = std::make_unique<cHalloween2014Manager>(document.root);
            setHalloween2014Manager(manager.get());
            return manager;
        }

        std::unique_ptr<cNewYear2015Manager> newYear()
        {
            sDocument document{getExistingXml(kNewYear)};
            auto manager = std::make_unique<cNewYear2015Manager>(document.root);
            setNewYear2015Manager(manager.get());
            return manager;
        }

        void closeDialogs()
        {
            // openDialog gives back the first rewards dialog in the layers, so the loop ends only
            // when none is left there. The update of zero seconds gives the dialog manager its
            // turn after the close without moving time on.
            while (cSeasonalRewardsDialog* dialog = openDialog())
            {
                g_dialogsManager->closeDialog(dialog);
                g_dialogsManager->update(0.0f);
            }
        }
    };

    TEST_F(SeasonalManagersTest, HalloweenPaysOnceAfterTheSeasonOnTheMenu)
    {
        // The 25 pumpkins stored below make 25 * 2 = 50 stars, 25 * 10 = 250 coins and 25 * 0.2 =
        // 5 of supply1, which is the "autorepairs" entry: hence 150, 1250 and 5 once paid.
        writeDocument(kHalloween, halloweenFile("<rewards stars=\"2\" coins=\"10\" supply1=\"0.2\"/>"));
        m_state->setInt("HALLOWEEN_2014_STARTED", 1);
        m_state->setInt("HALLOWEEN_2014_PUMPKINS_COUNT", 25);
        m_state->setStars(100);
        m_state->setCoins(1000);
        at("2014-11-04 08:00:00");

        // Straight into a battle: the message goes out at once, the pay-out waits for the menu.
        s_mode = 3;
        auto manager = halloween();
        // State 2 is a season that has ended for a profile that took part;
        // "HALLOWEEN_2014_STARTED" at 1 is what sets it apart from state 0 at this hour.
        ASSERT_EQ(manager->getEventState(), 2);
        manager->update(0.1f);
        EXPECT_EQ(messagesNamed("halloween2014"), 1);
        EXPECT_EQ(profile("HALLOWEEN_2014_MESSAGE_SEND"), 1);
        EXPECT_FALSE(m_notification->isIdle());
        EXPECT_EQ(m_state->getStars(), 100);

        // The mode source set in SetUp reads s_mode at each call, so the same manager sees the
        // change to the menu without being built again.
        s_mode = 1;
        manager->update(0.1f);
        EXPECT_EQ(m_state->getStars(), 150);
        EXPECT_EQ(m_state->getCoins(), 1250);
        EXPECT_EQ(profile("autorepairs"), 5);
        EXPECT_EQ(profile("HALLOWEEN_2014_PUMPKINS_COUNT"), 0);
        // The count is cleared both in the profile and in the manager, so a further pay-out would
        // have nothing to multiply.
        EXPECT_EQ(manager->getPumpkinsCount(), 0);
        EXPECT_EQ(profile("HALLOWEEN_2014_PRESENTED"), 1);
        cSeasonalRewardsDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isCounting());
        // The dialog still holds the 25 that were paid, although the manager's own count is
        // already 0 by now.
        EXPECT_EQ(dialog->getShown().count, 25);
        EXPECT_FALSE(manager->presentRewards()) << "a second pay-out is refused";
        // The first dialog has to be gone before the second run, or the check for no open dialog
        // at the end would find this one.
        closeDialogs();

        // Later runs: nothing paid, no second message.
        auto again = halloween();
        again->update(0.1f);
        EXPECT_EQ(m_state->getStars(), 150);
        EXPECT_EQ(messagesNamed("halloween2014"), 1);
        EXPECT_EQ(openDialog(), nullptr);
    }

    TEST_F(SeasonalManagersTest, HalloweenSeasonsAndWonMissions)
    {
        writeDocument(kHalloween, halloweenFile("<rewards stars=\"2\"/>"));
        // Both bounds belong to the season: its first and last second give state 1. One second
        // later the state depends on the stored mark: 0 gives 0, and 1 gives 2. A mark of 2 gives
        // state 2 even on 1 October, before the season starts.
        const struct
        {
            const char* time;
            int started;
            int state;
        } cases[] = {{"2014-10-19 23:59:59", 0, 0}, {"2014-10-20 00:00:00", 0, 1}, {"2014-11-03 23:59:59", 0, 1},
                     {"2014-11-04 00:00:00", 0, 0}, {"2014-11-04 00:00:00", 1, 2}, {"2014-10-01 00:00:00", 2, 2}};
        for (const auto& c : cases)
        {
            at(c.time);
            m_state->setInt("HALLOWEEN_2014_STARTED", c.started);
            EXPECT_EQ(halloween()->getEventState(), c.state) << c.time << " started " << c.started;
        }

        // Inside the season: a won mission's medals bring pumpkins and the profile takes part.
        m_state->setInt("HALLOWEEN_2014_STARTED", 0);
        m_state->setStars(0);
        at("2014-10-25 12:00:00");
        auto manager = halloween();
        // The three calls bring 5, 1 and 0 pumpkins, which add up to the 6 stored in the profile.
        // The 5 and the 1 are the file's star_3 and star_0 amounts.
        EXPECT_EQ(manager->onMissionFinished(4, 1), 5);
        EXPECT_FALSE(m_notification->isIdle());
        EXPECT_EQ(manager->onMissionFinished(5, 4), 1);
        EXPECT_EQ(manager->onMissionFinished(1, 1), 0) << "no medal, no pumpkin";
        EXPECT_EQ(profile("HALLOWEEN_2014_PUMPKINS_COUNT"), 6);
        EXPECT_EQ(profile("HALLOWEEN_2014_STARTED"), 1);
        // Collecting: no message, no pay-out, and the flags wait for the end of the season.
        manager->update(0.1f);
        EXPECT_FALSE(manager->presentRewards());
        manager->postRewardsMessage();
        EXPECT_EQ(messagesNamed("halloween2014"), 0);
        EXPECT_EQ(profile("HALLOWEEN_2014_PRESENTED"), 0);
        // The manager built inside the season follows the clock past its end without being
        // rebuilt. As the mode is still the menu's, one update both posts the message and pays 6 *
        // 2 = 12 stars.
        at("2014-11-04 00:00:01");
        manager->update(0.1f);
        EXPECT_EQ(messagesNamed("halloween2014"), 1);
        EXPECT_EQ(profile("HALLOWEEN_2014_PRESENTED"), 1);
        EXPECT_EQ(m_state->getStars(), 12);

        // Outside the season nothing is counted.
        EXPECT_EQ(manager->onMissionFinished(4, 1), 0);
        EXPECT_EQ(profile("HALLOWEEN_2014_PUMPKINS_COUNT"), 0);
    }

    // A mark of 2 reads as over, yet update neither posts nor pays. The count stays in the profile
    // until presentRewards is called directly, and then 3 pumpkins bring 3 * 2 = 6 stars.
    TEST_F(SeasonalManagersTest, StartedTwoIsOverButIdle)
    {
        writeDocument(kHalloween, halloweenFile("<rewards stars=\"2\"/>"));
        m_state->setInt("HALLOWEEN_2014_STARTED", 2);
        m_state->setInt("HALLOWEEN_2014_PUMPKINS_COUNT", 3);
        m_state->setStars(0);
        at("2014-12-01 00:00:00");
        auto manager = halloween();
        EXPECT_EQ(manager->getEventState(), 2);
        manager->update(0.1f);
        EXPECT_EQ(messagesNamed("halloween2014"), 0);
        EXPECT_EQ(profile("HALLOWEEN_2014_PRESENTED"), 0);
        // The message row still pays it.
        EXPECT_TRUE(manager->presentRewards());
        EXPECT_EQ(m_state->getStars(), 6);
    }

    TEST_F(SeasonalManagersTest, RewardArithmeticAndDates)
    {
        // Supplies are truncated after adding: 0.6 adds nothing, 1.8 adds 1.
        writeDocument(kHalloween, halloweenFile("<rewards supply1=\"0.6\" supply2=\"-5\" supply6=\"nan\" stars=\"1e30\"/>"));
        // The product is truncated, not the amount per pumpkin: 3 * 0.6 = 1.8 gives 1, where
        // truncating 0.6 first would give 0.
        for (const auto& [pumpkins, added] : {std::pair{1, 0}, std::pair{3, 1}})
        {
            // The profile outlives each pass, so the supply goes back to 0 to let the check see
            // only what this pass added.
            m_state->setInt("autorepairs", 0);
            sHalloweenReward reward;
            reward.count = pumpkins;
            reward.load();
            // Supplies sit one slot past their number: supply1 is in slot 2, and the next two
            // checks look at supply2 in slot 3 and supply6 in slot 7.
            EXPECT_FLOAT_EQ(reward.perUnit[2], 0.6f);
            EXPECT_EQ(reward.perUnit[7], 0.0f) << "not a number counts as nothing";
            EXPECT_EQ(reward.perUnit[3], 0.0f) << "a reward never takes away";
            // Only 10 below the limit, so the 1e30 stars per pumpkin must be capped before they
            // become an int: converting a float outside int's range is undefined in C++.
            m_state->setStars(INT_MAX - 10);
            reward.pay();
            EXPECT_EQ(profile("autorepairs"), added);
            EXPECT_EQ(m_state->getStars(), INT_MAX) << "a huge amount stops at the largest balance";
        }

        // The fields follow std::tm: years count from 1900 and months from 0, so 2014-11 reads as
        // 114 and 10.
        const std::tm end = parseEventDate(L"2014-11-03 23:59:59");
        EXPECT_EQ(std::vector<int>({end.tm_year, end.tm_mon, end.tm_mday, end.tm_hour, end.tm_min, end.tm_sec}),
                  std::vector<int>({114, 10, 3, 23, 59, 59}));
        // A damaged field is held within its calendar range.
        const std::tm damaged = parseEventDate(L"2014-19-73 99:99:99");
        EXPECT_EQ(std::vector<int>({damaged.tm_year, damaged.tm_mon, damaged.tm_mday, damaged.tm_hour, damaged.tm_min, damaged.tm_sec}),
                  std::vector<int>({114, 11, 31, 23, 59, 60}));
        // Empty text leaves all six fields at 0, the day included, although calendar days start at
        // 1; the result is no real date.
        const std::tm empty = parseEventDate(L"");
        EXPECT_EQ(std::vector<int>({empty.tm_year, empty.tm_mon, empty.tm_mday, empty.tm_hour, empty.tm_min, empty.tm_sec}),
                  std::vector<int>(6, 0));
    }

    // A profile's count below 0 (a damaged or edited file) pays nothing: the season's rewards never
    // take stars, coins or supplies away.
    TEST_F(SeasonalManagersTest, ANegativeStoredCountTakesNothingAway)
    {
        const std::string rewards = "<rewards stars=\"2\" coins=\"10\" supply1=\"1\"/>";
        writeDocument(kHalloween, halloweenFile(rewards));
        writeDocument(kNewYear, newYearFile(rewards));
        struct sCase
        {
            bool newYear;
            int count;
        };
        // INT_MIN is there for the arithmetic: multiplied by 2 or 10 as an int it would overflow,
        // and it has no positive counterpart.
        for (const sCase& c : {sCase{false, -25}, sCase{false, INT_MIN}, sCase{true, -10}})
        {
            SCOPED_TRACE(testing::Message() << (c.newYear ? "gifts " : "pumpkins ") << c.count);
            m_state->setInt(c.newYear ? "NEWYEAR_2015_STARTED" : "HALLOWEEN_2014_STARTED", 1);
            m_state->setInt(c.newYear ? "NEWYEAR_2015_GIFTS_COUNT" : "HALLOWEEN_2014_PUMPKINS_COUNT", c.count);
            // Takes back the paid mark, which the first Halloween pass leaves at 1; without this
            // the INT_MIN pass would find nothing due and prove nothing.
            m_state->setInt(c.newYear ? "NEWYEAR_2015_REWARD_STAGE" : "HALLOWEEN_2014_PRESENTED", 0);
            // Both supplies are watched because supply1 goes to "autorepairs" for Halloween but to
            // "ressurections" for New Year.
            m_state->setInt("autorepairs", 3);
            m_state->setInt("ressurections", 3);
            m_state->setStars(100);
            m_state->setCoins(1000);
            // One hour past "reward_time" for New Year, and the morning after the last day for
            // Halloween, so a pay-out is due in each case.
            at(c.newYear ? "2014-12-31 13:00:00" : "2014-11-04 08:00:00");
            s_mode = 1;
            if (c.newYear)
            {
                auto manager = newYear();
                manager->update(0.1f);
                EXPECT_EQ(profile("NEWYEAR_2015_REWARD_STAGE"), 1) << "the stage was paid";
            }
            else
            {
                auto manager = halloween();
                manager->update(0.1f);
                EXPECT_EQ(profile("HALLOWEEN_2014_PRESENTED"), 1) << "the season was paid";
            }
            EXPECT_EQ(m_state->getStars(), 100);
            EXPECT_EQ(m_state->getCoins(), 1000);
            EXPECT_EQ(profile("autorepairs"), 3);
            EXPECT_EQ(profile("ressurections"), 3);
            closeDialogs();
            // The managers ended with their blocks above, so the registered pointers are cleared
            // before the next pass.
            setHalloween2014Manager(nullptr);
            setNewYear2015Manager(nullptr);
        }
    }

    TEST_F(SeasonalManagersTest, NewYearPaysBothStagesWithOneMessage)
    {
        writeDocument(kNewYear, newYearFile("<rewards stars=\"1\" supply1=\"1\"/>"));
        m_state->setInt("NEWYEAR_2015_STARTED", 1);
        m_state->setInt("NEWYEAR_2015_GIFTS_COUNT", 10);
        m_state->setStars(0);

        // Before the first stage ends nothing is due.
        at("2014-12-31 11:00:00");
        auto manager = newYear();
        EXPECT_EQ(manager->getEventState(), 1);
        manager->update(0.1f);
        EXPECT_EQ(profile("NEWYEAR_2015_REWARD_STAGE"), 0);

        // After "reward_time": the first stage pays, the event stays open for the second.
        at("2014-12-31 13:00:00");
        // The new manager is built and registered before the assignment destroys the old one, so
        // the registered pointer already names the new one by then.
        manager = newYear();
        EXPECT_EQ(manager->getEventState(), 2);
        manager->update(0.1f);
        EXPECT_EQ(m_state->getStars(), 10);
        EXPECT_EQ(profile("autorepairs"), 0) << "supply1 without supply0 is the second supply";
        EXPECT_EQ(profile("ressurections"), 10);
        EXPECT_EQ(profile("NEWYEAR_2015_REWARD_STAGE"), 1);
        // The first stage is recorded in the stage mark alone. The presented and message marks
        // stay 0 until the second stage is paid, even though the message is already in the store.
        EXPECT_EQ(profile("NEWYEAR_2015_PRESENTED"), 0);
        EXPECT_EQ(profile("NEWYEAR_2015_MESSAGE_SEND"), 0);
        EXPECT_NE(openDialog(), nullptr);
        EXPECT_EQ(messagesNamed("newyear2015"), 1);
        closeDialogs();

        // Another run inside the first stage's aftermath: the same message, nothing paid.
        manager = newYear();
        // The message mark was still 0 when this manager was built, so it is not what keeps the
        // store at one message. The stage mark of 1 is what tells that the first stage has been
        // paid.
        manager->update(0.1f);
        EXPECT_EQ(messagesNamed("newyear2015"), 1);
        EXPECT_EQ(m_state->getStars(), 10);

        // The second period: collecting, then paid after "end_time" (no gifts: nothing but the flags).
        at("2015-01-05 10:00:00");
        // With the first stage paid and "start_time_2" passed, the state goes back from 2 to 1 and
        // gifts can be collected again.
        manager = newYear();
        EXPECT_EQ(manager->getEventState(), 1);
        at("2015-01-16 00:00:00");
        manager = newYear();
        manager->update(0.1f);
        EXPECT_EQ(messagesNamed("newyear2015"), 1);
        EXPECT_EQ(profile("NEWYEAR_2015_MESSAGE_SEND"), 1);
        EXPECT_EQ(profile("NEWYEAR_2015_PRESENTED"), 1);
        EXPECT_EQ(profile("NEWYEAR_2015_REWARD_STAGE"), 2);
        EXPECT_EQ(m_state->getStars(), 10);
        // Stage 2 is the last one, so a direct call is refused as well.
        EXPECT_FALSE(manager->presentRewards());
    }

    TEST_F(SeasonalManagersTest, NewYearPhaseEndTimeAndMissions)
    {
        // This file has no "start_time_2": the second phase follows directly from "reward_time".
        // The cases lie 30 seconds before and 10 seconds after that midnight, so a comparison by
        // day or by minute alone would not be enough to place them with certainty.
        writeDocument(kNewYear, "<newyear2015><survival_selector start_time=\"2014-12-20 00:00:00\" reward_time=\"2015-01-01 00:00:00\" "
                                "end_time=\"2015-01-15 23:59:59\"/><rewards_mission star_3=\"5\"/></newyear2015>");
        const struct
        {
            const char* time;
            int phase;
        } cases[] = {{"2014-12-19 23:59:00", 0}, {"2014-12-31 23:59:30", 1}, {"2015-01-01 00:00:10", 2}};
        for (const auto& c : cases)
        {
            at(c.time);
            EXPECT_EQ(newYear()->getTimePhase(), c.phase) << c.time;
        }
        // The clock still stands at the last case, ten seconds past the reward time, yet the end
        // given is 1 January: the stage mark chooses the end, not the hour. With the mark at 1 it
        // becomes "end_time", the 15th.
        auto manager = newYear();
        EXPECT_EQ(manager->getEndTime().tm_year, 115);
        EXPECT_EQ(manager->getEndTime().tm_mday, 1) << "stage 0 ends at the reward time";
        m_state->setInt("NEWYEAR_2015_REWARD_STAGE", 1);
        EXPECT_EQ(newYear()->getEndTime().tm_mday, 15);

        // Back in the first phase the stage mark is still 1 from the check above, and a won
        // mission's gifts are counted all the same.
        at("2014-12-25 00:00:00");
        manager = newYear();
        EXPECT_EQ(manager->onMissionFinished(4, 2), 5);
        EXPECT_EQ(profile("NEWYEAR_2015_GIFTS_COUNT"), 5);
        EXPECT_EQ(profile("NEWYEAR_2015_STARTED"), 1);
    }
}
