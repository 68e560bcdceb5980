// The dialog that pays a finished tournament's reward: stars, coins, the rank rise and supplies
// in two reward lines, the new rank and its name, and a share box that adds a percentage of the
// stars and posts the result to the social network on closing. Closing pays the reward into the
// game state and saves it.
#pragma once

#include "controls/dialog.h"
#include "events/tournamenteventinfo.h"

#include <string>

namespace Engine
{
    class iXML;
}

class cRewardsLine;
class guiCheckBox;

class cTournamentWin : public cDialog
{
public:
    // Built from the "tournament_win" element of the layout document (not owned); without it the
    // dialog finishes on its first input step and still pays.
    cTournamentWin(Engine::iXML* layout, sTournamentEventData data);
    ~cTournamentWin() override;

    // True once the reward has been paid and the dialog hidden.
    bool processInput(float dt) override;
    // Stores the shown flag only.
    void show(bool shown) override;
    // Nothing to reload.
    void reloadRows() {}

    // The record's rank less the rank rise, within 1-15.
    int getNewRank() const;
    int getSocialBonus() const { return m_socialBonus; }

private:
    // The share box is there and ticked.
    bool isShared() const;
    void pay();

    int m_socialBonus = 0;
    sTournamentEventData m_data;
    std::wstring m_body;
    std::wstring m_newRankTemplate;
    std::wstring m_newRankNameTemplate;
    bool m_paid = false;
    guiCheckBox* m_shareBox = nullptr;
    cRewardsLine* m_mainLine = nullptr;
};
