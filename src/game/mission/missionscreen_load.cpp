// The mission screen's lifecycle: loading "game/game.xml" and the HUD, starting a world, a
// mission and a wave, restart and the next mission, the in-game menu's wiring, and unloading.
#include "game/mission/missionscreen.h"
#include "game/towersbar/heroslots.h"

#include "game/aircraft/interceptorsmanager.h"

#include "common/adpopup.h"
#include "common/appsettings.h"
#include "common/commandersstore.h"
#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/analytics.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/shoptabs.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/floatingtext.h"
#include "controls/glowbuttons.h"
#include "ui/tooltip.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "editor/editor.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/dissolvingmanager.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/enemies/enemymanager.h"
#include "common/gamesoundmanager.h"
#include "game/mission/collectherotowers.h"
#include "game/mission/confirmations.h"
#include "game/mission/ingamemenu.h"
#include "game/mission/buybuttons.h"
#include "game/mission/missionover.h"
#include "game/mission/missionsave_records.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towerheroslot.h"
#include "game/currencyconversion.h"
#include "game/towersbar/towersbar.h"
#include "shop/collection/buybotconfirmation.h"
#include "events/battle/amenities.h"
#include "events/battle/evilview.h"
#include "events/battle/nasties.h"
#include "actions/newyear2014view.h"
#include "game/mainwavemarker.h"
#include "game/panzoom.h"
#include "game/smartmovegenerator.h"
#include "game/statistic.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "game/waveunits.h"
#include "game/world.h"
#include "game/wavetrails.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/collection/managementhooks.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentover.h"
#include "tournament/tournamentwavegenerator.h"
#include "tournament/trackingperson.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdio>

namespace
{
    const char* const kLayoutFile = "game/game.xml";
    // A rate of 0 would make a price in the other currency endless, a negative one a price that
    // pays; a rate past this bound a price beyond any balance.
    constexpr float kMinCurrencyRate = 0.01f;
    constexpr float kMaxCurrencyRate = 1000.0f;
    // The longest count-down or ability the layout may set, in seconds.
    constexpr float kMaxTime = 3600.0f;
    // The security strike's ring: its radius over the map and its spreading speed, never 0 (a
    // ring that never reaches its radius never ends the strike), and fast enough to reach the
    // radius within ten seconds (the battle's speed-up waits for the strike to end).
    constexpr float kMaxStrikeRadius = 10000.0f;
    constexpr float kMinStrikeSpeed = 1.0f;
    constexpr float kMaxStrikeSpeed = 100000.0f;
    constexpr float kMostStrikeSeconds = 10.0f;
    // The camera's zoom factors: the largest zoom is a divisor of the screen size.
    constexpr float kMinZoom = 0.1f;
    constexpr float kMaxZoom = 10.0f;
    const char* const kSupplyCounters[] = {"autorepairs", "ressurections", "securitystrikes", "godhands", "freeze", "level_up_to_max"};

    void (*g_openExitConfirmation)() = nullptr;

    Engine::iXML* child(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        return node && node->getChild(name, out) ? out : nullptr;
    }

    // The attribute's number held within min..max; the value as it was without one.
    void readFloat(Engine::iXML* node, const char* name, float& value, float min, float max)
    {
        if (node)
            wstringToFloatWithin(value, node->getAttribute(name), min, max);
    }

    // The number of the world after the index in the world table; -1 after the last one.
    int nextWorldNumber(int worldIndex)
    {
        const int next = (worldIndex < 0 ? 0 : worldIndex) + 1;
        return next < getWorldTableSize() ? getWorldNumber(next) : -1;
    }
}

void cMissionScreen::setExitConfirmationHook(void (*open)())
{
    g_openExitConfirmation = open;
}

cMissionScreen::cMissionScreen()
{
    Engine::iXML* precache = openDataXml("common/precached_pathes.xml");
    readPrecacheDirsFrom(precache, "game");
    releaseXml(precache);
    // A hero changed in the management screens reaches the running battle's hero slots.
    setBattleHeroSlotsHandler([] {
        if (auto* mission = dynamic_cast<cMissionScreen*>(getRunningMission()))
            if (cTowersBarV1* bar = mission->getTowersBar())
                bar->loadHeroSlots();
    });
    cToolTip::setKeepClearSource([](std::vector<Engine::cRect>& boxes) {
        if (auto* mission = dynamic_cast<cMissionScreen*>(getRunningMission()))
            mission->addSwitchBoxes(boxes);
    });
    cTournamentNotificationQueue::setNewDialogCommandListener(&cMissionScreen::onTournamentDialogCommand);
}

cMissionScreen::~cMissionScreen()
{
    deleteWaveMarker();
    deleteUnitManagers();
    if (getWaveUnits() == getMissionWaveUnits())
        setWaveUnits(nullptr);
    if (getRunningMission() == this)
        setRunningMission(nullptr);
    cToolTip::setKeepClearSource(nullptr);
    cTournamentNotificationQueue::setNewDialogCommandListener(nullptr);
}

void cMissionScreen::enter()
{
    setShowProgress(true);
    startPrecache();
}

bool cMissionScreen::loadPending()
{
    if (!cResourceLoader::loadPending())
        return false;
    buildMission();
    return true;
}

void cMissionScreen::buildMission()
{
    cGameState* state = getGameState();
    if (state)
        state->setHeroCollection(false);
    m_state = kRunning;
    m_result = kCodeNone;
    m_battleUnloadable = false;
    m_zoomInFactor = 1.0f;
    m_zoomInitial = 1.0f;
    m_hud = std::make_unique<guiManager>();
    m_battlefieldWidgets = std::make_unique<guiManager>();
    readLayout();
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    m_statisticPanel = std::make_unique<cStatistic>();
    m_statistic = m_statisticPanel.get();
    m_waveInfoEffect = std::make_unique<cWaveInfoEffect>("game/digits.xml");
    m_waveSplash = std::make_unique<cWaveSplash>("game/hard_complexity_sign.xml");
    m_collectBanner = std::make_unique<cCollectHeroTowers>();
    createMenu();
    m_confirmation = std::make_unique<cConfirmation>();
    setSmartMoveGenerator(std::make_unique<cSmartMoveGenerator>());
    setWorld(std::make_unique<cWorld>());
    attachTournamentWaves();
    m_panZoom = std::make_unique<cPanZoom>(m_world.get(), m_zoomInFactor, m_zoomInitial);
    createSeasonal();
    createUnitManagers();
    setWaveUnits(getMissionWaveUnits());
    setRunningMission(this);
    m_missionLoaded = true;
    // The bar exists before the mission starts: a resumed mission reads its record.
    m_towersBar = std::make_unique<cTowersBarV1>();
    if (state)
    {
        m_world->selectCellsSkin(state->getInt("cells_skin", 0));
        // A world or mission the data cannot give (a damaged worlds file) is no battle: the
        // player goes back to the map rather than into an empty field whose wave never ends.
        if (!loadWorld(state->getCurrentWorld(), state->getCurrentMission()))
        {
            Engine::debugLog("(EE) cMissionScreen: mission %d of world %d cannot be loaded; back to the selection",
                             state->getCurrentMission(), state->getCurrentWorld());
            m_battleUnloadable = true;
            m_result = kCodeSelection;
        }
    }
    // The campaign's first hints; a tournament battle teaches nothing.
    if (cTutorialManager* tutorials = getTutorialManager(); tutorials && !(state && state->isTournamentBattle()))
        for (int id : {0, 2, 11})
            tutorials->createTutorial(id);
}

void cMissionScreen::readLayout()
{
    setCurrencyRates(kDefaultCoinsToStars, kDefaultStarsToMoney);
    Engine::iXML* layout = openDataXml(kLayoutFile);
    if (!layout)
    {
        Engine::debugLog("(WW) cMissionScreen: no %s: the battle has no HUD", kLayoutFile);
        clearSupplyCounters();
        return;
    }
    float coinsToStars = kDefaultCoinsToStars;
    float starsToMoney = kDefaultStarsToMoney;
    readFloat(layout, "coins_to_stars", coinsToStars, kMinCurrencyRate, kMaxCurrencyRate);
    readFloat(layout, "stars_to_money", starsToMoney, kMinCurrencyRate, kMaxCurrencyRate);
    setCurrencyRates(coinsToStars, starsToMoney);

    if (child(layout, "btnback"))
        m_hud->add(new guiButtonEx(kHudBack, layout, "btnback"));

    float deathTime = 0.0f;
    readFloat(layout, "time_out_after_death", deathTime, 0.0f, kMaxTime);
    m_deathCountDown.setDuration(deathTime);
    m_deathPauseShown = false;
    m_godHandDuration = 1.0f;
    readFloat(child(layout, "btnrepair"), "time", m_godHandDuration, 0.0f, kMaxAbilityTime);
    readFloat(child(layout, "btngodhand"), "time", m_godHandDuration, 0.0f, kMaxAbilityTime);
    m_freezeDuration = 1.0f;
    readFloat(child(layout, "btnfreeze"), "time", m_freezeDuration, 0.0f, kMaxAbilityTime);
    readFloat(child(layout, "btnfreeze"), "freeze_slow_cooficent", m_freezeSlowFactor, 0.0f, 1.0f);
    readFloat(child(layout, "btnsecuritystrike"), "radius", m_strikeRadius, 0.0f, kMaxStrikeRadius);
    readFloat(child(layout, "btnsecuritystrike"), "speed", m_strikeSpeed, kMinStrikeSpeed, kMaxStrikeSpeed);
    // A layout without the speed, or with one too slow for the radius, spreads the ring over the
    // radius in the longest time a strike may take.
    m_strikeSpeed = std::max(m_strikeSpeed, std::max(kMinStrikeSpeed, m_strikeRadius / kMostStrikeSeconds));
    clearSupplyCounters();
    readAbilityButtons(layout);
    readBaseUpgradeButtons(layout);

    if (child(layout, "btnpausetitle"))
    {
        auto* title = new guiTextUrgent(kHudPauseTitle, layout, "btnpausetitle");
        title->setVisible(false);
        m_hud->add(title);
    }
    if (child(layout, "btnpause"))
        m_hud->add(new cGlowCheckBox(kHudPause, layout, "btnpause"));
    if (child(layout, "btnspeedup"))
        m_hud->add(new cGlowCheckBox(kHudSpeedUp, layout, "btnspeedup"));

    Engine::iXML* zoom = child(layout, "zoom");
    readFloat(zoom, "zoom_in_factor", m_zoomInFactor, kMinZoom, kMaxZoom);
    // 0 and any zoom below the fit are the fit (the camera holds its zoom between the two).
    readFloat(zoom, "zoom_initial", m_zoomInitial, 0.0f, kMaxZoom);
    m_overlay.reset();
    m_healthPane.reset();
    if (child(layout, "overlay"))
        m_overlay = std::make_unique<gfxSprite>(layout, "overlay");
    if (child(layout, "health_pane"))
        m_healthPane = std::make_unique<gfxSprite>(layout, "health_pane");
    m_floating.reset();
    if (Engine::iXML* floating = child(layout, "floating"))
        m_floating = std::make_unique<cFloatingText>(floating);
    m_floatingText = m_floating.get();
    readFloat(layout, "time_out_after_last_enemy_hit_the_base", m_lastHitTimeout, 0.0f, kMaxTime);
    releaseXml(layout);
}

void cMissionScreen::clearSupplyCounters()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    const sAppSettings& settings = getAppSettings();
    for (int kind = 0; kind < 6; ++kind)
    {
        const char* counter = kSupplyCounters[kind];
        if (state->getInt(counter, 0) < 0)
            state->setInt(counter, 0);
        // The settings number the god hand 2 and the security strike 3, the other way round.
        const int number = kind == 2 ? 3 : kind == 3 ? 2 : kind;
        if (settings.suppliesAvailable[number] != 0 && !state->hasInt(counter))
            state->setInt(counter, 0);
    }
}

void cMissionScreen::createMenu()
{
    m_inGameMenu = std::make_unique<cInGameMenu>();
    m_inGameMenu->setRestartCallback(&cMissionScreen::onMenuRestart, this);
    m_inGameMenu->setMissionCallback(&cMissionScreen::onMenuMission, this);
    m_inGameMenu->setShopCallback(&cMissionScreen::onMenuShop, this);
    m_inGameMenu->setOptionsCallback(&cMissionScreen::onMenuOptions, this);
    m_inGameMenu->setExitCallback(&cMissionScreen::onMenuExit, this);
    m_inGameMenu->setLeftCallback(&cMissionScreen::onMenuLeft, this);
    m_inGameMenu->setRightCallback(&cMissionScreen::onMenuRight, this);
}

bool cMissionScreen::loadWorld(int worldIndex, int missionIndex)
{
    if (!m_world || !m_world->selectWorld(worldIndex))
        return false;
    if (cGameState* state = getGameState())
        state->setCurrentWorld(worldIndex);
    // The world's weather; the previous world's goes first.
    m_weather.reset();
    const std::string weather = getWorldWeatherName(worldIndex);
    if (cExplodingManager* exploding = getExplodingManager(); exploding && !weather.empty())
        m_weather.reset(exploding->createEmitter(weather.c_str(), nullptr, true));
    createWorldManagers();
    return startMission(missionIndex);
}

bool cMissionScreen::startMission(int missionIndex)
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return false;
    // A mission the world cannot load leaves the battle as it stands.
    if (missionIndex < 0 || missionIndex >= m_world->getMissionNodeCount())
        return false;
    if (m_statisticPanel)
        m_statisticPanel->setLivesVisible(true);
    // The previous battle's explosions go with it: a running one would hold the new mission's
    // first wave open.
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    resetEndOfMission();
    m_battlefieldWidgets = std::make_unique<guiManager>();
    m_droppedPrizeBoxes = 0;
    // A prize box of an earlier battle does not hold this mission's checkpoints a wave back.
    setPrizeBoxDropped(false);
    m_holidayChoice = 2;
    markTournamentWorld();
    // The units go while the roads they stand on still do; the mission's roads are built anew.
    clearUnitManagers();
    if (!m_world->loadMission(missionIndex))
        return false;
    char key[64];
    std::snprintf(key, sizeof(key), "last_played_mission_in_world_%d", m_world->getWorldNumber());
    state->setInt(key, missionIndex);
    state->setCurrentMission(missionIndex);
    if (m_inGameMenu)
        m_inGameMenu->setInfo(m_world->getTitle(), missionIndex);
    trackPlayMission();
    resetAbilityButtons();
    if (m_panZoom)
        m_panZoom->resetView();
    attachEditor();
    loadMissionUnits();
    resetBaseUpgradePanels();
    if (m_statisticPanel)
        m_statisticPanel->refresh();
    // The battle's two counters start again with each mission (a resumed one reads its own).
    state->setMissionCounter(0, 0);
    state->setMissionCounter(1, 0);
    state->setSpeedUp(false);
    setHudChecked(kHudSpeedUp, false);
    setHudChecked(kHudPause, true);
    state->setPaused(true);
    applyPauseState();
    updateSupplyButtons();
    // One commander per owner before the deck comes into the bar.
    state->rebuildCommandersRoster();
    if (m_towersBar)
        m_towersBar->loadHeroSlots();
    if (cHeroSlots* heroes = m_towersBar ? m_towersBar->getHeroSlots() : nullptr)
    {
        Engine::debugLog("cMissionScreen: %d hero slots, %d with a hero", heroes->getCount(), heroes->countFilled());
        for (int slot = 1; slot <= heroes->getCount(); ++slot)
        {
            cTowerHeroSlot* view = heroes->getSlotView(slot);
            const cHeroTowerProperties* hero = view ? view->getTower() : nullptr;
            if (hero && hero->m_kind != -1)
                Engine::debugLog("cMissionScreen: hero slot %d shows kind %d with commander \"%s\"", slot, hero->m_kind,
                                 hero->m_commander.m_owner.m_fuid.c_str());
        }
    }
    Engine::debugLog("cMissionScreen: world index %d, mission %d started", m_world->getWorldIndex(), missionIndex);
    createWaveMarker();
    if (m_waveTrails)
    {
        Engine::cVector2 origin;
        m_world->getBackgroundOffset(origin);
        m_waveTrails->setOrigin(origin);
    }
    startTournamentBattle();
    // A checkpoint of this mission resumes it at the start of its wave; a refused one is gone
    // and the mission starts at its first wave. A new battle settles the commanders' snapshot
    // (taken when the mission was chosen, or left by a battle the program was closed in) so that
    // it does not outlive the battle and undo what the commanders earn in it.
    cCommandersStore& commanders = state->getCommandersStore();
    if (hasMissionSave() && resumeFromSave())
        commanders.reloadBattleLists();
    else
    {
        // A new battle resumes nothing: its first wave writes the checkpoint that the in-game
        // menu's leave promises (also the first battle after a launch, whose game state starts
        // marked as resumed).
        state->setResumedFromSave(false);
        commanders.restoreAssignedInBattle();
        startWave(0);
    }
    // One frame of time 0 sets the base upgrades up: the player's construction stands on the
    // field while the mission waits paused.
    if (m_baseUpgrades)
        m_baseUpgrades->update(0.0f);
    setAnalyticsPlace(kPlaceWave, 0);
    trackLevelStart();
    // A purchase fills the lives up to what this mission starts with.
    if (m_buyHealths)
        m_buyHealths->setLivesCap(m_world->getLives());
    return true;
}

bool cMissionScreen::startWave(int waveIndex)
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return false;
    m_state = kRunning;
    if (state->isTournamentBattle())
        extendTournamentWaves(waveIndex);
    if (waveIndex >= m_world->getWavesCount())
        return false;
    state->setCurrentWave(waveIndex);
    Engine::debugLog("cMissionScreen: wave %d starts with money %d and lives %d", waveIndex, state->getGameMoney(), state->getLives());
    // The evil's roll comes first: the checkpoint records whether it came on, so leaving does not
    // escape it.
    rollEvilView(waveIndex);
    // The checkpoint: the mission as it stands at the start of this wave, before the world steps
    // the repair's wave counter (not while it is being resumed from that very checkpoint).
    if (state->isResumedFromSave())
        Engine::debugLog("cMissionScreen: no checkpoint while the mission resumes");
    else if (m_preparingNextMission)
        Engine::debugLog("cMissionScreen: no checkpoint before the shop between missions");
    else if (isPrizeBoxWaveUnsaved(waveIndex))
        Engine::debugLog("cMissionScreen: no checkpoint for the prize box's wave %d while its box is not collected", waveIndex);
    else
        saveMissionSave();
    m_world->startWave(waveIndex);
    if (m_world->takeWaveCallDone())
        endRepair();
    setWaveProgress(waveIndex, m_world->getWavesCount());
    if (m_statisticPanel)
        m_statisticPanel->setWave(waveIndex + 1, m_world->getWavesCount());
    if (m_waveInfoEffect)
        m_waveInfoEffect->start(waveIndex + 1);
    state->setResumedFromSave(false);
    startWaveMarker();
    onSeasonalWaveStart(waveIndex);
    onTournamentWave(waveIndex);
    return true;
}

void cMissionScreen::restartMission()
{
    clearAdPopupState();
    removeMissionSave();
    // The abandoned attempt's sold and destroyed commanders are not the next attempt's: left in
    // the store's battle lists, the next victory would put those stale records back.
    if (cGameState* state = getGameState())
        state->getCommandersStore().clearBattleLists();
    if (m_towersBar)
    {
        m_towersBar->storeHeroSlots(true);
        m_towersBar->resetLayout();
    }
    if (const cGameState* state = getGameState())
        startMission(state->getCurrentMission());
}

void cMissionScreen::restartInPlace()
{
    if (!m_world)
        return;
    const int wave = m_world->getCurrentWaveIndex();
    // The wave starts again: its marker shows it as at a mission's start.
    if (m_waveMarker)
        createWaveMarker();
    clearUnitManagers();
    m_world->loadMission(getGameState() ? getGameState()->getCurrentMission() : 0);
    loadMissionUnits();
    // The heroes taken from the slots onto the cleared field go back into their slots.
    if (m_towersBar)
        m_towersBar->storeHeroSlots(true);
    if (hasMissionSave() && resumeFromSave())
        return;
    startWave(wave);
}

void cMissionScreen::goToNextMission()
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    const int mission = state->getCurrentMission();
    // The next mission is prepared here, its battle begins after the shop: until then it writes
    // no checkpoint, which would hold the deck from before the shop and offer to resume a
    // mission never played.
    struct sPreparing
    {
        bool& flag;
        explicit sPreparing(bool& f) : flag(f) { flag = true; }
        ~sPreparing() { flag = false; }
    } preparing(m_preparingNextMission);
    if (mission + 1 < m_world->getMissionNodeCount() && startMission(mission + 1))
    {
        state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(0));
        m_result = kCodeShopBeforeNext;
        return;
    }
    const int next = nextWorldNumber(m_world->getWorldIndex());
    const int worldIndex = next < 0 ? -1 : getWorldIndex(next);
    if (worldIndex < 0 || worldIndex >= state->getWorldsCount() || state->isWorldComingSoon(worldIndex))
    {
        m_allMissionsDialog = std::make_unique<cDialog>("game/all_missions_completed.xml");
        m_allMissionsDialog->show(true);
        return;
    }
    if (state->getInt("unlocked_worlds", 1) < worldIndex + 1)
        state->setInt("unlocked_worlds", worldIndex + 1);
    char key[64];
    std::snprintf(key, sizeof(key), "world_%d_mission_%d_state", worldIndex, 0);
    if (state->getInt(key, 0) == 0)
        state->setInt(key, 1);
    if (loadWorld(worldIndex, 0))
    {
        state->setCurrentWorld(worldIndex);
        m_result = kCodeShopBeforeNext;
    }
    else
        m_result = kCodeSelection;
}

void cMissionScreen::onNextMissionChosen()
{
    cGameState* state = getGameState();
    if (!state || !m_world)
        return;
    // The missions the profile has opened of this world (the configuration's count unless the
    // profile says otherwise) and those the world's file holds.
    const int mission = state->getCurrentMission();
    const int worldIndex = m_world->getWorldIndex();
    const int opened = state->getWorldMissionsCount(worldIndex);
    const int missions = m_world->getMissionNodeCount();
    if (mission + 1 >= opened && opened != missions)
    {
        // The world goes on beyond what is open yet: back to the map.
        m_result = kCodeSelection;
        if (m_missionOver)
            m_missionOver->show(false);
        return;
    }
    if (mission + 1 >= opened)
    {
        // The last mission of the world: the next world must exist, be playable and have a first
        // mission, or the player goes back to the map.
        const int next = nextWorldNumber(worldIndex);
        const int nextIndex = next < 0 ? -1 : getWorldIndex(next);
        const cGameConfig* config = state->getGameConfig();
        const bool hasFirstMission = [&] {
            if (!config || nextIndex < 0)
                return false;
            const sMissionRange range = config->getMissionRange(static_cast<unsigned>(nextIndex), 0);
            return range.first_mission <= 0 && range.last_mission >= 0;
        }();
        if (nextIndex < 0 || nextIndex >= state->getWorldsCount() || state->isWorldComingSoon(nextIndex) || !hasFirstMission)
        {
            m_result = kCodeSelection;
            return;
        }
    }
    goToNextMission();
}

void cMissionScreen::storeHeroSlots()
{
    if (m_towersBar)
        m_towersBar->storeHeroSlots(false);
}

void cMissionScreen::unloadAll()
{
    cResourceLoader::unloadAll();
    m_editor.reset();
    m_allMissionsDialog.reset();
    m_buyBotConfirmation.reset();
    m_weather.reset();
    m_waveInfoEffect.reset();
    m_waveSplash.reset();
    m_missionOver.reset();
    destroyTournament();
    m_collectBanner.reset();
    m_confirmation.reset();
    m_inGameMenu.reset();
    m_buyHealths = nullptr;
    destroySeasonal();
    m_hud.reset();
    m_battlefieldWidgets.reset();
    m_statistic = nullptr;
    m_statisticPanel.reset();
    m_floatingText = nullptr;
    m_floating.reset();
    m_towersBar.reset();
    deleteWaveMarker();
    setWaveTrails(nullptr);
    deleteUnitManagers();
    if (getWaveUnits() == getMissionWaveUnits())
        setWaveUnits(nullptr);
    setWorld(nullptr);
    setSmartMoveGenerator(nullptr);
    if (getRunningMission() == this)
        setRunningMission(nullptr);
    m_panZoom = std::make_unique<cPanZoom>();
    m_missionLoaded = false;
    if (cGameState* state = getGameState())
        state->save();
}

// ---- the in-game menu ----

void cMissionScreen::onMenuRestart(void* self)
{
    auto* screen = static_cast<cMissionScreen*>(self);
    screen->m_confirmation->open("game/confirmation_restart.xml",
                                 [screen] {
                                     screen->recordSettledResult();
                                     screen->restartMission();
                                 },
                                 [screen] { screen->returnFromMenu(); });
}

void cMissionScreen::onMenuMission(void* self)
{
    auto* screen = static_cast<cMissionScreen*>(self);
    screen->m_confirmation->open("game/confirmation_exit.xml",
                                 [screen] {
                                     // A tournament battle is left only through its end.
                                     const cGameState* state = getGameState();
                                     if (state && state->isTournamentBattle())
                                         return;
                                     screen->recordSettledResult();
                                     screen->storeHeroSlots();
                                     screen->m_result = kCodeSelection;
                                 },
                                 [screen] { screen->returnFromMenu(); });
}

void cMissionScreen::onMenuShop(void* self)
{
    auto* screen = static_cast<cMissionScreen*>(self);
    if (cGameState* state = getGameState())
        state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(0));
    screen->m_result = kCodeShop;
}

void cMissionScreen::onMenuOptions(void* self)
{
    static_cast<cMissionScreen*>(self)->m_result = kCodeOptions;
}

void cMissionScreen::onMenuExit(void* self)
{
    static_cast<cMissionScreen*>(self)->returnFromMenu();
    if (g_openExitConfirmation)
        g_openExitConfirmation();
}

void cMissionScreen::onMenuLeft(void* self)
{
    auto* screen = static_cast<cMissionScreen*>(self);
    screen->m_confirmation->open("game/confirmation_exit.xml",
                                 [screen] {
                                     screen->recordSettledResult();
                                     screen->storeHeroSlots();
                                     screen->m_result = kCodeMainMenu;
                                     trackPlayMission("quit");
                                 },
                                 [screen] { screen->returnFromMenu(); });
}

void cMissionScreen::onMenuRight(void* self)
{
    static_cast<cMissionScreen*>(self)->returnFromMenu();
}

// ---- the units' dialogs ----

void cMissionScreen::showSellConfirmation(std::function<void()> sell)
{
    if (m_confirmation)
        m_confirmation->open("game/confirmation_sell.xml", std::move(sell), nullptr);
}

void cMissionScreen::showNotEnoughCurrency(int currency, int amount, std::function<void()> yes, std::function<void()> no)
{
    if (m_confirmation)
        m_confirmation->openNotEnough(currency, amount, std::move(yes), std::move(no));
}

void cMissionScreen::showBuyBotConfirmation()
{
    m_buyBotConfirmation.reset();
    m_buyBotConfirmation = std::make_unique<cBuyBotConfirmation>();
    m_buyBotConfirmation->show();
}

void cMissionScreen::resurrect(int lives)
{
    updateSupplyButtons();
    restartInPlace();
    if (cGameState* state = getGameState())
        state->setLives(lives);
    // The checkpoint carries the new lives: leaving now resumes the resurrected base.
    if (!saveMissionSave())
        Engine::debugLog("(WW) cMissionScreen: resurrected with %d lives; the mission save was not written", lives);
}

void cMissionScreen::restoreLives(int count)
{
    m_waitingForLives = false;
    resurrect(count);
    setPaused(false);
}

void cMissionScreen::resurrectTowers()
{
    if (m_towersManager)
        m_towersManager->reviveAll();
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("ressurect_tower");
}
