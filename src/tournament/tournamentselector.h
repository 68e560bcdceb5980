// The selection screen's tournament sub-mode: the running tournament's time left, the player's
// rank and rank name, the standings as a list of friend rows, the reward of the present place,
// and the ways to play the tournament mission (resuming a saved one), open the rank and reward
// dialogs, log in, go back or go to the shop. Everything it shows comes from the tournament event
// manager; the selector reads it on every refresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    class iXML;
}

class cDialog;
class cLoginDialog;
class cProcessedDialog;
class cRewardsDialog;
class cTimeLeftCountDown;
class gfxAnimation2;
class guiList;
class guiManager;
class guiObject;

class cTournamentSelector
{
public:
    // Widget commands in the selector's own manager.
    enum
    {
        kTimeLeftText = 100,
        kTitle = 101,
        kPlayButton = 102,
        kList = 103,
        kRankText = 106,
        kRankNameText = 107,
        kRankButton = 108,
        kRewardButton = 109,
        kRewardsLine = 110,
        kRewardsTable = 111,
        kBackButton = 112,
        kShopButton = 114,
        kLoginButton = 115,
        kParticles = 116,
    };
    // Codes of update, read by the selection screen.
    enum
    {
        kStay = 0,
        kStartMission = 1,
        kBack = 2,
        kShop = 3,
    };

    // Keeps the selection screen's layout document (not owned); refreshes on every pause and
    // resume of the application.
    explicit cTournamentSelector(Engine::iXML* layout);
    virtual ~cTournamentSelector();
    cTournamentSelector(const cTournamentSelector&) = delete;
    cTournamentSelector& operator=(const cTournamentSelector&) = delete;

    // Builds the widgets and dialogs of "survival_selector", becomes the current selector and
    // refreshes. Without that element or without a tournament event manager nothing is built.
    void layout();
    void draw();
    // One frame; a code of the table above.
    int update(float dt);
    // Drops the widgets; the selector is no longer current.
    void close();
    // Brings the current selector (when there is one) up to date with the manager.
    static void refresh();
    void refreshStandings();
    void updateTimeLeft();
    // Opens the resume question for the tournament mission's save.
    void askResume();
    // The mission slot, modulo the manager's missions count.
    void setMissionSlot(int slot);
    void showRankDialog();
    // Reloads the item widgets of the standings list.
    void reloadListItems();

    // Button callbacks; the data is the selector.
    static void hideRankDialog(void* data);
    static void hideRewardsDialog(void* data);
    static void resumeSavedGame(void* data);
    static void discardSavedGame(void* data);

    // The standings' order of two rows: place, then name (byte by byte), then user id.
    static bool lessRow(guiObject* first, guiObject* second);

    // The laid-out selector, or null.
    static cTournamentSelector* getCurrent();

    int getMissionSlot() const { return m_missionSlot; }
    guiManager* getGui() const { return m_gui.get(); }
    cDialog* getBackground() const { return m_background.get(); }
    guiList* getList() const;
    cDialog* getResumeDialog() const { return m_resumeDialog.get(); }
    cDialog* getRankDialog() const { return m_rankDialog.get(); }
    cRewardsDialog* getRewardsDialog() const { return m_rewardsDialog.get(); }
    cLoginDialog* getLoginDialog() const { return m_loginDialog.get(); }
    cProcessedDialog* getProcessedDialog() const { return m_processedDialog.get(); }
    gfxAnimation2* getProgressAnimation() const { return m_progressAnimation.get(); }

private:
    void onAppPause(std::uint32_t);
    // The widgets and dialogs of the element.
    void build(Engine::iXML* node);
    void setRewardItems(const int (&counts)[10]);
    int clickedCommand(int command);

    Engine::iXML* m_layout = nullptr;
    std::unique_ptr<cTimeLeftCountDown> m_timeLeft;
    std::unique_ptr<cDialog> m_background;
    std::unique_ptr<cDialog> m_resumeDialog;
    std::unique_ptr<gfxAnimation2> m_progressAnimation;
    std::unique_ptr<cLoginDialog> m_loginDialog;
    std::unique_ptr<cDialog> m_rankDialog;
    std::unique_ptr<cRewardsDialog> m_rewardsDialog;
    std::unique_ptr<cProcessedDialog> m_processedDialog;
    std::wstring m_rankTemplate;
    std::wstring m_timeTemplate;
    std::wstring m_rankNameTemplate;
    std::unique_ptr<guiManager> m_gui;
    Engine::iXML* m_friendTemplate = nullptr;
    int m_missionSlot = -1;
};
