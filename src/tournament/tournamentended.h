// The dialog that tells the player a tournament is over: a list of the participants' rows in the
// record's order with their places and awards, and the player's own row last. Any button or the
// back key closes it.
#pragma once

#include "tournament/tournamentdialog.h"

struct sTournamentEventData;

class cTournamentEnded : public cTournamentDialog
{
public:
    // From the "tournament_ended" element of the document (not owned).
    cTournamentEnded(Engine::iXML* document, const sTournamentEventData& data);

    // True once a control fired (the dialog hides itself).
    bool processInput(float dt) override;
    // Every row of the list, from the last to the first.
    void reloadRows() override;

    static constexpr int kListId = 1000;
};
