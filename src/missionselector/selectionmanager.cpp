// The selection screen: loading, the sub-mode switch, the per-frame update with its codes to the
// shell, and the drawing order of background, buttons and the current selector.
#include "missionselector/selectionmanager.h"

#include "common/analytics.h"
#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/layoutsound.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "ui/tooltip.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "engine/engine.h"
#include "events/seasonalbuttons.h"
#include "resource/soundresource.h"
#include "ui/guibuttonex.h"
#include "events/seasonalmanagers.h"
#include "effects/background.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldmaps.h"
#include "missionselector/worldselector.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "textencoding.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentselector.h"
#include "xml/xml.h"

namespace
{
    // Runs one screen that holds three selectors (worlds, missions, tournaments), of which the one
    // named by m_mode is updated and drawn. enter starts the precaching, loadPending is repeated
    // until the resources are there and the screen is built, and unload takes it down and saves
    // the game state. Each frame update asks the current selector first and the shared buttons
    // after it, and turns their answers into a mode switch or a code for the caller. draw also
    // sets which buttons are visible, and so which of them the next update can hit.
    const char* const kLayoutFile = "missionselector/selectionmanager.xml";
    const char* const kBackButton = "btnback";
    const char* const kShopButton = "btnshop";
    const char* const kTournamentButton = "btntournament";
    const char* const kHalloweenButton = "btnhalloween";
    const char* const kNewYearButton = "btnnewyear2015";

    // The mission grid calls this at the end of its drawing; data is the manager that load handed
    // to setTopDrawer.
    void drawSeasonalButtons(void* data)
    {
        auto* self = static_cast<cSelectionManager*>(data);
        self->drawHalloweenButton();
        self->drawNewYearButton();
    }
}

cSelectionManager::cSelectionManager()
{
    Engine::iXML* precache = openDataXml("common/precached_pathes.xml");
    readPrecacheDirsFrom(precache, "selectionmanager");
    releaseXml(precache);
}

cSelectionManager::~cSelectionManager()
{
    m_backgroundEffects.reset();
    m_worldSelector.reset();
    m_missionSelector.reset();
    m_tournamentSelector.reset();
    m_background.reset();
    m_buttons.reset();
    if (m_clickSound)
        m_clickSound->release();
}

void cSelectionManager::enter()
{
    // Only the precaching starts here. The buttons and selectors do not exist until load has got
    // past the resource loader.
    setShowProgress(true);
    startPrecache();
}

bool cSelectionManager::loadPending()
{
    return load();
}

bool cSelectionManager::load()
{
    // False means the resources are still loading. Nothing of the screen has been touched by then,
    // so the call can be repeated until it returns true.
    if (!cResourceLoader::loadPending())
        return false;
    if (cExplodingManager* effects = getExplodingManager())
    {
        // Running effects are dropped first, so that only this screen's own effect plays behind
        // the selectors.
        effects->clearExplosions();
        effects->explode("mission_selector_expl", nullptr, false);
    }
    // setMode ignores a switch to the mode already set. Without this reset a reload into the same
    // start mode would show no selector.
    m_mode = kModeNone;
    m_buttons = std::make_unique<guiManager>();
    if (m_layout)
        releaseXml(m_layout);
    m_layout = getExistingXml(kLayoutFile);
    // Without a layout the load still succeeds, but with an empty button manager and no new
    // selectors, which is why the other methods test each pointer.
    if (m_layout)
    {
        m_backgroundEffects = std::make_unique<cBackground>();
        m_backgroundEffects->load(m_layout, Engine::cVector2(0.0f, 0.0f), true);
        // A missing child gives a button that is neither drawn nor hit.
        m_buttons->add(new guiButtonEx(kCommandBack, m_layout, kBackButton));
        m_buttons->add(new guiButtonEx(kCommandShop, m_layout, kShopButton));
        m_buttons->add(new guiButtonEx(kCommandTournament, m_layout, kTournamentButton));
        // Tournaments show only while their manager runs (it needs the services address).
        m_buttons->setObjectVisible(kCommandTournament, cTournamentEventManager::getInstance() != nullptr);
        // The seasonal events' buttons show while their seasons run (see showSeasonalButtons).
        if (Engine::iXML* halloween = findChildNode(m_layout, kHalloweenButton))
        {
            m_buttons->add(new cHalloweenButton(kCommandHalloween, halloween));
            // Hidden until showSeasonalButtons finds the event running; the call near the end of
            // this load makes the first check.
            m_buttons->setObjectVisible(kCommandHalloween, false);
        }
        if (Engine::iXML* newYear = findChildNode(m_layout, kNewYearButton))
        {
            m_buttons->add(new cNewYear2015Button(kCommandNewYear, newYear));
            m_buttons->setObjectVisible(kCommandNewYear, false);
        }
        m_worldSelector = std::make_unique<cWorldSelector>(m_layout);
        m_missionSelector = std::make_unique<cMissionSelector>(m_layout);
        // The hook keeps a bare pointer to this manager, which is valid as long as the selector
        // lives because the manager owns the selector.
        m_missionSelector->setTopDrawer(&drawSeasonalButtons, this);
        m_tournamentSelector = std::make_unique<cTournamentSelector>(m_layout);
        m_background = std::make_unique<gfxSprite>(m_layout, "background");
        Engine::iXML* sounds = findChildNode(m_layout, "sounds");
        Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
        if (sounds && resources)
        {
            // The sound is held by a counted reference, so the one from an earlier load is given
            // back before the pointer is overwritten.
            if (m_clickSound)
                m_clickSound->release();
            m_clickSound = getLayoutSound(Engine::wideToUtf8(sounds->getAttribute("click")), "Selection");
        }
        showSeasonalButtons();
        // This comes last because it shows a selector at once, and mission mode also asks the
        // world selector for its current world.
        setMode(m_startMode);
    }
    setAnalyticsPlace(1, 0);
    return true;
}

void cSelectionManager::unloadAll()
{
    unload();
}

void cSelectionManager::unload()
{
    cResourceLoader::unloadAll();
    if (m_clickSound)
    {
        m_clickSound->release();
        m_clickSound = nullptr;
    }
    // With no mode set, update and draw pass over the selectors while they are being taken down.
    m_mode = kModeNone;
    if (m_worldSelector)
        m_worldSelector->hide();
    if (m_missionSelector)
        m_missionSelector->hide();
    if (m_tournamentSelector)
        m_tournamentSelector->close();
    m_backgroundEffects.reset();
    m_buttons.reset();
    m_background.reset();
    // The selectors keep the layout's nodes: they go with it.
    m_worldSelector.reset();
    m_missionSelector.reset();
    m_tournamentSelector.reset();
    releaseXml(m_layout);
    if (cGameState* state = getGameState())
        state->save();
}

void cSelectionManager::clearToolTip()
{
    if (cToolTip* tip = getToolTip())
    {
        tip->clearQueue();
        tip->hide();
    }
}

// Closes the selector of the current mode but leaves m_mode alone. Callers must therefore run it
// before they store the new mode, or the wrong selector would be closed.
void cSelectionManager::leaveMode()
{
    switch (m_mode)
    {
    case kModeWorlds:
        if (m_worldSelector)
            m_worldSelector->hide();
        break;
    case kModeMissions:
        if (m_missionSelector)
            m_missionSelector->hide();
        break;
    case kModeTournament:
        if (m_tournamentSelector)
            m_tournamentSelector->close();
        break;
    default:
        break;
    }
}

void cSelectionManager::setMode(int mode)
{
    if (mode == m_mode)
        return;
    clearToolTip();
    leaveMode();
    m_mode = mode;
    if (mode == kModeWorlds && m_worldSelector)
        m_worldSelector->show();
    else if (mode == kModeMissions)
    {
        // The tournament flag is cleared on entering the grid, so a mission started from it does
        // not count as a tournament battle.
        if (cGameState* state = getGameState())
            state->setTournamentBattle(false);
        // The world comes from the world selector, even though that one is already hidden; index 0
        // stands in when there is no world selector.
        if (m_missionSelector)
            m_missionSelector->show(m_worldSelector ? m_worldSelector->getCurrentWorld() : 0);
    }
    else if (mode == kModeTournament && m_tournamentSelector)
    {
        Engine::debugLog("selection: tournament selector opened");
        m_tournamentSelector->layout();
    }
}

void cSelectionManager::showWorldSelector()
{
    if (!m_worldSelector)
        return;
    // The position is reloaded even when the worlds are already on screen, a case in which setMode
    // would return without doing anything.
    m_worldSelector->reloadPosition();
    if (m_mode == kModeWorlds)
        return;
    clearToolTip();
    leaveMode();
    m_mode = kModeWorlds;
    m_worldSelector->show();
}

int cSelectionManager::update(float dt)
{
    if (!getGameState())
        return kStay;
    switch (m_mode)
    {
    case kModeWorlds:
        if (m_worldSelector && m_worldSelector->update(dt) == 1)
        {
            if (m_clickSound)
                if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
                    sounds->playSoundResource(m_clickSound);
            // Control goes on to the buttons in the same frame, now in mission mode: a back press
            // waiting at this moment leads straight back to the worlds.
            setMode(kModeMissions);
        }
        break;
    case kModeMissions:
        if (m_missionSelector && m_missionSelector->update(dt) == 1)
        {
            Engine::debugLog("selection: start world index %d, mission %d", getGameState()->getCurrentWorld(),
                             getGameState()->getCurrentMission());
            return kStartMission;
        }
        break;
    case kModeTournament:
        if (m_tournamentSelector)
        {
            // 1 starts a battle, 2 goes back to the worlds and 3 opens the shop. Any other result
            // falls through to the shared buttons.
            const int result = m_tournamentSelector->update(dt);
            if (result == 1)
            {
                if (m_clickSound)
                    if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
                        sounds->playSoundResource(m_clickSound);
                return kStartMission;
            }
            if (result == 2)
            {
                setMode(kModeWorlds);
                // Returning here skips the back handling below, which in worlds mode would leave
                // for the main menu.
                return kStay;
            }
            if (result == 3)
                return kToShop;
        }
        break;
    default:
        break;
    }
    // An open goals view or resume question takes the input alone. The shared buttons are not
    // updated, and backPressed stays set instead of closing the grid underneath.
    if (m_missionSelector && m_missionSelector->hasOpenDialog())
        return kStay;
    showSeasonalButtons();
    int command = m_buttons ? m_buttons->update(dt) : 0;
    // The back key acts as the back button, but a clicked button goes first: the flag is then kept
    // and read in a later frame.
    if (command == 0 && backPressed)
    {
        backPressed = false;
        command = kCommandBack;
    }
    switch (command)
    {
    case kCommandBack:
        // Back climbs one level: missions and tournaments return to the worlds, and only the
        // worlds lead out to the main menu.
        if (m_mode == kModeWorlds)
            return kToMainMenu;
        if (m_mode == kModeMissions || m_mode == kModeTournament)
            setMode(kModeWorlds);
        return kStay;
    case kCommandShop:
        return kToShop;
    case kCommandTournament:
    {
        Engine::iEngine* engine = Engine::iEngine::getInstance();
        // Online, the tournament list opens if its manager runs. Offline, the manager posts a
        // notification instead and the mode stays as it is.
        if (engine && engine->isInternetConnected())
        {
            if (cTournamentEventManager::getInstance())
                setMode(kModeTournament);
        }
        else if (cTournamentEventManager* tournaments = cTournamentEventManager::getInstance())
            tournaments->postMessageNotification();
        else
            Engine::debugLog("selection: offline tournament click, no tournament event manager yet");
        return kStay;
    }
    default:
        return kStay;
    }
}

void cSelectionManager::showSeasonalButtons()
{
    if (!m_buttons)
        return;
    const cHalloween2014Manager* halloween = getHalloween2014Manager();
    const cNewYear2015Manager* newYear = getNewYear2015Manager();
    // A missing manager counts as an event that is not running, so its button stays hidden.
    const bool shown[2] = {halloween && halloween->getEventState() == 1, newYear && newYear->getEventState() == 1};
    const int commands[2] = {kCommandHalloween, kCommandNewYear};
    for (int i = 0; i < 2; ++i)
    {
        guiObject* button = m_buttons->getObject(commands[i]);
        // Skips buttons the layout did not provide, and those already in the right state, so the
        // log line appears only on a change and not every frame.
        if (!button || button->isVisible() == shown[i])
            continue;
        m_buttons->setObjectVisible(commands[i], shown[i]);
        Engine::debugLog("selection: seasonal button %d %s", commands[i], shown[i] ? "shown" : "hidden");
    }
}

bool cSelectionManager::isGridCovered() const
{
    // Only mission mode counts as covered; in the other modes the shared buttons stay visible
    // whatever the mission selector has open.
    return m_mode == kModeMissions && m_missionSelector && m_missionSelector->hasOpenDialog();
}

void cSelectionManager::drawButton(int command)
{
    // The seasonal buttons are drawn again after the grid to lie on top of it. This test stops
    // that second drawing while a view is open, or they would lie over the view.
    if (!m_buttons || isGridCovered())
        return;
    if (guiObject* button = m_buttons->getObject(command))
        if (button->isVisible())
            button->draw();
}

void cSelectionManager::drawHalloweenButton()
{
    drawButton(kCommandHalloween);
}

void cSelectionManager::drawNewYearButton()
{
    drawButton(kCommandNewYear);
}

void cSelectionManager::onResourcesUpdated()
{
    // Only an open tournament list is rebuilt.
    if (m_mode == kModeTournament && m_tournamentSelector)
        m_tournamentSelector->reloadListItems();
}

void cSelectionManager::draw()
{
    if (m_background)
        m_background->render();
    if (m_backgroundEffects)
        m_backgroundEffects->draw();
    if (cExplodingManager* effects = getExplodingManager())
        effects->drawExplosions();
    if (m_buttons)
    {
        // A view open over the grid (a mission's goals, the resume question) hides the screen's
        // own buttons: they do not answer under it.
        const bool covered = isGridCovered();
        m_buttons->setObjectVisible(kCommandBack, !covered);
        m_buttons->setObjectVisible(kCommandShop, !covered);
        // Set anew each frame, because the manager may start or stop after load. In tournament
        // mode the button is hidden, since its screen is already open.
        m_buttons->setObjectVisible(kCommandTournament, (m_mode == kModeWorlds || m_mode == kModeMissions) && !covered &&
                                                            cTournamentEventManager::getInstance());
    }
    // The buttons lie under the worlds and the grid, but over the tournament selector, where they
    // are drawn after it at the end.
    if (m_mode != kModeTournament && m_buttons)
        m_buttons->draw();
    switch (m_mode)
    {
    case kModeWorlds:
        if (m_worldSelector)
            m_worldSelector->draw();
        break;
    case kModeMissions:
        if (m_missionSelector)
            m_missionSelector->draw();
        break;
    case kModeTournament:
        if (m_tournamentSelector)
            m_tournamentSelector->draw();
        break;
    default:
        break;
    }
    if (m_mode == kModeTournament && m_buttons)
        m_buttons->draw();
}
