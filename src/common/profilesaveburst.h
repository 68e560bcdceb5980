// A burst of changes that may each save the profile (an events delivery, a frame's pass of record
// updates paying their rewards): while one runs, the profile saves asked for are held and the
// profile is written once, when the outermost burst ends. Every change is on the disk when the
// burst's scope is left; a damaged events file of 30,000 rewards writes the profile once, not
// 30,000 times.
#pragma once

class cProfileSaveBurst
{
public:
    cProfileSaveBurst();
    // The outermost burst writes the profile when a save was held.
    ~cProfileSaveBurst();

    cProfileSaveBurst(const cProfileSaveBurst&) = delete;
    cProfileSaveBurst& operator=(const cProfileSaveBurst&) = delete;

    // True while a burst runs: the save asked for is held for its end (the game state's save
    // then returns at once).
    static bool holdSave();
};
