// Delegates and multi-delegates: equality, ownership on add/remove, and changes to the list
// made from inside a running invoke (including a nested invoke of the same event).
#include "delegates.h"
#include "enginestring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zbq::delegates;

namespace
{
    // onValue stores the value as given and onOther stores it negated, so the two share a
    // signature but differ in effect.
    struct cListener
    {
        void onValue(const int& v) { values.push_back(v); }
        void onOther(const int& v) { values.push_back(-v); }
        std::vector<int> values;
    };

    // Repeats the name and signature of cListener::onValue, so a delegate to it differs from a
    // cListener one only in its owner class and object.
    struct cOtherListener
    {
        void onValue(const int&) {}
    };

    // Neither function is ever invoked here; the equality test only needs two distinct addresses
    // with the same signature.
    void freeA(const int&) {}
    void freeB(const int&) {}

    // A delegate that counts its calls and destructions; equal when the ids match. Its hook
    // runs inside invoke so a test can change the multi-delegate from there.
    class cProbe final : public IDelegate<int>
    {
    public:
        explicit cProbe(int id) : m_id(id) {}
        ~cProbe() override { ++s_destroyed; }

        // Matches the exact class only, which compare relies on before it casts.
        bool isType(const std::type_info& type) const override { return type == typeid(cProbe); }
        void invoke(const int&) override
        {
            // Counted before the hook runs, because the hook may destroy this object and no member
            // may be touched afterwards.
            ++s_calls[m_id];
            // Run a copy: the hook may destroy this delegate, as a real target may.
            if (std::function<void()> hook = m_hook)
                hook();
        }
        // The null and type checks must come first, as the static_cast is valid only for another
        // cProbe. Hooks are ignored, so a fresh probe without a hook equals a held one that has
        // the same id.
        bool compare(const IDelegate<int>* other) const override
        {
            return other != nullptr && other->isType(typeid(cProbe)) &&
                   static_cast<const cProbe*>(other)->m_id == m_id;
        }

        // Returns a raw owning pointer, to be handed to add or remove, which take ownership. With
        // the default empty hook, invoke only counts.
        static cProbe* make(int id, std::function<void()> hook = {})
        {
            auto* p = new cProbe(id);
            p->m_hook = std::move(hook);
            return p;
        }

        static void reset()
        {
            s_destroyed = 0;
            // Ids index this vector unchecked, so a test may only use ids 0 to 7.
            s_calls.assign(8, 0);
        }

        // The counters are static so that they can still be read after the probes they describe
        // are gone.
        static inline int s_destroyed = 0;
        static inline std::vector<int> s_calls;

    private:
        int m_id;
        std::function<void()> m_hook;
    };

    class MultiDelegate : public ::testing::Test
    {
    protected:
        void SetUp() override { cProbe::reset(); }
        // Stays valid across reset, which refills the same vector object instead of replacing it.
        std::vector<int>& calls = cProbe::s_calls;
    };
}

TEST(Delegate, EqualityFollowsClassAndTarget)
{
    cListener a, b;
    cOtherListener other;
    // Takes ownership of the raw pointer from newDelegate, so each delegate in the table is freed
    // with it.
    auto make = [](IDelegate<int>* d) { return std::unique_ptr<IDelegate<int>>(d); };
    struct sCase
    {
        const char* what;
        std::unique_ptr<IDelegate<int>> left, right;
        bool equal;
    };
    sCase cases[] = {
        {"same object and method", make(newDelegate(&a, &cListener::onValue)),
         make(newDelegate(&a, &cListener::onValue)), true},
        {"other method", make(newDelegate(&a, &cListener::onValue)),
         make(newDelegate(&a, &cListener::onOther)), false},
        {"other object", make(newDelegate(&a, &cListener::onValue)),
         make(newDelegate(&b, &cListener::onValue)), false},
        {"other owner class", make(newDelegate(&a, &cListener::onValue)),
         make(newDelegate(&other, &cOtherListener::onValue)), false},
        {"method against free function", make(newDelegate(&a, &cListener::onValue)),
         make(newDelegate(&freeA)), false},
        {"same free function", make(newDelegate(&freeA)), make(newDelegate(&freeA)), true},
        {"other free function", make(newDelegate(&freeA)), make(newDelegate(&freeB)), false},
        {"against null", make(newDelegate(&a, &cListener::onValue)), nullptr, false},
    };
    for (const sCase& c : cases)
    {
        // Equality is checked in both directions, since left and right may be different classes
        // with their own compare. The null row can only be checked from the left.
        EXPECT_EQ(c.left->compare(c.right.get()), c.equal) << c.what;
        if (c.right)
        {
            EXPECT_EQ(c.right->compare(c.left.get()), c.equal) << c.what;
        }
    }

    auto method = make(newDelegate(&a, &cListener::onValue));
    EXPECT_TRUE(method->isType(typeid(cMethodDelegate1<cListener, int>)));
    // isType is expected to name the concrete class, so asking for the base interface gives false.
    EXPECT_FALSE(method->isType(typeid(IDelegate1<int>)));
    EXPECT_FALSE(method->isType(typeid(cMethodDelegate1<cOtherListener, int>)));
    // For a method delegate whose object is still there, the expected answer is false for the
    // object's own address and true for null. A free function delegate answers false even for
    // null.
    EXPECT_FALSE(method->compareUnlink(&a));
    EXPECT_TRUE(method->compareUnlink(nullptr));
    EXPECT_FALSE(make(newDelegate(&freeA))->compareUnlink(nullptr));
}

TEST(Delegate, PassesTheCallersReferencesOnForEveryArity)
{
    struct cRecorder
    {
        void zero() { ++count; }
        void four(const Engine::cString<char>& s, const std::vector<int>& v, const int& x, const int& y)
        {
            // Addresses are kept instead of values, so the checks below fail if a copy is made
            // anywhere between the caller and the target.
            seenString = &s;
            seenVector = &v;
            sum = x + y;
        }
        int count = 0;
        const Engine::cString<char>* seenString = nullptr;
        const std::vector<int>* seenVector = nullptr;
        int sum = 0;
    } r;

    cMultiDelegate0 none;
    none.add(newDelegate(&r, &cRecorder::zero)).add(newDelegate(&r, &cRecorder::zero));
    none.invoke();
    EXPECT_EQ(r.count, 2);

    cMultiDelegate4<Engine::cString<char>, std::vector<int>, int, int> four;
    four.add(newDelegate(&r, &cRecorder::four));
    const Engine::cString<char> text("t");
    const std::vector<int> list{1, 2};
    four.invoke(text, list, 3, 4);
    EXPECT_EQ(r.seenString, &text);
    EXPECT_EQ(r.seenVector, &list);
    EXPECT_EQ(r.sum, 7);

    static Engine::cString<char> s_joined;
    cMultiDelegate2<Engine::cString<char>, Engine::cString<char>> two;
    // The unary plus turns the lambda into a plain function pointer. That works only without
    // captures, which is why s_joined is static.
    two.add(newDelegate(+[](const Engine::cString<char>& x, const Engine::cString<char>& y) { s_joined = x + y; }));
    // The literals become temporary strings that live until this call ends, so the target must
    // store its result by value.
    two.invoke("ab", "cd");
    EXPECT_EQ(s_joined, "abcd");
}

TEST_F(MultiDelegate, RemoveOfAFreshEqualDelegateClearsTheHeldOneAndFreesBoth)
{
    cMultiDelegate1<int> event;
    event.add(cProbe::make(1));
    event.remove(cProbe::make(1));
    // Two destructions: the held probe and the equal one passed as the argument.
    EXPECT_EQ(cProbe::s_destroyed, 2);
    event.invoke(5);
    EXPECT_EQ(calls[1], 0);

    // Real member delegates: the listener hears nothing after the fresh equal one is removed.
    cListener l;
    event.add(newDelegate(&l, &cListener::onValue));
    event.remove(newDelegate(&l, &cListener::onValue));
    event.invoke(7);
    EXPECT_TRUE(l.values.empty());
}

TEST_F(MultiDelegate, RemoveOwnsItsArgumentInEveryCase)
{
    cMultiDelegate1<int> event;
    cProbe* held = cProbe::make(1);
    // The event owns the probe from here on; the raw pointer is kept only to pass the same object
    // to remove later.
    event.add(held);
    event.remove(cProbe::make(2)); // matches nothing: only the argument goes
    EXPECT_EQ(cProbe::s_destroyed, 1);
    event.remove(nullptr);
    EXPECT_EQ(cProbe::s_destroyed, 1);
    event.remove(held); // the held delegate itself: destroyed once
    EXPECT_EQ(cProbe::s_destroyed, 2);
    event.add(nullptr).invoke(0); // a null entry is skipped
    EXPECT_EQ(calls[1], 0);
}

TEST_F(MultiDelegate, EqualDelegatesAddedTwiceAreCalledTwiceUntilOneIsRemoved)
{
    cMultiDelegate1<int> event;
    event.add(cProbe::make(1)).add(cProbe::make(1));
    event.invoke(0);
    EXPECT_EQ(calls[1], 2);
    // One remove clears a single match, so the next pass adds one call to the two already counted,
    // giving 3.
    event.remove(cProbe::make(1));
    event.invoke(0);
    EXPECT_EQ(calls[1], 3);
}

TEST_F(MultiDelegate, DelegatesMayRemoveThemselvesOrOthersDuringInvoke)
{
    cMultiDelegate1<int> event;
    // 1 removes itself, 2 removes 3 (after it) and 0 (before it); 4 must still run.
    event.add(cProbe::make(0));
    // The probe that is running matches the fresh one, so it may be destroyed while its own invoke
    // is still on the stack.
    event.add(cProbe::make(1, [&] { event.remove(cProbe::make(1)); }));
    event.add(cProbe::make(2, [&] { event.remove(cProbe::make(3)).remove(cProbe::make(0)); }));
    event.add(cProbe::make(3));
    event.add(cProbe::make(4));
    event.invoke(0);
    // 0 ran before 2 removed it, while 3 was removed before the pass reached it. In the second
    // pass only 2 and 4 are left, and the removals made by 2 match nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 0, 1, 0, 0, 0}));
    event.invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 0, 2, 0, 0, 0}));
}

TEST_F(MultiDelegate, ADelegateAddedDuringInvokeIsCalledInTheSamePass)
{
    cMultiDelegate1<int> event;
    bool added = false;
    // The flag limits the hook to one add. Without it the second pass would add another 2 and call
    // both, leaving calls[2] at 3 instead of 2.
    event.add(cProbe::make(1, [&] {
        if (!added)
            event.add(cProbe::make(2));
        added = true;
    }));
    event.invoke(0);
    EXPECT_EQ(calls[2], 1);
    event.invoke(0);
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(calls[2], 2);
}

// The nested pass walks over the node the outer pass stands on after that entry was cleared;
// unlinking it there would leave the outer pass on a freed node.
TEST_F(MultiDelegate, NestedInvokeOfTheSameEventIsSafe)
{
    cMultiDelegate1<int> event;
    event.add(cProbe::make(0));
    event.add(cProbe::make(1, [&] {
        // Probe 1 must be removed before the nested invoke, or it would be called again and
        // recurse without end.
        event.remove(cProbe::make(0)).remove(cProbe::make(1));
        event.invoke(0);
    }));
    event.add(cProbe::make(2));
    event.invoke(0);
    // 0 once (before its removal), 1 once, 2 in the nested and in the outer pass.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 0, 0, 0, 0, 0}));
    // Two held probes and the two arguments passed to remove; probe 2 is still alive.
    EXPECT_EQ(cProbe::s_destroyed, 4);
    event.invoke(0);
    EXPECT_EQ(calls[2], 3);
    EXPECT_EQ(calls[0] + calls[1], 2);
}

TEST_F(MultiDelegate, DestructionFreesHeldDelegatesWithoutCallingThem)
{
    {
        cMultiDelegate1<int> event;
        event.add(cProbe::make(1)).add(cProbe::make(2)).add(cProbe::make(1)).add(nullptr);
        event.remove(cProbe::make(2)); // leaves a cleared entry behind
        // The held 2 and the argument equal to it. The two probes with id 1 go with the event,
        // bringing the count to 4, and the null entry adds nothing.
        EXPECT_EQ(cProbe::s_destroyed, 2);
    }
    EXPECT_EQ(cProbe::s_destroyed, 4);
    EXPECT_EQ(calls, std::vector<int>(8, 0));
}
