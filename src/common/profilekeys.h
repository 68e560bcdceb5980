// The fixed table of profile value names (136 entries addressed by index) and its formatters,
// through which every feature names the values it keeps in the player profile.
#pragma once

// Indexes of the table that the game state itself uses.
enum eProfileKey
{
    kKeyNotFirstTimeGameStarted = 0,
    kKeyTowerMaxSubLevel = 1,
    kKeyMissionState = 2,
    kKeyMissionReplay = 3,
    kKeyUnlockedWorlds = 4,
    kKeyHeroTowersCount = 5,
    kKeyHeroTowerSlot = 6,
    kKeyHeroTowerSlotId = 7,
    kKeyHeroTowersAdditional = 8,
    kKeyShopLastOpenedPage = 9,
    kKeyEnemySoldiersDiedFromFire = 13,
    kKeySecurityStrikeUsedCount = 14,
    kKeyTutorialAlreadyShown = 15,
    kKeyTutorialAvailable = 16,
    kKeyMissionStars = 18,
    kKeyWorldsScoreCount = 19,
    kKeyWorldScore = 20,
    kKeyWorldMissionsCount = 21,
    kKeyHeroTowersInCollection = 40,
    kKeyHeroTowersInCollectionSlot = 41,
    kKeyCommandersCount = 43,
    kKeyCommander = 44,
    kKeyCommandersAdditional = 45,
    kKeyCommandersAssignedInBattleSave = 46,
    kKeyCommandersAssignedInBattleCount = 47,
    kKeyCommanderAssignedInBattle = 48,
    kKeyCommandersSoldInBattleCount = 49,
    kKeyCommanderSoldInBattle = 50,
    kKeyCommandersDestroyedInBattleCount = 51,
    kKeyCommanderDestroyedInBattle = 52,
    kKeyFriendsInGameCount = 53,
    kKeyFriendInGame = 54,
    kKeyBotsCount = 55,
    kKeyUsedBot = 56,
    kKeyPageUpgradesLockedState = 58,
    kKeyPageSuppliesLockedState = 59,
    kKeyPageCollectionsLockedState = 60,
    kKeyPageBaseUpgradesLockedState = 61,
    kKeyAdsDisabled = 71,
    kKeyCommandersFix10700 = 77,
    kKeyCommandersFix10800 = 78,
    kKeyCommandersFix10900 = 79,
    kKeyPrizeBoxCompletedInWorldState = 83,
    kKeyLastPlayDay = 86,
    kKeyDayPerDayPlayCount = 87,
    kKeyLoginClientUserId = 90,
    kKeyIsFirstLaunch = 94,
    kKeyBaseUpgradeLevel = 96,
    kKeyBaseUpgradeTimeB = 97,
    kKeyBaseUpgradeTimeD = 98,
    kKeyBaseUpgradesSaveVersion = 120,
    kKeyBaseUpgradesSaveVersion13 = 121,
    kKeyGameVersion = 122,
};

// Number of entries of the table.
constexpr int kProfileKeyCount = 136;

// The unformatted entry of an index; null outside 0..135.
const char* getProfileKeyName(int index);
// The entry filled with one, two or three integers, in the index's own buffer (valid until the
// same index is formatted again); null outside 0..135.
const char* formatProfileKey1(int index, int a);
const char* formatProfileKey2(int index, int a, int b);
const char* formatProfileKey3(int index, int a, int b, int c);
