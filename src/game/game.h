// The mission screen as the battle's modules and units reach it: the running mission (null
// outside a mission), the world and camera it owns, its state, and the shortcuts to its
// managers. Loading, the frame update and drawing come with the mission screen itself.
#pragma once

#include <memory>
#include <functional>
#include <vector>

namespace Engine
{
    class cVector2;
}

class iTarget;
class cWorld;
class cPanZoom;
class cMissionManager;
class cSmartMoveGenerator;
class cStatistic;
class cTowersManager;
class cEnemyManager;
class cBulletsManager;
class cConstructionsManager;
class cBaseUpgradesManager;
class cInterceptorsManager;
class cDissolvingManager;
class cFloatingText;
class cMainWaveMarker;
class cWaveTrails;

class cGame
{
public:
    // Mission states.
    enum eState
    {
        kRunning = 0,
        kMenuOpen = 1,
        kWaveCleared = 2,
        kCollectingHeroes = 4,
        kDefeat = 5,
        kDefeatAccepted = 6,
        kMissionOver = 8,
    };

    // A mission screen with its camera and an empty world; not yet the running mission.
    cGame();
    virtual ~cGame();

    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    // The battle runs or waits for its next wave: towers show their reload and engineers throw.
    bool isFighting() const { return m_state == kRunning || m_state == kWaveCleared; }
    int getResult() const { return m_result; }
    float getFreezeSlowFactor() const { return m_freezeSlowFactor; }

    cPanZoom* getPanZoom() const { return m_panZoom.get(); }
    cWorld* getWorld() const { return m_world.get(); }
    // Replaces the world (the previous one is deleted).
    void setWorld(std::unique_ptr<cWorld> world);
    cStatistic* getStatistic() const { return m_statistic; }
    // The move templates that space the waves' spawns; null until the mission's load builds them.
    cSmartMoveGenerator* getSmartMoveGenerator() const { return m_smartMoveGenerator.get(); }
    // Replaces the move templates (the previous ones are deleted).
    void setSmartMoveGenerator(std::unique_ptr<cSmartMoveGenerator> generator);

    // The units' managers: null until the mission's load creates them.
    cTowersManager* getTowersManager() const { return m_towersManager; }
    cEnemyManager* getEnemyManager() const { return m_enemyManager; }
    cBulletsManager* getBulletsManager() const { return m_bulletsManager; }
    cConstructionsManager* getConstructionsManager() const { return m_constructionsManager; }
    cBaseUpgradesManager* getBaseUpgradesManager() const { return m_baseUpgradesManager; }
    cInterceptorsManager* getInterceptorsManager() const { return m_interceptorsManager; }
    cDissolvingManager* getDissolvingManager() const { return m_dissolvingManager; }
    // The wave markers of the mission, or null.
    cMainWaveMarker* getMainWaveMarker() const { return m_mainWaveMarker; }
    // The texts that rise over the battlefield (money rewards), or null.
    cFloatingText* getFloatingText() const { return m_floatingText; }
    // The wave trails when the mission has them (it makes none of its own), else null: every
    // use is then skipped.
    cWaveTrails* getWaveTrails() const { return m_waveTrails.get(); }
    // Replaces the wave trails (the previous ones are deleted).
    void setWaveTrails(std::unique_ptr<cWaveTrails> trails);

    // The battle as its units see it (game_units.cpp). Operations whose owners come later answer
    // as the battle does while the thing they serve is absent.
    // The living targets of a kind that the battle's managers hold (2 towers, 3 interceptors,
    // 4 the base constructions); empty for other kinds and while no such manager exists.
    std::vector<iTarget*> getTargets(int kind) const;
    // True while a battle dialog or panel is open.
    virtual bool isUiBlocking() const;
    // Asks before the selected tower is sold; the sale runs on yes. Nothing without the mission
    // screen.
    virtual void showSellConfirmation(std::function<void()> sell);
    // Tells the player the currency (0 battle money, 1 stars, 2 coins) is short by the amount;
    // only battle money offers to pay (yes). Nothing without the mission screen.
    virtual void showNotEnoughCurrency(int currency, int amount, std::function<void()> yes, std::function<void()> no);
    // Pauses or resumes the battle (the mission screen through its pause button).
    virtual void setPaused(bool paused);
    // Something takes the screen from the battle (the in-game menu, a dialog or a view over it,
    // the focus lost, the battle's end): a tower being dragged goes back unpaid, its marks gone,
    // and with pause the battle pauses as its pause button does. Every such stop goes through
    // here, so none leaves a drag to be built and paid where it hovered.
    void interruptBattle(bool pause);
    // The unpause (speed-up) hint: the pause (speed-up) button glows and, when on, tip 1 (8) is
    // requested at it. Nothing without the mission screen.
    virtual void showUnpauseTip(bool) {}
    virtual void showSpeedUpTip(bool) {}
    // The base-upgrade hints' tips (true shows, false does nothing): the base's tip (19, 20 or
    // 21 by the base's kind) at the base, tip 22 below the base-upgrades button, tip 23 at the
    // second branch's button while no panel is open. Nothing without the mission screen.
    virtual void showBaseTip(bool) {}
    virtual void showBaseUpgradesButtonTip(bool) {}
    virtual void showBaseUpgradeBTip(bool) {}
    // The towers bar slides its tower pane in and its hero pane out, so the antitank hint's
    // glowing slot shows. Nothing without the mission screen.
    virtual void forwardTowerPane() {}
    // The screen position of an in-game element (the mission screen's HUD ids); (0, 0) when
    // there is no such element.
    virtual void getElementScreenPos(int element, Engine::cVector2& position) const;
    // Whether a base-upgrade panel is open: side 0 the first (D), 1 the second (B).
    virtual bool isBasePanelOpen(int /*side*/) const { return false; }
    // The fallen base comes back with the lives (the video-ad offer paid them) and the battle
    // resumes; the wait for the offer's answer ends.
    virtual void restoreLives(int count);
    // While set, the fallen base waits for the answer of the resurrection offer instead of
    // settling the defeat.
    void setWaitingForLives(bool waiting) { m_waitingForLives = waiting; }
    bool isWaitingForLives() const { return m_waitingForLives; }
    // Offers the player a bot commander (bought with stars) for a tower without one. Nothing
    // without the screen that sells bots.
    virtual void showBuyBotConfirmation();
    // The towers' request for the shop (its page chosen beforehand); the mission screen goes
    // there and clears it.
    void setShopRequested(bool requested) { m_shopRequested = requested; }
    bool isShopRequested() const { return m_shopRequested; }
    // Spends supplies of a counter id (28 to 33; others do nothing) and reports it.
    void useSupply(int id, int count);
    // One resurrection supply pays for reviving the destroyed towers: its sound, the counter
    // less one, reported and saved.
    void spendResurrection();
    // Shows a prize-box button at the battlefield point.
    virtual void dropPrizeBox(const Engine::cVector2& point);
    // Opens the seasonal view.
    virtual void showNewYearView();
    // The Halloween complexity selector's picks: a random applicable nasty (amenity) of its
    // model is activated and its number stored. Nothing without the mission screen.
    virtual void applyRandomNasty() {}
    virtual void applyRandomAmenity() {}
    // Lets the player throw the next holiday item (the last one has broken).
    virtual void enableHolidayButton();
    // The deer hint's steps at the holiday-4 button: its glow, and tip 16 at it. Nothing
    // without the mission screen.
    virtual void setHolidayButtonGlow(bool) {}
    virtual void showHolidayButtonTip() {}
    // Whether the holiday-4 button is on the battlefield (the holiday world's last wave).
    virtual bool isHolidayButtonOffered() { return false; }
    // Brings the battle's supply buttons in line with the stock after the shop sold supplies.
    // Nothing without the mission screen.
    virtual void updateSupplyButtons() {}
    // Draws the mission (a view over it asks after a screen-size change, so the mission lays
    // itself out for the new size). Nothing without the mission screen.
    virtual void draw() {}
    // True unless a bought base protection is running (the base loses no lives meanwhile).
    virtual bool isBaseProtectionOver() const;
    // A prize box fell in this mission (the mission save's process-wide flag).
    void setPrizeBoxDropped(bool dropped);
    bool isPrizeBoxDropped() const;
    // 1 or 2 on the Halloween world: which of its two holiday kinds the battle uses.
    int getHolidayChoice() const { return m_holidayChoice; }
    void setHolidayChoice(int choice) { m_holidayChoice = choice; }
    // The waves' progress as the units need it: the current wave index and the wave count
    // (0 while the mission has no waves).
    int getCurrentWaveIndex() const { return m_currentWaveIndex; }
    int getWaveCount() const { return m_waveCount; }
    void setWaveProgress(int currentWave, int waveCount);
    // The base-upgrade panels' items in use this mission: branch 1 (B) or 3 (D), item 0-3
    // (kept in the mission save); false for anything else.
    bool isBaseUpgradeRunning(int branch, int item) const;
    void setBaseUpgradeRunning(int branch, int item, bool running);

protected:
    int m_state = kRunning;
    int m_result = 0;
    std::unique_ptr<cPanZoom> m_panZoom;
    std::unique_ptr<cWorld> m_world;
    // Owned by the mission screen once its statistic panel and the units' managers exist; the
    // load that creates them deletes them with the mission.
    cStatistic* m_statistic = nullptr;
    float m_freezeSlowFactor = 0.3f;
    std::unique_ptr<cSmartMoveGenerator> m_smartMoveGenerator;
    cDissolvingManager* m_dissolvingManager = nullptr;
    cTowersManager* m_towersManager = nullptr;
    cBaseUpgradesManager* m_baseUpgradesManager = nullptr;
    cEnemyManager* m_enemyManager = nullptr;
    cConstructionsManager* m_constructionsManager = nullptr;
    cBulletsManager* m_bulletsManager = nullptr;
    cInterceptorsManager* m_interceptorsManager = nullptr;
    cFloatingText* m_floatingText = nullptr;
    // Owned by the mission screen.
    cMainWaveMarker* m_mainWaveMarker = nullptr;
    std::unique_ptr<cWaveTrails> m_waveTrails;
    bool m_waitingForLives = false;
    bool m_shopRequested = false;
    int m_holidayChoice = 2;
    int m_currentWaveIndex = 0;
    int m_waveCount = 0;
    bool m_baseUpgradeRunningB[4] = {false, false, false, false};
    bool m_baseUpgradeRunningD[4] = {false, false, false, false};
};

// The running mission, or null outside a mission.
cGame* getRunningMission();
// Makes the mission the running one (null when it ends) and installs its camera as the
// battlefield camera.
void setRunningMission(cGame* mission);

// Shortcuts through the running mission; null without one.
cTowersManager* getTowersManager();
cEnemyManager* getEnemyManager();
cBulletsManager* getBulletsManager();
cConstructionsManager* getConstructionsManager();
cBaseUpgradesManager* getBaseUpgradesManager();
cInterceptorsManager* getInterceptorsManager();
cDissolvingManager* getDissolvingManager();
cStatistic* getStatistic();
// The running mission's world's mission manager, or null.
cMissionManager* getMissionManager();
// The game state's speed-up factor while speed-up is on, else 1; 0 without a game state.
int getGameSpeed();
// The profile count of a supply (counter ids 28 to 33); 0 for any other id.
int getSupplyStockById(int id);
// The running mission's not-enough-currency dialog; nothing without a running mission.
void showNotEnoughCurrencyDialog(int currency, int amount, std::function<void()> yes, std::function<void()> no);

// The holiday kind of the running battle's world (its Halloween choice on the Halloween world),
// 0 without a running mission.
int getBattleHolidayKind(int worldIndex);
