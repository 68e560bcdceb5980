// The game state's hero towers (deck slots and collection), worlds and scores, and the small
// progress queries kept beside them.
#include "common/gamestate.h"

#include "common/appsettings.h"
#include "common/friendinfo.h"
#include "common/gameconfig.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/shellstate.h"
#include "common/worldtable.h"

#include "clock.h"
#include "signals.h"

#include <algorithm>
#include <bit>

namespace
{
    // Stays null until setBuyHealthsCheck is called; a null check raises no objection in the shop.
    cGameState::BuyHealthsCheck s_buyHealthsCheck = nullptr;

    int starsOfState(int state)
    {
        switch (state)
        {
        case 4: return 3;
        case 3: return 2;
        case 2: return 1;
        default: return 0;
        }
    }
}

// --- hero towers ---

cHeroTowerProperties& cGameState::getSlotHeroTower(int slot)
{
    // The map's operator[] creates a default record for a slot not held yet, so even a lookup can
    // enlarge the deck. The reference stays valid while other slots are added.
    return (*m_slots)[slot];
}

cHeroTowerProperties cGameState::setSlotHeroTower(int slot, const cHeroTowerProperties& record)
{
    // Copied before the assignment, because a reference would show the new record by the time it
    // is returned.
    cHeroTowerProperties previous = getSlotHeroTower(slot);
    (*m_slots)[slot] = record;
    writeSlotKeys();
    return previous;
}

int cGameState::getSlotHeroTowersCount() const
{
    int count = 0;
    // Kind -1 marks a slot without a hero, so this count can be lower than the size of the map.
    for (const auto& [slot, record] : *m_slots)
        if (record.m_kind != -1)
            ++count;
    return count;
}

int cGameState::findFreeSlot(int wanted) const
{
    return findFreeSlotIn(*m_slots, wanted);
}

int cGameState::findFreeSlotIn(const std::map<int, cHeroTowerProperties>& slots, int wanted)
{
    // A deck never holds more records than the bound, so the search ends below twice of it.
    int slot = std::clamp(wanted, 1, kMaxHeroTowerRecords);
    // The search only goes upwards: with slots 2 and 3 taken, a wanted 2 gives 4, even if slot 1
    // is free.
    while (slots.count(slot))
        ++slot;
    return slot;
}

const std::map<int, cHeroTowerProperties>& cGameState::getSlotHeroTowers() const
{
    return *m_slots;
}

void cGameState::writeSlotKeys()
{
    // Records are numbered without gaps and carry their slot beside them: slots 1 and 4 become
    // records 0 and 1 with ids 1 and 4. Records of kind -1 are counted too, since the loop below
    // writes them.
    setInt(getProfileKeyName(kKeyHeroTowersCount), static_cast<int>(m_slots->size()));
    int i = 0;
    for (const auto& [slot, record] : *m_slots)
    {
        setInt(formatProfileKey1(kKeyHeroTowerSlotId, i), slot);
        setString(formatProfileKey1(kKeyHeroTowerSlot, i), record.toString().c_str());
        ++i;
    }
}

cHeroTowerProperties* cGameState::getCollectionHeroTower(int index)
{
    // The pointer leads into the vector, so an insertion or removal can invalidate it.
    return index >= 0 && index < getCollectionHeroTowersCount() ? &(*m_collection)[index] : nullptr;
}

int cGameState::getCollectionHeroTowersCount() const
{
    return static_cast<int>(m_collection->size());
}

void cGameState::insertCollectionHeroTower(int index, const cHeroTowerProperties& record)
{
    // An index equal to the count is accepted and appends.
    if (index < 0 || index > getCollectionHeroTowersCount())
        return;
    m_collection->insert(m_collection->begin() + index, record);
    writeCollectionKeys();
}

void cGameState::removeCollectionHeroTower(int index)
{
    if (index < 0 || index >= getCollectionHeroTowersCount())
        return;
    m_collection->erase(m_collection->begin() + index);
    // Later records have moved down by one, so all of them are written again under their new
    // numbers.
    writeCollectionKeys();
}

void cGameState::writeCollectionKeys()
{
    // After a removal the key past the end keeps its old text; the smaller count stops
    // readCollectionHeroTowers before it.
    setInt(getProfileKeyName(kKeyHeroTowersInCollection), getCollectionHeroTowersCount());
    for (int i = 0; i < getCollectionHeroTowersCount(); ++i)
        setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, i), (*m_collection)[i].toString().c_str());
}

void cGameState::markAdditionalHeroTower(int index, int count)
{
    const char* name = getProfileKeyName(kKeyHeroTowersAdditional);
    // Each flag takes two characters, a digit and a space, so flag i sits at position 2 * i. A
    // count of 3 builds "0 0 0 ", and index 2 then sets position 4. The count matters only while
    // nothing is stored; an index past the stored text changes nothing.
    std::string flags = getString(name, "");
    if (flags.empty())
        for (int i = 0; i < count; ++i)
            flags += "0 ";
    if (index >= 0 && static_cast<size_t>(2 * index) < flags.size())
        flags[2 * index] = '1';
    setString(name, flags.c_str());
}

void cGameState::onFriendRemovedFromSlots(const cFriendInfo& info, void* context)
{
    auto* state = static_cast<cGameState*>(context);
    // Taken once before the loop, because getSlotHeroTower can add records to the map.
    const int slots = static_cast<int>(state->m_slots->size());
    for (int slot = 1; slot <= slots; ++slot)
    {
        const cHeroTowerProperties& record = state->getSlotHeroTower(slot);
        if (record.m_commander.m_owner.m_fuid == info.m_fuid)
        {
            // The edit is made on a copy and stored through setSlotHeroTower, which also rewrites
            // the profile's slot keys. The signal follows, so its listeners find the commander
            // already cleared.
            cHeroTowerProperties freed = record;
            freed.m_commander = cCommander();
            state->setSlotHeroTower(slot, freed);
            state->m_heroTowersChanged->emit();
            return;
        }
    }
}

void cGameState::onFriendRemovedFromCollection(const cFriendInfo& info, void* context)
{
    auto* state = static_cast<cGameState*>(context);
    for (int i = 0; i < state->getCollectionHeroTowersCount(); ++i)
    {
        const cHeroTowerProperties& record = (*state->m_collection)[i];
        if (record.m_commander.m_owner.m_fuid == info.m_fuid)
        {
            // The copy must come before the removal: the reference points into the vector, and the
            // erase would leave it at another record or past the end. Inserting at the same index
            // keeps the collection's order.
            cHeroTowerProperties freed = record;
            freed.m_commander = cCommander();
            state->removeCollectionHeroTower(i);
            state->insertCollectionHeroTower(i, freed);
            state->m_heroTowersChanged->emit();
            return;
        }
    }
}

// --- worlds ---

int cGameState::getWorldsCount() const
{
    const cGameConfig* config = getGameConfig();
    return config ? config->getWorldsCount() : 0;
}

int cGameState::getWorldMissionsCount(int worldIndex) const
{
    const cGameConfig* config = getGameConfig();
    const int lastMission = config ? config->getWorldLastMission(static_cast<unsigned>(worldIndex)) : 0;
    // The count stored in the profile wins; the configuration's last mission is only the fallback,
    // and 0 without a configuration.
    return getInt(formatProfileKey1(kKeyWorldMissionsCount, getWorldNumber(worldIndex)), lastMission);
}

int cGameState::countWorldStars(int worldIndex) const
{
    const int world = getWorldNumber(worldIndex);
    int stars = 0;
    // Mission 0 is included, so a count of 9 visits ten missions. A mission with no stored state
    // reads as 0 and adds no stars.
    for (int mission = getWorldMissionsCount(worldIndex); mission >= 0; --mission)
        stars += starsOfState(getInt(formatProfileKey2(kKeyMissionState, world, mission), 0));
    return stars;
}

bool cGameState::isWorldComingSoon(int worldIndex) const
{
    const cGameConfig* config = getGameConfig();
    return config && config->isWorldComingSoon(static_cast<unsigned>(worldIndex));
}

int cGameState::getWorldScore(int worldNumber)
{
    if (worldNumber < 0)
        return 0;
    // Grows the list on demand, so asking for world 5 on an empty list makes six zero scores. The
    // new size is also the count that save() writes.
    if (m_worldScores.size() < static_cast<size_t>(worldNumber) + 1)
        m_worldScores.resize(static_cast<size_t>(worldNumber) + 1, 0);
    return m_worldScores[worldNumber];
}

void cGameState::setWorldScore(int worldNumber, int score)
{
    if (worldNumber < 0)
        return;
    // Called only to grow the list, so that the index below exists.
    getWorldScore(worldNumber);
    m_worldScores[worldNumber] = score;
}

std::string cGameState::getConfigUrl(const std::string&) const
{
    return std::string();
}

// --- other progress ---

void cGameState::setBuyHealthsCheck(BuyHealthsCheck check)
{
    s_buyHealthsCheck = check;
}

bool cGameState::isBuyHealthsAllowed()
{
    const cGameState* state = getGameState();
    // A state resumed from a save refuses in every mode, before the mode is looked at.
    if (!state || state->m_resumedFromSave)
        return false;
    if (appMode == kModeMission)
        return true;
    // In the shop the screen has its say; without a shop screen lives may be bought.
    if (appMode == kModeShop)
        return !getModeScreen(kModeShop) || !s_buyHealthsCheck || s_buyHealthsCheck();
    return false;
}

int cGameState::countCollectedPrizeBoxes(const uint32_t* word)
{
    const unsigned int boxes = getAppSettings().holiday4PrizeBoxCount;
    if (!word || boxes == 0)
        return 0;
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask. With 5 boxes the
    // mask is 0x1f, and higher bits of the word are not counted.
    const uint32_t mask = boxes >= 32 ? 0xffffffffu : (1u << boxes) - 1;
    return std::popcount(*word & mask);
}

int64_t cGameState::getTrainingPointsStamp()
{
    const std::tm now = Engine::getLocalTime();
    // The day of the year counts from 0, so 1 February 2024 gives 2024031. Such values fit in 32
    // bits, which the cast in markTrainingPointsAsked relies on.
    return static_cast<int64_t>(now.tm_year + 1900) * 1000 + now.tm_yday;
}

void cGameState::markTrainingPointsAsked(const std::string& fuid)
{
    setLong(("tplr_" + fuid).c_str(), static_cast<int32_t>(getTrainingPointsStamp()));
}

int32_t cGameState::getTodayNumber()
{
    const int64_t seconds = Engine::getClock().wallSeconds();
    // Integer division rounds towards zero, so negative times are shifted first to round down: -1
    // second gives day -1 instead of sharing day 0 with the seconds after it.
    return static_cast<int32_t>((seconds >= 0 ? seconds : seconds - 86399) / 86400);
}
