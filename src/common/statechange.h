// The game state's change signal: emitted after the base is hit, for the battle's displays that
// follow the lives (the heart of the lives counter).
#pragma once

class cSignal0;

cSignal0& getGameStateChangeSignal();
