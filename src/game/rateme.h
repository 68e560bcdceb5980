// The question, after enough good missions, whether the player will rate the game (yes, later,
// never). Any answer leaves a "rateme" event in the events store, which stops the question from
// coming again.
#pragma once

#include "controls/dialog.h"

class cRateMe : public cDialog
{
public:
    enum eCommand
    {
        kYes = 1,
        kLater = 2,
        kNever = 4,
    };

    // Empty until shown: the layout "game/rateme.xml" is read at every showing.
    cRateMe();

    // Shows the question when no "rateme" event exists and three missions of the world have
    // three medals, or three-medal plus two-medal missions make five, or fifteen are completed.
    void offer(int threeMedals, int twoMedals, int completed);
    // Showing loads the layout (nothing when the event exists); hiding deletes the widgets.
    void show(bool shown) override;
    // Any answer posts the event and hides the dialog; true when one was given.
    bool processInput(float dt) override;
    void clearWidgets();
};

// The rate-me dialog the mission offers at its end, or null (nothing creates one).
cRateMe* getRateMeDialog();
void setRateMeDialog(cRateMe* dialog);
