// cGameState: the one process-wide holder of the player's progress while the program runs: the
// currencies (masked in memory), complexity, hero towers in deck slots and the collection, world
// scores and the battle flags; every other profile value is read and written by its name from
// the profile key table through the typed accessors. Every battle file includes this header:
// it stays free of heavy includes.
#pragma once

#include "common/complexity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cProfile;
}

namespace zbk
{
    struct sUserInfo;
}

class cBotsStore;
class cCommandersStore;
class cFriendInfo;
class cFriendsInGameStore;
class cFriendsStore;
class cGameConfig;
class cHeroTowerProperties;
class cSaveFailures;
class cSignal0;
class cTutorialManager;

// The damaged-profile dialog as the game state sees it; the main menu registers its creator.
class iDefectiveProfileDialog
{
public:
    // What the player is told: the list came back from its backup, or the list or the open
    // profile's progress had no sound copy left (what was left is kept aside), or the list kept
    // its profiles but named none as current (its first profile opens).
    enum eDamage
    {
        kListRestored,
        kListLost,
        kProgressLost,
        kCurrentProfileLost,
        // The list was damaged and its sound backup could not be copied over it: both are kept.
        kListNotRestored,
    };

    virtual ~iDefectiveProfileDialog() = default;
    // Chooses the notice's text; called before show.
    virtual void setDamage(eDamage damage) = 0;
    virtual void show() = 0;
};

class cGameState
{
public:
    // Makes a new damaged-profile dialog (owned by the caller), or null.
    using DefectiveProfileDialogCreator = iDefectiveProfileDialog* (*)();
    // The running battle's hero-slot records, or null outside a battle with a towers bar.
    using BattleHeroTowersSource = const std::vector<cHeroTowerProperties>* (*)();
    // The shop screen's answer, while it is the current mode, whether the bank may sell lives.
    using BuyHealthsCheck = bool (*)();

    // Reads the complexity, score-range and configuration files and the world table, makes the
    // stores and the tutorial manager, and registers the profile hooks.
    cGameState();
    virtual ~cGameState();
    cGameState(const cGameState&) = delete;
    cGameState& operator=(const cGameState&) = delete;

    // --- profile lifecycle ---
    // True when the profile must not be loaded now (no list, a list that cannot be restored, or
    // nothing stored for the current user: no property file, no backup, nothing in the file's place).
    bool checkProfiles();
    // The current profile, opened (and first saved when new) on demand.
    Engine::cProfile* openCurrentProfile();
    // Reads progress from the current profile.
    void load();
    // Writes progress into the current profile and stores it; a game state that has not read
    // a profile yet reads it first when the profile holds stored values. False when the profile's
    // files could not be written (the failed-save notice tells the player) or no profile could
    // be opened; true when written, held for the end of a save burst, or when no profile is left
    // to write into (nothing failed).
    bool save();
    // Writes the profile's files as the tables hold them (no member is written into them first)
    // and reports the outcome to the failed-save state, so that a failure is told at once; true
    // when written.
    bool storeProfile(Engine::cProfile& profile);
    // The starting values of a new profile (nothing is saved).
    void initNewProfile();
    // Adds the handlers of the online login's user id and user record to the service manager's
    // login client (once, however often called); nothing without either. Both keep the user id
    // as "login_client_user_id" and save, as does this call when the client already knows a
    // user id the profile does not hold. The destructor removes them.
    void subscribeLoginClient();
    // Starts the current player over with a new profile of the same name, and saves it. False
    // when the profile list could not record the open profile's deletion: the list still names
    // it with its files, so nothing is made anew and the profile object is opened again as its
    // files hold it, without the new-profile values (a running battle keeps its money, lives,
    // wave and pause); the caller tells the player.
    bool resetProfile();
    // Saves that could not be written, and the notice that tells the player (once until every
    // failing file has been written again).
    cSaveFailures& getSaveFailures() { return *m_saveFailures; }
    // The profile's hooks: a profile is being created, or its file and backup are damaged.
    static void onProfileCreated();
    static void onProfileDamaged();
    // A mail of a kind (1 subscribe, 2 tell a friend, 3 support) was sent when result is 2:
    // reported, and the message-centre event that asked for it completed (common/mailkinds.cpp).
    static void onMailResult(int result, int kind);
    static void setDefectiveProfileDialogCreator(DefectiveProfileDialogCreator creator);
    // Shows the damaged-profile dialog that the start-up check could not show yet (the main menu
    // calls it once it is built).
    void showPendingDefectiveProfileDialog();
    static void setBattleHeroTowersSource(BattleHeroTowersSource source);
    static void setBuyHealthsCheck(BuyHealthsCheck check);

    // --- typed profile values (a null name is absent: get answers the default, set and add do nothing) ---
    int getInt(const char* name, int defaultValue) const;
    // A count or an id read from the profile, held within lo..hi: a damaged or edited file may
    // hold any number, and such a number must not size a list or a loop, nor overflow a sum.
    int getIntWithin(const char* name, int defaultValue, int lo, int hi) const;
    void setInt(const char* name, int value);
    void addInt(const char* name, int delta);
    unsigned int getUInt(const char* name, unsigned int defaultValue) const;
    void setUInt(const char* name, unsigned int value);
    void addUInt(const char* name, unsigned int delta);
    int32_t getLong(const char* name, int32_t defaultValue) const;
    void setLong(const char* name, int32_t value);
    int64_t getLongLong(const char* name, int64_t defaultValue) const;
    void setLongLong(const char* name, int64_t value);
    float getFloat(const char* name, float defaultValue) const;
    void setFloat(const char* name, float value);
    // A present text is copied into one shared buffer (valid until the next such read); an
    // absent one answers the default pointer itself.
    const char* getString(const char* name, const char* defaultValue) const;
    void setString(const char* name, const char* value);
    // Moves a text value to "DEL_" + its name (a copy kept for support); nothing without an open
    // profile or when there is no such text value.
    void deleteString(const char* name);
    void setStringValue(const std::string& name, const std::string& value);
    bool hasInt(const std::string& name) const;
    bool hasLong(const std::string& name) const;
    bool hasFloat(const std::string& name) const;
    bool hasString(const std::string& name) const;
    bool hasLongLong(const std::string& name) const;

    // --- currencies (the setters store 0 below 1 and answer whether the value was not negative) ---
    int getCoins() const;
    int getStars() const;
    int getGameMoney() const;
    int getLives() const;
    int getTrainingPoints() const { return m_trainingPoints; }
    bool setCoins(int value);
    bool setStars(int value);
    bool setGameMoney(int value);
    bool setLives(int value);
    void setTrainingPoints(int value) { m_trainingPoints = value; }
    // Adds to the global game state's coins or stars and saves; false without a game state.
    static bool addCoins(int delta);
    static bool addStars(int delta);
    // coins + delta, clamped; answers whether the sum is not negative. Nothing is saved.
    bool changeCoins(int delta);
    // Kind 1 stars, kind 2 coins, capped at the int maximum; false for another kind.
    bool addCurrency(int kind, int amount);

    // --- complexity and medals ---
    int getComplexityLevel() const { return m_complexity; }
    void setComplexityLevel(int level) { m_complexity = level == 1 ? 1 : 0; }
    // The block of the current level.
    sComplexity& getComplexity() { return m_complexityBlocks[m_complexity]; }
    sComplexity& getComplexityBlock(int level) { return m_complexityBlocks[level == 1 ? 1 : 0]; }
    static void readComplexity(Engine::iXML* element, sComplexity& block);
    // Raises (after a three-medal win) or lowers the current level's auto health within its bounds.
    void adjustComplexityFactor(bool raise);
    // The index of the first score range whose maximum reaches the lives (at most 4, and at most
    // the last range present); 0 without ranges.
    int getMedalLevel(int lives) const;
    // Lives per medal from ranges 1, 2 and 3; 0 for a range the file lacks.
    void getMedalSizes(int& first, int& second, int& third) const;
    const std::vector<sScoreRange>& getScoreRanges() const { return m_scoreRanges; }

    // --- hero towers ---
    // The slot's record, an empty one created for a new slot.
    cHeroTowerProperties& getSlotHeroTower(int slot);
    // Stores the record and rewrites the slot keys; answers the slot's previous record.
    cHeroTowerProperties setSlotHeroTower(int slot, const cHeroTowerProperties& record);
    // Slots holding a tower (kind other than -1).
    int getSlotHeroTowersCount() const;
    // The most hero records a deck or the collection is read with, and the highest slot id a
    // record is given: a player holds a few dozen.
    static constexpr int kMaxHeroTowerRecords = 1024;
    // The slot a loaded record takes: the wanted one (held within 1..kMaxHeroTowerRecords), or
    // the next free one after it.
    int findFreeSlot(int wanted) const;
    static int findFreeSlotIn(const std::map<int, cHeroTowerProperties>& slots, int wanted);
    // The deck slots as the profile holds them, by the slot rule above (the roster reads them too).
    void readSlotHeroTowers(std::map<int, cHeroTowerProperties>& slots) const;
    // The collection as the profile holds it: each record inserted at the front, so reversed.
    void readCollectionHeroTowers(std::vector<cHeroTowerProperties>& collection) const;
    const std::map<int, cHeroTowerProperties>& getSlotHeroTowers() const;
    cHeroTowerProperties* getCollectionHeroTower(int index);
    int getCollectionHeroTowersCount() const;
    // Inserts a copy before the index (index <= size) and rewrites the collection keys.
    void insertCollectionHeroTower(int index, const cHeroTowerProperties& record);
    // Erases the record (index < size) and rewrites the collection keys.
    void removeCollectionHeroTower(int index);
    // Marks flag `index` of "hero_towers_additional" (made of `count` "0 " entries when empty).
    void markAdditionalHeroTower(int index, int count);
    // The places a commander sits in (the commanders collection, the deck slots, the hero
    // collection) written as they stand, made unique by owner (sCommandersRoster, which stores
    // the profile), and read back: a battle's start and end keep one commander per owner.
    void rebuildCommandersRoster();
    // Emitted when a removed friend's commander is taken off a deck or collection tower, and
    // when a load has read the hero towers anew: the lists and slots that show them rebuild.
    cSignal0& getHeroTowersChangedSignal() { return *m_heroTowersChanged; }

    // --- worlds ---
    int getWorldsCount() const;
    // The world's "world_%d_missions_count", by default the configuration's last mission.
    int getWorldMissionsCount(int worldIndex) const;
    int countWorldStars(int worldIndex) const;
    bool isWorldComingSoon(int worldIndex) const;
    // The score of a world number; the list grows with zeros to reach it.
    int getWorldScore(int worldNumber);
    void setWorldScore(int worldNumber, int score);
    const std::vector<int>& getWorldScores() const { return m_worldScores; }
    std::string getConfigUrl(const std::string& key) const;
    cGameConfig* getGameConfig() const;

    // --- other progress ---
    // Whether the bank may open its buy-lives page now: never while the battle was resumed
    // from its save; in the battle, and in the shop when the shop's check allows it.
    static bool isBuyHealthsAllowed();
    // Set bits among the first APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT bits of a prize-box word.
    static int countCollectedPrizeBoxes(const uint32_t* word);
    // Writes today's stamp (year × 1000 + day of the year, local time) under "tplr_" + fuid.
    void markTrainingPointsAsked(const std::string& fuid);
    static int64_t getTrainingPointsStamp();
    // The day number of today (whole days since 1970-01-01 UTC) on the clock service.
    static int32_t getTodayNumber();

    // --- plain members ---
    bool isLoaded() const { return m_loaded; }
    int getCurrentWorld() const { return m_currentWorld; }
    void setCurrentWorld(int world) { m_currentWorld = world; }
    int getCurrentMission() const { return m_currentMission; }
    void setCurrentMission(int mission) { m_currentMission = mission; }
    int getCellSkin() const { return m_cellSkin; }
    void setCellSkin(int skin) { m_cellSkin = skin; }
    int getCurrentWave() const { return m_currentWave; }
    void setCurrentWave(int wave) { m_currentWave = wave; }
    int getSpeedUpFactor() const { return m_speedUpFactor; }
    void setSpeedUpFactor(int factor) { m_speedUpFactor = factor; }
    bool isSpeedUp() const { return m_speedUp; }
    void setSpeedUp(bool on) { m_speedUp = on; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    bool* getHeroCollectionFlag() { return &m_heroCollection; }
    bool isHeroCollection() const { return m_heroCollection; }
    void setHeroCollection(bool on) { m_heroCollection = on; }
    int getSelectedSlot() const { return m_selectedSlot; }
    void setSelectedSlot(int slot) { m_selectedSlot = slot; }
    bool isGameVersionUpgraded() const { return m_gameVersionUpgraded; }
    bool isTournamentBattle() const { return m_tournamentBattle; }
    void setTournamentBattle(bool on) { m_tournamentBattle = on; }
    // The level type of the chosen mission (its icon's "level_type").
    unsigned int getLevelType() const { return m_levelType; }
    void setLevelType(unsigned int type) { m_levelType = type; }
    // Set by the shop when its continue button meets a mission that needs stars; the mission
    // selector clears it.
    bool isLackOfStars() const { return m_lackOfStars; }
    void setLackOfStars(bool on) { m_lackOfStars = on; }
    uint32_t* getPrizeBoxWord(int index) { return &m_prizeBoxes[index < 0 || index > 2 ? 0 : index]; }
    void setPrizeBoxWord1(uint32_t word) { m_prizeBoxes[0] = word; }
    void setPrizeBoxWord2(uint32_t word) { m_prizeBoxes[1] = word; }
    void setPrizeBoxWord3(uint32_t word) { m_prizeBoxes[2] = word; }
    bool isResumedFromSave() const { return m_resumedFromSave; }
    void setResumedFromSave(bool on) { m_resumedFromSave = on; }
    bool isShopVisited() const { return m_shopVisited; }
    void setShopVisited(bool on) { m_shopVisited = on; }
    // Enemies killed in this battle.
    int getKilledEnemies() const { return m_killedEnemies; }
    void setKilledEnemies(int count) { m_killedEnemies = count; }
    int getMissionCounter(int index) const { return m_missionCounters[index == 1 ? 1 : 0]; }
    void setMissionCounter(int index, int value) { m_missionCounters[index == 1 ? 1 : 0] = value; }

    cBotsStore& getBotsStore() { return *m_botsStore; }
    cFriendsStore& getFriendsStore() { return *m_friendsStore; }
    cFriendsInGameStore& getFriendsInGameStore() { return *m_friendsInGameStore; }
    cCommandersStore& getCommandersStore() { return *m_commandersStore; }
    cTutorialManager* getTutorialManager() const { return m_tutorialManager.get(); }

private:
    // A counter held as value XOR mask, so that it cannot be found in memory by its plain value.
    class cMaskedInt
    {
    public:
        cMaskedInt();
        int get() const { return static_cast<int>(m_masked ^ m_mask); }
        void set(int value) { m_masked = static_cast<uint32_t>(value) ^ m_mask; }

    private:
        uint32_t m_mask;
        uint32_t m_masked;
    };

    // Stores the clamped value; answers whether it was not negative.
    static bool setCounter(cMaskedInt& counter, long long value);
    // addCoins (true) or addStars (false).
    static bool addToBalance(bool coins, int delta);
    void readScoreRanges();
    // Both levels' auto health back at their starting values: the factor a profile raised or
    // lowered is its own, and never the start of the next one opened.
    void resetAutoHealth();
    // Creates (replacing an earlier one) and shows the damaged-profile dialog telling the damage
    // when its view exists; before the main menu has registered its creator (the start-up check)
    // it waits for it.
    void showDefectiveProfileDialog(iDefectiveProfileDialog::eDamage damage);
    void writeSlotKeys();
    void writeCollectionKeys();
    void writeWorldMissionCounts();
    void registerStoreListeners();
    // The friends-in-game store's handlers: a removed friend's commander leaves the hero towers.
    static void onFriendRemovedFromSlots(const cFriendInfo& info, void* context);
    static void onFriendRemovedFromCollection(const cFriendInfo& info, void* context);
    // The login client's handlers, and their removal from whichever login client now exists.
    void onLoginUserId(const int& userId, const std::string& sessionKey);
    void onLoginUserInfo(const zbk::sUserInfo& record);
    void keepLoginUserId(int userId);
    void unsubscribeLoginClient();

    bool m_loaded = false;
    int m_complexity = 0;
    sComplexity m_complexityBlocks[2];
    // Each level's auto health as "game/complexity.xml" gives it: where every profile starts.
    float m_startingAutoHealth[2] = {1.0f, 1.0f};
    cMaskedInt m_gameMoney;
    cMaskedInt m_stars;
    cMaskedInt m_coins;
    int m_trainingPoints = 0;
    cMaskedInt m_lives;
    int m_currentWorld = 0;
    int m_currentMission = 0;
    int m_cellSkin = 0;
    int m_currentWave = 0;
    int m_speedUpFactor = 0;
    bool m_speedUp = false;
    bool m_paused = false;
    bool m_heroCollection = false;
    int m_selectedSlot = 0;
    bool m_gameVersionUpgraded = false;
    bool m_tournamentBattle = false;
    unsigned int m_levelType = 0;
    bool m_lackOfStars = false;
    uint32_t m_prizeBoxes[3] = {0, 0, 0};
    bool m_resumedFromSave = true;
    std::unique_ptr<std::map<int, cHeroTowerProperties>> m_slots;
    std::unique_ptr<std::vector<cHeroTowerProperties>> m_collection;
    std::unique_ptr<cBotsStore> m_botsStore;
    std::unique_ptr<cFriendsStore> m_friendsStore;
    std::unique_ptr<cFriendsInGameStore> m_friendsInGameStore;
    std::unique_ptr<cCommandersStore> m_commandersStore;
    int m_missionCounters[2] = {0, 0};
    int m_killedEnemies = 0;
    // The pop-up notifications are owned here once they exist.
    std::unique_ptr<cTutorialManager> m_tutorialManager;
    std::vector<int> m_worldScores;
    std::vector<sScoreRange> m_scoreRanges;
    bool m_shopVisited = false;
    std::unique_ptr<cSaveFailures> m_saveFailures;
    std::unique_ptr<cSignal0> m_heroTowersChanged;
    std::unique_ptr<iDefectiveProfileDialog> m_defectiveProfileDialog;
    bool m_defectiveProfilePending = false;
    iDefectiveProfileDialog::eDamage m_defectiveProfileDamage = iDefectiveProfileDialog::kListRestored;
};

// The global game state, or null.
cGameState* getGameState();
// Makes the object the global game state (null clears it); the caller keeps owning it.
void setGameState(cGameState* state);
// The game state's tutorial manager, or null.
cTutorialManager* getTutorialManager();
