// Supply kinds, their price list and the player's stock in the game state's counters.
#include "controls/suppliescontrol.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    // A kind and its counter differ by this constant in both directions, so the ten counters must
    // stay consecutive and in kind order: kind 3 uses counter 28 + 3 = 31.
    constexpr int kFirstSupplyCounter = 28;
    constexpr int kSuppliesHint = 9;
    // The position in this table is the kind number for both name lookups, so reordering it would
    // change which price and counter a name leads to.
    const char* const kSupplyNames[kSupplyKindCount] = {"auto_repair", "resurrection", "security_strike", "god_hand", "freeze",
                                                        "level_up_to_max", "newby_chest", "warrior_chest", "veteran_chest", "elite_chest"};

    bool isSupplyKind(int kind) { return kind >= 0 && kind < kSupplyKindCount; }

    // The counter name of a kind, or null outside 0-9.
    const char* counterName(int kind) { return isSupplyKind(kind) ? getProfileKeyName(suppliesType2Const(kind)) : nullptr; }
}

cSuppliesControl::cSuppliesControl()
{
    Engine::iXML* document = getExistingXml("common/suppliescontrol.xml");
    if (!document)
        return;
    load(document);
    releaseXml(document);
}

void cSuppliesControl::load(Engine::iXML* root)
{
    if (!root)
        return;
    // The smaller count keeps the index inside m_prices. With only three children, kinds 0 to 2
    // are loaded and kinds 3 to 9 keep their default prices.
    const int count = std::min(root->getChildCount(), kSupplyKindCount);
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        if (root->getChildAt(static_cast<unsigned>(i), child, nullptr))
            m_prices[i].load(child);
    }
    if (root->getChildCount() > kSupplyKindCount)
        Engine::debugLog("(WW:cSuppliesControl::load) %d prices for %d supplies: the rest are ignored", root->getChildCount(), kSupplyKindCount);
}

const sPrice& cSuppliesControl::getPrice(int kind) const
{
    // The clamp makes the reference valid for every int, but hides a bad kind from the caller: -4
    // gives the price of kind 0 and 12 that of kind 9.
    return m_prices[std::clamp(kind, 0, kSupplyKindCount - 1)];
}

bool cSuppliesControl::isSupplyAvailable(int kind)
{
    const cGameState* state = getGameState();
    const char* name = counterName(kind);
    return state && name && state->getInt(name, -1) != -1;
}

int suppliesType2Const(int kind)
{
    if (isSupplyKind(kind))
        return kFirstSupplyCounter + kind;
    Engine::debugLog("ERROR: suppliesType2Const - no has Supplies:%d", kind);
    return kNoSupplyCounter;
}

int supplyCounterToType(int counter)
{
    // This undoes suppliesType2Const only for the first six kinds: counter 30 gives back 2, while
    // the chest counters 34 to 37 all give 6.
    return counter >= kFirstSupplyCounter && counter <= kFirstSupplyCounter + 5 ? counter - kFirstSupplyCounter : 6;
}

const char* getSupplyName(int kind)
{
    return isSupplyKind(kind) ? kSupplyNames[kind] : nullptr;
}

int getSupplyTypeByName(const char* name)
{
    // A null name skips the loop and gets the same answer as an unknown one, 10, which
    // isSupplyKind then rejects in the functions that take a kind.
    for (int kind = 0; name && kind < kSupplyKindCount; ++kind)
        if (std::strcmp(name, kSupplyNames[kind]) == 0)
            return kind;
    return kSupplyKindCount;
}

int getSupplyCount(int kind)
{
    const cGameState* state = getGameState();
    // counterName tests the kind before it calls suppliesType2Const, so a bad kind ends in null
    // here without that function's error line.
    const char* name = counterName(kind);
    // A stock: never below 0 (a damaged profile may hold any number).
    return state && name ? state->getIntWithin(name, 0, 0, std::numeric_limits<int>::max()) : 0;
}

bool addSupplies(int kind, int delta)
{
    cGameState* state = getGameState();
    const char* name = counterName(kind);
    if (!state || !name)
        return false;
    state->addInt(name, delta);
    return true;
}

void unlockSupply(int kind)
{
    // The hint is enabled before the game state is looked up, so it is turned on even when the
    // function then returns early.
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->setEnabled(kSuppliesHint, true);
    cGameState* state = getGameState();
    if (!state)
        return;
    // Only a supply the player does not have yet starts at 0: a stock already bought stays.
    if (const char* name = counterName(kind); name && !state->hasInt(name))
        state->setInt(name, 0);
    // The save does not depend on the counter: it also runs when the stock already existed.
    state->save();
}
