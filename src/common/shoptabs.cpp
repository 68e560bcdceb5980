// The shop's tab names.
#include "common/shoptabs.h"

// Turns a tab index into its fixed name, never answering null.
const char* getShopTabName(int tab)
{
    static const char* const kNames[] = {"towers", "supplies", "collections", "base_upgrades"};
    return tab >= 0 && tab < 4 ? kNames[tab] : "";
}
