// The collections edit view opened by the mission goals view's edit handler on the default
// content: drags between its lists pushed through SDL, accept and close, the bank requests of
// the deck's buy-slot buttons, the management view the lists reach, and hint 12.
#include "collectionstestkit.h"

#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "shop/collection/collectionseditview.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/currenciesinfobar.h"

namespace
{
    using namespace collectionstest;

    // The view's buttons (the middles of "close" and "accept"), and the goals view's "edit" that
    // the test adds (the default layout leaves it out).
    constexpr int kEditCloseX = 240 + 90, kEditAcceptX = 540 + 90, kEditButtonsY = 560 + 28;
    constexpr int kGoalsEditX = 390 + 90, kGoalsEditY = 420 + 28;
    // The deck's first slot for sale (the default layout has one free slot).
    constexpr int kEditBuyX = itemX(1);

    class EditViewTest : public CollectionsTest
    {
    protected:
        void SetUp() override
        {
            CollectionsTest::SetUp();
            cMissionGoalsView::setEditViewFactory(&cCollectionsEditView::create);
            writeLayoutReplacing("<button tag=\"close\"",
                                 "<button tag=\"edit\" deep=\"11\"><button><out texture=\"button_blue_m_out\" position=\"390,420\"/></button></button>\n"
                                 "  <button tag=\"close\"");
        }

        void TearDown() override
        {
            cMissionGoalsView::setEditViewFactory(nullptr);
            CollectionsTest::TearDown();
        }

        // The goals view of the first mission and its edit button pressed; the edit view's
        // appear run ended.
        cCollectionsEditView* openEdit()
        {
            if (!m_view)
            {
                open(0, 0);
                m_view->addActionListener("edit", "release", &cMissionGoalsView::onEdit, reinterpret_cast<intptr_t>(m_view.get()));
            }
            clickView(kGoalsEditX, kGoalsEditY);
            for (int i = 0; i < 30; ++i)
                step();
            return getCollectionsEditView();
        }

        void clickAndSettle(int x, int y)
        {
            click(x, y);
            for (int i = 0; i < 30; ++i)
                step();
        }

        cCollectionsEditView& edit() { return *getCollectionsEditView(); }
        cTutorialManager& tutorials() { return *m_state->getTutorialManager(); }
    };

    TEST_F(EditViewTest, EditOpensTheViewWhoseAcceptAndCloseOnlyHideIt)
    {
        giveCollection({hero(0), hero(1), hero(3)});
        for (const int button : {kEditAcceptX, kEditCloseX})
        {
            cCollectionsEditView* view = openEdit();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(m_view->getCollectionsEditView(), view);
            EXPECT_TRUE(view->isVisible());
            ASSERT_NE(view->getCollectionList(), nullptr);
            EXPECT_EQ(view->getCollectionList()->getList()->getItemCount(), static_cast<unsigned>(m_state->getCollectionHeroTowersCount()));

            // The first collected hero dragged into the deck's slot (into the empty slot the
            // first time, swapped with the deck's hero the second).
            const int before = deckKind(1);
            drag(itemX(0), kCollectionY, itemX(0), kDeckY);
            EXPECT_NE(deckKind(1), before);
            const int arranged = deckKind(1);

            clickAndSettle(button, kEditButtonsY);
            EXPECT_FALSE(view->isVisible());
            EXPECT_EQ(getCollectionsEditView(), view);
            EXPECT_EQ(deckKind(1), arranged);
        }
        // Hidden, the view is no longer what the lists reach.
        EXPECT_FALSE(requestStarsFromEditView());
        EXPECT_EQ(findSlotManagementView(), nullptr);
        // The goals view deletes its edit view.
        m_view.reset();
        EXPECT_EQ(getCollectionsEditView(), nullptr);
    }

    TEST_F(EditViewTest, TheShownViewTakesTheDecksBankRequestsAndItsManagementViewOpens)
    {
        giveCollection({hero(0), hero(1, "friend_c")});
        m_state->setStars(0);
        m_state->setCoins(0);
        cCollectionsEditView* view = openEdit();
        ASSERT_NE(view, nullptr);
        cCurrenciesInfoBar* bar = view->getCurrenciesBar();
        ASSERT_NE(bar, nullptr);

        // Too few stars for the slot: the bar's stars glow before the conversion page.
        click(kEditBuyX, kDeckY);
        frame();
        EXPECT_EQ(view->getDeckList()->getCount(), 1);
        ASSERT_TRUE(bar->getBankRequest().isPending());
        EXPECT_EQ(bar->getBankRequest().m_page, "conversion_page");
        EXPECT_EQ(bar->getBankRequest().m_counter, bar->getCounter("info_stars"));
        view->requestCoins();
        EXPECT_FLOAT_EQ(bar->getBankRequest().m_delay, 0.7f);
        EXPECT_EQ(bar->getBankRequest().m_page, "buy_page");
        EXPECT_EQ(bar->getBankRequest().m_counter, bar->getCounter("info_coins"));

        // A tap on the hero with a commander opens the view's own management view.
        cCommanderManagementView* management = view->getSlotManagementView();
        ASSERT_NE(management, nullptr);
        EXPECT_EQ(findSlotManagementView(), management);
        click(itemX(1), kCollectionY);
        frame();
        EXPECT_TRUE(g_dialogsManager->isOpen(management));
        EXPECT_EQ(management->getMode(), cCommanderManagementView::kFromCollection);
        EXPECT_EQ(management->getIndex(), 1);
    }

    class EditViewWithoutBarTest : public EditViewTest
    {
    protected:
        void SetUp() override
        {
            EditViewTest::SetUp();
            std::string layout = qmtest::readFile(dataFolder() + "game/collections_edit_view.xml");
            const size_t from = layout.find("<currencies_info_bar");
            const size_t to = layout.find("</currencies_info_bar>");
            ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
            layout.erase(from, to + std::string("</currencies_info_bar>").size() - from);
            writeData("game/collections_edit_view.xml", layout);
        }
    };

    TEST_F(EditViewWithoutBarTest, TheRequestsDoNothing)
    {
        cCollectionsEditView* view = openEdit();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getCurrenciesBar(), nullptr);
        view->requestStars();
        view->requestCoins();
        // The shown view answers for the bank all the same.
        EXPECT_TRUE(requestStarsFromEditView());
        EXPECT_TRUE(requestCoinsFromEditView());
        frame();
        EXPECT_TRUE(view->isVisible());
    }

    TEST_F(EditViewTest, WhileTheDeckDragsTheOtherListsAreNotUpdated)
    {
        giveCollection({hero(0)});
        m_state->setSlotHeroTower(1, hero(2, "friend_d"));
        giveCommander("friend_a");
        cCollectionsEditView* view = openEdit();
        ASSERT_NE(view, nullptr);
        press(itemX(0), kDeckY);
        frame();
        move(itemX(0), kDeckY - 25);
        frame();
        ASSERT_TRUE(view->getDeckManager()->isDeckDragging());
        cTowersListControl* others[] = {view->getCollectionList(), view->getFriendsList()};
        for (cTowersListControl* list : others)
            list->setNeedsRebuild(true);
        move(itemX(3), kDeckY - 60);
        frame();
        frame();
        for (cTowersListControl* list : others)
            EXPECT_TRUE(list->needsRebuild());

        // Dropped outside every list: the drag ends and the lists catch up.
        release(itemX(3), kDeckY - 60);
        frame();
        frame();
        EXPECT_FALSE(view->getDeckManager()->isDeckDragging());
        for (cTowersListControl* list : others)
            EXPECT_FALSE(list->needsRebuild());
        EXPECT_EQ(deckKind(1), 2);
    }

    TEST_F(EditViewTest, HintTwelveRunsAndCloseRestartsItUnlessDone)
    {
        cCollectionsEditView* view = openEdit();
        ASSERT_NE(view, nullptr);
        cTutorial* hint = tutorials().getTutorial(12);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getStep(), 1);
        EXPECT_TRUE(m_toolTip->isQueued(9) || m_toolTip->isTipShown(9));

        // Closing with nothing owned puts the hint back to its start and ends the shop's hint.
        tutorials().createTutorial(15);
        clickAndSettle(kEditCloseX, kEditButtonsY);
        EXPECT_EQ(hint->getStep(), 0);
        EXPECT_EQ(tutorials().getTutorial(15), nullptr);

        // A commander makes it done; closing leaves it so.
        giveCommander("friend_a");
        openEdit();
        EXPECT_TRUE(tutorials().isDone(12));
        clickAndSettle(kEditAcceptX, kEditButtonsY);
        EXPECT_TRUE(tutorials().isDone(12));
    }
}
