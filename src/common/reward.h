// Paying a reward of stars or coins into the game state with its notice, and the notice's text.
#pragma once

#include <string>

// Kind 1 adds stars, kind 2 coins, each saved at once; with showNotification the notice of the
// reward (53 stars, 54 coins) is raised when the notices exist. An amount of 0 or less, or
// another kind (traced), does nothing.
void addReward(int kind, int amount, bool showNotification);
// The text with its first "%d" replaced by the amount; without "%d", the amount alone.
std::wstring formatRewardText(const std::wstring& text, int amount);
