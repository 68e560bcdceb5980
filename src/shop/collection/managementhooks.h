// What a change of a hero made in the management screens tells the screens above them: the
// running battle's hero slots and the shop's badges. Both live in libraries that build on this
// one, so they install their handlers here.
#pragma once

using tHeroChangeHandler = void (*)();

// The shop's handler: one update with no time step, so its badges follow the change.
void setShopRefreshHandler(tHeroChangeHandler handler);
// The battle's handler: its towers bar reloads the hero slots from the deck.
void setBattleHeroSlotsHandler(tHeroChangeHandler handler);

// Runs the shop's handler; nothing without one.
void refreshShopAfterHeroChange();
// Runs the battle's handler while a mission runs; nothing otherwise.
void reloadBattleHeroSlots();
