// The beginners pack offer on the default content: what an activation loads, records and posts,
// the supplies counted, and the purchase results it hears.
#include "mainmenutestkit.h"

#include "bank/beginersdialog.h"
#include "common/purchases.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"
#include "gui/guitext.h"

namespace
{
    using namespace mainmenutest;

    // The store and the catalogue belong to the fixture; the setters get plain pointers to them,
    // so each test sees fresh ones and must not use them after TearDown.
    class BeginersDialogTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
            m_purchases = std::make_unique<cPurchases>();
            setPurchases(m_purchases.get());
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            // Every supply starts at 0 and then godhands, the fourth name, goes to -1. That single
            // difference is what makes the activation test's count end at 3, so the order of names
            // and this value must be kept in step with that expectation.
            const char* const supplies[] = {"autorepairs", "ressurections", "securitystrikes", "godhands", "freeze", "level_up_to_max"};
            for (const char* name : supplies)
                m_state->setInt(name, 0);
            m_state->setInt("godhands", -1);
        }

        // The store is unset before it is destroyed, so nothing can reach a dead object through
        // the setter's pointer. The purchases are unset too, though the object itself lives until
        // the fixture goes.
        void TearDown() override
        {
            setEventsStore(nullptr);
            m_events.reset();
            setPurchases(nullptr);
            MainMenuTest::TearDown();
        }

        // A missing child and a child that is no guiText both give "(none)", so a broken layout
        // fails the comparison with a readable value instead of a null access.
        static std::wstring textOf(cBeginersDialog& dialog, const char* name)
        {
            auto* text = dynamic_cast<guiText*>(dialog.getChild(name));
            return text ? text->getText() : L"(none)";
        }

        std::unique_ptr<cPurchases> m_purchases;
        std::unique_ptr<cEventsStore> m_events;
    };

    TEST_F(BeginersDialogTest, ActivationLoadsThePackRecordsItAndPostsTheMessageOnce)
    {
        cBeginersDialog dialog;
        EXPECT_EQ(dialog.getPurchaseKey(), "beginners_pack");
        EXPECT_FALSE(dialog.isLayoutLoaded());
        // The second pass shows that a dialog closed by setActive(false) loads its layout again,
        // and that beginer_dialog_pushed still reads 1, so it does not count activations.
        for (int activation = 0; activation < 2; ++activation)
        {
            dialog.setActive(true);
            ASSERT_TRUE(dialog.isLayoutLoaded());
            EXPECT_EQ(textOf(dialog, "getStars"), L"100");
            EXPECT_EQ(textOf(dialog, "getCoins"), L"500");
            EXPECT_EQ(textOf(dialog, "supply6"), L"1");
            EXPECT_EQ(textOf(dialog, "price"), L"Only $0.99");
            // Kinds 0 to 2 are stocked, 3 is not: the count stops there although 4 is stocked.
            EXPECT_EQ(dialog.getAvailableSupplies(), 3);
            EXPECT_EQ(m_state->getInt("beginer_dialog_pushed", 0), 1);
            dialog.setActive(false);
            EXPECT_FALSE(dialog.isLayoutLoaded());
        }
        // Flushed after both activations, so the count of 1 below covers the two together.
        m_events->flushPending();
        // A simple-message record (not a bare one): its row takes its action from its layout.
        EXPECT_NE(dynamic_cast<cSimpleMessageEventInfo*>(m_events->findEventByName("beginners_pack_action")), nullptr);
        EXPECT_EQ(m_events->getEventCount(), 1u);
        EXPECT_EQ(getBeginnersPack().coins, L"500");
    }

    TEST_F(BeginersDialogTest, OnlyItsOwnProductsResultsCount)
    {
        cBeginersDialog dialog;
        struct Case
        {
            const char* key;
            int status;
            bool okEnabled;
            bool loaded;
        };
        // Another product's success leaves the dialog as it was. For its own key, status 2 keeps
        // the layout and enables "ok" again, while status 0 unloads the layout. The okEnabled of
        // the last row is never read, as there is no button left to check.
        const Case cases[] = {{"other_pack", 0, false, true}, {"beginners_pack", 2, true, true}, {"beginners_pack", 0, true, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.status));
            dialog.setActive(true);
            guiObject* ok = dialog.getChild("ok");
            ASSERT_NE(ok, nullptr);
            // Disabled by hand first, so that an enabled button afterwards can only come from the
            // result just heard.
            ok->setEnabled(false);
            // The return value is true in all three rows, so it does not tell whether the result
            // was for this dialog.
            EXPECT_TRUE(dialog.onTransactionFinished(c.key, c.status, 0));
            EXPECT_EQ(dialog.isLayoutLoaded(), c.loaded);
            if (c.loaded)
            {
                EXPECT_EQ(dialog.getChild("ok")->isEnabled(), c.okEnabled);
            }
            dialog.setActive(false);
        }
    }
}
