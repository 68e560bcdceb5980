// The game state over a real profile store in the case's folder: new-profile values, the
// version upgrade, slot and collection records as they load and save, world stars and scores,
// the battle's hero list, the damaged-profile path, and a whole profile saved and reloaded.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"

#include "debug.h"
#include "textencoding.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <list>
#include <map>
#include <utility>
#include <unistd.h>
#include <vector>

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

namespace
{
    // Builds a hero record whose constructor gets the number of characters in the path, so "0/1"
    // passes 3. The path itself is not a constructor argument and is set afterwards; keep both in
    // step, or the record contradicts itself.
    cHeroTowerProperties record(int kind, int rank = 0, const char* path = "")
    {
        cHeroTowerProperties tower(kind, 0.0f, static_cast<int>(std::string(path).size()), rank, nullptr);
        tower.m_path = path;
        return tower;
    }

    // Builds a commander with values away from plain zeros, so that a save and reload has
    // something to lose. The picture's path holds a ';' on purpose: the record texts use that
    // character themselves, and the reload test checks that the path comes back whole.
    cCommander commanderOf(const char* fuid)
    {
        cFriendInfo owner;
        owner.m_fuid = fuid;
        owner.m_name = "Friend";
        owner.m_email.clear();
        owner.m_pictureUrl = "pics/a;b.png";
        cCommander commander(&owner);
        commander.m_level = 3;
        commander.m_experience = 12.5f;
        commander.m_skillLevels[2] = 4;
        return commander;
    }

    // The list sits at file level because the source handed to the game state is a function
    // without arguments, which can't carry a list of its own. A test fills it before registering
    // battleHeroes().
    std::vector<cHeroTowerProperties> s_battleHeroes;
    const std::vector<cHeroTowerProperties>* battleHeroes()
    {
        return &s_battleHeroes;
    }

    // The damages the dialogs were shown with, in order.
    std::vector<iDefectiveProfileDialog::eDamage> s_dialogsShown;
    // Stands in for the real dialog and logs the damage when shown, not when set. setDamage()
    // therefore has to come before show(); a dialog shown without it would be logged as
    // kListRestored. The log lives outside the class, so it can be read without a pointer to the
    // dialog.
    class cCountingDialog : public iDefectiveProfileDialog
    {
    public:
        void setDamage(eDamage damage) override { m_damage = damage; }
        void show() override { s_dialogsShown.push_back(m_damage); }

    private:
        eDamage m_damage = kListRestored;
    };
    // Creates a new dialog at each call and keeps no pointer to it, so deleting it is up to the
    // caller.
    iDefectiveProfileDialog* makeCountingDialog()
    {
        return new cCountingDialog();
    }
}

TEST_F(ProgressTest, ANewProfileGetsItsStartingValuesAndIsSavedAtOnce)
{
    cGameState& state = loadState();
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getName(), "default_user");
    EXPECT_TRUE(m_files->fileExists(profile->getProfileFilePath())) << "a new profile is stored at once";

    EXPECT_EQ(state.getCoins(), 200) << "start_coins of the default settings";
    EXPECT_EQ(state.getStars(), 0);
    EXPECT_EQ(state.getSpeedUpFactor(), 6);
    EXPECT_FALSE(state.isGameVersionUpgraded());
    EXPECT_TRUE(state.isLoaded());
    // Day 20513 is 1 March 2026: 56 years of 365 days plus 14 leap days make 20454, and January
    // and February add 59.
    EXPECT_EQ(state.getLong("LAST_PLAY_DAY", -1), 20513) << "Unix day of the manual clock";
    EXPECT_EQ(state.getInt("unlocked_worlds", -1), 1);
    EXPECT_EQ(state.getInt("game_version", -1), 10600);
    EXPECT_EQ(state.getInt("ads_disabled", -1), 1);
    EXPECT_EQ(state.getInt("is_first_launch", -1), 1);
    EXPECT_EQ(state.getInt("tutorial_available", -1), 0);
    EXPECT_STREQ(state.getString("shop_last_opened_page", "none"), "towers");
    // The configuration's last mission: the default worlds' five missions.
    EXPECT_EQ(state.getInt("world_0_missions_count", -1), 5);
    EXPECT_EQ(state.getInt("world_1_missions_count", -1), 5);
    // The tournament world comes last, with its three missions, coming soon.
    EXPECT_EQ(state.getInt("world_300_missions_count", -1), 3);
    // The count and the index below go by position in the world list, while the keys above use the
    // world's number. The tournament world is thus number 300 in its key but position 2 here.
    EXPECT_EQ(state.getWorldsCount(), 3);
    EXPECT_TRUE(state.isWorldComingSoon(2));
    EXPECT_TRUE(getTutorialManager()->isEnabled(0));
    EXPECT_FALSE(getTutorialManager()->isEnabled(9)) << "a stored 0 loads the default enabled mask";
    EXPECT_FALSE(cGameState::isBuyHealthsAllowed()) << "the resumed-from-save flag starts set";
    // False tells the caller that a stored profile can be loaded; true, as the tests with lost
    // files show, that there is none and play starts from the starting values.
    EXPECT_FALSE(state.checkProfiles()) << "list and profile file exist now";
}

// A profile without any version counts as an older one. In every row load() also stores the
// current version, so the upgrade mark comes from the value found before that write.
TEST_F(ProgressTest, AnOlderOrMissingGameVersionMarksTheUpgrade)
{
    struct sCase
    {
        bool stored;
        int version;
        bool upgraded;
    };
    for (const sCase& c : {sCase{true, 10500, true}, sCase{false, 0, true}, sCase{true, 10600, false}})
    {
        SCOPED_TRACE(c.version);
        cGameState& state = loadState();
        // The first load has already stored 10600. Without this clearing, the row with no stored
        // version would find that value and report no upgrade.
        Engine::cProperties::clearAllValues();
        if (c.stored)
            state.setInt("game_version", c.version);
        // The second load() on the same state is the one under test; it reads the values just
        // prepared.
        state.load();
        EXPECT_EQ(state.isGameVersionUpgraded(), c.upgraded);
        EXPECT_EQ(state.getInt("game_version", -1), 10600);
        stopState();
    }
}

TEST_F(ProgressTest, SlotIdsLoadIntoFreeSlotsAndNeverReplaceALoadedOne)
{
    // The ids are given in record order, the expected pairs in slot order as slot and kind. Each
    // record's kind is its own index, so the kind tells which record landed in a slot.
    struct sCase
    {
        std::vector<int> ids;
        std::vector<std::pair<int, int>> slotKinds;
    };
    // A record takes its id as slot if that is free, otherwise the next free one above; id 0
    // starts looking at 1. With {2, 0, 1}, record 0 takes slot 2, record 1 takes slot 1, and
    // record 2 finds 1 and 2 taken and lands in 3. With {5, 5} the second record moves to 6.
    const sCase cases[] = {
        {{1, 2, 3}, {{1, 0}, {2, 1}, {3, 2}}},
        {{0, 1, 2}, {{1, 0}, {2, 1}, {3, 2}}},
        {{2, 0, 1}, {{1, 1}, {2, 0}, {3, 2}}},
        {{5, 5}, {{5, 0}, {6, 1}}},
    };
    cGameState& state = loadState();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        state.setInt("hero_towers_count", static_cast<int>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i)
        {
            state.setString(formatProfileKey1(kKeyHeroTowerSlot, static_cast<int>(i)), record(static_cast<int>(i)).toString().c_str());
            state.setInt(formatProfileKey1(kKeyHeroTowerSlotId, static_cast<int>(i)), c.ids[i]);
        }
        // The state is reused from row to row, so the load must also drop the earlier deck: the
        // last row has two records and expects exactly two slots, although the third record's keys
        // are still stored.
        state.load();
        std::vector<std::pair<int, int>> loaded;
        for (const auto& [slot, tower] : state.getSlotHeroTowers())
            loaded.emplace_back(slot, tower.m_kind);
        EXPECT_EQ(loaded, c.slotKinds);
    }
}

// A deck or collection record that does not parse is skipped, never read as a hero of kind 0; the
// records around it load.
TEST_F(ProgressTest, DamagedHeroRecordsAreSkippedAndTheRestOfTheDeckAndCollectionLoads)
{
    const char* const damaged[] = {
        "",                       // nothing
        "abc",                    // no number at all
        "x 0 1 3 0 1 0;",         // the kind
        "2 zero 1 3 0 1 0;",      // the value
        "2 0 1 3 7 1 0;",         // the reserved flag is no boolean
        "2 0 1",                  // cut among the numbers
        nullptr,                  // the key is missing
    };
    // One state serves every damaged text, so each round writes all three records and their ids
    // again before loading.
    cGameState& state = loadState();
    for (const char* text : damaged)
    {
        SCOPED_TRACE(text ? text : "(missing)");
        state.setInt("hero_towers_count", 3);
        state.setInt("hero_towers_in_collection", 3);
        for (int i = 0; i < 3; ++i)
        {
            // Only the middle record is damaged, which shows that loading goes on after it. The
            // sound ones have kinds 2 and 4, so neither can be confused with a hero of kind 0 made
            // from a text that did not parse.
            const std::string stored = i == 1 ? std::string(text ? text : "") : record(i + 2, 1).toString();
            for (const int key : {kKeyHeroTowerSlot, kKeyHeroTowersInCollectionSlot})
            {
                const std::string name = formatProfileKey1(key, i);
                // A key that is absent is a different case from an empty text, and the round
                // before has stored a text under it, so it has to be deleted.
                if (i == 1 && !text)
                    state.deleteString(name.c_str());
                else
                    state.setString(name.c_str(), stored.c_str());
            }
            state.setInt(formatProfileKey1(kKeyHeroTowerSlotId, i), i + 1);
        }
        state.load();
        std::vector<std::pair<int, int>> deck;
        for (const auto& [slot, tower] : state.getSlotHeroTowers())
            deck.emplace_back(slot, tower.m_kind);
        // The deck keeps its gap: the third record stays in slot 3 with slot 2 empty.
        EXPECT_EQ(deck, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
        std::vector<int> collection;
        for (int i = 0; i < state.getCollectionHeroTowersCount(); ++i)
            collection.push_back(state.getCollectionHeroTower(i)->m_kind);
        // The collection closes up instead: the third record moves to position 1, and the count is
        // 2.
        EXPECT_EQ(collection, (std::vector<int>{2, 4}));
    }
}

TEST_F(ProgressTest, CollectionEditsRewriteTheirKeysAndALoadReversesTheOrder)
{
    cGameState& state = loadState();
    // The inserts give kinds 0, then 0 1, then 2 0 1. A position equal to the size appends, and
    // one in front shifts the rest back.
    state.insertCollectionHeroTower(0, record(0));
    state.insertCollectionHeroTower(1, record(1));
    state.insertCollectionHeroTower(0, record(2));
    // Position 4 lies past the end of a list of three, so nothing is inserted and no key is
    // written.
    state.insertCollectionHeroTower(4, record(3));
    EXPECT_EQ(state.getInt("hero_towers_in_collection", -1), 3);
    EXPECT_EQ(state.getString("hero_towers_in_collection_0_slot", ""), record(2).toString());
    EXPECT_EQ(state.getString("hero_towers_in_collection_1_slot", ""), record(0).toString());
    EXPECT_EQ(state.getString("hero_towers_in_collection_2_slot", ""), record(1).toString());

    // This takes out kind 0 and leaves 2 1. Position 2 in the next call is then past the end, and
    // the call changes nothing.
    state.removeCollectionHeroTower(1);
    state.removeCollectionHeroTower(2);
    EXPECT_EQ(state.getCollectionHeroTowersCount(), 2);
    EXPECT_EQ(state.getInt("hero_towers_in_collection", -1), 2);
    EXPECT_EQ(state.getString("hero_towers_in_collection_1_slot", ""), record(1).toString());
    EXPECT_EQ(state.getString("hero_towers_in_collection_2_slot", ""), record(1).toString()) << "keys past the size stay";
    EXPECT_EQ(state.getCollectionHeroTower(2), nullptr);

    // Three records stored only as texts: the roster's rebuild writes them reversed and the
    // game state's reading reverses them again, so they come back in the order 0, 1, 2.
    state.setInt("hero_towers_in_collection", 3);
    for (int i = 0; i < 3; ++i)
        state.setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, i), record(i).toString().c_str());
    state.load();
    ASSERT_EQ(state.getCollectionHeroTowersCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(state.getCollectionHeroTower(i)->m_kind, i);
    // After a load the keys run opposite to the list in memory: position 0 holds record 0, while
    // key 0 holds record 2. Code that reads the keys directly can't assume the list's order.
    EXPECT_EQ(state.getString("hero_towers_in_collection_0_slot", ""), record(2).toString()) << "as the rebuild wrote it";
}

TEST_F(ProgressTest, AdditionalHeroTowerFlagsAndSlotEdits)
{
    cGameState& state = loadState();
    // An empty text is first filled with as many "0 " flags as the second argument says, then the
    // flag at the index is set. Index 3 of 3 is out of range: the flags are created, but none is
    // set.
    for (const auto& [index, expected] : {std::pair<int, const char*>{1, "0 1 0 "}, {3, "0 0 0 "}})
    {
        state.setString("hero_towers_additional", "");
        state.markAdditionalHeroTower(index, 3);
        EXPECT_STREQ(state.getString("hero_towers_additional", nullptr), expected);
    }
    // The text is now "0 0 0 " from the last row, so only its first flag changes.
    state.markAdditionalHeroTower(0, 3);
    EXPECT_STREQ(state.getString("hero_towers_additional", nullptr), "1 0 0 ") << "an existing text keeps its length";

    // The setter returns the record it replaces, and kind -1 marks a slot that held none.
    const cHeroTowerProperties previous = state.setSlotHeroTower(2, record(3, 1));
    EXPECT_EQ(previous.m_kind, -1) << "a new slot answers an empty record";
    EXPECT_EQ(state.setSlotHeroTower(2, record(1)).m_kind, 3);
    // The value is ignored on purpose: reading an unused slot leaves an empty record behind, which
    // must not be counted as a tower.
    state.getSlotHeroTower(4);
    EXPECT_EQ(state.getSlotHeroTowersCount(), 1) << "the empty record of slot 4 holds no tower";
    EXPECT_EQ(state.getInt("hero_towers_count", -1), 1) << "keys are written by the setter, not by a read";
    // The number in the key is the record's place among those written, not the slot. The only
    // tower stands in slot 2 but is stored as record 0.
    EXPECT_EQ(state.getInt("hero_tower_0_slot_id", -1), 2);
}

TEST_F(ProgressTest, WorldStarsCountEveryMissionUpToTheCountAndScoresGrow)
{
    cGameState& state = loadState();
    state.setInt("world_1_missions_count", 5);
    // The total of 9 fits states 4, 3 and 2 giving 3, 2 and 1 stars, and states 5 and 1 giving
    // none: 3 + 2 + 1 + 0 + 0 + 3.
    const int states[] = {4, 3, 2, 5, 1, 4};
    for (int mission = 0; mission < 6; ++mission)
        state.setInt(formatProfileKey2(kKeyMissionState, 1, mission), states[mission]);
    // Mission 6 lies past the count of 5. If it were read, its state 4 would raise the total to
    // 12.
    state.setInt(formatProfileKey2(kKeyMissionState, 1, 6), 4);
    EXPECT_EQ(state.countWorldStars(1), 9) << "missions 0 to 5, six values";
    EXPECT_EQ(state.countWorldStars(0), 0);

    // Asking for a score past the end is no plain read: it extends the list with zeros up to that
    // world, so world 5 leaves six entries.
    EXPECT_EQ(state.getWorldScore(5), 0);
    EXPECT_EQ(state.getWorldScores(), std::vector<int>(6, 0));
    state.setWorldScore(7, 70);
    state.save();
    // The stored count is the highest world touched plus one, 8 for world 7, and not the number of
    // worlds with a score.
    EXPECT_EQ(state.getInt("worlds_score_count", -1), 8);
    EXPECT_EQ(state.getInt("world_7_score", -1), 70);
}

// While a battle source is set, save() writes that list in place of the deck. The two lists differ
// in length here, 2 against 3, so a count taken from the wrong one would show.
TEST_F(ProgressTest, InABattleTheTowersBarsHeroesAreSavedWithTheirOwnCount)
{
    cGameState& state = loadState();
    state.setSlotHeroTower(1, record(0));
    state.setSlotHeroTower(2, record(1));
    state.setSlotHeroTower(3, record(2));
    s_battleHeroes = {record(3), record(2)};
    cGameState::setBattleHeroTowersSource(&battleHeroes);
    state.save();
    // The source is static and outlives this state. Left in place, it would put these heroes into
    // the saves of later tests.
    cGameState::setBattleHeroTowersSource(nullptr);
    EXPECT_EQ(state.getInt("hero_towers_count", -1), 2) << "the number of records written";
    // The battle list has no slot numbers, so a record's slot is its position plus one: record 1
    // goes to slot 2.
    EXPECT_EQ(state.getInt("hero_tower_1_slot_id", -1), 2);

    cGameState& reloaded = restart();
    // The size is checked before the slots are read, because getSlotHeroTower() on an empty slot
    // would add a record to the map.
    ASSERT_EQ(reloaded.getSlotHeroTowers().size(), 2u);
    EXPECT_EQ(reloaded.getSlotHeroTower(1).m_kind, 3);
    EXPECT_EQ(reloaded.getSlotHeroTower(2).m_kind, 2);
}

// Removing a friend has to reach into the hero towers as well. The same commander sits in a slot
// and in the collection, so both places are covered, and the towers themselves must remain.
TEST_F(ProgressTest, ARemovedFriendsCommanderLeavesTheHeroTowers)
{
    cGameState& state = loadState();
    cHeroTowerProperties slotted = record(1);
    slotted.m_commander = commanderOf("7_friend");
    state.setSlotHeroTower(1, record(0));
    state.setSlotHeroTower(2, slotted);
    state.insertCollectionHeroTower(0, record(2));
    state.insertCollectionHeroTower(1, slotted);

    // The id alone ties the friend to the commander's owner; the other fields stay empty and
    // differ from the owner's.
    cFriendInfo leaving;
    leaving.m_fuid = "7_friend";
    state.getFriendsInGameStore().addFriend(leaving);
    // Nothing is called on the state after this, so the removal itself must clear the commanders.
    EXPECT_TRUE(state.getFriendsInGameStore().removeFriend(leaving));
    EXPECT_EQ(state.getSlotHeroTower(2).m_commander.m_kind, 0);
    EXPECT_EQ(state.getSlotHeroTower(2).m_kind, 1);
    EXPECT_EQ(state.getCollectionHeroTower(1)->m_commander.m_kind, 0);
    EXPECT_EQ(state.getCollectionHeroTower(1)->m_kind, 1);
}

TEST_F(ProgressTest, ADamagedProfileShowsTheDialogAndClearsTheBattleLists)
{
    dataFile("mainmenu/defective_profile_dlg.xml", "<dialog/>");
    s_dialogsShown.clear();
    cGameState::setDefectiveProfileDialogCreator(&makeCountingDialog);
    // The save gives the profile its files, which are then overwritten below while state and
    // services are stopped, so no later write of theirs can replace the damaged text.
    loadState().save();
    stopState();
    stopServices();
    qmtest::writeFile(userPath("profiles/00000001.xml"), "damaged");
    // The backup is damaged too; with a sound one the progress would not be lost and this notice
    // would not be due.
    qmtest::writeFile(userPath("profiles/00000001.xml.backup"), "damaged too");

    cGameState& state = loadState();
    using eDamage = iDefectiveProfileDialog::eDamage;
    EXPECT_EQ(s_dialogsShown, std::vector<eDamage>{iDefectiveProfileDialog::kProgressLost});
    EXPECT_EQ(state.getInt("commanders_assigned_in_battle_count", -1), 0);
    EXPECT_EQ(state.getCoins(), 200) << "the starting values stand in";

    // A damaged list: the dialog again, then the list restored from its backup.
    stopState();
    stopServices();
    qmtest::writeFile(userPath("profiles/profiles.xml"), "<Profiles NextID=");
    startServices();
    // The state is made but not loaded, so any dialog from here on comes from checkProfiles()
    // alone.
    cGameState& checking = makeState();
    EXPECT_FALSE(checking.checkProfiles());
    // The log is not cleared between the three parts, so the size grows by exactly one for each
    // damage.
    EXPECT_EQ(s_dialogsShown.size(), 2u);
    EXPECT_EQ(s_dialogsShown.back(), iDefectiveProfileDialog::kListRestored) << "the backup gave the list back";

    // The list and its backup damaged: the notice says nothing was restored.
    stopState();
    stopServices();
    qmtest::writeFile(userPath("profiles/profiles.xml"), "<Profiles NextID=");
    qmtest::writeFile(userPath("profiles/profiles.xml.backup"), "<Profiles");
    startServices();
    // With neither list readable no player is known, so the answer is true and the game starts
    // anew.
    EXPECT_TRUE(makeState().checkProfiles());
    EXPECT_EQ(s_dialogsShown.size(), 3u);
    EXPECT_EQ(s_dialogsShown.back(), iDefectiveProfileDialog::kListLost);
    // The creator is static like the battle source and has to be taken back, or later tests would
    // open this file's dialog.
    cGameState::setDefectiveProfileDialogCreator(nullptr);
}

TEST_F(ProgressTest, AListNamingNoPossibleProfileKeepsItsProfilesAndTheirFiles)
{
    // The binary form of the list holds any character, blanks and what XML cannot hold alike.
    struct sEntry
    {
        const wchar_t* name; // null: no Name at all
        unsigned id;
    };
    struct sCase
    {
        const char* what;
        std::wstring currentUser;
        std::vector<sEntry> entries;
        bool soundBackup; // a text backup naming B
        std::vector<iDefectiveProfileDialog::eDamage> told;
        int coins; // of the profile that opens
    };
    using eDamage = iDefectiveProfileDialog::eDamage;
    const sEntry a{L"A", 1}, b{L"B", 2};
    // An unusable CurrentUser falls back to the first name in sorted order, so A with 111 coins
    // opens even where B is listed first. A sound backup is preferred and brings back its own
    // CurrentUser, B with 222. Entries without a usable name are dropped without a notice as long
    // as CurrentUser itself is good.
    const sCase cases[] = {
        {"blank CurrentUser", L"  \t ", {b, a}, false, {eDamage::kCurrentProfileLost}, 111},
        {"CurrentUser of dropped characters only", L"\x01\x02\xFFFE", {b, a}, false, {eDamage::kCurrentProfileLost}, 111},
        {"blank CurrentUser, sound backup", L"   ", {a, b}, true, {eDamage::kListRestored}, 222},
        {"entry without Name", L"B", {a, {nullptr, 3}, b}, false, {}, 222},
        {"entry whose Name empties", L"B", {a, {L"\x01\x1F", 3}, b}, false, {}, 222},
        {"entry of blanks", L"B", {{L" ", 3}, a, b}, false, {}, 222},
        // "0" sorts first, but its ID is A's, whose entry came first: the list keeps A.
        {"blank CurrentUser, a later entry on a kept ID", L" ", {a, b, {L"0", 1}}, false, {eDamage::kCurrentProfileLost}, 111},
    };
    dataFile("mainmenu/defective_profile_dlg.xml", "<dialog/>");
    cGameState::setDefectiveProfileDialogCreator(&makeCountingDialog);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_dialogsShown.clear();
        // Each row needs a folder without the list, backup and profiles that the row before has
        // written.
        std::filesystem::remove_all(userPath("profiles"));
        startServices();
        // The coins are 111 times the ID, so the coins read later tell which of the three files
        // was opened.
        for (unsigned id : {1u, 2u, 3u})
            qmtest::writeFile(userPath("profiles/0000000" + std::to_string(id) + ".xml"),
                              "<props><p n=\"coins\" v=\"" + std::to_string(111 * id) + "\" t=\"Int\" /></props>");
        // The backup names B as the current user, whereas the fallback by name would open A; the
        // coins therefore show which way was taken.
        if (c.soundBackup)
            qmtest::writeFile(userPath("profiles/profiles.xml.backup"),
                              "<Profiles NextID=\"4\" CurrentUser=\"B\" NowPlaying=\"0\" >\n<Profile Name=\"A\" ID=\"1\" />\n"
                              "<Profile Name=\"B\" ID=\"2\" />\n</Profiles>");
        Engine::cXML list;
        list.getAttributes()["NextID"] = L"4";
        list.getAttributes()["CurrentUser"] = c.currentUser;
        list.getAttributes()["NowPlaying"] = L"0";
        for (const sEntry& e : c.entries)
        {
            Engine::cXML* entry = list.addChild("Profile");
            if (e.name)
                entry->getAttributes()["Name"] = e.name;
            // The ID is written even for entries without a name, so the dropped entry still points
            // to an existing file, number 3.
            entry->getAttributes()["ID"] = std::to_wstring(e.id);
        }
        ASSERT_TRUE(list.saveBinary("profiles/profiles.xml"));
        // The services above came up before this list existed. Starting them again makes the
        // profile code meet it as a fresh start of the game would.
        stopServices();
        startServices();

        // The start as the shell runs it.
        cGameState& state = makeState();
        // The list may hold characters that XML can't, so both reading it and writing it back in
        // save() must get by without an exception.
        ASSERT_NO_THROW({
            if (!state.checkProfiles())
                state.load();
            EXPECT_TRUE(state.save());
        });
        EXPECT_EQ(s_dialogsShown, c.told);
        EXPECT_EQ(state.getCoins(), c.coins);
        std::list<std::string> names;
        Engine::cProfile::getInstance()->getProfileNames(names);
        // The dropped entry with ID 3 is gone from the names, while the loop below checks that its
        // file is still there: leaving the list must not delete a player's progress.
        EXPECT_EQ(names, (std::list<std::string>{"A", "B"}));
        for (const char* file : {"profiles/00000001.xml", "profiles/00000002.xml", "profiles/00000003.xml"})
            EXPECT_TRUE(std::filesystem::exists(userPath(file))) << file;

        // The list written names the profile that opened: the next start has nothing to tell.
        s_dialogsShown.clear();
        EXPECT_EQ(restart().getCoins(), c.coins);
        EXPECT_TRUE(s_dialogsShown.empty());
        stopState();
        stopServices();
    }
    cGameState::setDefectiveProfileDialogCreator(nullptr);
}

TEST_F(ProgressTest, AListedProfileWithNeitherFileStartsAnewWithTheDamagedNotice)
{
    dataFile("mainmenu/defective_profile_dlg.xml", "<dialog/>");
    s_dialogsShown.clear();
    cGameState::setDefectiveProfileDialogCreator(&makeCountingDialog);
    cGameState& saved = loadState();
    saved.setCoins(4321);
    saved.save();
    EXPECT_TRUE(s_dialogsShown.empty()) << "a new profile is no damaged one";
    stopState();
    stopServices();
    // Only the player's own file and its backup go; the list still names the player. That
    // separates this case from a new profile, where no notice is due.
    for (const char* file : {"profiles/00000001.xml", "profiles/00000001.xml.backup"})
        std::filesystem::remove(userPath(file));
    startServices();

    // The start: nothing stored for the listed player, so the first save opens the profile.
    cGameState& state = makeState();
    EXPECT_TRUE(state.checkProfiles());
    // No load() comes before this save. It opens the listed profile, finds nothing stored, shows
    // the notice and writes the starting values.
    state.save();
    EXPECT_EQ(s_dialogsShown, std::vector<iDefectiveProfileDialog::eDamage>{iDefectiveProfileDialog::kProgressLost});
    EXPECT_EQ(state.getCoins(), 200) << "the starting values";
    EXPECT_TRUE(std::filesystem::exists(userPath("profiles/00000001.xml"))) << "and they are stored";
    EXPECT_EQ(restart().getCoins(), 200);
    // The log still holds the one entry from before the restart, so a second notice would make it
    // 2.
    EXPECT_EQ(s_dialogsShown.size(), 1u) << "the stored starting values are no damage";
    cGameState::setDefectiveProfileDialogCreator(nullptr);
}

TEST_F(ProgressTest, ALostListComesBackFromItsBackupWithTheProgress)
{
    cGameState& state = loadState();
    state.setCoins(4321);
    state.save();
    // The test builds on the backup left after two saves: it has to name the player, since the
    // list itself is deleted next.
    state.save();
    stopState();
    stopServices();
    std::filesystem::remove(userPath("profiles/profiles.xml"));
    startServices();

    cGameState& checking = makeState();
    EXPECT_FALSE(checking.checkProfiles()) << "the backup names the player and their file";
    checking.load();
    EXPECT_EQ(checking.getCoins(), 4321);
    // The test calls no save() after the list was removed, so checking and loading alone have to
    // put it back on disk.
    EXPECT_TRUE(std::filesystem::exists(userPath("profiles/profiles.xml")));
}

TEST_F(ProgressTest, ADamagedListWhoseBackupCannotBeCopiedOverItIsToldAndKeepsItsProfiles)
{
    dataFile("mainmenu/defective_profile_dlg.xml", "<dialog/>");
    s_dialogsShown.clear();
    cGameState::setDefectiveProfileDialogCreator(&makeCountingDialog);
    cGameState& saved = loadState();
    saved.setCoins(4321);
    saved.save();
    saved.save();
    stopState();
    stopServices();
    const std::string damaged = "<Profiles NextID=";
    qmtest::writeFile(userPath("profiles/profiles.xml"), damaged);
    const std::string backup = qmtest::readFile(userPath("profiles/profiles.xml.backup"));
    // The list's writes fail: a folder stands where its new copy is written before it replaces it.
    const std::string temporary = userPath("profiles/.profiles.xml.tmp-" + std::to_string(getpid()));
    // The inner folder keeps the blocking one from being empty, so neither an ordinary remove nor
    // a rename of a file onto it can get it out of the way.
    std::filesystem::create_directories(temporary + "/held");
    startServices();

    cGameState& state = makeState();
    EXPECT_FALSE(state.checkProfiles()) << "the backup names the player and their file";
    // This notice differs from kListRestored: the backup could be read, but not copied over the
    // damaged list.
    EXPECT_EQ(s_dialogsShown, std::vector<iDefectiveProfileDialog::eDamage>{iDefectiveProfileDialog::kListNotRestored});
    state.load();
    EXPECT_EQ(state.getCoins(), 4321) << "the backed-up player opens, not a blank one";
    // False here means the list was not written. The profile stays open all the same, with its
    // coins in memory.
    EXPECT_FALSE(state.save()) << "the list still cannot be written";
    EXPECT_EQ(qmtest::readFile(userPath("profiles/profiles.xml")), damaged) << "kept until a copy lands";
    // The failed save must not touch the backup either, as it is now the only readable list.
    EXPECT_EQ(qmtest::readFile(userPath("profiles/profiles.xml.backup")), backup);

    // Once the list can be written it lists the player again, and so does its backup after it.
    std::filesystem::remove_all(temporary);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(state.save());
    std::list<std::string> names;
    Engine::cProfile::getInstance()->getProfileNames(names);
    EXPECT_EQ(names, std::list<std::string>{Engine::cProfile::getInstance()->getName()});
    // Without this check a blank name would pass the comparison above, as a list holding one blank
    // name equals a blank current name.
    EXPECT_NE(Engine::cProfile::getInstance()->getName(), "");
    EXPECT_EQ(restart().getCoins(), 4321);
    cGameState::setDefectiveProfileDialogCreator(nullptr);
}

TEST_F(ProgressTest, EveryCountAndIdTheLoadReadsIsHeldWithinItsBoundsAndTheProfileIsKept)
{
    dataFile("mainmenu/defective_profile_dlg.xml", "<dialog/>");
    s_dialogsShown.clear();
    cGameState::setDefectiveProfileDialogCreator(&makeCountingDialog);
    const cRecordingNotices notices;
    // A player's file as the game writes it: coins, a world's score, a deck whose ids start at 0,
    // two heroes in the collection, a commander, a friend and a used bot, and yesterday's play.
    auto text = [](const std::string& value) { return Engine::escapeXml(value); };
    // Maps each key to its type and text as they appear in the file. The record texts are escaped
    // because they are placed inside an XML attribute.
    const std::map<std::string, std::pair<const char*, std::string>> stored = {
        {"coins", {"Int", "4321"}},
        {"worlds_score_count", {"Int", "2"}},
        {"world_1_score", {"Int", "880"}},
        {"hero_towers_count", {"Int", "3"}},
        {"hero_tower_0_slot_id", {"Int", "0"}},
        {"hero_tower_1_slot_id", {"Int", "2"}},
        {"hero_tower_2_slot_id", {"Int", "2"}},
        {"hero_tower_0_slot", {"String", text(record(2).toString())}},
        {"hero_tower_1_slot", {"String", text(record(3).toString())}},
        {"hero_tower_2_slot", {"String", text(record(4).toString())}},
        {"hero_towers_in_collection", {"Int", "2"}},
        {"hero_towers_in_collection_0_slot", {"String", text(record(5).toString())}},
        {"hero_towers_in_collection_1_slot", {"String", text(record(6).toString())}},
        {"commanders_count", {"Int", "1"}},
        {"commander_0", {"String", text(commanderOf("3_owner").toText())}},
        {"friends_in_game_count", {"Int", "1"}},
        {"bots_count", {"Int", "1"}},
        {"LAST_PLAY_DAY", {"Long", "20512"}},
        {"DAY_PER_DAY_PLAY_COUNT", {"Int", "2"}},
        {"last_world", {"Int", "1"}},
        {"last_mission", {"Int", "3"}},
        {"complexity", {"Int", "1"}},
    };
    // Each row's keys all take the damaged value; the collection's positions are the Ints under
    // its records' own names.
    const std::vector<std::vector<std::string>> rows = {
        {"worlds_score_count"},
        {"hero_towers_count"},
        {"hero_tower_1_slot_id", "hero_tower_2_slot_id"},
        {"hero_tower_0_slot_id", "hero_tower_1_slot_id", "hero_tower_2_slot_id"},
        {"hero_towers_in_collection"},
        {"hero_towers_in_collection_0_slot", "hero_towers_in_collection_1_slot"},
        {"commanders_count"},
        {"friends_in_game_count"},
        {"bots_count"},
        {"DAY_PER_DAY_PLAY_COUNT"},
        {"last_world", "last_mission"},
        {"complexity"},
    };
    // Twelve rows with three values make 36 starts: both ends of the int, and a number far past
    // them written with an exponent.
    for (const std::vector<std::string>& keys : rows)
        for (const char* value : {"2147483647", "-2147483648", "1e20"})
        {
            SCOPED_TRACE(keys.front() + " = " + value);
            std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
            // The damaged keys are left out of the sound part, so that each key appears once in
            // the file. They are then added as Int, which also takes the record texts away from
            // the collection's row.
            for (const auto& [key, typed] : stored)
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    file += "<p n=\"" + key + "\" v=\"" + typed.second + "\" t=\"" + typed.first + "\" />\n";
            for (const std::string& key : keys)
                file += "<p n=\"" + key + "\" v=\"" + value + "\" t=\"Int\" />\n";
            // State and services stop before the folder is replaced, so that they can't write an
            // old profile over the prepared one.
            stopState();
            stopServices();
            std::filesystem::remove_all(userPath("profiles"));
            qmtest::writeFile(userPath("profiles/profiles.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" "
                                                                 "CurrentUser=\"Tester\" NowPlaying=\"0\" >\n<Profile Name=\"Tester\" ID=\"1\" />\n</Profiles>");
            qmtest::writeFile(userPath("profiles/00000001.xml"), file + "</props>");

            cGameState& state = loadState();
            // The log is never cleared inside the loops, so it stays empty only if none of the
            // starts so far has shown a dialog.
            EXPECT_TRUE(s_dialogsShown.empty()) << "the profile is no damaged one";
            EXPECT_EQ(state.getCoins(), 4321) << "the profile is kept";
            // Asking for a score grows this list, so a stored count near the int's end must not be
            // taken as its size.
            EXPECT_LE(state.getWorldScores().size(), 4096u);
            EXPECT_LE(state.getSlotHeroTowers().size(), 3u);
            // A taken id moves up to the next free slot, so a tower can end above the id it was
            // stored with. The range checked therefore reaches to twice the record limit.
            for (const auto& [slot, tower] : state.getSlotHeroTowers())
                EXPECT_TRUE(slot >= 1 && slot <= 2 * cGameState::kMaxHeroTowerRecords) << slot;
            EXPECT_LE(state.getCollectionHeroTowersCount(), 2);
            EXPECT_LE(state.getCommandersStore().getCommanderCount(), 1u);
            // The count of days played in a row is at least 1 after a load, whatever was stored,
            // as today counts.
            EXPECT_GE(state.getInt("DAY_PER_DAY_PLAY_COUNT", 0), 1);
            EXPECT_TRUE(state.save());
        }
    cGameState::setDefectiveProfileDialogCreator(nullptr);
}

TEST_F(ProgressTest, AGameStateThatHasNotReadItsProfileReadsItBeforeItsFirstSave)
{
    cGameState& saved = loadState();
    saved.setCoins(4321);
    saved.save();
    stopState();
    stopServices();
    startServices();

    // Its members hold the starting values; the profile it opens holds the progress.
    cGameState& state = makeState();
    // save() on a state that has not loaded must read the profile first. Otherwise the starting
    // 200 coins in its members would replace the stored 4321.
    state.save();
    EXPECT_TRUE(state.isLoaded());
    EXPECT_EQ(state.getCoins(), 4321);
    // The restart reads the file again, which shows that the save wrote the progress back and
    // didn't only hold it in memory.
    EXPECT_EQ(restart().getCoins(), 4321);
}

TEST_F(ProgressTest, ASavedProfileReloadsWithEveryValueUnchanged)
{
    cGameState& state = loadState();
    state.setCoins(1234);
    state.setStars(56);
    state.setTrainingPoints(7);
    state.setCurrentWorld(1);
    state.setCurrentMission(3);
    state.setComplexityLevel(1);
    state.getComplexity().m_autoHealth = 1.15f;
    // World 0 is never set, so the list becomes {0, 880}; the gap has to survive the reload as a
    // zero.
    state.setWorldScore(1, 880);
    cHeroTowerProperties hero = record(2, 3, "0/1");
    hero.m_value = 2.5f;
    hero.m_shopNumber = 1;
    hero.m_commander = commanderOf("3_owner");
    state.setSlotHeroTower(1, hero);
    // Slot 2 stays empty between the two towers. A load that closed the gap would move this one to
    // slot 2.
    state.setSlotHeroTower(3, record(1));
    state.insertCollectionHeroTower(0, record(0, 2));
    getTutorialManager()->setDone(3, true);
    // Flag 9 is off in a new profile, so finding it on after the reload shows a stored value and
    // not the default.
    getTutorialManager()->setEnabled(9, true);
    // 2 to the 40th does not fit in 32 bits, so a value cut to an int on its way to or from the
    // file would be noticed.
    state.setLongLong("baseupgrade_B_0_level_time", 1LL << 40);
    state.setFloat("bonus_action_countdown", 12.25f);
    state.setString("daily_last_date", "2026-03-01");
    state.markTrainingPointsAsked("5_friend");
    state.save();

    cGameState& reloaded = restart();
    EXPECT_EQ(reloaded.getCoins(), 1234);
    EXPECT_EQ(reloaded.getStars(), 56);
    EXPECT_EQ(reloaded.getTrainingPoints(), 7);
    EXPECT_EQ(reloaded.getCurrentWorld(), 1);
    EXPECT_EQ(reloaded.getCurrentMission(), 3);
    EXPECT_EQ(reloaded.getComplexityLevel(), 1);
    EXPECT_FLOAT_EQ(reloaded.getComplexity().m_autoHealth, 1.15f);
    EXPECT_EQ(reloaded.getWorldScores(), (std::vector<int>{0, 880}));
    ASSERT_EQ(reloaded.getSlotHeroTowers().size(), 2u);
    // Comparing the texts covers everything the record stores at once, the commander included.
    EXPECT_EQ(reloaded.getSlotHeroTower(1).toString(), hero.toString());
    EXPECT_EQ(reloaded.getSlotHeroTower(1).m_commander.m_owner.m_pictureUrl, "pics/a;b.png");
    EXPECT_EQ(reloaded.getSlotHeroTower(3).m_kind, 1);
    ASSERT_EQ(reloaded.getCollectionHeroTowersCount(), 1);
    EXPECT_EQ(reloaded.getCollectionHeroTower(0)->m_rank, 2);
    EXPECT_TRUE(getTutorialManager()->isDone(3));
    EXPECT_TRUE(getTutorialManager()->isEnabled(9));
    EXPECT_EQ(reloaded.getLongLong("baseupgrade_B_0_level_time", 0), 1LL << 40);
    EXPECT_FLOAT_EQ(reloaded.getFloat("bonus_action_countdown", 0.0f), 12.25f);
    EXPECT_STREQ(reloaded.getString("daily_last_date", ""), "2026-03-01");
    // The day is counted from 0: January and February make 59, so 1 March 2026 gives 2026 × 1000 +
    // 59.
    EXPECT_EQ(reloaded.getLong("tplr_5_friend", 0), 2026059) << "year × 1000 + day of the year (1 March)";
    EXPECT_FALSE(reloaded.isGameVersionUpgraded());
}

TEST_F(ProgressTest, StartingOverKeepsTheNameAndDropsTheProgress)
{
    cGameState& state = loadState();
    state.setCoins(999);
    state.setInt("finish_missions_count", 12);
    state.save();
    state.resetProfile();
    // load() brings the members in line with the emptied profile and fills in the starting values
    // again.
    state.load();
    EXPECT_EQ(Engine::cProfile::getInstance()->getName(), "default_user");
    EXPECT_EQ(state.getCoins(), 200);
    EXPECT_EQ(state.getInt("finish_missions_count", -1), -1);
    // The test calls no save() after the reset, so the restart checks that starting over has
    // reached the disk by itself.
    cGameState& reloaded = restart();
    EXPECT_EQ(reloaded.getCoins(), 200);
}

TEST_F(ProgressTest, TypedAccessorsTakeANullNameAsAbsent)
{
    cGameState& state = loadState();
    // A key number without a name gives null, and so does formatting with one. The accessors below
    // therefore have to bear null: getters answer the default and setters do nothing.
    EXPECT_EQ(getProfileKeyName(136), nullptr);
    EXPECT_EQ(formatProfileKey1(-1, 0), nullptr);
    const char* missing = getProfileKeyName(136);
    EXPECT_EQ(state.getInt(missing, 9), 9);
    state.setInt(missing, 1);
    state.addInt(missing, 1);
    state.setString(missing, "x");
    EXPECT_EQ(state.getString(missing, nullptr), nullptr);
    EXPECT_FALSE(state.hasInt(""));

    const char* fallback = "fallback";
    // EXPECT_EQ on two char pointers compares addresses, so this asks for the caller's own pointer
    // and not for an equal text.
    EXPECT_EQ(state.getString("absent_text", fallback), fallback) << "the default pointer itself";
    state.setString("a", "first");
    state.setString("b", "second");
    const char* a = state.getString("a", nullptr);
    const char* b = state.getString("b", nullptr);
    // Each stored text read replaces the one before, so a now reads "second" as well. A caller
    // that needs two texts has to copy the first before asking for the next.
    EXPECT_EQ(a, b) << "one shared buffer";
    EXPECT_STREQ(a, "second");
    // An absent count starts from 0, so the two calls give 2 and then 5.
    state.addInt("counted", 2);
    state.addInt("counted", 3);
    EXPECT_EQ(state.getInt("counted", 0), 5);
}

// A count added to (a supply stock bought, "finish_missions_count" after a win) neither wraps at
// the int's end nor goes below nothing, also from a damaged stored value.
TEST_F(ProgressTest, AddedCountsStayWithinNothingAndTheIntsEnd)
{
    cGameState& state = loadState();
    struct sCase
    {
        int stored;
        int delta;
        int expected;
    };
    // It is the sum that is held between 0 and INT_MAX, not the stored value beforehand: -5 + 1 is
    // -4 and becomes 0, whereas holding -5 to 0 first would give 1. The rows at both ends of the
    // int require a sum that doesn't overflow on the way.
    for (const sCase& c : {sCase{INT_MAX, 1, INT_MAX}, sCase{INT_MAX - 1, INT_MAX, INT_MAX}, sCase{0, -1, 0},
                           sCase{INT_MIN, -1, 0}, sCase{-5, 1, 0}, sCase{7, -3, 4}})
    {
        state.setInt("finish_missions_count", c.stored);
        state.addInt("finish_missions_count", c.delta);
        EXPECT_EQ(state.getInt("finish_missions_count", -1), c.expected) << c.stored << " + " << c.delta;
    }
}

namespace
{
    // Counts failed assertions without stopping the test. The handler is a plain function, so the
    // counter has to be at file level.
    int s_assertions = 0;
    void countAssertion(const char*, const char*, int)
    {
        ++s_assertions;
    }
}

TEST_F(ProgressTest, StoredVolumesOutsideTheRangeAreClampedForTheSoundManager)
{
    // The sound manager must exist before the profile loads, since load() is what hands it the
    // volumes.
    Engine::cSoundManager sounds;
    s_assertions = 0;
    Engine::setAssertHandler(&countAssertion);
    cGameState& state = loadState();
    // 3.5 comes down to 1, -2 goes up to 0, and 0.25 lies within the range and passes unchanged.
    for (const auto& [stored, expected] : {std::pair{3.5f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}})
    {
        state.setFloat("Music", stored);
        state.setFloat("Sound", stored);
        state.load();
        EXPECT_FLOAT_EQ(sounds.getSoundVolume(), expected) << stored;
    }
    Engine::setAssertHandler(nullptr);
    // No assertion may have fired: the volumes have to be clamped before the sound manager gets
    // them, not corrected after a complaint.
    EXPECT_EQ(s_assertions, 0);
}
