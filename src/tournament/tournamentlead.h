// The dialog that tells the player they lead the tournament: their row above the runner-up's
// (the record's first participant), each with its place, a message naming the runner-up, and two
// share buttons (the social network's feed and a tweet) with texts prepared from the layout.
#pragma once

#include "tournament/tournamentdialog.h"

#include <string>

struct sTournamentEventData;

class cTournamentLead : public cTournamentDialog
{
public:
    // From the "tournament_lead" element of the document (not owned).
    cTournamentLead(Engine::iXML* document, const sTournamentEventData& data);

    // The share buttons share and keep the dialog open; any other control closes it (true).
    bool processInput(float dt) override;
    // The two person rows.
    void reloadRows() override;

    const std::wstring& getFacebookText() const { return m_facebookText; }
    const std::wstring& getTwitterText() const { return m_twitterText; }

    static constexpr int kFacebookId = 100;
    static constexpr int kTwitterId = 101;
    static constexpr int kPlayerRowId = 103;
    static constexpr int kRunnerUpRowId = 104;

private:
    // The share button of the element and its text: the "message"'s "body" key translated, the
    // place, the score and the runner-up's name filled in.
    void addShareButton(const char* nodeName, int id, std::wstring& text, const sTournamentEventData& data);

    std::wstring m_facebookText;
    std::wstring m_twitterText;
};
