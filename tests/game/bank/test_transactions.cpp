// The purchase progress dialog on the default content, the purchase report to a recording report
// system, and the number placeholder.
#include "mainmenutestkit.h"

#include "../common/recordingreports.h"

#include "bank/transactions.h"
#include "gui/guitext.h"
#include "enginestring.h"
#include "xml/xml.h"

namespace
{
    using namespace mainmenutest;

    // Runs the menu fixture's set-up and starts the default content for each case. The game state
    // is not started here, so a case that uses m_state calls startState itself.
    class TransactionsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }
    };

    TEST_F(TransactionsTest, OneDialogReadsItsLayoutOnceAndAnswersTheStoreStates)
    {
        cTransactions dialog;
        // A second dialog throws while the first is alive, and getInstance still answers the
        // first, so the failed constructor leaves the instance pointer alone.
        EXPECT_THROW(cTransactions second, Engine::cString<char>);
        EXPECT_EQ(cTransactions::getInstance(), &dialog);

        // States 3 and 4 answer true; 0, 1, 7 and -1 answer false. None of them may open the
        // dialog, even with a true answer; state 2 does that below.
        const std::pair<int, bool> states[] = {{0, false}, {1, false}, {3, true}, {4, true}, {7, false}, {-1, false}};
        for (const auto& [state, answer] : states)
            EXPECT_EQ(dialog.onTransactionState("pack", state, 0), answer) << state;
        EXPECT_FALSE(dialog.isShown());

        EXPECT_TRUE(dialog.onTransactionState("pack", 2, 0));
        ASSERT_TRUE(dialog.isShown());
        ASSERT_NE(dialog.getDescription(), nullptr);
        EXPECT_EQ(dialog.getEndText(0), L"Thank you! Your purchase is complete.");
        EXPECT_EQ(dialog.getEndText(2), dialog.getEndText(4));
        EXPECT_EQ(dialog.getEndText(3), L"The purchase was cancelled.");
        EXPECT_EQ(dialog.getBeginText(1), L"Your purchase is being processed...");
        // Kept to compare after the dialog is hidden and shown again: the same address means the
        // layout was not built anew.
        guiText* description = dialog.getDescription();

        // Any handled input hides it; the next progress shows it again on the same layout.
        typeEscape();
        ownerFrame(dialog);
        ownerFrame(dialog);
        EXPECT_FALSE(dialog.isShown());
        dialog.showProgress("pack", 2);
        EXPECT_TRUE(dialog.isShown());
        EXPECT_EQ(dialog.getDescription(), description);
    }

    TEST_F(TransactionsTest, PurchaseReportsCountFromTheProfile)
    {
        startState();
        auto* reports = new progresstest::cRecordingReports();
        Engine::setReportSystem(reports);
        struct Case
        {
            int count;
            std::vector<std::string> events;
            const char* countText;
        };
        // The reported count is the stored one plus one: 0 gives "1" and an extra purchase_first
        // before PURCHASE, 3 gives "4" and PURCHASE alone.
        for (const Case& c : {Case{0, {"purchase_first", "PURCHASE"}, "1"}, Case{3, {"PURCHASE"}, "4"}})
        {
            reports->m_events.clear();
            m_state->setInt("purchase_count", c.count);
            m_state->setInt("finish_missions_count", 6);
            cTransactions::reportPurchase("coins_pack_small");
            std::vector<std::string> names;
            for (const auto& event : reports->m_events)
                names.push_back(event.name);
            EXPECT_EQ(names, c.events);
            // PURCHASE is expected last in both cases. Its params are a flat list of names and
            // values in turn: 6 is the name count, 7 its value.
            const auto& purchase = reports->m_events.back().params;
            ASSERT_EQ(purchase.size(), 8u);
            EXPECT_EQ(purchase[0], "package_id");
            EXPECT_EQ(purchase[1], "coins_pack_small");
            EXPECT_EQ(purchase[3], "6");
            EXPECT_EQ(purchase[6], "count");
            EXPECT_EQ(purchase[7], c.countText);
            // Reporting is not counting.
            EXPECT_EQ(m_state->getInt("purchase_count", -1), c.count);
        }
        Engine::setReportSystem(nullptr);
    }

    TEST_F(TransactionsTest, TheNumberGoesIntoTheFirstPlaceholderOnly)
    {
        const std::string layout = "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\"/>";
        Engine::cXML node(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
        // The match is on the plain characters %d, not by printf rules: in %s%%d it starts at the
        // second percent sign, so %s% stays and 5 follows.
        const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"%d of %d", L"5 of %d"}, {L"no number", L"no number"}, {L"%s%%d", L"%s%5"}};
        for (const auto& [before, after] : cases)
        {
            guiText text(1, &node);
            text.setText(before);
            cTransactions::putNumberIntoText(&text, 5);
            EXPECT_EQ(text.getText(), after);
        }
        // A null text has to be accepted; the check is that the call returns.
        cTransactions::putNumberIntoText(nullptr, 5);
    }
}
