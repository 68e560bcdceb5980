// The mission screen (application mode 3): the running mission as the shell enters, updates,
// draws and leaves it. It loads "game/game.xml" with the HUD, builds the world, its waves and
// the battle's managers, starts paused, and advances the battle in slices of at most 1/60 s;
// its in-game menu and confirmations stop everything else while they are open. The units and
// the battle's modules reach it as the running mission (game/game.h).
#pragma once

#include "common/countdown.h"
#include "common/loader/screen.h"
#include "game/game.h"
#include "game/mission/missionresult.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cRect;
    class iFile;
}

class cBaseUpgradesManager;
class cBulletsManager;
class cBuyBotConfirmation;
class cEmitter;
class cWaveInfoEffect;
class cWaveSplash;
class cCollectHeroTowers;
class cMissionOver;
class cConfirmation;
class cConstructionsManager;
class cDialog;
class cDissolvingManager;
class cEditor;
class cEnemyManager;
class cFloatingText;
class cStatistic;
class cTowersManager;
class cTowersBarV1;
class iWaveUnits;
class cMainWaveMarker;
class cBuyHealthsButton;
class cBaseUpgradeButton;
class cEvilView;
class cNewYear2014View;
struct sAmenityList;
struct sNastyList;
class cHoliday4Button;
namespace Engine
{
    class iXML;
}
class cInGameMenu;
class cTournamentOver;
class cTournamentWaveGenerator;
class cTrackingPerson;
class gfxSprite;
class guiManager;
class guiObject;

class cMissionScreen : public cScreen, public cGame
{
public:
    // HUD element ids.
    enum eHud
    {
        kHudBack = 1,
        kHudPauseTitle = 2,
        kHudPause = 3,
        kHudSpeedUp = 4,
        // The ability buttons: repair, security strike, god hand, freeze.
        kHudRepair = 6,
        kHudSecurityStrike = 7,
        kHudGodHand = 8,
        kHudFreeze = 9,
        // The holiday-4 button.
        kHudHoliday4 = 11,
        // The buy buttons: lives, battle money.
        kHudBuyHealths = 12,
        kHudBuyGameMoney = 13,
        // The base-upgrade panels: D's toggle, items and (never shown) accelerations, then B's.
        kHudBaseUpgradesD = 14,
        kHudBaseUpgradeD1 = 15,
        kHudBaseUpgradeD1Acceleration = 19,
        kHudBaseUpgradesB = 23,
        kHudBaseUpgradeB1 = 24,
        kHudBaseUpgradeB1Acceleration = 28,
        kHudLastBaseUpgrade = 31,
    };

    // Return codes of the update.
    enum eCode
    {
        kCodeNone = 0,
        kCodeShop = 1,
        kCodeShopBeforeNext = 2,
        kCodeSelection = 3,
        kCodeOptions = 4,
        kCodeMainMenu = 6,
    };

    // The precache list of section "game" of "common/precached_pathes.xml".
    cMissionScreen();
    ~cMissionScreen() override;

    // ---- the shell's screen ----
    void enter() override;
    // One loading step; once the textures are in, the mission is built and started (paused).
    bool loadPending() override;
    // Deletes what the load built, ends the running mission and saves the game state.
    void unloadAll() override;
    // The frame: a running strike, the dialogs, then the HUD, the shortcuts and the battle; the
    // return code tells the shell where the player goes (eCode).
    int update(float dt) override;
    void draw() override;
    // The window lost its focus: the battle pauses (unless heroes are being collected).
    void onPause(bool paused) override;
    void storeHeroSlots() override;

    // ---- the mission ----
    // Chooses the world and starts the mission in it; false for a world that does not exist.
    bool loadWorld(int worldIndex, int missionIndex);
    // Builds the mission in the world and starts it paused at its first wave; false when the
    // world cannot load it (nothing is reset then).
    bool startMission(int missionIndex);
    // Starts the wave; false past the last wave.
    bool startWave(int waveIndex);
    void restartMission();
    void restartInPlace();
    // The next mission of the world, the first of the next world, or the all-missions notice.
    void goToNextMission();
    void onNextMissionChosen();

    // ---- the frame ----
    // Advances the battle by the time in slices of at most 1/60 s.
    void stepBattle(float time);
    // Those slices, in order.
    static std::vector<float> sliceBattleTime(float time);
    // The pause check box (or, without it, the game state's flag) becomes the game state's pause
    // flag; the pause title shows while paused. Returns whether the game is paused.
    bool applyPauseState();
    void setPaused(bool paused) override;
    // The pause (speed-up) button's glow with tip 1 (8) requested at its sprite (missionscreen_hints.cpp).
    void showUnpauseTip(bool on) override;
    void showSpeedUpTip(bool on) override;
    // Tip 19, 20 or 21 (by the kind of the player's base) at the base; tip 22 below the
    // base-upgrades button; tip 23 at the second branch's button while no panel is open.
    void showBaseTip(bool on) override;
    void showBaseUpgradesButtonTip(bool on) override;
    void showBaseUpgradeBTip(bool on) override;
    void forwardTowerPane() override;
    // The holiday-4 button's glow, and tip 16 at the button (its battlefield place through the
    // camera); nothing without the button.
    void setHolidayButtonGlow(bool on) override;
    void showHolidayButtonTip() override;
    bool isHolidayButtonOffered() override;
    // A HUD element's position on the screen, (0, 0) without it.
    void getElementScreenPos(int element, Engine::cVector2& position) const override;
    // The screen boxes of the pause and speed-up switches, which no hint bubble covers.
    void addSwitchBoxes(std::vector<Engine::cRect>& boxes) const;
    // The resurrection offer paid: the mission goes on from where it stood with the lives.
    void restoreLives(int count) override;
    void setSpeedUp(bool on);
    bool isUiBlocking() const override;
    void showSellConfirmation(std::function<void()> sell) override;
    void showNotEnoughCurrency(int currency, int amount, std::function<void()> yes, std::function<void()> no) override;
    // The notice that no commander is free for a hero tower; it replaces the previous one.
    void showBuyBotConfirmation() override;
    cBuyBotConfirmation* getBuyBotConfirmation() const { return m_buyBotConfirmation.get(); }
    cWaveInfoEffect* getWaveInfoEffect() const { return m_waveInfoEffect.get(); }
    cEmitter* getWeather() const { return m_weather.get(); }
    // The video-ad resurrection: the mission restarts where it stood with these lives, and the
    // mission save is written with them.
    void resurrect(int lives);
    // The destroyed towers stand again (the towers manager's revive of them all), with its sound.
    void resurrectTowers();

    // ---- the end of the mission (missionscreen_end.cpp) ----
    // The battle ends: 6 a defeat (its banner shows), 8 a victory (the hero collection starts).
    void endBattle(int kind);
    // The collection (or the defeat's banner) is over: the mission-over dialog opens.
    void finishHeroCollection();
    // Opens the mission after this one (the first of the next world after the last).
    void unlockNextMission();
    // Writes the result and the stars earned into the profile and pays the stars.
    void payMissionAward();
    // The mission-over dialog, built and wired on first need when asked to create it.
    cMissionOver* getMissionOverDialog(bool create);
    cCollectHeroTowers* getCollectBanner() const { return m_collectBanner.get(); }
    // The profile state the last result gave the mission, and the stars it paid.
    int getMissionResult() const { return m_missionResult; }
    int getStarsAwarded() const { return m_starsAwarded; }

    // ---- the tournament battle (missionscreen_tournament.cpp) ----
    // The over dialog's resume: the price in stars buys the lives and security strikes and the
    // wave in which the base fell starts again; false (the dialog stays, the not-enough notice
    // opens) without the stars.
    bool resumeTournament();
    // 100 for each wave cleared so far.
    int getTournamentScore() const { return m_tournamentScore; }
    cTrackingPerson* getTrackingPerson() const { return m_trackingPerson.get(); }
    cTournamentOver* getTournamentOver() const { return m_tournamentOver.get(); }
    cTournamentWaveGenerator* getTournamentWaves() const { return m_tournamentWaves.get(); }
    bool isTournamentOverShown() const;
    // A command of the new-tournament dialog: its tournament button (100), given while a battle
    // is built (also under a shop opened from it), leaves for the tournaments.
    static void onTournamentDialogCommand(int command);

    // ---- the checkpoint (missionscreen_save.cpp) ----
    // The mission's own record: state, wave (one less after a prize box), holiday choice, the
    // world, the towers, the god hand and freeze timers, the evil-view flag, and the base
    // upgrades' records (D items in use, the construction, B items in use, the allied units).
    bool saveState(Engine::iFile* file);
    // Reads it back and restarts the wave it names; false (the mission half-read) for a cut or
    // damaged record.
    bool loadState(Engine::iFile* file, bool currentFormat);
    // The base upgrades' records, each read only while its profile marker is set.
    bool loadBaseUpgradeRecords(Engine::iFile& file);
    // The whole file: header, the mission's record, the statistic, the towers bar.
    bool writeSave(Engine::iFile& file);
    bool readSave(Engine::iFile& file);

    // ---- the abilities (missionscreen_abilities.cpp) ----
    // Lock and plus icons and the stock of the four ability buttons; all four show only when the
    // player has seen the packs and this is not the first mission of the first world.
    void updateSupplyButtons() override;
    // The strike's start without a supply: the holiday's own base wave where the world has one,
    // its sound, and the strike running (speed-up off meanwhile).
    void securityStrikeFeast();
    // ---- the seasonal hooks (missionscreen_seasonal.cpp) ----
    // A prize-box button falls at the battlefield point, numbered in the order of dropping.
    void dropPrizeBox(const Engine::cVector2& point) override;
    int getDroppedPrizeBoxes() const { return m_droppedPrizeBoxes; }
    void applyRandomNasty() override;
    void applyRandomAmenity() override;
    void showNewYearView() override;
    // The holiday-4 button's click: without an item, its hint points at it.
    void onHoliday4Button();
    // The thrown holiday item broke: the holiday-4 button takes clicks again.
    void enableHolidayButton() override;
    sNastyList* getNasties() const { return m_nasties.get(); }
    sAmenityList* getAmenities() const { return m_amenities.get(); }
    bool isEvilViewActive() const { return m_evilViewActive; }
    cEvilView* getEvilView() const { return m_evilView.get(); }
    guiManager* getBattlefieldWidgets() const { return m_battlefieldWidgets.get(); }

    // False while the lives just bought protect the base.
    bool isBaseProtectionOver() const override;
    cBuyHealthsButton* getBuyHealthsButton() const { return m_buyHealths; }
    bool isStrikeActive() const { return m_strikeActive; }
    bool isBasePanelOpen(int side) const override { return side == 0 ? m_basePanelOpenD : m_basePanelOpenB; }
    float getStrikeProgress() const { return m_strikeProgress; }
    float getGodHandTimeLeft() const { return m_godHandTimeLeft; }
    float getFreezeTimeLeft() const { return m_freezeTimeLeft; }

    // The process-wide scale every particle emitter multiplies its frame time by.
    static void setEmitterTimeScale(bool enabled, float scale);

    // The shell registers how the program's own exit confirmation opens (the menu's exit).
    static void setExitConfirmationHook(void (*open)());

    cInGameMenu* getInGameMenu() const { return m_inGameMenu.get(); }
    cConfirmation* getConfirmation() const { return m_confirmation.get(); }
    cDialog* getAllMissionsDialog() const { return m_allMissionsDialog.get(); }
    guiManager* getHud() const { return m_hud.get(); }
    cTowersBarV1* getTowersBar() const { return m_towersBar.get(); }
    // The longest the god hand or the freeze lasts, in seconds (the layout's and a save's time): a
    // minute, six times the shipped ten seconds; the battle's speed-up waits for it to end.
    static constexpr float kMaxAbilityTime = 60.0f;
    float getGodHandDuration() const { return m_godHandDuration; }
    float getFreezeDuration() const { return m_freezeDuration; }
    float getStrikeRadius() const { return m_strikeRadius; }
    float getStrikeSpeed() const { return m_strikeSpeed; }
    float getLastHitTimeout() const { return m_lastHitTimeout; }
    const cCountDown& getDeathCountDown() const { return m_deathCountDown; }
    bool isLoaded() const { return m_missionLoaded; }
    // Loaded with a battle to fight: false when its world could not be loaded.
    bool hasBattle() const { return m_missionLoaded && !m_battleUnloadable; }
    // The developer's world editor, or null without the setting.
    cEditor* getEditor() const { return m_editor.get(); }

private:
    // The steps of the load once the textures are in.
    void buildMission();
    void readLayout();
    void createMenu();
    void clearSupplyCounters();
    // The HUD element, or null.
    guiObject* hud(int id) const;
    // The check box state of a HUD element; the fallback without it.
    bool isHudChecked(int id, bool fallback) const;
    void setHudChecked(int id, bool checked);
    // Applies the pause; when that pauses, speed-up goes off.
    void pauseAndStopSpeedUp();
    void onHudClick(int id);
    // The battle's result is settled (a defeat, the hero collection, the mission-over dialog):
    // nothing in the battle acts any more.
    bool isResultSettled() const;
    // The in-game menu (or a confirmation of it) closed: back to the state it was opened over.
    void returnFromMenu();
    // The pending request to the shell (a code of eCode), cleared: each is handed over once.
    int handOverResult();
    // The battle is left or begun again from the in-game menu over a settled result: the end
    // that its banner or collection would have reached runs first, and the mission-over dialog
    // records the result as its own buttons do.
    void recordSettledResult();
    void handleShortcuts();
    // The wave is over: the next wave starts, or the mission is won.
    void onWaveCleared();
    void winMission();
    // The fallen base's defeat, once no explosion runs any more.
    void settleDefeat();
    // States 2, 4, 5 and 8; the code to return at once, or -1 to go on with the frame.
    int updateEndOfMission(float dt);
    void updateHeroCollection(float dt);
    // The save file resumed; false (the file deleted, the mission reloaded) when it is refused.
    bool resumeFromSave();
    // Deletes the save file and forgets a dropped prize box.
    void removeMissionSave();
    // What a new mission starts without: banner, dialog, tint, collection.
    void resetEndOfMission();
    // The mission's profile state (1 when absent).
    int readMissionState(int worldNumber, int mission) const;
    // Over the world's missions: three medals, two medals, completed.
    void countWorldProgress(int& threeMedals, int& twoMedals, int& completed) const;
    void offerRating();
    // A victory outside the holiday worlds: the world's completed and three-medal shares go to
    // its two achievements.
    void reportWorldAchievements();
    sMissionResult makeResult(int lives, int heldState) const;
    sFinishMoney finishMoney() const;

    // ---- the tournament battle (missionscreen_tournament.cpp) ----
    // The tournament world's missions always run as tournament battles.
    void markTournamentWorld();
    // The world fills the tournament missions' wave templates as it reads them.
    void attachTournamentWaves();
    // A mission starts: in a tournament battle the tracking person starts at score 0.
    void startTournamentBattle();
    // In a tournament battle, a derived wave waits after the wave that starts.
    void extendTournamentWaves(int waveIndex);
    // A wave started: the score so far, and the waves-for-achievement notice.
    void onTournamentWave(int waveIndex);
    // The base fell in a tournament battle: the score is sent, the commanders are paid and the
    // over dialog opens.
    void endTournamentBattle();
    // The commanders riding towers get the experience of the waves they fought, and the deck's
    // copies of them too.
    void payTournamentCommanders();
    // While the over dialog is open it takes the frame; true then, with the update's code.
    bool updateTournamentOver(float dt, int& code);
    void drawTournamentHud();
    void drawTournamentOver();
    void destroyTournament();
    static void onTournamentResume(void* self);

    // ---- the abilities (missionscreen_abilities.cpp) ----
    // The four ability buttons of the layout (those it has).
    void readAbilityButtons(Engine::iXML* layout);

    // ---- the base-upgrade panels (missionscreen_baseupgrades.cpp) ----
    // The toggles, items and accelerations of the layout (those it has), folded.
    void readBaseUpgradeButtons(Engine::iXML* layout);
    cBaseUpgradeButton* baseUpgradeButton(int id) const;
    // No item running, both panels folded.
    void resetBaseUpgradePanels();
    // Both panels folded, their toggles shown.
    void foldBaseUpgradePanels();
    // Side 0 is D, 1 is B.
    void showBaseUpgradeItems(int side, bool shown);
    // Each frame: every item's state, lock, reload bar and counters from the world-0 hierarchy.
    void updateBaseUpgradeButtons();
    void onBaseUpgradeClick(int id);
    // A ready item starts: D gives the towers its bonuses, B sends out its units.
    void startBaseUpgrade(int side, int item);
    // The item's button as a started item shows it: disabled, pressed, its bar at 0.
    void showBaseUpgradeStarted(int side, int item);
    void deployBaseUpgradeUnits(int item);
    // A click on an ability button; without the supply in stock the shop opens on its supplies
    // tab instead.
    void onAbilityClick(int id);
    void startRepair();
    void startSecurityStrike();
    void startGodHand();
    void startFreeze();
    // Speed-up goes off for the strike (remembered) and the strike starts growing.
    void beginStrike();
    // The strike's ring grows and strikes the units inside it; speed-up comes back at its end.
    void updateStrike(float dt);
    // A mission starts with its abilities idle: the repair's button enabled unless its waves
    // still run, a running god hand or freeze stopped with its button enabled and emptied, no
    // strike and the strike's button enabled.
    void resetAbilityButtons();
    // A resumed checkpoint's abilities: auto repair while the world still counts its waves, god
    // hand and freeze while time is left, each with its button taken as at its start; the others
    // idle with their buttons enabled.
    void resumeAbilityButtons();
    // God hand and freeze count down at the battle's speed.
    void updateAbilityCountdowns(float dt);
    // The repair's waves are over: auto repair ends.
    void endRepair();
    // Shows the plus icon of an ability button when its supply is spent.
    void showPlusWhenEmpty(int id, int counter);

    // ---- the seasonal hooks (missionscreen_seasonal.cpp) ----
    // The holiday-4 button and the Halloween lists; called after the pan-zoom is made (the button
    // places itself on the battlefield through it).
    void createSeasonal();
    void destroySeasonal();
    // Both modifier lists destroyed (their modifiers let go of the towers manager).
    void destroyModifiers();
    // A wave starts, before its checkpoint: on the Halloween world a new evil view rolls whether
    // it comes in this wave.
    void rollEvilView(int waveIndex);
    // A wave started: the modifiers off, the holiday-4 button's offer.
    void onSeasonalWaveStart(int waveIndex);
    // Every frame: the amenities, then the nasties.
    void updateModifiers(float dt);
    // While the battle runs: the evil view, when this wave rolled it.
    void updateEvilView(float dt);
    // On the holiday-4 world the last wave of a mission before the world's last is not
    // checkpointed while its prize box (the wave's bit of the prize-box mask) is not collected.
    bool isPrizeBoxWaveUnsaved(int waveIndex) const;
    // After the battle step: the rescue-deer hint (18), its delay over at step 1, pauses the
    // battle and points tip 14 at the first prize-box unit.
    void updateRescueDeerHint();
    // While heroes are collected no modifier acts.
    void deactivateModifiers();
    // In the battlefield's pass, under the camera.
    void drawSeasonal();
    bool isSeasonalBlocking() const;
    // One random applicable modifier of the model's list, activated, its number stored.
    // A random applicable modifier of the selector's "model" list: candidates drawn until one
    // made by `create` applies; it is activated and its number stored.
    template <typename Create>
    void applyRandomModifier(const char* listName, const char* prefix, Create create);

    // ---- the wave markers (missionscreen_markers.cpp) ----
    // A fresh wave marker for the mission (the old one goes).
    void createWaveMarker();
    // A wave started: the marker shows it (made first when there is none).
    void startWaveMarker();
    // Rebuilt (and started at once) after a zoom or screen size change, then updated.
    void updateWaveMarker(float dt);
    void deleteWaveMarker();

    // ---- the units (missionscreen_units.cpp) ----
    // The managers that live with the mission screen's load, and those built per world.
    void createUnitManagers();
    void createWorldManagers();
    // Every unit of the battle goes. Called while the mission's roads still stand: a vehicle
    // cleared lets go of what it pushes, which is put back on its road.
    void clearUnitManagers();
    // What the mission's units start from once its roads are built: the crossroads and goal
    // points of the roads, the base upgrades at the player's bought levels.
    void loadMissionUnits();
    void deleteUnitManagers();
    // One battle slice of the units and the world; the wave is cleared once its last unit has
    // spawned and no enemy or explosion is left.
    void stepUnits(float slice);
    // The battlefield's layers under the camera.
    void drawUnits();
    // The waves' spawns through the running mission's enemy manager.
    static iWaveUnits* getMissionWaveUnits();

    // ---- the developer's world editor (missionscreen_editor.cpp) ----
    // Creates the editor once a mission is in (with the setting), or hands it the new level.
    void attachEditor();
    void updateEditor(float dt);
    void drawEditor();
    // True while the editor holds pointer 0 (a press on its buttons or markers, a marker
    // dragged); the HUD, the in-game menu and the tower panel then let go of that press, so its
    // release clicks none of them even when it began on one.
    bool takePressForEditor();
    // While the editor is active the battlefield, its camera and the towers bar take no pointer.
    bool isEditorActive() const;

    static void onMenuRestart(void* self);
    static void onMenuMission(void* self);
    static void onMenuShop(void* self);
    static void onMenuOptions(void* self);
    static void onMenuExit(void* self);
    static void onMenuLeft(void* self);
    static void onMenuRight(void* self);

    std::unique_ptr<cDissolvingManager> m_dissolving;
    std::unique_ptr<cBulletsManager> m_bullets;
    std::unique_ptr<cTowersManager> m_towers;
    std::unique_ptr<cConstructionsManager> m_constructions;
    std::unique_ptr<cBaseUpgradesManager> m_baseUpgrades;
    std::unique_ptr<cEnemyManager> m_enemies;
    // After the towers and enemies: its planes go first.
    std::unique_ptr<cInterceptorsManager> m_interceptors;
    std::unique_ptr<cStatistic> m_statisticPanel;
    std::unique_ptr<cFloatingText> m_floating;
    std::unique_ptr<guiManager> m_hud;
    std::unique_ptr<guiManager> m_battlefieldWidgets;
    std::unique_ptr<cInGameMenu> m_inGameMenu;
    std::unique_ptr<cConfirmation> m_confirmation;
    std::unique_ptr<cDialog> m_allMissionsDialog;
    std::unique_ptr<cBuyBotConfirmation> m_buyBotConfirmation;
    // The starting wave's number in large digits, and the sign that nothing in the battle starts.
    std::unique_ptr<cWaveInfoEffect> m_waveInfoEffect;
    std::unique_ptr<cWaveSplash> m_waveSplash;
    // The world's weather effect over the battlefield (advanced by the exploding manager with
    // the other caller-owned emitters), or null.
    std::unique_ptr<cEmitter> m_weather;
    std::unique_ptr<gfxSprite> m_overlay;
    std::unique_ptr<gfxSprite> m_healthPane;
    // The strip of tower slots at the bottom, built for the current world.
    std::unique_ptr<cTowersBarV1> m_towersBar;
    std::unique_ptr<cEditor> m_editor;
    float m_overlayScale[2] = {1.0f, 1.0f};
    float m_godHandTimeLeft = -1.0f;
    float m_godHandDuration = 1.0f;
    float m_freezeTimeLeft = -1.0f;
    float m_freezeDuration = 1.0f;
    float m_strikeRadius = 0.0f;
    float m_strikeSpeed = 0.0f;
    float m_lastHitTimeout = 0.0f;
    float m_zoomInFactor = 1.0f;
    float m_zoomInitial = 1.0f;
    int m_livesSeen = 1;
    cCountDown m_deathCountDown{5.0f};
    bool m_deathPauseShown = false;
    bool m_resurrectionOffered = false;
    bool m_missionLoaded = false;
    // The mission's world could not be loaded: the screen only sends the player back.
    bool m_battleUnloadable = false;
    // The state the in-game menu was opened over, which its closing returns to.
    int m_stateUnderMenu = kRunning;
    // Set while the next mission is prepared under the between-missions shop: its battle begins
    // (and writes its first checkpoint) once the shop is left, with the deck set there.
    bool m_preparingNextMission = false;
    std::unique_ptr<cCollectHeroTowers> m_collectBanner;
    std::unique_ptr<cMissionOver> m_missionOver;
    int m_missionResult = 0;
    int m_starsAwarded = 0;
    int m_starsBefore = 0;
    std::unique_ptr<cMainWaveMarker> m_waveMarker;
    std::unique_ptr<cEvilView> m_evilView;
    bool m_evilViewActive = false;
    std::unique_ptr<cNewYear2014View> m_newYearView;
    std::unique_ptr<sAmenityList> m_amenities;
    std::unique_ptr<sNastyList> m_nasties;
    cHoliday4Button* m_holiday4Button = nullptr;
    // Prize boxes dropped in this mission.
    int m_droppedPrizeBoxes = 0;
    // The lives button among the HUD's elements, or null.
    cBuyHealthsButton* m_buyHealths = nullptr;
    // The zoom and screen size the wave marker was built for.
    float m_waveMarkerZoom = 0.0f;
    int m_waveMarkerScreen[2] = {0, 0};
    float m_strikeProgress = 0.0f;
    bool m_strikeActive = false;
    bool m_basePanelOpenD = false;
    bool m_basePanelOpenB = false;
    bool m_speedUpBeforeStrike = false;
    std::unique_ptr<cTournamentWaveGenerator> m_tournamentWaves;
    std::unique_ptr<cTrackingPerson> m_trackingPerson;
    std::unique_ptr<cTournamentOver> m_tournamentOver;
    int m_tournamentScore = 0;
    bool m_tournamentResumeAsked = false;
};
