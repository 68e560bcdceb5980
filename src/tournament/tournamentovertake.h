// The dialog that tells the player a participant has overtaken them: the participant's row above
// the player's, each with its place, a do-not-remind check box, and a play button that starts the
// tournament mission at once.
#pragma once

#include "tournament/tournamentdialog.h"

struct sTournamentEventData;

class cTournamentOvertake : public cTournamentDialog
{
public:
    // From the "tournament_overtake" element of the document (not owned).
    cTournamentOvertake(Engine::iXML* document, const sTournamentEventData& data);

    // Play starts the tournament mission (finished on the next step), the check box writes
    // "ignore_overtake" and keeps the dialog open, any other control closes it (true).
    bool processInput(float dt) override;
    // The two person rows.
    void reloadRows() override;

    bool isDontRemind() const { return m_dontRemind; }
    bool isMissionStarted() const { return m_missionStarted; }

    static constexpr int kPlayId = 1;
    static constexpr int kDontRemindId = 1000;
    static constexpr int kOvertakerRowId = 1002;
    static constexpr int kPlayerRowId = 1003;
    // The tournament's world number.
    static constexpr int kTournamentWorld = 300;

private:
    // The tournament battle on the tournament world and the manager's mission; false without a
    // manager (nothing starts).
    bool startMission();

    bool m_dontRemind = false;
    bool m_missionStarted = false;
};
