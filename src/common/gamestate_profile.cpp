// The game state and the player profile: checking and opening it, loading, saving, the
// starting values of a new profile, starting over, and the profile's hooks.
#include "common/gamestate.h"

#include "common/achievementmethods.h"
#include "common/appsettings.h"
#include "common/bonusactionsaccess.h"
#include "common/commandersroster.h"
#include "common/commandersstore.h"
#include "common/eventsaccess.h"
#include "common/friendstores.h"
#include "common/gameconfig.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/profileswitch.h"
#include "common/profilesaveburst.h"
#include "common/savefailures.h"
#include "common/shoptabs.h"
#include "common/shownflagsreload.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"

#include "debug.h"
#include "file/filemanager.h"
#include "logic/profile.h"
#include "sound/soundmanager.h"

#include <algorithm>

namespace
{
    const char* const kDefaultProfileName = "default_user";
    const char* const kDefectiveProfileView = "mainmenu/defective_profile_dlg.xml";
    constexpr int kGameVersion = 10600;
    // The world scores are indexed by world number; the content's numbers stay far below.
    constexpr int kMaxWorldScores = 4096;

    cGameState::DefectiveProfileDialogCreator s_defectiveDialogCreator = nullptr;
    cGameState::BattleHeroTowersSource s_battleHeroTowers = nullptr;

    bool userFileExists(const std::string& path)
    {
        Engine::iFileManager* files = Engine::iFileManager::getInstance();
        return files && files->fileExists(path);
    }

    // A stored volume outside 0..1 would be refused by the sound manager: clamp it.
    float clampVolume(float volume)
    {
        return std::clamp(volume, 0.0f, 1.0f);
    }
}

void cGameState::setDefectiveProfileDialogCreator(DefectiveProfileDialogCreator creator)
{
    s_defectiveDialogCreator = creator;
}

void cGameState::setBattleHeroTowersSource(BattleHeroTowersSource source)
{
    s_battleHeroTowers = source;
}

void cGameState::showDefectiveProfileDialog(iDefectiveProfileDialog::eDamage damage)
{
    if (!dataFileExists(kDefectiveProfileView))
    {
        Engine::debugLog("(EE) The damaged-profile notice cannot be shown: it has no view");
        return;
    }
    m_defectiveProfileDamage = damage;
    if (!s_defectiveDialogCreator)
    {
        // The start-up check runs before the main menu exists: the notice waits for it.
        m_defectiveProfilePending = true;
        Engine::debugLog("The damaged-profile notice waits for the main menu");
        return;
    }
    m_defectiveProfilePending = false;
    m_defectiveProfileDialog.reset(s_defectiveDialogCreator());
    if (!m_defectiveProfileDialog)
        return;
    m_defectiveProfileDialog->setDamage(damage);
    m_defectiveProfileDialog->show();
    const char* const told[] = {"the list was restored from its backup", "the list had no sound copy left",
                                "the progress had no sound copy left", "the list named no current profile",
                                "the list's backup could not be copied over it"};
    Engine::debugLog("The damaged-profile notice is shown: %s", told[damage]);
}

void cGameState::showPendingDefectiveProfileDialog()
{
    if (m_defectiveProfilePending && s_defectiveDialogCreator)
        showDefectiveProfileDialog(m_defectiveProfileDamage);
}

bool cGameState::checkProfiles()
{
    if (!Engine::iFileManager::getInstance())
        return false;
    bool clean = false;
    bool fileExists = false;
    if (!Engine::cProfile::profilesFileExists())
    {
        if (!Engine::cProfile::profilesBackupExists())
            return true;
        // Deleting the last profile removes the list and keeps its backup: a sound backup whose
        // current profile has no file left is that, and nothing is to be given back.
        std::string user;
        bool backupClean = false;
        bool backupUserFile = false;
        Engine::cProfile::readCurrentUser(user, &backupClean, &backupUserFile, true);
        if (backupClean && !backupUserFile)
            return true;
        // A lost list with its backup: the backup gives the player's profiles back.
        Engine::debugLog("(WW) The profile list is missing: it is restored from its backup");
        Engine::cProfile::restoreProfileListFromBackup(&clean, &fileExists);
        if (!clean && Engine::cProfile::isListRestoreFailed())
        {
            showDefectiveProfileDialog(iDefectiveProfileDialog::kListNotRestored);
            return !fileExists;
        }
        if (!clean)
        {
            // A backup that lists the profiles soundly but names none as current still gave them back.
            if (Engine::cProfile::isListWithoutCurrentUser())
            {
                showDefectiveProfileDialog(iDefectiveProfileDialog::kCurrentProfileLost);
                return !fileExists;
            }
            showDefectiveProfileDialog(iDefectiveProfileDialog::kListLost);
            return true;
        }
        return !fileExists;
    }
    std::string user;
    Engine::cProfile::readCurrentUser(user, &clean, &fileExists, false);
    if (!clean)
    {
        // The notice tells what the backup gave back, so it follows the restore.
        clean = false;
        fileExists = false;
        Engine::cProfile::restoreProfileListFromBackup(&clean, &fileExists);
        // A list damaged only in the name of its current profile keeps its profiles when the
        // backup cannot stand in: the first of them opens.
        const bool blocked = !clean && Engine::cProfile::isListRestoreFailed();
        const bool kept = blocked || (!clean && Engine::cProfile::isListWithoutCurrentUser());
        showDefectiveProfileDialog(clean     ? iDefectiveProfileDialog::kListRestored
                                   : blocked ? iDefectiveProfileDialog::kListNotRestored
                                   : kept    ? iDefectiveProfileDialog::kCurrentProfileLost
                                             : iDefectiveProfileDialog::kListLost);
        if (!clean && !kept)
            return true;
    }
    return !fileExists;
}

Engine::cProfile* cGameState::openCurrentProfile()
{
    if (Engine::cProfile* profile = Engine::cProfile::getInstance())
        return profile;
    std::string name;
    Engine::cProfile::readCurrentUser(name, nullptr, nullptr, false);
    // A damaged list whose backup could not be copied over it: the backup names the profile.
    if (name.empty() && Engine::cProfile::isListRestoreFailed())
        Engine::cProfile::readCurrentUser(name, nullptr, nullptr, true);
    if (name.empty())
        name = kDefaultProfileName;
    auto* profile = new Engine::cProfile(name.c_str());
    if (!userFileExists(profile->getProfileFilePath()))
        storeProfile(*profile);
    return profile;
}

void cGameState::load()
{
    // What the load sets off may ask for a save (an achievement it completes, such as the fifth
    // day of play in a row): written in the middle, the members not read yet would overwrite the
    // profile's values, and before the first load ends the save would start this load again
    // without end. The saves are held and written once, when the load is done.
    const cProfileSaveBurst burst;
    openCurrentProfile();
    loadTowersHierarchies(false);
    loadBaseUpgradesHierarchies(false);

    const float music = clampVolume(getFloat("Music", 0.7f));
    const float sound = clampVolume(getFloat("Sound", 0.7f));
    if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
    {
        sounds->setMusicVolume(music);
        sounds->setSoundVolume(sound);
    }

    setStars(getInt("stars", 0));
    setCoins(getInt("coins", getAppSettings().startCoins));
    m_trainingPoints = getInt("training_points", 0);
    m_currentWorld = getInt("last_world", 0);
    m_currentMission = getInt("last_mission", 0);

    // The flag is the open profile's: the starting values that come before every profile's own
    // clear it (initNewProfile), so only a profile that is itself older sets it.
    if (getInt(getProfileKeyName(kKeyGameVersion), 0) != kGameVersion)
    {
        m_gameVersionUpgraded = true;
        setInt(getProfileKeyName(kKeyGameVersion), kGameVersion);
    }
    if (iEventsStore* events = getEventsStoreAccess())
        events->load();

    setComplexityLevel(getInt("complexity", 0));
    resetAutoHealth();
    getComplexity().m_autoHealth = getFloat("auto_health_factor", m_startingAutoHealth[m_complexity]);

    m_worldScores.clear();
    const int scores = getIntWithin(getProfileKeyName(kKeyWorldsScoreCount), 0, 0, kMaxWorldScores);
    for (int i = 0; i < scores; ++i)
        m_worldScores.push_back(getInt(formatProfileKey1(kKeyWorldScore, i), 0));

    sCommandersRoster roster;
    roster.rebuild();
    // Another profile may have been open: its used bots are not this one's.
    m_botsStore->loadBotList();
    m_botsStore->getUsedBots().clear();
    m_botsStore->loadUsedBots();
    m_friendsInGameStore->load();
    m_commandersStore->loadCommanders();

    readSlotHeroTowers(*m_slots);
    readCollectionHeroTowers(*m_collection);

    m_tutorialManager->loadState();
    reloadShownFlags();
    writeWorldMissionCounts();
    updatePlayDaysAchievement();
    checkPlatformAchievements();
    updateAchievementSet24To28();

    const int prizeWorld = static_cast<int>(getAppSettings().holiday4World);
    if (getWorldTableSize() > 0 && getWorldNumber(getWorldIndex(prizeWorld)) == prizeWorld)
    {
        const uint32_t word = static_cast<uint32_t>(getInt(formatProfileKey1(kKeyPrizeBoxCompletedInWorldState, prizeWorld), 0));
        m_prizeBoxes[0] = m_prizeBoxes[1] = m_prizeBoxes[2] = word;
    }

    m_loaded = true;
    // The hero records were read anew: what showed the old ones (a battle's hero slots under the
    // options' restart) is made again.
    m_heroTowersChanged->emit();
    Engine::debugLog(" --- Profile has been loaded.");
}

bool cGameState::save()
{
    // Inside a burst of changes the profile is written once, at its end.
    if (cProfileSaveBurst::holdSave())
        return true;
    Engine::debugLog("--- SaveGame ---");
    // The pop-up notifications are required here too once they exist.
    if (!m_tutorialManager)
        return false;
    Engine::cProfile* profile = openCurrentProfile();
    // The player deleted every profile and has not made the next one yet: the progress held
    // is the deleted profile's, and there is nothing to keep it in. No save failed.
    if (profile && profile->getProfileCount() == 0)
    {
        Engine::debugLog("(WW) No profile is left to save into; nothing is saved until one is made");
        return true;
    }
    // Until the game state has read a profile its members hold the starting values: written now,
    // they would replace the progress the profile has just read from its files.
    if (!m_loaded && profile && profile->hasReadStoredValues())
    {
        Engine::debugLog("(WW) The game state saves before it has read the profile: it reads it first");
        load();
    }

    setInt("stars", getStars());
    setInt("coins", getCoins());
    setInt("training_points", m_trainingPoints);
    setInt("last_world", m_currentWorld);
    setInt("last_mission", m_currentMission);
    setInt("complexity", m_complexity);
    setFloat("auto_health_factor", getComplexity().m_autoHealth);

    setInt(getProfileKeyName(kKeyWorldsScoreCount), static_cast<int>(m_worldScores.size()));
    for (size_t i = 0; i < m_worldScores.size(); ++i)
        setInt(formatProfileKey1(kKeyWorldScore, static_cast<int>(i)), m_worldScores[i]);

    // In a battle the towers bar's hero slots are the current deck; the count written is the
    // number of records written, so a reload finds every one of them.
    const std::vector<cHeroTowerProperties>* battleHeroes = s_battleHeroTowers ? s_battleHeroTowers() : nullptr;
    if (battleHeroes)
    {
        setInt(getProfileKeyName(kKeyHeroTowersCount), static_cast<int>(battleHeroes->size()));
        for (size_t i = 0; i < battleHeroes->size(); ++i)
        {
            const std::string text = (*battleHeroes)[i].toString();
            setInt(formatProfileKey1(kKeyHeroTowerSlotId, static_cast<int>(i)), static_cast<int>(i) + 1);
            setString(formatProfileKey1(kKeyHeroTowerSlot, static_cast<int>(i)), text.c_str());
            Engine::debugLog("SavedTower from Stored Slots %d  %s", static_cast<int>(i), text.c_str());
        }
    }
    else
        writeSlotKeys();
    writeCollectionKeys();

    m_friendsInGameStore->save();
    m_commandersStore->saveCommanders();
    m_botsStore->saveUsedBots();
    m_tutorialManager->saveState();

    if (!profile || !storeProfile(*profile))
        return false;
    Engine::debugLog(" --- Profile has been stored.");
    return true;
}

bool cGameState::storeProfile(Engine::cProfile& profile)
{
    // Every profile was deleted and the next one is not made yet: there is nothing to write
    // into, and no write failed.
    if (profile.getProfileCount() == 0)
        return true;
    const bool written = profile.save();
    if (!written)
        Engine::debugLog("(EE) Profile not stored: %s", Engine::getErrorString().c_str());
    m_saveFailures->report(cSaveFailures::kProfileFiles, written, Engine::cProfile::getProfilesFolder());
    return written;
}

void cGameState::readSlotHeroTowers(std::map<int, cHeroTowerProperties>& slots) const
{
    // Ids count from 1; a profile whose ids start at 0 shifts every later id by one. A record
    // never replaces one loaded before it: it takes the next free slot.
    slots.clear();
    const int heroes = getIntWithin(getProfileKeyName(kKeyHeroTowersCount), 0, 0, kMaxHeroTowerRecords);
    int shift = 0;
    for (int i = 0; i < heroes; ++i)
    {
        cHeroTowerProperties record;
        const bool parsed = record.fromString(getString(formatProfileKey1(kKeyHeroTowerSlot, i), nullptr));
        const int id = getIntWithin(formatProfileKey1(kKeyHeroTowerSlotId, i), 0, 0, kMaxHeroTowerRecords);
        if (id == 0)
            shift = 1;
        // A missing or damaged record is no hero at all (never one of kind 0).
        if (!parsed)
        {
            Engine::debugLog("(EE) Hero tower record %d of the deck is missing or damaged: skipped", i);
            continue;
        }
        slots[findFreeSlotIn(slots, id + shift)] = record;
    }
}

void cGameState::readCollectionHeroTowers(std::vector<cHeroTowerProperties>& collection) const
{
    // Each record goes to the position stored as an Int under its own name, which no save
    // writes, so the records come back reversed (the roster writes them reversed).
    collection.clear();
    const int collected = getIntWithin(getProfileKeyName(kKeyHeroTowersInCollection), 0, 0, kMaxHeroTowerRecords);
    for (int i = 0; i < collected; ++i)
    {
        const char* name = formatProfileKey1(kKeyHeroTowersInCollectionSlot, i);
        cHeroTowerProperties record;
        if (!record.fromString(getString(name, nullptr)))
        {
            Engine::debugLog("(EE) Hero tower record %d of the collection is missing or damaged: skipped", i);
            continue;
        }
        // A damaged position still keeps the hero: it goes to the nearest end.
        const int position = getIntWithin(name, 0, 0, static_cast<int>(collection.size()));
        collection.insert(collection.begin() + position, record);
    }
}

void cGameState::rebuildCommandersRoster()
{
    // The roster reads the profile's values: they first take what is held now (a commander just
    // put back into the collection, a hero just placed into a slot).
    writeSlotKeys();
    writeCollectionKeys();
    m_commandersStore->saveCommanders();
    sCommandersRoster roster;
    roster.rebuild();
    // What it dropped must not come back with the next save of the held lists.
    m_commandersStore->reloadCommanders();
    // The hero slots' views and the collection's rows point at the held records: they take the
    // roster's values in place, so no pointer is left at a freed record.
    std::map<int, cHeroTowerProperties> slots;
    readSlotHeroTowers(slots);
    for (auto& [slot, record] : *m_slots)
    {
        const auto found = slots.find(slot);
        record = found != slots.end() ? found->second : cHeroTowerProperties();
    }
    for (const auto& [slot, record] : slots)
        (*m_slots)[slot] = record;
    std::vector<cHeroTowerProperties> collection;
    readCollectionHeroTowers(collection);
    if (collection.size() == m_collection->size())
        std::copy(collection.begin(), collection.end(), m_collection->begin());
    else
        *m_collection = std::move(collection);
}

void cGameState::writeWorldMissionCounts()
{
    const cGameConfig* config = getGameConfig();
    if (!config)
        return;
    for (int i = 0; i < config->getWorldsCount(); ++i)
        setInt(formatProfileKey1(kKeyWorldMissionsCount, static_cast<int>(config->getWorldNumber(static_cast<unsigned>(i)))),
               config->getWorldLastMission(static_cast<unsigned>(i)));
}

void cGameState::registerStoreListeners()
{
    m_botsStore->addListener(&cFriendsInGameStore::onBotUsed, m_friendsInGameStore.get());
    m_friendsInGameStore->addAddedListener(&cCommandersStore::onFriendAdded, m_commandersStore.get());
    m_friendsInGameStore->addRemovedListener(&cCommandersStore::onFriendRemoved, m_commandersStore.get());
    m_friendsInGameStore->addRemovedListener(&cGameState::onFriendRemovedFromSlots, this);
    m_friendsInGameStore->addRemovedListener(&cGameState::onFriendRemovedFromCollection, this);
}

void cGameState::initNewProfile()
{
    m_gameMoney.set(0);
    m_stars.set(0);
    setCoins(getAppSettings().startCoins);
    m_trainingPoints = 0;
    m_lives.set(0);
    m_currentWorld = 0;
    m_currentMission = 0;
    m_currentWave = 0;
    m_worldScores.clear();
    m_speedUpFactor = 6;
    m_speedUp = false;
    m_paused = false;
    m_heroCollection = false;
    m_selectedSlot = 0;
    m_prizeBoxes[0] = m_prizeBoxes[1] = m_prizeBoxes[2] = 0;
    m_complexity = 0;
    resetAutoHealth();
    m_gameVersionUpgraded = false;
    m_slots->clear();
    m_collection->clear();

    m_botsStore->refreshBots();
    m_friendsInGameStore->clear();
    m_commandersStore->clearAll();
    registerStoreListeners();

    setInt("stars", 0);
    setInt("last_world", 0);
    setInt("last_mission", 0);
    setLong(getProfileKeyName(kKeyLastPlayDay), getTodayNumber());
    setInt(getProfileKeyName(kKeyDayPerDayPlayCount), 1);
    setInt(getProfileKeyName(kKeyUnlockedWorlds), 1);
    setInt(getProfileKeyName(kKeyHeroTowersCount), 0);
    setInt(getProfileKeyName(kKeyHeroTowersInCollection), 0);
    setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(0));
    for (int key : {kKeyEnemySoldiersDiedFromFire, kKeySecurityStrikeUsedCount, kKeyPageUpgradesLockedState,
                    kKeyPageSuppliesLockedState, kKeyPageBaseUpgradesLockedState, kKeyPageCollectionsLockedState,
                    kKeyTutorialAvailable})
        setInt(getProfileKeyName(key), 0);
    setInt(getProfileKeyName(kKeyGameVersion), kGameVersion);
    setInt(getProfileKeyName(kKeyAdsDisabled), 1);
    writeWorldMissionCounts();

    m_tutorialManager->loadState();
    reloadShownFlags();
    setInt(getProfileKeyName(kKeyIsFirstLaunch), 1);
    // The profile's construction sets these values before reading the stored ones over them:
    // only a profile that the list has just gained is really new.
    if (Engine::cProfile::isAddingProfile())
        Engine::debugLog(" --- New profile has been created.");
}

void cGameState::resetAutoHealth()
{
    for (int level = 0; level < 2; ++level)
        m_complexityBlocks[level].m_autoHealth = m_startingAutoHealth[level];
}

bool cGameState::resetProfile()
{
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        profile = new Engine::cProfile(kDefaultProfileName);
    // The open profile is the one made anew, whatever the list on the disk names as current
    // (a list that could not be written at a switch still names the profile left).
    const std::string name = profile->getName();
    profile->deleteProfile(name.c_str());
    const bool deleted = !profile->hasUnwrittenList();
    delete profile;
    if (!deleted)
    {
        // Made anew now, the profile would mix new values with the old ones its files keep
        // under the ID the list still gives it: it stays whole as its files hold it.
        Engine::debugLog("(EE) '%s' not started over: the profile list was not written; the profile is kept", name.c_str());
        // Opened again without the new-profile values: they would reset the running battle's
        // money, lives, wave and pause under a profile that is kept.
        Engine::cProfile::setStartingValuesHook(nullptr);
        new Engine::cProfile(name.c_str());
        Engine::cProfile::setStartingValuesHook(&cGameState::onProfileCreated);
        return false;
    }

    profile = new Engine::cProfile(name.c_str());
    reportUnwrittenList();
    initNewProfile();
    if (iEventsStore* events = getEventsStoreAccess())
    {
        events->clear(true);
        events->loadDefaults();
    }
    restoreBonusActions();
    storeProfile(*profile);
    checkPlatformAchievements();
    return true;
}

void cGameState::onProfileCreated()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    state->initNewProfile();
}

void cGameState::onProfileDamaged()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    state->showDefectiveProfileDialog(iDefectiveProfileDialog::kProgressLost);
    deleteMissionSave();
    state->m_commandersStore->clearBattleLists();
}
