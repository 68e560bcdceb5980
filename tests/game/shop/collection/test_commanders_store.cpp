// The commanders store over a real profile: removing with the "DEL_" copy, inserting, friends
// joining and leaving (with and without a bots store), the battle lists through a whole battle,
// and a battle interrupted by closing the program, then resumed or undone by a fresh game state.
#include "commanderstestkit.h"

#include "common/commandersroster.h"
#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"

#include "logic/profile.h"

#include <new>

using commanderstest::CommandersTest;
using commanderstest::commanderOf;
using commanderstest::ownerOf;

namespace
{
    std::vector<std::string> ownersOf(const std::vector<cCommander>& list)
    {
        std::vector<std::string> owners;
        for (const cCommander& commander : list)
            owners.push_back(commander.m_owner.m_fuid);
        return owners;
    }

    // Counts the store's signals.
    struct sSignalCounter
    {
        void onAdded(uint32_t) { ++added; }
        void onRemoved(uint32_t) { ++removed; }
        int added = 0;
        int removed = 0;
    };

    class StoreTest : public CommandersTest
    {
    protected:
        StoreTest() : m_store(&loadState().getCommandersStore()) {}

        void fill(std::initializer_list<const char*> owners)
        {
            for (const char* owner : owners)
            {
                const unsigned at = m_store->getCommanderCount();
                m_store->insertCommander(&at, commanderOf(owner, 10.0f));
            }
        }
        std::string text(const char* name) const { return m_state->getString(name, "(absent)"); }
        // "commanders_count" and every entry's text are those of the collection.
        void expectValuesHoldTheCollection() const
        {
            const std::vector<cCommander>& list = m_store->getCommanders();
            ASSERT_EQ(m_state->getInt("commanders_count", -1), static_cast<int>(list.size()));
            for (size_t i = 0; i < list.size(); ++i)
                EXPECT_EQ(text(formatProfileKey1(kKeyCommander, static_cast<int>(i))), list[i].toText()) << i;
        }

        cCommandersStore* m_store;
    };
}

TEST_F(StoreTest, RemovingKeepsACopyOfTheLastKeyAndRewritesTheRest)
{
    fill({"1_a", "1_b", "1_c"});
    const std::string lastText = text("commander_2");
    const unsigned one = 1;
    m_store->removeCommander(&one);
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_c"}));
    EXPECT_EQ(m_state->getInt("commanders_count", -1), 2);
    EXPECT_EQ(text("commander_1"), commanderOf("1_c", 10.0f).toText());
    EXPECT_FALSE(m_state->hasString("commander_2"));
    EXPECT_EQ(text("DEL_commander_2"), lastText);

    const unsigned beyond = 2;
    m_store->removeCommander(&beyond);
    EXPECT_EQ(m_store->getCommanderCount(), 2u);

    m_state->deleteString("no_such_text");
    EXPECT_FALSE(m_state->hasString("DEL_no_such_text"));
    m_state->setStringValue("plain", "value");
    EXPECT_EQ(text("plain"), "value");
}

TEST_F(StoreTest, InsertingAtOrBeyondTheCountAndRefusingAnEmptyCommander)
{
    fill({"1_a"});
    const unsigned atCount = 1;
    m_store->insertCommander(&atCount, commanderOf("1_b"));
    const unsigned front = 0;
    m_store->insertCommander(&front, commanderOf("1_c"));
    const unsigned beyond = 4;
    m_store->insertCommander(&beyond, commanderOf("1_d"));
    m_store->insertCommander(&front, cCommander());
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_c", "1_a", "1_b"}));
    EXPECT_EQ(m_state->getInt("commanders_count", -1), 3) << "every entry counted is written";

    const cFriendInfo b = ownerOf("1_b");
    EXPECT_EQ(m_store->findCommander(&b), 2u);
    const cFriendInfo stranger = ownerOf("9_z");
    EXPECT_EQ(m_store->findCommander(&stranger), 3u);
    EXPECT_EQ(m_store->findCommander(nullptr), 3u);
    const unsigned two = 2;
    const unsigned three = 3;
    EXPECT_EQ(m_store->getCommander(&two)->m_owner.m_fuid, "1_b");
    EXPECT_EQ(m_store->getCommander(&three), nullptr);

    // The collection survives a restart; an unreadable text is left out.
    m_state->save();
    m_state->setString("commander_1", "x;y;z;w;1 2 3 4 5 0 70 ");
    Engine::cProfile::getInstance()->save();
    cGameState& reloaded = restart();
    EXPECT_EQ(ownersOf(reloaded.getCommandersStore().getCommanders()), (std::vector<std::string>{"1_c", "1_b"}));
}

// A change writes only the entries it moves while the profile's values are known to hold the
// collection; after a load that left a text out, after the roster wrote the values and after a
// battle's commanders came back, the next change writes them all. The owners' index follows
// the entries as they move.
TEST_F(StoreTest, TheProfileValuesAndTheOwnersFollowTheCollectionWhateverChangedItLast)
{
    fill({"1_a", "1_b", "1_c"});
    m_state->save();
    m_state->setString("commander_1", "x;y;z;w;1 2 3 4 5 0 70 ");
    Engine::cProfile::getInstance()->save();
    m_store = &restart().getCommandersStore();
    ASSERT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_c"}));
    fill({"1_d"});
    expectValuesHoldTheCollection();

    // The roster keeps the better commander of 1_a in the profile; the store still holds both.
    m_state->setInt("commanders_fix_10900", 1);
    const unsigned front = 0;
    m_store->insertCommander(&front, commanderOf("1_a", 5.0f));
    sCommandersRoster().rebuild();
    ASSERT_EQ(m_state->getInt("commanders_count", -1), 3);
    fill({"1_e"});
    expectValuesHoldTheCollection();

    const cFriendInfo a = ownerOf("1_a");
    const cFriendInfo e = ownerOf("1_e");
    ASSERT_EQ(m_store->findCommander(&a), 0u);
    EXPECT_EQ(m_store->getCommanders()[0].m_experience, 5.0f) << "the first of the owner's two";
    m_store->removeCommander(&front);
    EXPECT_EQ(m_store->findCommander(&a), 0u);
    EXPECT_EQ(m_store->getCommanders()[0].m_experience, 10.0f);
    EXPECT_EQ(m_store->findCommander(&e), 3u);
    const unsigned second = 1;
    m_store->insertCommander(&second, commanderOf("1_x"));
    EXPECT_EQ(m_store->findCommander(&e), 4u);
    expectValuesHoldTheCollection();

    // A battle's sold commanders come back over their owner's entry or after the others.
    m_store->startBattle();
    const cCommander soldC = commanderOf("1_c", 99.0f);
    const cCommander soldS = commanderOf("1_s", 7.0f);
    m_store->addSoldInBattle(&soldC);
    m_store->addSoldInBattle(&soldS);
    m_store->returnSoldCommanders();
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_x", "1_c", "1_d", "1_e", "1_s"}));
    EXPECT_EQ(m_store->getCommanders()[2].m_experience, 99.0f);
    const cFriendInfo s = ownerOf("1_s");
    EXPECT_EQ(m_store->findCommander(&s), 5u);
    fill({"1_f"});
    expectValuesHoldTheCollection();
}

TEST_F(StoreTest, FriendsJoiningAndLeavingGetAndLoseTheirCommanders)
{
    sSignalCounter counter;
    m_store->getCommanderAddedSignal().connect(&counter, &sSignalCounter::onAdded);
    m_store->getCommanderRemovedSignal().connect(&counter, &sSignalCounter::onRemoved);
    cFriendsInGameStore& friends = m_state->getFriendsInGameStore();
    fill({"1_a", "1_b"});
    m_state->setInt("commanders_additional", 2);

    friends.addFriend(ownerOf("1_c"));
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b", "1_c"}));
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 3);

    // A friend who already has a commander (here one that gained experience) keeps it; nothing
    // is added.
    const cFriendInfo a = ownerOf("1_a");
    m_store->onFriendAdded(a, m_store);
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b", "1_c"}));
    EXPECT_EQ(m_store->getCommanders()[0].m_experience, 10.0f);
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 3);
    EXPECT_EQ(counter.added, 1);

    // A bot bought takes its start values (the default content's bot 2: 250 experience, the
    // first skill at level 1).
    *m_store->getApplyBotStartValuesFlag() = true;
    m_store->onFriendAdded(ownerOf("bot_2"), m_store);
    *m_store->getApplyBotStartValuesFlag() = false;
    ASSERT_EQ(m_store->getCommanderCount(), 4u);
    EXPECT_EQ(m_store->getCommanders()[3].m_experience, 250.0f);
    EXPECT_EQ(m_store->getCommanders()[3].m_skillLevels[0], 1);
    m_store->onFriendAdded(ownerOf("bot_3"), m_store);
    EXPECT_EQ(m_store->getCommanders()[4].m_experience, 0.0f) << "without the flag, no start values";
    EXPECT_EQ(counter.added, 3);
    const unsigned last = 4;
    m_store->removeCommander(&last);

    EXPECT_TRUE(friends.removeFriend(ownerOf("1_c")));
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b", "bot_2"}));
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 4);
    EXPECT_EQ(counter.removed, 1);
    m_store->onFriendRemoved(ownerOf("9_nobody"), m_store);
    EXPECT_EQ(counter.removed, 1);

    m_store->getCommanderAddedSignal().disconnect(&counter, &sSignalCounter::onAdded);
    m_store->getCommanderRemovedSignal().disconnect(&counter, &sSignalCounter::onRemoved);
}

// The social network's friends list drops a friend without a word; listed again later, the
// friend finds the commander it had, wherever it sits, with the experience and the skills paid
// for. A list that shrank by more than the roster's margin loses no commander at the next start.
TEST_F(StoreTest, AFriendWhoLeavesALaterListAndReturnsKeepsItsCommander)
{
    cFriendsInGameStore& friends = m_state->getFriendsInGameStore();
    const std::vector<cFriendInfo> everyone{ownerOf("1_a"), ownerOf("1_b"), ownerOf("1_c")};
    friends.setFriends(everyone);
    ASSERT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b", "1_c"}));
    // 1_a trained: experience and a skill level bought; 1_c's commander went into a deck hero.
    cCommander trained = commanderOf("1_a", 120.0f, 1);
    const unsigned skill = 2;
    const unsigned level = 3;
    trained.setSkillLevel(&skill, &level);
    const unsigned front = 0;
    const unsigned last = 2;
    m_store->removeCommander(&front);
    m_store->insertCommander(&front, trained);
    const cCommander carried = m_store->getCommanders()[2];
    m_state->setSlotHeroTower(1, cHeroTowerProperties(1, 0.0f, 0, 0, &carried));
    m_store->removeCommander(&last);
    const int shown = m_state->getInt("commanders_additional", -1);

    friends.setFriends({ownerOf("1_b")});
    friends.setFriends(everyone);
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b"}))
        << "a second commander of a friend whose commander sits in a hero tower";
    EXPECT_EQ(m_store->getCommanders()[0].toText(), trained.toText());
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), shown);

    // 150 commanders and a list that fell to one friend: the next start reads every one.
    friends.setFriends({ownerOf("1_b")});
    for (int i = 0; i < 150; ++i)
        fill({("2_" + std::to_string(i)).c_str()});
    friends.save();
    ASSERT_TRUE(m_state->save());
    cGameState& reloaded = restart();
    EXPECT_EQ(reloaded.getCommandersStore().getCommanderCount(), 152u);
    EXPECT_EQ(reloaded.getCommandersStore().getCommanders()[0].toText(), trained.toText());
}

TEST_F(StoreTest, WithoutABotsStoreAFriendAddedAgainKeepsItsCommander)
{
    fill({"1_a", "1_b"});
    m_state->setInt("commanders_additional", 2);
    // The game state owns its bots store for its whole life: end that one in place for the
    // while, and make it again in the same storage.
    cBotsStore& bots = m_state->getBotsStore();
    bots.~cBotsStore();
    ASSERT_EQ(cBotsStore::getInstance(), nullptr);
    m_store->onFriendAdded(ownerOf("1_a"), m_store);
    m_store->onFriendAdded(ownerOf("1_z"), m_store);
    new (&bots) cBotsStore();
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b"}));
    EXPECT_EQ(m_store->getCommanders()[0].m_experience, 10.0f);
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 2);
}

TEST_F(StoreTest, ABattleRecordsSoldAndDestroyedCommandersAndReturnsThem)
{
    fill({"1_a", "1_b"});
    m_store->startBattle();
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 1);
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_count", -1), 2);
    EXPECT_EQ(ownersOf(m_store->getAssignedInBattle()), (std::vector<std::string>{"1_a", "1_b"}));

    // With the save flag 1 the snapshot is the profile's, whatever the store holds.
    m_state->setString("commander_assigned_in_battle_1", commanderOf("1_q").toText().c_str());
    EXPECT_EQ(ownersOf(m_store->getAssignedInBattle()), (std::vector<std::string>{"1_a", "1_q"}));
    m_state->setInt("commanders_assigned_in_battle_save", 0);
    EXPECT_EQ(ownersOf(m_store->getAssignedInBattle()), (std::vector<std::string>{"1_a", "1_b"}));

    cCommander sold = commanderOf("1_a", 55.0f, 1);
    m_store->addSoldInBattle(&sold);
    const cCommander empty;
    m_store->addSoldInBattle(&empty);
    EXPECT_EQ(m_state->getInt("commanders_sold_in_battle_count", -1), 1);

    const bool keep = false;
    const bool forget = true;
    m_store->setDestroyedInBattle(&sold, &keep);
    const cCommander hero = commanderOf("1_h", 5.0f);
    m_store->setDestroyedInBattle(&hero, &keep);
    m_store->setDestroyedInBattle(&sold, &forget);
    EXPECT_EQ(ownersOf(m_store->getDestroyedInBattle()), (std::vector<std::string>{"1_h"}));
    EXPECT_EQ(m_state->getInt("commanders_destroyed_in_battle_count", -1), 1);
    EXPECT_EQ(text("commander_destroyed_in_battle_0"), hero.toText());

    m_store->returnSoldCommanders();
    m_store->returnDestroyedCommanders();
    EXPECT_EQ(ownersOf(m_store->getCommanders()), (std::vector<std::string>{"1_a", "1_b", "1_h"}));
    EXPECT_EQ(m_store->getCommanders()[0].m_experience, 55.0f) << "the sold copy overwrote its owner's entry";
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 3);
    EXPECT_EQ(m_state->getInt("commanders_sold_in_battle_count", -1), 0);
    EXPECT_EQ(m_state->getInt("commanders_destroyed_in_battle_count", -1), 0);
    EXPECT_TRUE(m_store->getSoldInBattle().empty());

    m_store->clearBattleLists();
    EXPECT_TRUE(m_store->getAssignedInBattle().empty());
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_count", -1), 0);
}

TEST_F(StoreTest, AnInterruptedBattleIsResumedOrUndoneByAFreshGameState)
{
    fill({"1_a", "1_b"});
    m_state->save();
    m_store->startBattle();
    // During the battle the tower of 1_a is sold and the tower of 1_b destroyed; both left the
    // collection when they were placed.
    cCommander soldA = commanderOf("1_a", 20.0f);
    cCommander lostB = commanderOf("1_b", 30.0f);
    const bool keep = false;
    m_store->addSoldInBattle(&soldA);
    m_store->setDestroyedInBattle(&lostB, &keep);
    const unsigned first = 0;
    m_store->removeCommander(&first);
    m_store->removeCommander(&first);
    m_state->save();

    // Resumed from the mission save: the battle lists come back.
    {
        cCommandersStore& store = restart().getCommandersStore();
        EXPECT_TRUE(store.getCommanders().empty());
        store.reloadBattleLists();
        EXPECT_EQ(ownersOf(store.getSoldInBattle()), (std::vector<std::string>{"1_a"}));
        EXPECT_EQ(ownersOf(store.getDestroyedInBattle()), (std::vector<std::string>{"1_b"}));
        EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 0);
        EXPECT_EQ(ownersOf(store.getAssignedInBattle()), (std::vector<std::string>{"1_a", "1_b"}));
        store.returnSoldCommanders();
        store.returnDestroyedCommanders();
        EXPECT_EQ(store.getCommanders()[1].m_experience, 30.0f);
    }

    // Undone instead: the snapshot of the battle's start goes back into the collection.
    m_state->setInt("commanders_assigned_in_battle_save", 1);
    m_state->save();
    cCommandersStore& store = restart().getCommandersStore();
    store.restoreAssignedInBattle();
    EXPECT_EQ(ownersOf(store.getCommanders()), (std::vector<std::string>{"1_a", "1_b"}));
    EXPECT_EQ(store.getCommanders()[0].m_experience, 10.0f);
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 2);
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 0);
    store.restoreAssignedInBattle();
    EXPECT_EQ(store.getCommanderCount(), 2u) << "a second call finds the flag cleared";
}
