// The 17 steps of the staged initialisation.
#include "shell/initsteps.h"

#include "actions/actionsmanager.h"
#include "bank/addstarsdialog.h"
#include "shop/shopextendedview.h"

#include "game/mission/missionscreen.h"

#include "common/achievementids.h"
#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/operationsregistry.h"
#include "common/perks.h"
#include "common/purchases.h"
#include "common/shellstate.h"
#include "shell/appcallbacks.h"
#include "shell/appmodes.h"
#include "shell/firststart.h"
#include "common/shellaccess.h"
#include "common/webpictures.h"
#include "common/xmlrelease.h"
#include "events/seasonalmanagers.h"
#include "controls/notification.h"
#include "controls/suppliescontrol.h"
#include "ui/tooltip.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "events/eventsstore.h"
#include "events/reminder.h"
#include "friends/socialsetup.h"
#include "common/gamesoundmanager.h"
#include "ui/dialogsmanager.h"
#include "help/baseupgradehints.h"
#include "help/battlewatchhints.h"
#include "help/towerhints.h"
#include "logic/achievements.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/mainmenuhooks.h"
#include "messagecenter/messagecenter.h"
#include "messagecenter/messagecenterbutton.h"
#include "missionselector/missiongoalsview.h"
#include "missionselector/selectionmanager.h"
#include "options/options.h"
#include "services/servicemanager.h"
#include "shop/collection/collectionseditview.h"
#include "shop/herotowerscollectionpage.h"
#include "social/tweetlinks.h"
#include "tournament/tournamenthost.h"
#include "xml/xml.h"

namespace
{
    // The main menu's play on a profile's first launch: the first mission, the menu released.
    void startMissionFromMenu()
    {
        setAppMode(kModeMission, true);
    }

    // The number of the step that the next call runs, 0 to 16. It is back at 0 once a run has
    // finished.
    int s_step = 0;

    // The online-services library starts when the settings name a services address ("zbk"/
    // "services_url"); without one the game sends no request. Nothing of it is traced.
    void startOnlineServices()
    {
        if (!zbk::createServiceManagerFromSettings())
            Engine::debugLog("(II) initGameStep: no services address: the online services are not started");
        else
            startWebPictures();
    }

    // The stored progress of "MercenariesComander" was counted in steps of 20 out of 60 before
    // the achievement took 100 as its whole.
    int migrateMercenariesProgress(int value)
    {
        // 20 of 60 becomes 33 and 40 of 60 becomes 66, both rounded down; 60 and the 80 beyond the
        // old whole become 100. The results 33, 66 and 100 match no case, so the migration can run
        // on every start without changing them again.
        switch (value)
        {
        case 20:
            return 33;
        case 40:
            return 66;
        case 60:
        case 80:
            return 100;
        default:
            return value;
        }
    }

    // Handed over as a collection page hook at step 2. The page is looked up at each call and may
    // be missing, in which case nothing is refreshed.
    void refreshCollectionPage()
    {
        if (cHeroTowersCollectionPage* page = cHeroTowersCollectionPage::getInstance())
            page->refreshLists();
    }

    // The order is fixed: 0 the collection, 1 the deck, 2 the friends. On false the array is left
    // as it was, so the caller must not read it.
    bool getCollectionPageLists(cTowersListControl* lists[3])
    {
        cHeroTowersCollectionPage* page = cHeroTowersCollectionPage::getInstance();
        if (!page)
            return false;
        lists[0] = page->getCollectionList();
        lists[1] = page->getDeckList();
        lists[2] = page->getFriendsList();
        return true;
    }

    guiObject* createMessageCenterButton(int id, Engine::iXML* node)
    {
        return new cMessageCenterButton(id, node);
    }

    // Builds the objects in the order of their needs: the registry before the game state, the
    // state before the notices, the profile data after them. Each object is made only when it is
    // missing, but the migration and the save run every time.
    void stepGameState()
    {
        // Before anything that can make an operation: the game state's stores start them.
        if (!getOperationsRegistry())
            setOperationsRegistry(new cOperationsRegistry());
        if (!g_dialogsManager)
            g_dialogsManager = new cDialogsManager();
        // The one message centre follows the events store (made at step 0) from here on.
        if (!getMessageCenter())
        {
            sCollectionPageAccess page;
            page.refreshLists = &refreshCollectionPage;
            page.getLists = &getCollectionPageLists;
            setCollectionPageAccess(page);
            setMessageCenter(new cMessageCenter());
        }
        cGameState* state = getGameState();
        if (!state)
        {
            // Published before load() below, so code reached from there finds it through
            // getGameState.
            state = new cGameState();
            setGameState(state);
        }
        // The notices belong with the game state: they complete its achievements.
        if (!getNotification())
            setNotification(new cNotification());
        if (!state->checkProfiles())
            state->load();
        const char* name = "MercenariesComander";
        // Must follow the load, since it works on the stored value; a profile without one reads 0
        // and stays 0. The save then keeps the new scale.
        state->setInt(name, migrateMercenariesProgress(state->getInt(name, 0)));
        state->save();
        // The user id the online login learns goes into this profile.
        state->subscribeLoginClient();
    }

    // A seasonal manager is made only from a document with a "survival_selector".
    template <typename tManager>
    void stepSeasonalDocument(const char* file, tManager* (*get)(), void (*set)(tManager*))
    {
        if (get())
            return;
        Engine::iXML* document = getExistingXml(file);
        Engine::iXML* selector = nullptr;
        if (document && document->getChild("survival_selector", selector) && selector)
        {
            set(new tManager(document));
            Engine::debugLog("initGameStep: the season of \"%s\" is in state %d", file, get()->getEventState());
        }
        else
            Engine::debugLog("(II) initGameStep: \"%s\" has no season", file);
        releaseXml(document);
    }
}

int getInitStepCounter()
{
    return s_step;
}

void resetInitStepCounter()
{
    s_step = 0;
}

// Runs one step for each call and returns true when the run is over; the caller repeats it until
// then. Steps lean on earlier ones: the game state of step 2 is there for the tournaments of step
// 3. A new step therefore has to come after what it uses.
bool initGameStep()
{
    // The counter moves on before the step runs, so getInitStepCounter called from inside a step
    // gives that step plus one.
    const int step = s_step++;
    if (step == 0)
    {
        readAppSettings();
        getShellFlags().windowedNotice = false;
        // An existing events store means that step 0 has run before. The game is not built twice:
        // only the settings and the notice flag are refreshed, and the counter is put back so that
        // the next call comes here again.
        if (getEventsStore())
        {
            s_step = 0;
            return true;
        }
    }
    Engine::debugLog("initGameStep %d", step);
    switch (step)
    {
    case 0:
        // The achievements are registered here and get their names in step 1. The services start
        // ahead of step 2, where the game state subscribes to the login client and the social
        // layer starts.
        registerAchievements();
        setEventsStore(new cEventsStore());
        startOnlineServices();
        break;
    case 1:
        if (Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem())
            for (const auto& [id, name] : getAchievementNames())
                achievements->addName(name);
        break;
    case 2:
        stepGameState();
        // After the game state and the online services: only a configured services address
        // brings the social network.
        startSocialLayer();
        // The tweets' hashtag and link (the share link from the settings).
        setDefaultTweetSettings();
        break;
    case 3:
    {
        // The tournament's state is the profile's; it needs the online services.
        createTournaments();
        Engine::iXML* document = getExistingXml("common/reminder.xml");
        if (!getReminder())
            setReminder(new cReminder(document));
        releaseXml(document);
        break;
    }
    case 4:
        if (!getAddStarsDialog())
            setAddStarsDialog(new cAddStarsDialog());
        if (!getSuppliesControl())
            setSuppliesControl(new cSuppliesControl());
        break;
    case 5:
        if (!getPurchases())
            setPurchases(new cPurchases());
        break;
    case 7:
        if (!getExplodingManager())
            setExplodingManager(new cExplodingManager());
        break;
    case 8:
        if (!getModeScreen(kModeMainMenu))
        {
            // The hooks are set before the menu is constructed. initFirstStart is the same
            // function that the frame dispatch calls for play, so whichever runs first marks the
            // profile and the other finds it marked.
            sMainMenuHooks hooks;
            hooks.initFirstStart = &initFirstStart;
            hooks.startMission = &startMissionFromMenu;
            hooks.showExitConfirmation = &showExitConfirmation;
            hooks.createMessageCenterButton = &createMessageCenterButton;
            setMainMenuHooks(hooks);
            setModeScreen(kModeMainMenu, new cMainMenu());
        }
        break;
    case 9:
        if (!getModeScreen(kModeSelection))
            setModeScreen(kModeSelection, new cSelectionManager());
        break;
    case 10:
        if (!getModeScreen(kModeMission))
        {
            cMissionScreen::setExitConfirmationHook(&showExitConfirmation);
            // The lambda reads appMode at each call, so the hints follow the mode of the moment
            // and not that of step 10.
            registerBattleWatchHints([] { return appMode == kModeMission; });
            registerBaseUpgradeHints();
            registerTowerHints([]() -> cTowersBarV1* {
                // No running mission, or one of another class, gives a null bar.
                auto* screen = dynamic_cast<cMissionScreen*>(getRunningMission());
                return screen ? screen->getTowersBar() : nullptr;
            });
            setModeScreen(kModeMission, new cMissionScreen());
        }
        break;
    case 11:
        if (!getModeScreen(kModeShop))
            setModeScreen(kModeShop, new cShopExtendedView());
        cMissionGoalsView::setOpenCollectionsHook(&cHeroTowersCollectionPage::openInShop);
        cMissionGoalsView::setEditViewFactory(&cCollectionsEditView::create);
        break;
    case 12:
        if (!getModeScreen(kModeOptions))
            setModeScreen(kModeOptions, new cOptions());
        break;
    case 14:
        if (!getGameSoundManager())
            setGameSoundManager(new cGameSoundManager());
        if (!getPerks())
            setPerks(new cPerks());
        break;
    case 15:
        loadTowersHierarchies(false);
        loadBaseUpgradesHierarchies(false);
        setSeasonalModeSource([] { return appMode; });
        // The managers are looked up when the hook is called, not now: they are made only below,
        // and either may be missing when its document has no season.
        setSeasonsMissionHook([](int result, int previousState) {
            if (cHalloween2014Manager* halloween = getHalloween2014Manager())
                halloween->onMissionFinished(result, previousState);
            if (cNewYear2015Manager* newYear = getNewYear2015Manager())
                newYear->onMissionFinished(result, previousState);
        });
        stepSeasonalDocument("game/halloween2014.xml", &getHalloween2014Manager, &setHalloween2014Manager);
        stepSeasonalDocument("game/newyear2015.xml", &getNewYear2015Manager, &setNewYear2015Manager);
        if (!getActionsManager())
            loadActions();
        break;
    case 16:
        if (!getToolTip())
            setToolTip(new cToolTip());
        // Step 16 is the last: with the counter at 0, a further call starts again at step 0 and
        // ends there while the events store exists.
        s_step = 0;
        Engine::debugLog("initGameStep: the game is initialised");
        return true;
    default:
        // Steps 6 and 13 only advance the counter.
        break;
    }
    return false;
}
