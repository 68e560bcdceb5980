// The application's pause signal: emitted whenever the game pauses or resumes, for managers
// that must stop their own clocks (the tournament's event manager and selector).
#pragma once

class cSignal0;

cSignal0& getAppPauseSignal();
