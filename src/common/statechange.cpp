// The game state's change signal.
#include "common/statechange.h"

#include "signals.h"

cSignal0& getGameStateChangeSignal()
{
    static cSignal0 signal;
    return signal;
}
