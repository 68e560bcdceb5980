// The collections column's set-up: the shop over the selection screen's fixture (default content,
// game state over a profile in the case's folder, hint bubbles), opened on its collections tab,
// and drags pushed through SDL between the default layout's three lists.
#pragma once

#include "goalstestkit.h"

#include "common/commandersstore.h"
#include "common/profilekeys.h"
#include "common/shellstate.h"
#include "shell/appmodes.h"
#include "controls/suppliescontrol.h"
#include "ui/dialogsmanager.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "shop/collection/herodeckmanager.h"
#include "shop/herotowerscollectionpage.h"
#include "shop/shopextendedview.h"
#include "ui/guilistadv.h"
#include "ui/templatedialog.h"
#include "ui/tabbedcontrol.h"

#include <memory>

namespace collectionstest
{
    using namespace goalstest;

    // Where the default layout puts the lists: the middle of item i of each row.
    constexpr int kCollectionY = 150 + 48, kDeckY = 290 + 48, kFriendsY = 432 + 48;
    constexpr int itemX(int i) { return 60 + 110 * i + 48; }
    // The middle of the "move" button.
    constexpr int kMoveX = 420 + 90, kMoveY = 310 + 28;

    class CollectionsTest : public GoalsTest
    {
    protected:
        void SetUp() override
        {
            GoalsTest::SetUp();
            // The shop leaves and enters modes through the shell's switch, as in the program.
            installShellModeSwitch();
            copyGameData("shop");
            writeContent();
            startGoals();
            m_supplies = std::make_unique<cSuppliesControl>();
            setSuppliesControl(m_supplies.get());
            m_shop = new cShopExtendedView();
            setModeScreen(kModeShop, m_shop);
        }

        void TearDown() override
        {
            if (appMode == kModeShop)
                unloadMode(kModeShop);
            setModeScreen(kModeShop, nullptr);
            delete m_shop;
            appMode = kModeNone;
            setSuppliesControl(nullptr);
            m_supplies.reset();
            GoalsTest::TearDown();
        }

        // Changes to the copied content, before it starts.
        virtual void writeContent() {}

        // The shop from the selection screen on the collections tab, one frame run.
        void openCollections()
        {
            appMode = kModeSelection;
            m_state->setString(getProfileKeyName(kKeyShopLastOpenedPage), "collections");
            m_shop->setReturnMode(kModeSelection);
            m_shop->setBetweenMissions(false);
            setAppMode(kModeShop, false);
            for (int i = 0; i < 100 && !m_shop->loadPending(); ++i)
            {
            }
            // The shop's appear effect runs out before it takes clicks.
            for (int i = 0; i < 30; ++i)
                step();
        }

        // One frame of the dialogs (the shop, or what is shown over it), as the shell runs it.
        void frame()
        {
            beginFrame();
            g_dialogsManager->update(1.0f / 60.0f);
            g_dialogsManager->render();
            m_renderer->flush();
        }

        // One step of the dialogs without drawing (drawing through the device costs many times
        // their logic): for the waits on fades and effects.
        void step()
        {
            readInput();
            g_dialogsManager->update(1.0f / 60.0f);
        }

        // A press at one point, a pull upwards out of the list, a move to the other point held
        // there, and the release.
        void drag(int fromX, int fromY, int toX, int toY)
        {
            press(fromX, fromY);
            frame();
            move(fromX, fromY - 25);
            frame();
            move(toX, toY);
            frame();
            frame();
            release(toX, toY);
            frame();
            frame();
        }

        void click(int x, int y)
        {
            clickWith(x, y, [&] { frame(); });
        }

        // A tap on a hero without a commander opens that list's invite view over the page; its
        // close button (the view is 640 x 480 in the middle of the screen) hides it again.
        void closeInviteOf(cTowersListControl& list)
        {
            ASSERT_NE(list.getInviteView(), nullptr);
            EXPECT_TRUE(list.getInviteView()->isVisible());
            // Its appear effect runs out before it takes clicks.
            for (int i = 0; i < 30; ++i)
                step();
            click(160 + 500 + 60, 80 + 12 + 22);
            for (int i = 0; i < 30; ++i)
                step();
            EXPECT_FALSE(list.getInviteView()->isVisible());
        }

        // The friends list's commander pressed and dragged (its press selects it).
        void dragCommander(int index, int toX, int toY)
        {
            drag(itemX(index), kFriendsY, toX, toY);
        }

        cHeroTowersCollectionPage* page() { return cHeroTowersCollectionPage::getInstance(); }
        cHeroDeck& deck() { return *static_cast<cHeroDeck*>(page()->getDeckList()); }
        cHeroCollection& collection() { return *static_cast<cHeroCollection*>(page()->getCollectionList()); }
        cCommandersCollection& friends() { return *static_cast<cCommandersCollection*>(page()->getFriendsList()); }

        // Heroes put straight into the game state's collection (as a won mission leaves them).
        void giveCollection(std::initializer_list<cHeroTowerProperties> heroes)
        {
            int i = 0;
            for (const cHeroTowerProperties& hero : heroes)
                m_state->insertCollectionHeroTower(i++, hero);
            m_state->setInt("hero_towers_in_collection_additional", i);
        }

        // A free commander of the store, owned by that friend.
        void giveCommander(const std::string& owner)
        {
            cCommander commander;
            commander.m_kind = 1;
            commander.m_owner.m_fuid = owner;
            const unsigned at = m_state->getCommandersStore().getCommanderCount();
            m_state->getCommandersStore().insertCommander(&at, commander);
            m_state->setInt(getProfileKeyName(kKeyCommandersAdditional), m_state->getInt(getProfileKeyName(kKeyCommandersAdditional), 0) + 1);
        }

        int deckKind(int slot) { return m_state->getSlotHeroTower(slot).m_kind; }
        std::string deckCommander(int slot) { return m_state->getSlotHeroTower(slot).m_commander.m_owner.m_fuid; }
        int collectionKind(int i)
        {
            const cHeroTowerProperties* hero = m_state->getCollectionHeroTower(i);
            return hero ? hero->m_kind : -2;
        }
        std::string storeOwner(unsigned i)
        {
            const cCommander* commander = m_state->getCommandersStore().getCommander(&i);
            return commander ? commander->m_owner.m_fuid : "";
        }

        std::unique_ptr<cSuppliesControl> m_supplies;
        cShopExtendedView* m_shop = nullptr;
    };
}
