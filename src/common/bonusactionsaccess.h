// The timed promotions as the purchases see them: the actions manager lives in a library above
// and installs its answer here while it exists.
#pragma once

// The percent of the active action of a kind (0 when it is absent or idle).
using BonusPercentSource = float (*)(int kind);
void setBonusPercentSource(BonusPercentSource source);
// True while the actions manager exists.
bool hasBonusActions();
// The installed answer for that kind; 0 without one.
float getActiveBonusPercent(int kind);

// Whether the action of a kind exists and reports itself active.
using BonusActiveSource = bool (*)(int kind);
void setBonusActiveSource(BonusActiveSource source);
// The installed answer for that kind; false without one.
bool isBonusActionActive(int kind);

// The factor on the battle money a kill pays: the effective defence's multiplier while it runs
// (never in a tournament battle), else 1.
using BattleMoneyMultiplierSource = float (*)();
void setBattleMoneyMultiplierSource(BattleMoneyMultiplierSource source);
// The installed answer; 1 without one.
float getBattleMoneyMultiplier();

// Reads the actions' state back from the current profile; the game state calls it once a
// profile has been made anew, so the actions of the profile left behind do not carry over.
using BonusActionsRestorer = void (*)();
void setBonusActionsRestorer(BonusActionsRestorer restorer);
// The installed restorer; nothing without one.
void restoreBonusActions();
