// The application's pause signal.
#include "common/apppause.h"

#include "signals.h"

cSignal0& getAppPauseSignal()
{
    static cSignal0 signal;
    return signal;
}
