// The names of the shop's tabs, by index.
#pragma once

// 0 "towers", 1 "supplies", 2 "collections", 3 "base_upgrades"; empty for any other index.
const char* getShopTabName(int tab);
