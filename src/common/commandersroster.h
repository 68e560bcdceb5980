// sCommandersRoster: a working record built around a profile load, a mission start and a battle
// end. It reads every place a commander can sit (the commanders collection, the deck slots' hero
// towers, the hero collection's towers), keeps the best commander of every owner, writes the
// three places back without the duplicates, repairs old profiles once, and stores the profile.
#pragma once

#include "common/commander.h"
#include "common/friendinfo.h"
#include "common/herotowerproperties.h"

#include <map>
#include <utility>
#include <vector>

struct sCommandersRoster
{
    // The source tags: the indexes of the sources' count keys in the profile key table.
    enum
    {
        kFromDeckSlots = 5,
        kFromHeroCollection = 40,
        kFromCommanders = 43,
    };

    // The whole rebuild; nothing without a game state, the final store needs an open profile.
    void rebuild();

    std::vector<cCommander> m_commanders;
    std::vector<cFriendInfo> m_friends;
    std::map<int, cHeroTowerProperties> m_slotHeroTowers;
    std::vector<cHeroTowerProperties> m_collectionHeroTowers;
    // Every commander found, with the tag of its source.
    std::vector<std::pair<int, cCommander>> m_sourcedCommanders;

private:
    void readSources();
    void keepBestOfEachOwner();
    // Returns the number of commanders written to the collection.
    int writeCommanders();
    // Writes the deck slots and the hero collection back, emptying a commander that lost to a
    // better copy elsewhere.
    void writeHeroTowers();
    void repairOnce(int written);
};
