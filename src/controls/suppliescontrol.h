// The ten supply kinds (aids spent in a mission and reward chests): their names, the profile
// counters that hold the player's stock, the price list read from "common/suppliescontrol.xml",
// and the plain functions that read, add and unlock a stock through the game state.
#pragma once

#include "common/price.h"

namespace Engine
{
    class iXML;
}

// The number of supply kinds (0 to 9); 10 is the answer for an unknown name.
constexpr int kSupplyKindCount = 10;
// What suppliesType2Const answers for a kind outside 0-9: one past the last counter index.
constexpr int kNoSupplyCounter = 136;

class cSuppliesControl
{
public:
    // Default prices (0 coins), then the price file when it exists.
    cSuppliesControl();
    virtual ~cSuppliesControl() = default;

    // The root's children, in child order, are the prices of kinds 0, 1, 2...; children past
    // the tenth are ignored.
    void load(Engine::iXML* root);
    // The price of a kind 0-9 (kinds outside are clamped into the list).
    const sPrice& getPrice(int kind) const;
    // True when the game state holds the kind's counter (even at 0); false without a game
    // state or for a kind outside 0-9.
    static bool isSupplyAvailable(int kind);

private:
    sPrice m_prices[kSupplyKindCount];
};

// The profile counter index of a kind (28 to 37); kNoSupplyCounter, with a trace line, for any
// other kind.
int suppliesType2Const(int kind);
// The kind of a counter index: 28-33 give 0-5; every other index gives 6.
int supplyCounterToType(int counter);
// The name of a kind, or null outside 0-9.
const char* getSupplyName(int kind);
// The kind whose name equals the text exactly; 10 when none does.
int getSupplyTypeByName(const char* name);
// The player's stock of a kind; 0 without a game state, for a missing counter or a kind
// outside 0-9.
int getSupplyCount(int kind);
// Adds to the kind's counter (an absent one counts as 0); false, changing nothing, without a
// game state or for a kind outside 0-9.
bool addSupplies(int kind, int delta);
// Enables the supplies hint (9), makes the kind available with an empty stock when the player
// has none yet (a stock already held is kept), and saves the game state.
void unlockSupply(int kind);
