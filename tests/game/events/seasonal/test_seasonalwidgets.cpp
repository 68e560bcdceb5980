// The seasonal buttons and the rewards dialog on the offscreen device: the swing of the button,
// what a click does in each event state, the counting of the pay-out, the rows and the grid of
// rewards, and the timer to the season's end.
#include "seasonalkit.h"

#include "events/seasonalbuttons.h"
#include "gui/guitext.h"
#include "ui/dialogsmanager.h"

#include "textencoding.h"

#include <algorithm>
#include <vector>

namespace
{
    using namespace seasonaltest;

    // The string starts with a space because text() appends it directly after the closing quote of
    // the tag attribute.
    const char* const kFont = R"( font="fonts/regular_16.fnt" texture="fonts/regular_16.png" size="80,20")";

    // Builds a text widget with an empty string, so whatever a check later reads from it was put
    // there by the dialog or line under test. The tag is the name that textOf() looks up.
    std::string text(const char* tag)
    {
        return std::string("<text tag=\"") + tag + "\"" + kFont + " string=\"\"/>";
    }

    // One item of a rewards line. The type number identifies it to getItem(), and its inner
    // "count" text is the one that counts() reads.
    std::string reward(int type)
    {
        return "<reward type=\"" + std::to_string(type) + "\">" + text("count") + "</reward>";
    }

    // The name becomes the element's own name and the attributes are glued straight onto it, so a
    // non-empty attributes string must begin with a space: " delta=\"100\"" gives <rewardsline1
    // delta="100">.
    std::string line(const char* name, std::initializer_list<int> types, const std::string& attributes)
    {
        std::string items;
        for (int type : types)
            items += reward(type);
        return std::string("<") + name + attributes + ">" + items + "</" + name + ">";
    }

    class SeasonalWidgetsTest : public SeasonalTest
    {
    protected:
        struct sNode
        {
            // Callers often pass a temporary string that dies with the declaration, so the node
            // must not be used as a view into that text afterwards.
            explicit sNode(const std::string& text) : xml(reinterpret_cast<const uint8_t*>(text.data()), text.size()) {}
            Engine::cXML xml;
        };

        std::wstring textOf(guiUnion& owner, const char* name)
        {
            auto* widget = dynamic_cast<guiText*>(owner.getChild(name));
            return widget ? widget->getText() : L"<none>";
        }

        // The "count" texts of the line's items by type; "-" for a hidden one.
        std::vector<std::string> counts(cSeasonalRewardsLine& line, int types)
        {
            std::vector<std::string> shown;
            for (int type = 0; type < types; ++type)
            {
                cSeasonalRewardItem* item = line.getItem(type);
                // A "?" marks a type for which the line has no item at all, as opposed to an item
                // that exists but is hidden.
                shown.push_back(!item ? "?" : item->isVisible() ? Engine::wideToUtf8(textOf(*item, "count")) : "-");
            }
            return shown;
        }

        // The caller owns the manager, while the global setter gets only the raw pointer. Keep the
        // result alive for as long as a widget or dialog may ask for the season.
        std::unique_ptr<cHalloween2014Manager> halloween(const char* start, const char* end)
        {
            const std::string file = std::string("<halloween2014><survival_selector start_time=\"") + start + "\" end_time=\"" + end +
                                     "\"><reward_dialog_start>" + text("pumpkins") +
                                     "</reward_dialog_start></survival_selector><rewards stars=\"2\"/></halloween2014>";
            // The same text is stored as the game document and parsed for the constructor, so both
            // sources agree on dates and layout.
            writeDocument("game/halloween2014.xml", file);
            sNode node(file);
            auto manager = std::make_unique<cHalloween2014Manager>(&node.xml);
            setHalloween2014Manager(manager.get());
            return manager;
        }
    };

    TEST_F(SeasonalWidgetsTest, ButtonSwingsInItsPeriods)
    {
        sNode node("<btn shake_cooldown=\"10\" shake_time=\"1\" max_shake_angle=\"10\" shakes_count=\"2\" glow_color=\"0xFF8000\">"
                   "<button tag=\"button\"><button><out position=\"100,100\" rect=\"0,0,40,40\" color=\"FFFFFFFF\"/></button></button></btn>");
        cHalloweenButton button(5, &node.xml);
        // One shake goes from 0 to +10, to -10 and back to 0, which is 40 degrees. Two shakes in 1
        // s make 80 degrees a second.
        EXPECT_FLOAT_EQ(button.getAngularSpeed(), 80.0f);
        // Quiet for 10 s, then 1 s of swinging: +10, -10, +10, -10 and back toward 0.
        float low = 0.0f, high = 0.0f;
        int turns = 0;
        float previous = 0.0f;
        // 1100 steps of 0.01 s cover exactly one period, 10 s quiet and 1 s swinging.
        for (int step = 0; step < 1100; ++step)
        {
            button.update(0.01f);
            const float angle = button.getShakeAngle();
            // Stops at 9.9 s and not at 10 s, because the sum of many 0.01f steps drifts slightly.
            if (step < 990)
            {
                EXPECT_EQ(angle, 0.0f) << step;
            }
            low = std::min(low, angle);
            high = std::max(high, angle);
            // Counts arrivals at a limit. Comparing with the previous angle keeps a tilt that
            // rests on the limit for several updates from counting twice.
            if ((angle == 10.0f || angle == -10.0f) && angle != previous)
                ++turns;
            previous = angle;
        }
        EXPECT_EQ(high, 10.0f);
        EXPECT_EQ(low, -10.0f);
        EXPECT_EQ(turns, 4);
        // One update moves the tilt by up to 0.8 degrees, so the last one may end just short of 0.
        EXPECT_NEAR(button.getShakeAngle(), 0.0f, 1.0f);
        button.update(0.02f);
        EXPECT_EQ(button.getShakeAngle(), 0.0f) << "the first update after 11 s resets the tilt";

        // No attributes: cool-down 10, no shaking time, never a swing.
        sNode plain("<btn><button tag=\"button\"><button><out position=\"0,0\" rect=\"0,0,40,40\" color=\"FFFFFFFF\"/></button></button></btn>");
        cNewYear2015Button still(6, &plain.xml);
        for (int step = 0; step < 3000; ++step)
            still.update(0.01f);
        EXPECT_EQ(still.getShakeAngle(), 0.0f);
    }

    TEST_F(SeasonalWidgetsTest, ButtonClickByEventState)
    {
        const std::string layout = "<btn><button tag=\"button\"><button><out position=\"100,100\" rect=\"0,0,40,40\" color=\"FFFFFFFF\"/></button></button></btn>";
        sNode node(layout);
        cHalloweenButton button(5, &node.xml);
        // Each run hands clickWith one whole frame as a callback: update, draw, flush. The button
        // is captured by reference, so its state carries over between runs.
        auto run = [&] { clickWith(120, 120, [&] { button.update(1.0f / 60.0f); button.draw(); m_renderer->flush(); }); };

        // State 0: the glow goes off, nothing else.
        auto manager = halloween("2014-10-20 00:00:00", "2014-11-03 23:59:59");
        at("2014-10-01 00:00:00");
        // Switched on first, so that finding it off afterwards can only come from the click.
        button.setGlowEnabled(true);
        run();
        EXPECT_FALSE(button.isGlowEnabled());
        EXPECT_EQ(openDialog(), nullptr);

        // State 1: the preview of the pumpkins so far, without counting.
        at("2014-10-25 00:00:00");
        manager->setPumpkinsCount(7);
        run();
        cSeasonalRewardsDialog* preview = openDialog();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->isCounting());
        EXPECT_EQ(textOf(*preview, "pumpkins"), L"7");
        // The preview has to be gone before the next state, where openDialog() is expected to
        // return null.
        g_dialogsManager->closeDialog(preview);
        g_dialogsManager->update(0.0f);

        // State 2: the rewards message, once.
        m_state->setInt("HALLOWEEN_2014_STARTED", 1);
        at("2014-11-10 00:00:00");
        // The new manager is created after the flag and the clock are changed. It is also
        // registered before the assignment destroys the old one.
        manager = halloween("2014-10-20 00:00:00", "2014-11-03 23:59:59");
        // Clicked twice on purpose: the event count of 1 below shows that the second click posts
        // no further message.
        run();
        run();
        m_store->flushPending();
        EXPECT_NE(m_store->findEventByName("halloween2014"), nullptr);
        EXPECT_EQ(m_store->getEventCount(), 1u);
        EXPECT_EQ(openDialog(), nullptr);

        // Without its "button" child the union neither swings nor opens anything.
        sNode bare("<btn shake_cooldown=\"0\" shake_time=\"5\" max_shake_angle=\"10\"><image tag=\"picture\" position=\"100,100\" "
                   "rect=\"0,0,40,40\" color=\"FFFFFFFF\"/></btn>");
        cHalloweenButton without(5, &bare.xml);
        // The same moment at which the full button opened its preview, so the missing dialog is
        // due to the missing child and not to the date.
        at("2014-10-25 00:00:00");
        manager = halloween("2014-10-20 00:00:00", "2014-11-03 23:59:59");
        clickWith(120, 120, [&] { without.update(0.5f); without.draw(); m_renderer->flush(); });
        EXPECT_EQ(without.getShakeAngle(), 0.0f);
        EXPECT_EQ(openDialog(), nullptr);
    }

    TEST_F(SeasonalWidgetsTest, DialogCountsThePayOut)
    {
        const std::string layout = "<reward_dialog_end>" + text("pumpkins") + line("rewardsline1", {0, 1}, " position=\"480,200\" delta=\"100\"") +
                                   line("rewardsline2", {2, 3, 4, 5, 6, 7}, " position=\"480,300\" delta=\"80\"") + "</reward_dialog_end>";
        sNode node(layout);
        cHalloween2014RewardsDialog dialog(&node.xml);
        sHalloweenReward reward;
        reward.count = 7;
        reward.perUnit[0] = 2.0f;
        reward.perUnit[1] = 10.0f;
        // The totals are the count times the amount per unit: 7 * 2 = 14 and 7 * 10 = 70.
        reward.amounts[0] = 14.0f;
        reward.amounts[1] = 70.0f;
        dialog.setReward(reward);
        auto* main = dynamic_cast<cSeasonalRewardsLine*>(dialog.getChildren().getObject(cSeasonalRewardsDialog::kLineMain));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(counts(*main, 2), (std::vector<std::string>{"14", "70"})) << "the totals first";
        dialog.startCounting(true);
        EXPECT_EQ(counts(*main, 2), (std::vector<std::string>{"0", "0"}));

        // Two seconds of pause, then one pumpkin every 0.1 s.
        std::vector<int> left;
        // 40 frames make 4 s, enough for the pause, the seven steps and some frames at 0 after
        // them.
        for (int frame = 0; frame < 40; ++frame)
        {
            dialog.update(0.1f);
            left.push_back(dialog.getShown().count);
        }
        // Index of the first frame with fewer than 7 left. Should the count never drop, this is
        // 40, and the size assertion below stops the test before the iterators run past the end.
        const auto first = static_cast<size_t>(std::find_if(left.begin(), left.end(), [](int count) { return count < 7; }) - left.begin());
        EXPECT_GE(first, 20u) << "the pause is two seconds";
        // Index 20 is the 21st update, at 2.1 s; one more frame is allowed for rounding in the sum
        // of 0.1f steps.
        EXPECT_LE(first, 21u);
        ASSERT_LE(first + 8, left.size());
        EXPECT_EQ(std::vector<int>(left.begin() + static_cast<long>(first), left.begin() + static_cast<long>(first) + 8),
                  (std::vector<int>{6, 5, 4, 3, 2, 1, 0, 0}));
        EXPECT_EQ(textOf(dialog, "pumpkins"), L"0");
        EXPECT_EQ(counts(*main, 2), (std::vector<std::string>{"14", "70"}));

        // 100 pumpkins: the step grows by 2 whenever the count left is a multiple of 20.
        cHalloween2014RewardsDialog big(&node.xml);
        // Only the count changes and the amounts stay at 14 and 70, so the final 200 has to come
        // from 100 units at 2 each.
        reward.count = 100;
        big.setReward(reward);
        big.startCounting(true);
        // Spends the whole pause in one update, so each following frame is a counting step.
        big.update(2.0f);
        std::vector<int> steps;
        for (int frame = 0; frame < 6; ++frame)
        {
            big.update(0.1f);
            steps.push_back(big.getShown().count);
        }
        // 100 is a multiple of 20, so the step grows from 1 to 3 at once. None of the values
        // listed is such a multiple, so it stays 3.
        EXPECT_EQ(steps, (std::vector<int>{97, 94, 91, 88, 85, 82}));
        // From 82 the steps of 3 reach 40, steps of 5 reach 20, and steps of 7 go 13, 6 and then
        // 0, since the last one is cut short. That takes 21 frames, well within 60.
        for (int frame = 0; frame < 60; ++frame)
            big.update(0.1f);
        EXPECT_EQ(big.getShown().count, 0);
        EXPECT_FLOAT_EQ(big.getShown().amounts[0], 200.0f);

        // Nothing to count: everything stays at 0.
        cHalloween2014RewardsDialog none(&node.xml);
        reward.count = 0;
        none.setReward(reward);
        none.startCounting(true);
        // Three seconds, so the run goes past the pause into the time when counting would happen.
        for (int frame = 0; frame < 30; ++frame)
            none.update(0.1f);
        EXPECT_EQ(none.getShown().amounts[0], 0.0f);

        // A layout without the supplies' line.
        sNode short_("<reward_dialog_end>" + line("rewardsline1", {0, 1}, " delta=\"100\"") + "</reward_dialog_end>");
        cNewYear2015RewardsDialog partial(&short_.xml);
        // Filling the dialog is part of the check: setReward() has to cope with the absent line.
        partial.setReward(reward);
        EXPECT_EQ(partial.getChildren().getObject(cSeasonalRewardsDialog::kLineSupplies), nullptr);
    }

    TEST_F(SeasonalWidgetsTest, LinesAndTablesPlaceTheVisibleItems)
    {
        sNode node(line("line", {0, 1, 5}, " position=\"400,100\" delta=\"100\""));
        cSeasonalRewardsLine row(1, &node.xml);
        // Type 5 is never set afterwards, so it stays hidden and must take no place in the row.
        row.hideAll();
        // The last argument asks for a plus sign, which shows for 3 but not for the 0 of the next
        // item.
        row.setItem(0, 3, true);
        row.setItem(1, 0, true);
        row.arrange();
        EXPECT_EQ(counts(row, 6), (std::vector<std::string>{"+3", "0", "?", "?", "?", "-"}));
        // Two visible items 100 apart are centred on x 400, giving 350 and 450. Had the hidden
        // third counted, they would start at 300.
        EXPECT_FLOAT_EQ(row.getItem(0)->getPosition().x, 350.0f);
        EXPECT_FLOAT_EQ(row.getItem(1)->getPosition().x, 450.0f);

        sNode grid(line("table", {0, 1, 2, 3, 4, 5, 6}, " position=\"400,300\" delta=\"100\" deltaY=\"50\" rows=\"2\" columns=\"3\""));
        cSeasonalRewardsTable table(2, &grid.xml);
        // The amount equals the type, so type 0 shows that an item with a zero amount still takes
        // a cell.
        for (int type = 0; type < 7; ++type)
            table.setItem(type, type, false);
        table.arrange();
        // Three columns 100 apart around 400 lie at 300, 400 and 500; two rows 50 apart around 300
        // lie at 275 and 325. Items 0 and 5 fill the first and last cells.
        EXPECT_FLOAT_EQ(table.getItem(0)->getPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(table.getItem(0)->getPosition().y, 275.0f);
        EXPECT_FLOAT_EQ(table.getItem(5)->getPosition().x, 500.0f);
        EXPECT_FLOAT_EQ(table.getItem(5)->getPosition().y, 325.0f);
        EXPECT_FALSE(table.getItem(6)->isVisible()) << "the seventh does not fit";
    }

    TEST_F(SeasonalWidgetsTest, TimerCountsToTheSeasonsEnd)
    {
        auto manager = halloween("2014-10-20 00:00:00", "2014-11-03 23:59:59");
        sNode node("<reward_dialog_end>" + text("timer") + "</reward_dialog_end>");
        cHalloween2014RewardsDialog dialog(&node.xml);
        // From 2 November 21:56:55 to the end on 3 November 23:59:59 is 1 day, 2 hours, 3 minutes
        // and 4 seconds. The second case is past the end and stays at zero, and the third shows
        // days beyond a month, 41, without wrapping.
        const struct
        {
            const char* now;
            const wchar_t* shown;
        } cases[] = {{"2014-11-02 21:56:55", L"01:02:03:04"}, {"2014-11-04 00:00:00", L"00:00:00:00"}, {"2014-09-23 23:59:59", L"41:00:00:00"}};
        for (const auto& c : cases)
        {
            at(c.now);
            // No frame time passes, so the new text comes from the wall clock that was just set.
            dialog.update(0.0f);
            EXPECT_EQ(textOf(dialog, "timer"), c.shown) << c.now;
        }
    }
}
