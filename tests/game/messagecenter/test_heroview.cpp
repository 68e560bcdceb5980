// The hero-management view opened from a friend's message: the friend's commander wins over a
// hero of the collection that carries it; an owner without either opens nothing.
#include "messagecentertestkit.h"

#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/friendinfo.h"
#include "common/herotowerproperties.h"
#include "shop/collection/commandermanagementview.h"
#include "ui/dialogsmanager.h"

namespace
{
    using namespace messagecentertest;

    class HeroViewTest : public MessageCenterTest
    {
    protected:
        // The shop data must be on disk before the test calls start(), which loads the content;
        // this set-up leaves that call to the test.
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            copyGameData("shop");
        }

        // Only the owner's id is filled in, since the test looks commanders up by owner; the other
        // fields keep their defaults.
        static cCommander commanderOf(const std::string& owner)
        {
            cFriendInfo info;
            info.m_fuid = owner;
            return cCommander(&info);
        }

        // The view on top of the dialog stack, or null.
        cCommanderManagementView* openView()
        {
            // Both emptiness checks come before back(), which is undefined on an empty container.
            // A different dialog on top also gives null, through the cast.
            const auto& layers = g_dialogsManager->getLayers();
            return layers.empty() || layers.back().empty() ? nullptr : dynamic_cast<cCommanderManagementView*>(layers.back().back());
        }
    };

    TEST_F(HeroViewTest, TheFriendsCommanderWinsOverACollectionHeroCarryingIt)
    {
        start();
        const cCommander alice = commanderOf("alice"), bob = commanderOf("bob");
        // Alice is both second in the collection (index 1, kind 1) and first in the commanders
        // store. Index 0 with kind -1 below can therefore only come from the store.
        m_state->insertCollectionHeroTower(0, cHeroTowerProperties(2, 1.0f, 0, 0, &bob));
        m_state->insertCollectionHeroTower(1, cHeroTowerProperties(1, 1.0f, 0, 0, &alice));
        const unsigned first = 0;
        m_state->getCommandersStore().insertCommander(&first, alice);

        openHeroManagementView("nobody");
        EXPECT_EQ(openView(), nullptr);

        openHeroManagementView("alice");
        cCommanderManagementView* view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getMode(), cCommanderManagementView::kFromCommanders);
        EXPECT_EQ(view->getIndex(), 0);
        EXPECT_EQ(view->getHero().m_kind, -1) << "the commander alone, on no tower";
        EXPECT_EQ(view->getLocked(), 1);
        EXPECT_TRUE(view->m_deleteOnClose);
        // The view goes away once closed, so the pointer is fetched again after the frame.
        view->close();
        managerFrame();

        // Bob is only in the collection. His index is 0 as Alice's was, so the mode and kind 2
        // tell the two apart.
        openHeroManagementView("bob");
        view = openView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getMode(), cCommanderManagementView::kFromCollection);
        EXPECT_EQ(view->getIndex(), 0);
        EXPECT_EQ(view->getHero().m_kind, 2);
    }
}
