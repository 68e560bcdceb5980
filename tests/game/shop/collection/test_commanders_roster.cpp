// The commanders roster over a real profile: the best commander of each owner kept across the
// collection, the deck slots and the hero collection (slot ids read as the game state reads
// them), the hero collection written reversed, stale texts deleted with their "DEL_" copies, the
// one-time repair; a whole battle's commanders reloaded by a fresh game state; and thousands of
// owners at the readers' bounds.
#include "commanderstestkit.h"

#include "common/commandersroster.h"
#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"

#include "file/filemanager.h"
#include "logic/profile.h"
#include "logic/properties.h"

#include <algorithm>
#include <map>
#include <sstream>

using commanderstest::CommandersTest;
using commanderstest::commanderOf;
using commanderstest::ownerOf;

namespace
{
    struct sPlaced
    {
        const char* owner; // "" for a tower without a commander
        float experience;
        int slotId = 0;    // deck slots only
    };

    cHeroTowerProperties towerOf(int kind, const sPlaced& placed)
    {
        const cCommander commander = *placed.owner ? commanderOf(placed.owner, placed.experience) : cCommander();
        return cHeroTowerProperties(kind, 0.0f, 0, 0, &commander);
    }

    class RosterTest : public CommandersTest
    {
    protected:
        RosterTest() { loadState(); }

        void writeProfile(const std::vector<sPlaced>& collection, const std::vector<sPlaced>& deck,
                          const std::vector<sPlaced>& heroCollection)
        {
            for (size_t i = 0; i < collection.size(); ++i)
                m_state->setString(formatProfileKey1(kKeyCommander, static_cast<int>(i)),
                                   commanderOf(collection[i].owner, collection[i].experience).toText().c_str());
            m_state->setInt("commanders_count", static_cast<int>(collection.size()));
            for (size_t i = 0; i < deck.size(); ++i)
            {
                m_state->setInt(formatProfileKey1(kKeyHeroTowerSlotId, static_cast<int>(i)), deck[i].slotId);
                m_state->setString(formatProfileKey1(kKeyHeroTowerSlot, static_cast<int>(i)),
                                   towerOf(static_cast<int>(i), deck[i]).toString().c_str());
            }
            m_state->setInt("hero_towers_count", static_cast<int>(deck.size()));
            for (size_t i = 0; i < heroCollection.size(); ++i)
                m_state->setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, static_cast<int>(i)),
                                   towerOf(10 + static_cast<int>(i), heroCollection[i]).toString().c_str());
            m_state->setInt("hero_towers_in_collection", static_cast<int>(heroCollection.size()));
        }

        // The commanders collection's owners as written.
        std::vector<std::string> collectionOwners() const
        {
            std::vector<std::string> owners;
            for (int i = 0; i < m_state->getInt("commanders_count", 0); ++i)
            {
                cCommander commander;
                commander.fromText(m_state->getString(formatProfileKey1(kKeyCommander, i), nullptr));
                owners.push_back(commander.m_owner.m_fuid);
            }
            return owners;
        }

        // "id:kind:owner" of each written deck slot, or "kind:owner" of each hero collection tower.
        std::vector<std::string> towers(int countKey, int textKey, int idKey) const
        {
            std::vector<std::string> out;
            for (int i = 0; i < m_state->getInt(getProfileKeyName(countKey), 0); ++i)
            {
                cHeroTowerProperties tower;
                tower.fromString(m_state->getString(formatProfileKey1(textKey, i), nullptr));
                std::string entry = std::to_string(tower.m_kind) + ":" +
                                    (tower.m_commander.m_kind ? tower.m_commander.m_owner.m_fuid : std::string());
                if (idKey >= 0)
                    entry = std::to_string(m_state->getInt(formatProfileKey1(idKey, i), -1)) + ":" + entry;
                out.push_back(entry);
            }
            return out;
        }
        std::vector<std::string> deckTowers() const { return towers(kKeyHeroTowersCount, kKeyHeroTowerSlot, kKeyHeroTowerSlotId); }
        std::vector<std::string> heroTowers() const
        {
            return towers(kKeyHeroTowersInCollection, kKeyHeroTowersInCollectionSlot, -1);
        }
    };
}

TEST_F(RosterTest, EveryOwnerKeepsItsBestCommanderOnce)
{
    struct sCase
    {
        const char* name;
        std::vector<sPlaced> collection;
        std::vector<sPlaced> deck;
        std::vector<sPlaced> heroCollection;
        std::vector<std::string> collectionAfter;
        std::vector<std::string> deckAfter;
        std::vector<std::string> heroesAfter;
    };
    const sCase cases[] = {
        {"the deck's copy has more experience", {{"1_a", 50}, {"1_b", 5}}, {{"1_a", 80, 1}}, {},
         {"1_b"}, {"1:0:1_a"}, {}},
        {"equal twins in the collection", {{"1_a", 10}, {"1_a", 10}}, {}, {}, {"1_a"}, {}, {}},
        {"a deck slot beats the hero collection on a tie", {}, {{"1_a", 30, 1}}, {{"1_a", 30}},
         {}, {"1:0:1_a"}, {"10:"}},
        {"the hero collection's copy has more experience", {}, {{"1_a", 30, 1}}, {{"1_a", 90}},
         {}, {"1:0:"}, {"10:1_a"}},
        // Stored ids 1, 0, 2: the second tower takes the next free id, so none is lost.
        {"slot ids 1, 0, 2", {}, {{"1_a", 1, 1}, {"1_b", 2, 0}, {"1_c", 3, 2}}, {},
         {}, {"1:0:1_a", "2:1:1_b", "3:2:1_c"}, {}},
        {"the hero collection written reversed", {}, {}, {{"1_a", 1}, {"", 0}, {"1_c", 3}},
         {}, {}, {"12:1_c", "11:", "10:1_a"}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::cProperties::clearAllValues();
        m_state->setInt("commanders_fix_10900", 1);
        writeProfile(c.collection, c.deck, c.heroCollection);
        sCommandersRoster().rebuild();
        EXPECT_EQ(collectionOwners(), c.collectionAfter);
        EXPECT_EQ(m_state->getInt("commanders_additional", -1), static_cast<int>(c.collectionAfter.size()));
        EXPECT_EQ(deckTowers(), c.deckAfter);
        EXPECT_EQ(heroTowers(), c.heroesAfter);
    }

    // The reversed collection comes back in order when the game state reads it.
    Engine::cProperties::clearAllValues();
    m_state->setInt("commanders_fix_10900", 1);
    writeProfile({}, {}, {{"1_a", 1}, {"1_b", 2}, {"1_c", 3}});
    Engine::cProfile::getInstance()->save();
    cGameState& reloaded = restart();
    ASSERT_EQ(reloaded.getCollectionHeroTowersCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reloaded.getCollectionHeroTower(i)->m_kind, 10 + i);
}

TEST_F(RosterTest, StaleCommanderTextsLeaveOnlyTheirDeletedCopies)
{
    Engine::cProperties::clearAllValues();
    m_state->setInt("commanders_fix_10900", 1);
    writeProfile({{"1_a", 1}, {"1_a", 1}, {"1_b", 1}}, {}, {});
    // Texts beyond the count are read too (up to 100 beyond the friends), and written back.
    m_state->setString("commander_5", commanderOf("1_e", 1).toText().c_str());
    m_state->setString("commander_103", commanderOf("1_z", 1).toText().c_str());
    sCommandersRoster().rebuild();
    EXPECT_EQ(collectionOwners(), (std::vector<std::string>{"1_a", "1_b", "1_e"}));
    EXPECT_FALSE(m_state->hasString("commander_3"));
    EXPECT_FALSE(m_state->hasString("commander_5"));
    EXPECT_EQ(m_state->getString("DEL_commander_5", ""), commanderOf("1_e", 1).toText());
    EXPECT_TRUE(m_state->hasString("commander_103")) << "beyond 99 after the count: untouched";
}

TEST_F(RosterTest, TheRepairGivesFriendsWithoutACommanderOneOnlyOnce)
{
    Engine::cProperties::clearAllValues();
    writeProfile({{"1_a", 1}}, {{"1_b", 2, 1}}, {});
    m_state->setInt("friends_in_game_count", 3);
    for (int i = 0; i < 3; ++i)
    {
        std::ostringstream text;
        ownerOf(i == 0 ? "1_a" : i == 1 ? "1_b" : "1_c").writeToStream(text);
        m_state->setString(formatProfileKey1(kKeyFriendInGame, i), text.str().c_str());
    }
    m_state->setInt("commanders_fix_10800", 1);
    m_state->setInt("commanders_assigned_in_battle_save", 1);
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    Engine::iFile* save = files->createFile(getMissionSavePath(), true);
    ASSERT_NE(save, nullptr);
    save->write("x", 1);
    delete save;
    ASSERT_TRUE(files->fileExists(getMissionSavePath()));

    sCommandersRoster().rebuild();
    EXPECT_EQ(collectionOwners(), (std::vector<std::string>{"1_a", "1_c"}));
    EXPECT_EQ(m_state->getInt("commanders_additional", -1), 2);
    EXPECT_EQ(m_state->getInt("commanders_fix_10900", -1), 1);
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 0);
    EXPECT_FALSE(files->fileExists(getMissionSavePath())) << "an old profile's mission save is dropped";
    cCommander fresh;
    ASSERT_TRUE(fresh.fromText(m_state->getString("commander_1", nullptr)));
    EXPECT_EQ(fresh.m_level, 0u);

    // Once done, never again: a friend without a commander stays without one.
    m_state->deleteString("commander_1");
    m_state->setInt("commanders_count", 1);
    m_state->setInt("commanders_assigned_in_battle_save", 1);
    sCommandersRoster().rebuild();
    EXPECT_EQ(collectionOwners(), (std::vector<std::string>{"1_a"}));
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 1);
}

// Three commanders and a deck hero holding a fourth go through a battle: one sold, one
// destroyed, both returned, the roster rebuilt and the game saved. A fresh game state over the
// same profile finds every owner exactly once, with its experience and skills.
TEST_F(RosterTest, ABattlesCommandersReloadOnceEachWithTheirExperienceAndSkills)
{
    cCommandersStore& store = m_state->getCommandersStore();
    std::map<std::string, cCommander> expected;
    for (const char* owner : {"1_a", "1_b", "1_c", "1_d"})
    {
        cCommander commander = commanderOf(owner, 100.0f + static_cast<float>(owner[2]), 1);
        commander.m_skillLevels[owner[2] - 'a'] = 3;
        expected[owner] = commander;
    }
    for (const char* owner : {"1_a", "1_b", "1_c"})
    {
        const unsigned at = store.getCommanderCount();
        store.insertCommander(&at, expected[owner]);
    }
    m_state->setSlotHeroTower(1, cHeroTowerProperties(2, 0.0f, 0, 1, &expected["1_d"]));
    m_state->save();

    store.startBattle();
    // The tower of 1_a is sold; the deck hero's tower (1_d) is destroyed.
    store.addSoldInBattle(&expected["1_a"]);
    const bool keep = false;
    store.setDestroyedInBattle(&expected["1_d"], &keep);
    store.returnSoldCommanders();
    store.returnDestroyedCommanders();
    sCommandersRoster().rebuild();
    m_state->save();

    cGameState& reloaded = restart();
    std::map<std::string, int> seen;
    auto check = [&](const cCommander& commander) {
        if (commander.m_kind == 0)
            return;
        const std::string& owner = commander.m_owner.m_fuid;
        ++seen[owner];
        ASSERT_TRUE(expected.count(owner)) << owner;
        EXPECT_EQ(commander.m_experience, expected[owner].m_experience) << owner;
        EXPECT_EQ(commander.m_level, expected[owner].m_level) << owner;
        EXPECT_EQ(commander.m_skillLevels, expected[owner].m_skillLevels) << owner;
    };
    for (const cCommander& commander : reloaded.getCommandersStore().getCommanders())
        check(commander);
    for (const auto& [slot, tower] : reloaded.getSlotHeroTowers())
        check(tower.m_commander);
    for (int i = 0; i < reloaded.getCollectionHeroTowersCount(); ++i)
        check(reloaded.getCollectionHeroTower(i)->m_commander);
    EXPECT_EQ(seen, (std::map<std::string, int>{{"1_a", 1}, {"1_b", 1}, {"1_c", 1}, {"1_d", 1}}));
    EXPECT_EQ(reloaded.getSlotHeroTower(1).m_kind, 2) << "the deck hero's tower stays";
}

// Counts of a damaged profile near the int range must not keep the readers looping.
TEST_F(RosterTest, DamagedCountsAreReadWithinBounds)
{
    Engine::cProperties::clearAllValues();
    m_state->setInt("commanders_fix_10900", 1);
    writeProfile({{"1_a", 1}}, {{"1_b", 2, 1}}, {{"1_c", 3}});
    for (const char* count : {"friends_in_game_count", "commanders_count", "hero_towers_count", "hero_towers_in_collection",
                              "commanders_assigned_in_battle_count"})
        m_state->setInt(count, 2147483647);
    m_state->setInt("commanders_assigned_in_battle_save", 1);
    sCommandersRoster().rebuild();
    EXPECT_EQ(collectionOwners(), (std::vector<std::string>{"1_a"}));
    m_state->setInt("commanders_count", 2147483647);
    cCommandersStore& store = m_state->getCommandersStore();
    store.loadCommanders();
    EXPECT_EQ(store.getCommanderCount(), 1u);
    EXPECT_EQ(store.getAssignedInBattle().size(), 0u);
    m_state->load();
    EXPECT_LE(m_state->getSlotHeroTowers().size(), 1024u);
}

// A profile at the readers' bounds: 4,000 commanders, a thousand deck heroes and a thousand
// hero collection towers whose commanders' owners are among them. Each owner keeps its best copy,
// ties going to the collection.
TEST_F(RosterTest, ThousandsOfOwnersEachKeepTheirBestCommander)
{
    Engine::cProperties::clearAllValues();
    m_state->setInt("commanders_fix_10900", 1);
    // The collection is read up to 100 texts beyond the friends' count.
    m_state->setInt("friends_in_game_count", 4000);
    std::vector<std::string> owners;
    for (int i = 0; i < 4000; ++i)
        owners.push_back("1_o" + std::to_string(i));
    std::vector<sPlaced> collection, deck, heroCollection;
    for (int i = 0; i < 4000; ++i)
        collection.push_back({owners[i].c_str(), 10.0f});
    for (int i = 0; i < 1000; ++i)
    {
        // Odd ones beat the collection's copy, even ones lose to it.
        heroCollection.push_back({owners[i].c_str(), i % 2 ? 20.0f : 5.0f});
        // Equal to the collection's copy, which comes first.
        deck.push_back({owners[1000 + i].c_str(), 10.0f, i + 1});
    }
    writeProfile(collection, deck, heroCollection);
    sCommandersRoster().rebuild();

    const std::vector<std::string> kept = collectionOwners();
    ASSERT_EQ(kept.size(), 3500u);
    EXPECT_EQ(kept[0], "1_o0");
    EXPECT_EQ(kept[1], "1_o2");
    EXPECT_EQ(kept[500], "1_o1000");
    EXPECT_EQ(kept.back(), "1_o3999");
    const std::vector<std::string> slots = deckTowers();
    ASSERT_EQ(slots.size(), 1000u);
    EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](const std::string& entry) { return entry.back() == ':'; }))
        << "every deck hero lost its commander to the collection";
    // Written in the reverse of the profile's order: tower 999 (odd, kept) first.
    const std::vector<std::string> heroes = heroTowers();
    ASSERT_EQ(heroes.size(), 1000u);
    EXPECT_EQ(heroes[0], "1009:1_o999");
    EXPECT_EQ(heroes[1], "1008:");
    EXPECT_EQ(std::count_if(heroes.begin(), heroes.end(), [](const std::string& entry) { return entry.back() != ':'; }), 500);
}
