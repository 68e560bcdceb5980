// The developer commands on the player's balances, the bank and the application mode, by name,
// for the developer cheats dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

using tBalanceCommand = void (*)();

// The commands in a fixed order: "add_20000_stars", "add_100_stars", "remove_100_stars",
// "remove_all_stars", "add_200_coins", "test_dialog", "open_notenabled_ads", "start_1_level".
const std::vector<std::pair<std::string, tBalanceCommand>>& getBalanceCommands();
// Runs the command of that name; false for an unknown name.
bool runBalanceCommand(const std::string& name);
