// The store: features and their statuses, which listener operation each status reaches, the
// desktop store's purchases, the engine's one store, and the billing hooks' neutral answers.
#include "engine/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // Writes each call down as text and answers with m_answer, so a test can check both which
    // operation the store reached and what the store makes of the reply.
    class cListener : public iInAppPurchaseListener
    {
    public:
        bool onPurchased(const std::string& f) override { return note("purchased " + f); }
        bool onStatus2(const std::string& f) override { return note("2 " + f); }
        bool onStatus4(const std::string& f) override { return note("4 " + f); }
        bool onStatus3(const std::string& f) override { return note("3 " + f); }
        bool onStatus5(const std::string& f) override { return note("5 " + f); }
        bool onStatus6(const std::string& f) override { return note("6 " + f); }

        std::vector<std::string> m_calls;
        bool m_answer = true;

    private:
        // Records before answering, so a refused call still shows up in m_calls.
        bool note(const std::string& call)
        {
            m_calls.push_back(call);
            return m_answer;
        }
    };

    // Filled by onAmount, a free function that has no fixture to write into. It outlives each
    // test, which is why SetUp clears it.
    std::vector<int32_t> s_amounts;
    void onAmount(int32_t amount) { s_amounts.push_back(amount); }

    class Store : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_amounts.clear();
            m_store.addFeature("gems");
            m_store.setListener(&m_listener);
            m_store.setAmountCallback(onAmount);
        }

        // Declared before the store, so it is destroyed after it: the store holds a raw pointer to
        // this listener.
        cListener m_listener;
        cDummyInAppPurchase m_store;
    };
}

TEST_F(Store, EachStatusReachesItsListenerOperation)
{
    struct sCase
    {
        int32_t status;
        const char* call; // empty: the listener is not told
        bool result;
    };
    // Statuses 0 and 7 lie on either side of the ones with a listener operation. Neither tells the
    // listener, yet 0 succeeds and 7 fails.
    const sCase cases[] = {{0, "", true},      {1, "purchased gems", true}, {2, "2 gems", true}, {3, "3 gems", true},
                           {4, "4 gems", true}, {5, "5 gems", true}, {6, "6 gems", true}, {7, "", false}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.status);
        m_listener.m_calls.clear();
        // 40 and 3 differ so that the checks after the loop can tell them apart: the third
        // argument ends up in the feature's amount, the fourth goes to the amount callback.
        EXPECT_EQ(m_store.setStatusFeature("gems", c.status, 40, 3), c.result);
        EXPECT_EQ(m_store.getFeature("gems")->status, c.status) << "stored whatever the listener says";
        // An empty text must become an empty list, not a list holding one empty string.
        EXPECT_EQ(m_listener.m_calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
    // Only the statuses 1 and 6 set the amount and tell the amount callback.
    EXPECT_EQ(m_store.getFeature("gems")->amount, 40);
    EXPECT_EQ(s_amounts, (std::vector<int32_t>{3, 3}));
}

TEST_F(Store, AListenerThatRefusesMakesTheStatusFail)
{
    m_listener.m_answer = false;
    EXPECT_FALSE(m_store.setStatusFeature("gems", 1, 5, 5));
    // The amount is written even though the call fails; a refusal only holds back the callback.
    EXPECT_EQ(m_store.getFeature("gems")->amount, 5);
    EXPECT_TRUE(s_amounts.empty()) << "no amount for a refused purchase";
    EXPECT_FALSE(m_store.buyFeature("gems"));
}

TEST_F(Store, DesktopPurchaseCompletesAtOnceAndOnlyWhenItReachesSomeone)
{
    EXPECT_TRUE(m_store.isAvailable());
    EXPECT_TRUE(m_store.buyFeature("gems"));
    const sFeature* gems = m_store.getFeature("gems");
    EXPECT_EQ(gems->status, 1);
    EXPECT_EQ(gems->amount, 1);
    EXPECT_EQ(m_listener.m_calls, std::vector<std::string>{"purchased gems"});
    EXPECT_TRUE(s_amounts.empty()) << "the desktop store gives no amount";
    EXPECT_TRUE(m_store.buyFeatureWithMultiplier("gems", 5));
    // Buying five is one purchase to the listener: the count goes from 1 to 2, not to 6.
    EXPECT_EQ(m_listener.m_calls.size(), 2u);

    // An unknown feature, or nobody listening, is no purchase.
    EXPECT_FALSE(m_store.buyFeature("coins"));
    // A failed purchase must not create the record as a side effect.
    EXPECT_EQ(m_store.getFeature("coins"), nullptr);
    m_store.setListener(nullptr);
    EXPECT_FALSE(m_store.buyFeature("gems"));
    EXPECT_FALSE(m_store.buyFeatureWithMultiplier("gems", 2));
    EXPECT_EQ(m_listener.m_calls.size(), 2u);
}

TEST_F(Store, FeaturesAreAddedOnceAndModifiedWithoutTheirAmount)
{
    // The later checks read through this pointer, so they also need the record to stay in place
    // while it is added again and modified.
    sFeature* gems = m_store.getFeature("gems");
    EXPECT_EQ(gems->description, L"unknow");
    EXPECT_EQ(gems->status, 0);
    gems->amount = 9;
    EXPECT_EQ(m_store.addFeature("gems"), gems) << "the first record stays";

    sFeature record;
    record.status = 4;
    record.callerTexts[0] = "sku";
    record.callerTexts[1] = "price";
    // Needs more than 32 bits, so a narrower field on the way would change it.
    record.callerValue = 1234567890123LL;
    record.description = L"Gems";
    // Must not arrive: the record keeps the 9 set above.
    record.amount = 77;
    EXPECT_TRUE(m_store.modifyFeature("gems", record));
    EXPECT_EQ(gems->status, 4);
    EXPECT_EQ(gems->callerTexts[0], "sku");
    EXPECT_EQ(gems->callerTexts[1], "price");
    EXPECT_EQ(gems->callerValue, 1234567890123LL);
    EXPECT_EQ(gems->description, L"Gems");
    EXPECT_EQ(gems->amount, 9);
    EXPECT_FALSE(m_store.modifyFeature("coins", record));
    EXPECT_FALSE(m_store.setStatusFeature("coins", 1, 1, 1));
}

TEST(StoreOwner, ReplacingTheStoreDeletesTheOldOne)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    static int s_deleted = 0;
    class cCountedStore : public cDummyInAppPurchase
    {
    public:
        ~cCountedStore() override { ++s_deleted; }
    };
    // setStore takes ownership, so nothing here deletes the stores.
    setStore(new cCountedStore);
    setStore(new cCountedStore);
    EXPECT_EQ(s_deleted, 1);
    // Null is a valid argument: it deletes the current store and leaves none for later tests.
    setStore(nullptr);
    EXPECT_EQ(s_deleted, 2);
    EXPECT_EQ(getStore(), nullptr);
}

TEST(BillingHooks, AnswerNeutrallyWithoutAnOnlineServicesClient)
{
    EXPECT_TRUE(canPurchase());
    EXPECT_FALSE(verifyPurchase("purchase-1", "{\"receipt\":\"secret\"}"));
    connectBilling();
}
