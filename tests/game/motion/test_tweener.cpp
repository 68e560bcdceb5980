// The tween runner: delays, the first step, clamping and completion, listeners and tweens taken
// off during a step, unknown equations and tweens of no duration.
#include "motion/easing.h"
#include "motion/tweener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
    using tween::TweenerParam;

    // Records every event as "start", "step" or "complete" with the tween's variable value.
    class cRecorder : public tween::TweenerListener
    {
    public:
        void onStart(TweenerParam* t) override { record("start", t); }
        void onStep(TweenerParam* t) override { record("step", t); }
        void onComplete(TweenerParam* t) override { record("complete", t); }

        std::vector<std::string> events;
        // Runs inside the runner's own dispatch, which lets a test remove listeners or delete
        // tweens in the middle of a step.
        std::function<void(const std::string&, TweenerParam*)> hook;

    private:
        void record(const std::string& kind, TweenerParam* t)
        {
            // The kind is stored before the hook runs, so an event still counts when its hook
            // removes this recorder. The tween is not touched after the hook, which may have
            // deleted it, and without a hook it is not read at all.
            events.push_back(kind);
            if (hook)
                hook(kind, t);
        }
    };

    TEST(Tweener, ADelayedTweenWritesNothingUntilItsDelayEndsAndDropsTheTimeBeyondIt)
    {
        float value = -1.0f;
        // The arguments are the duration, the transition, the equation and the delay;
        // addProperty() then takes the target, the end value and the start value.
        TweenerParam t(1.0f, 0, tween::kEaseIn, 0.5f);
        t.addProperty(&value, 10.0f, 0.0f);
        EXPECT_FALSE(t.m_delayFinished);
        tween::Tweener runner;
        runner.addTween(&t);
        runner.step(0.3f);
        EXPECT_EQ(value, -1.0f);
        // The delay is over at 0.6 s, but this step only ends it: the tween does not start moving
        // and the target still holds its own -1 instead of the start value 0.
        runner.step(0.3f);
        EXPECT_EQ(value, -1.0f);
        EXPECT_TRUE(t.m_delayFinished);
        EXPECT_EQ(t.m_timeCount, 0.0f) << "the 0.1 s beyond the delay is dropped";
        // The first step that advances the tween: 0.3 of 1 s towards 10 gives 3. Had the spare 0.1
        // s been carried over, the value would be 4.
        runner.step(0.3f);
        EXPECT_NEAR(value, 3.0f, 1e-5f);
    }

    TEST(Tweener, TheFirstStepStartsAndAdvancesAndAStepPastTheEndCompletesAtOnce)
    {
        float value = 0.0f;
        float ignored = 0.0f;
        TweenerParam t(2.0f, 4, tween::kEaseOut, 0.0f);
        t.addProperty(&value, 7.0f, 3.0f);
        // A null target has to be passed over while the other properties still get their values.
        t.addProperty(nullptr, 1.0f, 0.0f);
        t.addProperty(&ignored, 1.0f, 1.0f);
        cRecorder recorder;
        tween::Tweener runner;
        runner.addListener(&recorder);
        runner.addTween(&t);
        runner.step(0.5f);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "step"}));
        EXPECT_EQ(t.m_timeCount, 0.5f);
        // The easing takes the time, the start, the change and the duration, so the third argument
        // is 7 - 3 = 4 and not the end value 7.
        EXPECT_FLOAT_EQ(value, tween::Quad().easeOut(0.5f, 3.0f, 4.0f, 2.0f));
        runner.step(5.0f);
        EXPECT_EQ(t.m_timeCount, 2.0f) << "clamped to the tween's time";
        EXPECT_EQ(value, 7.0f) << "exactly the eased end value";
        // The step that reaches the end still reports "step" before "complete". The tween leaves
        // the runner in the same call, so the later step adds no event.
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "step", "step", "complete"}));
        EXPECT_EQ(runner.getTweenCount(), 0u);
        runner.step(1.0f);
        EXPECT_EQ(recorder.events.size(), 4u);
    }

    TEST(Tweener, EquationThreeWritesZeroOnEveryStepAndEvaluatesToZero)
    {
        float value = 5.0f;
        TweenerParam t(1.0f, 0, 3, 0.0f);
        t.addProperty(&value, 10.0f, 2.0f);
        tween::Tweener runner;
        runner.addTween(&t);
        runner.step(0.25f);
        EXPECT_EQ(value, 0.0f);
        // Putting 5 back shows that the zero is written on each step and not just on the first.
        value = 5.0f;
        runner.step(0.25f);
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(tween::Tweener::evaluate(0, 3, 0.5f, 1.0f, 1.0f, 1.0f), 0.0f);
        EXPECT_EQ(tween::Tweener::evaluate(12, 0, 0.5f, 1.0f, 1.0f, 1.0f), 0.0f) << "a transition outside the table";
        EXPECT_EQ(tween::Tweener::evaluate(-1, 0, 0.5f, 1.0f, 1.0f, 1.0f), 0.0f);
    }

    TEST(Tweener, ATweenOfNoDurationJumpsToItsEndInsteadOfDividingByZero)
    {
        float value = 0.0f;
        TweenerParam t(0.0f, 1, tween::kEaseInOut, 0.0f);
        t.addProperty(&value, 4.0f, 1.0f);
        cRecorder recorder;
        tween::Tweener runner;
        runner.addListener(&recorder);
        runner.addTween(&t);
        // The share of time done would be 0.1 / 0 here. The tween takes its end value instead and
        // still sends all three events in one step.
        runner.step(0.1f);
        EXPECT_EQ(value, 4.0f);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "step", "complete"}));
        EXPECT_EQ(runner.getTweenCount(), 0u);
    }

    TEST(Tweener, AListenerMayRemoveItselfAndOthersKeepTheirTurn)
    {
        float value = 0.0f;
        TweenerParam t(1.0f, 0, tween::kEaseIn, 0.0f);
        t.addProperty(&value, 1.0f, 0.0f);
        tween::Tweener runner;
        cRecorder once;
        cRecorder after;
        once.hook = [&](const std::string& kind, TweenerParam*) {
            // Removal happens while the runner is walking its listeners, with a second entry of
            // the same listener still to come.
            if (kind == "step")
                runner.removeListener(&once);
        };
        runner.addListener(&once);
        runner.addListener(&after);
        runner.addListener(&once); // every entry of it goes
        runner.addTween(&t);
        runner.step(0.25f);
        // Both entries hear "start". The first entry's "step" then removes them both, so the
        // second one is skipped, while the listener between them still gets its turn.
        EXPECT_EQ(once.events, (std::vector<std::string>{"start", "start", "step"}));
        EXPECT_EQ(after.events, (std::vector<std::string>{"start", "step"}));
        runner.step(1.0f);
        EXPECT_EQ(once.events.size(), 3u);
        EXPECT_EQ(after.events, (std::vector<std::string>{"start", "step", "step", "complete"}));
    }

    TEST(Tweener, TweensTakenOffOrDeletedDuringAStepAreNeverTouchedAgain)
    {
        // The first tween's completion deletes itself (as auto-deleting tweens do) and takes the
        // second one off before the walk reaches it; the third, added twice, runs once a step.
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        // Allocated on the heap because the hook deletes it while the step is running.
        auto* first = new TweenerParam(0.5f, 0, tween::kEaseIn, 0.0f);
        first->addProperty(&a, 1.0f, 0.0f);
        TweenerParam second(1.0f, 0, tween::kEaseIn, 0.0f);
        second.addProperty(&b, 1.0f, 0.0f);
        TweenerParam third(1.0f, 0, tween::kEaseIn, 0.0f);
        third.addProperty(&c, 1.0f, 0.0f);
        tween::Tweener runner;
        cRecorder deleter;
        deleter.hook = [&](const std::string& kind, TweenerParam* t) {
            if (kind == "complete" && t == first)
            {
                runner.removeTween(&second);
                // The tween is taken off before it is deleted, so the runner holds no pointer to
                // freed memory. Clearing the pointer afterwards makes the comparison above fail
                // for the third tween's completion, which would otherwise be checked against a
                // dead address.
                runner.removeTween(first);
                delete first;
                first = nullptr;
            }
        };
        runner.addListener(&deleter);
        runner.addTween(first);
        runner.addTween(&second);
        runner.addTween(&third);
        runner.addTween(&third);
        // One second is past the first tween's 0.5 s and exactly the third's duration, so both
        // complete within this one step.
        runner.step(1.0f);
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 0.0f);
        EXPECT_FALSE(second.m_started);
        EXPECT_EQ(c, 1.0f);
        EXPECT_EQ(runner.getTweenCount(), 0u) << "the third tween's completion takes both its entries";
        // Three events belong to the first tween and three to the third. The second sent none, and
        // the third's double entry did not double its events.
        EXPECT_EQ(deleter.events, (std::vector<std::string>{"start", "step", "complete", "start", "step", "complete"}));
    }

    TEST(Tweener, ATweenTakenOffBeforeItsEndStopsWithoutCompleting)
    {
        float value = 0.0f;
        TweenerParam t(1.0f, 0, tween::kEaseIn, 0.0f);
        t.addProperty(&value, 1.0f, 0.0f);
        tween::Tweener runner;
        cRecorder recorder;
        recorder.hook = [&](const std::string& kind, TweenerParam* p) {
            // 0.25 + 0.25 is exact in binary, so the condition holds on the second step. The value
            // 0.5 has been written by then; the third step finds no tween, and no "complete"
            // follows.
            if (kind == "step" && p->m_timeCount >= 0.5f)
                runner.removeTween(p);
        };
        runner.addListener(&recorder);
        runner.addTween(&t);
        runner.step(0.25f);
        runner.step(0.25f);
        runner.step(0.25f);
        EXPECT_EQ(value, 0.5f);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "step", "step"}));
    }

    TEST(Tweener, OtherEventKindsCallNoListener)
    {
        cRecorder recorder;
        tween::Tweener runner;
        runner.addListener(&recorder);
        runner.dispatchEvent(nullptr, 3);
        runner.dispatchEvent(nullptr, -1);
        EXPECT_TRUE(recorder.events.empty());
        // A known kind reaches the listener even with a null tween. That works here because the
        // recorder has no hook and does not read the tween.
        runner.dispatchEvent(nullptr, tween::kTweenComplete);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"complete"}));
    }
}
