// The staged initialisation of the objects that outlive every screen, one step per call while
// the splash shows.
#pragma once

// Runs the next of the 17 steps; true once all are done (the counter then starts over, and a
// later call finds the game initialised at step 0 and answers true at once).
bool initGameStep();
// The index of the next step.
int getInitStepCounter();
// Sets the counter back to 0 (tests start over with it).
void resetInitStepCounter();
