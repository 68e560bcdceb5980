// The question, after enough good missions, whether the player will rate the game (yes, later,
// never). Any answer is kept in the profile, which stops the question from coming again; "yes"
// takes the rating bonus ("rateme" of the bank's free offers), which opens the rating page.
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

    // Shows the question when the profile holds no answer and three missions of the world have
    // three medals, or three-medal plus two-medal missions make five, or fifteen are completed.
    void offer(int threeMedals, int twoMedals, int completed);
    // Showing loads the layout (nothing once answered); hiding deletes the widgets.
    void show(bool shown) override;
    // Any answer is kept in the profile and hides the dialog; true when one was given.
    bool processInput(float dt) override;
    void clearWidgets();
};

// The rate-me dialog the mission offers at its end, or null (nothing creates one).
cRateMe* getRateMeDialog();
void setRateMeDialog(cRateMe* dialog);
