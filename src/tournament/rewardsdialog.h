// The dialog that shows what one tournament place pays: stars, coins and the rank rise on its
// first line, the six supplies on its second.
#pragma once

#include "controls/dialog.h"

class cRewardsLine;
struct sTournamentReward;

class cRewardsDialog : public cDialog
{
public:
    // Commands of the two lines.
    static constexpr int kFirstLine = 1000;
    static constexpr int kSecondLine = 1001;

    // The dialog from the element, with the lines "rewardsline1" and "rewardsline2" that it
    // has, cleared and arranged.
    explicit cRewardsDialog(Engine::iXML* element);

    // Fills line 1000 with stars, coins and the signed rank rise, line 1001 with the six
    // supplies, and arranges both.
    void setRewards(const sTournamentReward& reward);

    // The line of that command, or null.
    cRewardsLine* getLine(int command);
};
