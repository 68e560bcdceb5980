// Signals: connection identity (owner, member function, user value), changes made from inside
// an emission, single-listener signals and their assertion reports.
#include "signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
    struct cSignalListener
    {
        void onEvent(std::uint32_t value)
        {
            heard.push_back(value);
            if (hook)
                hook();
        }
        void onOther(std::uint32_t value) { other.push_back(value); }
        void onText(const std::string* text, std::uint32_t value)
        {
            texts.push_back(text);
            heard.push_back(value);
        }
        void onIndex(unsigned int index, std::uint32_t value)
        {
            heard.push_back(index);
            heard.push_back(value);
        }

        std::vector<std::uint32_t> heard;
        std::vector<std::uint32_t> other;
        std::vector<const std::string*> texts;
        std::function<void()> hook;
    };

    std::vector<std::string> g_asserts;

    void captureAssert(const char* expression, const char*, int) { g_asserts.emplace_back(expression); }

    class SignalAsserts : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_asserts.clear();
            Engine::setAssertHandler(&captureAssert);
        }
        void TearDown() override { Engine::setAssertHandler(nullptr); }
    };
}

TEST(Signal, ConnectionsAreIdentifiedByOwnerMethodAndUserValue)
{
    cSignalListener a;
    cSignal0 signal;
    signal.emit(); // nobody listens yet

    signal.connect(&a, &cSignalListener::onEvent);
    signal.connect(&a, &cSignalListener::onEvent); // the same connection again: still one
    signal.emit();
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{0}));

    signal.connect(&a, &cSignalListener::onEvent, 7);
    signal.connect(&a, &cSignalListener::onOther, 7);
    a.heard.clear();
    signal.emit();
    std::sort(a.heard.begin(), a.heard.end());
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{0, 7}));
    EXPECT_EQ(a.other, (std::vector<std::uint32_t>{7}));

    signal.disconnect(&a, &cSignalListener::onEvent, 3); // no such user value: nothing changes
    signal.disconnect(&a, &cSignalListener::onEvent, 0);
    signal.disconnect(&a, &cSignalListener::onOther, 7);
    a.heard.clear();
    signal.emit();
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(a.other.size(), 1u);
}

TEST(Signal, OneArgumentSignalPassesTheArgumentThenTheUserValue)
{
    cSignalListener a, b;
    cSignal1<const std::string*> signal;
    signal.connect(&a, &cSignalListener::onText, 11);
    signal.connect(&a, &cSignalListener::onText, 11); // kept once
    signal.connect(&b, &cSignalListener::onText, 22);
    const std::string text = "arrived";
    signal.emit(&text);
    EXPECT_EQ(a.texts, (std::vector<const std::string*>{&text}));
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{11}));
    EXPECT_EQ(b.texts, (std::vector<const std::string*>{&text}));
    EXPECT_EQ(b.heard, (std::vector<std::uint32_t>{22}));

    signal.disconnect(&a, &cSignalListener::onText, 22); // a's user value is 11
    signal.disconnect(&b, &cSignalListener::onText, 22);
    signal.emit(nullptr);
    EXPECT_EQ(a.texts.size(), 2u);
    EXPECT_EQ(a.texts.back(), nullptr);
    EXPECT_EQ(b.texts.size(), 1u);
}

TEST(Signal, AListenerConnectedDuringEmitIsCalledFromTheNextEmit)
{
    cSignalListener first, late;
    cSignal0 signal;
    first.hook = [&] {
        if (first.heard.size() == 1)
            signal.connect(&late, &cSignalListener::onEvent, 5);
    };
    signal.connect(&first, &cSignalListener::onEvent);
    signal.emit();
    EXPECT_TRUE(late.heard.empty());
    signal.emit();
    EXPECT_EQ(late.heard, (std::vector<std::uint32_t>{5}));
}

// Emission order among listeners is by slot address, so each listener disconnects every
// listener, itself included: whichever runs first, no other may be called afterwards, and
// the disconnected slots must still be alive while the emission holds them.
TEST(Signal, AListenerDisconnectedDuringEmitIsNeverCalledAgain)
{
    std::vector<cSignalListener> listeners(4);
    cSignal0 signal;
    for (cSignalListener& l : listeners)
    {
        l.hook = [&] {
            for (cSignalListener& each : listeners)
                signal.disconnect(&each, &cSignalListener::onEvent);
        };
        signal.connect(&l, &cSignalListener::onEvent);
    }
    signal.emit();
    size_t total = 0;
    for (const cSignalListener& l : listeners)
        total += l.heard.size();
    EXPECT_EQ(total, 1u);
    signal.emit();
    total = 0;
    for (const cSignalListener& l : listeners)
        total += l.heard.size();
    EXPECT_EQ(total, 1u);
}

// Whichever of x and y runs first disconnects the other, emits again from inside, then
// connects the other anew. The other may not be heard in that emission: neither through the
// nested emission nor through the new slot (which must not take the old slot's address while
// the outer emission still holds it).
TEST(Signal, NestedEmitAndReconnectDuringEmitStaySound)
{
    std::string journal;
    cSignalListener x, y;
    cSignal0 signal;
    bool started = false;
    auto hookFor = [&](char name, cSignalListener& other) {
        return [&, name] {
            journal += name;
            if (started)
                return;
            started = true;
            signal.disconnect(&other, &cSignalListener::onEvent);
            signal.emit();
            signal.connect(&other, &cSignalListener::onEvent);
        };
    };
    x.hook = hookFor('x', y);
    y.hook = hookFor('y', x);
    signal.connect(&x, &cSignalListener::onEvent);
    signal.connect(&y, &cSignalListener::onEvent);
    signal.emit();
    EXPECT_TRUE(journal == "xx" || journal == "yy") << journal;

    journal.clear();
    signal.emit();
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, "xy");
}

TEST(Signal, SlotsStillConnectedAreFreedWithTheSignal)
{
    // Leak checkers (ASan/valgrind runs) verify the slots go; here only that nothing is called.
    cSignalListener a;
    {
        cSignal0 signal;
        cSignal1<unsigned int> withArg;
        signal.connect(&a, &cSignalListener::onEvent);
        withArg.connect(&a, &cSignalListener::onIndex, 1);
    }
    EXPECT_TRUE(a.heard.empty());
}

TEST(SingleSignal, EmitCallsTheListenerWhenThereIsOne)
{
    cSignalListener a;
    cSingleSignal0 none;
    none.emit();
    none.connect(&a, &cSignalListener::onEvent, 9);
    none.emit();
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{9}));

    cSingleSignal1<unsigned int> tabs;
    tabs.emit(1);
    tabs.connect(&a, &cSignalListener::onIndex, 4);
    tabs.emit(2);
    EXPECT_EQ(a.heard, (std::vector<std::uint32_t>{9, 2, 4}));
}

TEST_F(SignalAsserts, ASecondListenerOnASingleSignalIsReportedAndReplacesTheFirst)
{
    cSignalListener a, b;
    cSingleSignal0 signal;
    signal.connect(&a, &cSignalListener::onEvent);
    EXPECT_TRUE(g_asserts.empty());
    signal.connect(&b, &cSignalListener::onEvent);
    EXPECT_EQ(g_asserts, (std::vector<std::string>{"m_listener == nullptr"}));
    signal.emit();
    EXPECT_TRUE(a.heard.empty());
    EXPECT_EQ(b.heard.size(), 1u);

    cSingleSignal1<unsigned int> withArg;
    withArg.connect(&a, &cSignalListener::onIndex);
    withArg.connect(&a, &cSignalListener::onIndex);
    EXPECT_EQ(g_asserts.size(), 2u);
    EXPECT_EQ(g_asserts.back(), "m_listener == nullptr");
}

TEST_F(SignalAsserts, ANullMemberFunctionIsReportedAndConnectsNothing)
{
    cSignalListener a;
    cSignal0 signal;
    signal.connect<cSignalListener>(&a, nullptr);
    signal.disconnect<cSignalListener>(&a, nullptr);
    signal.emit(); // would crash had the null been connected
    cSignal1<unsigned int> withArg;
    withArg.connect<cSignalListener>(&a, nullptr);
    withArg.disconnect<cSignalListener>(&a, nullptr);
    withArg.emit(1);
    EXPECT_EQ(g_asserts,
              (std::vector<std::string>{"mf != nullptr", "mf != nullptr", "_mf != nullptr", "_mf != nullptr"}));
    EXPECT_TRUE(a.heard.empty());
}
