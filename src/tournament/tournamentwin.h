// The dialog that pays a finished tournament's reward: stars, coins, the rank rise and supplies
// in two reward lines, the new rank and its name, and a share box that adds a percentage of the
// stars and posts the result to the social network on closing. The reward is paid into the game
// state and saved once, when the dialog opens (so a dialog that never closes loses nothing) or at
// the latest when it closes; closing with the box ticked adds the sharing bonus.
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

    // Pays the reward (coins, stars, supplies), remembers the payment under the mark when one is
    // given (see tournamentrewardmarks.h) and saves the game state; only the first call pays.
    // True when the save wrote the payment into the profile.
    bool takeReward(const std::string& paidMark = std::string());
    // True once the dialog has closed: the reward taken, the sharing bonus paid when the box is
    // ticked, the dialog hidden.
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
    // The reward taken, the sharing bonus paid and the result shared when the box is ticked.
    void close();

    int m_socialBonus = 0;
    sTournamentEventData m_data;
    std::wstring m_body;
    std::wstring m_newRankTemplate;
    std::wstring m_newRankNameTemplate;
    bool m_rewardTaken = false;
    // The payment's save was written.
    bool m_rewardKept = false;
    bool m_closed = false;
    guiCheckBox* m_shareBox = nullptr;
    cRewardsLine* m_mainLine = nullptr;
};
