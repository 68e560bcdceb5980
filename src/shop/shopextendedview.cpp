// The shop screen.
#include "shop/shopextendedview.h"

#include "common/adpopup.h"
#include "common/bankrequests.h"
#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "common/shoptabs.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/particleeffect.h"
#include "engine/reportsystem.h"
#include "game/animatedtext.h"
#include "game/game.h"
#include "common/gamesoundmanager.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "ui/guibuttonex.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "missionselector/missiongoalsview.h"
#include "missionselector/missionselector.h"
#include "shop/baseupgradescolumn.h"
#include "shop/collection/managementhooks.h"
#include "shop/herotowerscollectionpage.h"
#include "shop/suppliescolumn.h"
#include "shop/towerscolumn.h"
#include "ui/appeareffect.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

#include <string>

namespace
{
    // Runs the shop screen, from loading its resources and layout to handing control to another
    // mode. loadPending waits for the loader started in beginLoading, then builds the tabbed
    // columns and shows the screen; unloadAll takes it down and saves the game state. Each update
    // refreshes counters and badges, then turns a click on close or continue, or a pending close
    // request, into a mode change or the mission goals view. Drawing puts the lock overlay of the
    // active tab, and a few children of the dialog, over the tab control.
    const std::string kClose = "close";
    const std::string kContinue = "continue";
    const std::string kBuyStars = "btn_buy_stars";
    const char* const kLayout = "shop/shop_extended_view.xml";

    // The lock keys in column order: towers, supplies, base upgrades, collections.
    const int kLockKeys[4] = {kKeyPageUpgradesLockedState, kKeyPageSuppliesLockedState,
                              kKeyPageBaseUpgradesLockedState, kKeyPageCollectionsLockedState};
    // Runs parallel to kLockKeys and gives the tab number passed to getShopTabName. The last two
    // are crossed: lock column 2 (base upgrades) is tab 3 and lock column 3 (collections) is tab
    // 2, so both arrays must change together.
    const int kLockTabs[4] = {0, 1, 3, 2};
    const char* const kBaseUpgradesNewIcon = "BASE_UPGRADES_NEW_SHOP_ICON_0";

    // The column indexes kLockKeys and must be 0 to 3. A key that was not set reads as 0; draw
    // uses the value to choose an overlay.
    int lockValue(const cGameState& state, int column)
    {
        return state.getInt(getProfileKeyName(kLockKeys[column]), 0);
    }

    cTabbedControlPageBase* activePage(cTabbedControlBase* tabs)
    {
        if (!tabs)
            return nullptr;
        const int index = tabs->getActivePageIndex();
        // A negative index means no page is active and gives null, so callers test the result. The
        // upper bound is left to the tab control.
        return index >= 0 ? tabs->getPages()[index] : nullptr;
    }

    cTutorial* liveTutorial(int id)
    {
        cTutorialManager* tutorials = getTutorialManager();
        return tutorials ? tutorials->getTutorial(id) : nullptr;
    }

    bool hasNewSkill(const cCommander& commander)
    {
        // A commander of kind 0 does not count, even with its flag set.
        return commander.m_kind != 0 && commander.m_hasNewSkill;
    }

    // The commanders with a new skill: the store's, and those held by hero towers of the
    // collection and of the deck slots.
    int countNewSkills(cGameState& state)
    {
        // The three sources add up to one total: two flagged commanders in the store and one in a
        // slot tower give 3, which update writes into the "level_number" badge.
        int count = 0;
        cCommandersStore& store = state.getCommandersStore();
        for (unsigned i = 0; i < store.getCommanderCount(); ++i)
            if (const cCommander* commander = store.getCommander(&i); commander && hasNewSkill(*commander))
                ++count;
        for (int i = 0; i < state.getCollectionHeroTowersCount(); ++i)
            if (const cHeroTowerProperties* tower = state.getCollectionHeroTower(i); tower && hasNewSkill(tower->m_commander))
                ++count;
        for (const auto& slot : state.getSlotHeroTowers())
            if (hasNewSkill(slot.second.m_commander))
                ++count;
        return count;
    }

    void report(const char* event, const char* key, const std::string& value)
    {
        // Without a report system the event is dropped.
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, key, value.c_str(), static_cast<const char*>(nullptr));
    }
}

cShopExtendedView* getShopView()
{
    // The cast gives null when the shop mode has no screen or one of another type, so each caller
    // checks before using it.
    return dynamic_cast<cShopExtendedView*>(getModeScreen(kModeShop));
}

namespace
{
    void onShopBankRequest(const char* pageName, const char* counterName)
    {
        if (cShopExtendedView* shop = getShopView())
            shop->requestBankPage(pageName, counterName);
    }

    // A commander changed in the management screens: the badges follow at once.
    void onHeroChange()
    {
        // A step of 0 seconds refreshes the badges without moving time on, but the rest of update
        // runs as well, including its handling of a close request.
        if (cShopExtendedView* shop = getShopView())
            shop->update(0.0f);
    }

    // Lives are sold over the shop while a battle waits behind it: not between two missions
    // (the continue button shows) and not while the shop goes away.
    bool shopAllowsBuyingLives()
    {
        cShopExtendedView* shop = getShopView();
        if (!shop)
            return true;
        if (shop->m_appearEffect && shop->m_appearEffect->isDisappearing())
            return false;
        // loadPending deletes this button when the shop was not opened between missions, so a
        // missing button allows the purchase just as a hidden one does.
        guiObject* next = shop->getContinueButton();
        return !next || !next->isVisible();
    }
}

cShopExtendedView::cShopExtendedView()
{
    // The three handlers are free functions that hold no pointer to this view. They look the shop
    // up on each call, so a call made without a shop does not reach a stale object.
    setShopBankRequestHandler(&onShopBankRequest);
    setShopRefreshHandler(&onHeroChange);
    cGameState::setBuyHealthsCheck(&shopAllowsBuyingLives);
}

void cShopExtendedView::requestBankPage(const char* pageName, const char* counterName)
{
    // The page is not requested at once: update advances the delay, and a click in the dialog or
    // an unload cancels it. The counter is passed as null when the named child is not an animated
    // text.
    m_delayedBankPage.arm(sDelayedBankPage::kDelay, pageName, dynamic_cast<cAnimatedText*>(getChild(counterName)));
}

cShopExtendedView::~cShopExtendedView()
{
    // The armed request was given a pointer to a counter of this dialog, so it is cancelled before
    // anything is taken down.
    m_delayedBankPage.cancel();
    // unloadAll sets these pointers to null after deleting them, so destroying the view after an
    // unload deletes nothing twice.
    delete m_missionGoalsView;
    delete m_tabControl;
    for (int i = 3; i >= 0; --i)
        delete m_lockOverlays[i];
    delete m_topParticles;
}

void cShopExtendedView::beginLoading()
{
    setShowProgress(false);
    // The list of paths is optional: the precache below starts with or without it.
    if (Engine::iXML* precache = getExistingXml("common/precached_pathes.xml"))
        readPrecacheDirsFrom(precache, "shop");
    startPrecache();
}

bool cShopExtendedView::loadPending()
{
    // Until the base loader reports that it is done the answer is false and nothing below runs, so
    // the layout is not built early.
    if (!cResourceLoader::loadPending())
        return false;
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    Engine::iXML* layout = getExistingXml(kLayout);
    if (!layout)
        Engine::debugLog("(WW) cShopExtendedView: \"%s\" is missing; the shop is empty", kLayout);
    else
        load(layout);
    // The id can be looked up only now, because children receive their ids while the layout loads.
    setCloseButtonId(getChildId(kClose));
    // Outside the pause between missions there is nothing to continue to. The removed child
    // belongs to the caller, hence the delete; afterwards getContinueButton returns null, which
    // update and the check for buying lives rely on.
    if (!m_betweenMissions && hasChild(kContinue))
        delete removeChild(getChildId(kContinue));
    if (cGameState* state = getGameState())
        state->setInt("new_packs_already_shown", 1);
    if (cGame* mission = getRunningMission())
        mission->updateSupplyButtons();
    show();
    return true;
}

void cShopExtendedView::unloadAll()
{
    // Cancelled before the children are removed, because the request was given a pointer to one of
    // them.
    m_delayedBankPage.cancel();
    cResourceLoader::unloadAll();
    removeAllChildren();
    delete m_missionGoalsView;
    m_missionGoalsView = nullptr;
    delete m_tabControl;
    m_tabControl = nullptr;
    for (int i = 3; i >= 0; --i)
    {
        delete m_lockOverlays[i];
        m_lockOverlays[i] = nullptr;
    }
    delete m_topParticles;
    m_topParticles = nullptr;
    setActive(false);
    if (cGameState* state = getGameState())
        state->save();
}

void cShopExtendedView::load(Engine::iXML* root)
{
    Engine::iXML* back = nullptr;
    if (!root || !root->getChild("shop_back", back) || !back)
        return;
    cTemplateDialog::load(back);
    Engine::iXML* tabsNode = nullptr;
    // A layout without tabs also ends here without lock overlays or top particles, since both are
    // read further down.
    if (!back->getChild("tab_control", tabsNode) || !tabsNode)
        return;
    // A repeated load replaces the old control; on the first load the pointer is null and the
    // delete does nothing.
    delete m_tabControl;
    m_tabControl = new cTabbedControlBase(getNextChildId(), tabsNode);
    m_tabControl->setVisible(true);
    m_tabControl->setEnabled(true);
    m_tabControl->m_onPageChanged.connect(this, &cShopExtendedView::onTabChanged, 0);
    Engine::XMLList columns;
    tabsNode->getChildren("shop_column", columns);
    // A column of unknown type gives null and is left out, so the other tabs still appear.
    for (Engine::iXML* column : columns)
        if (cTabbedControlPageBase* page = createColumnPage(m_tabControl, column))
            m_tabControl->addPage(page);
    Engine::iXML* locks = nullptr;
    if (root->getChild("locked_states", locks) && locks)
    {
        for (unsigned i = 0; i < 4; ++i)
        {
            Engine::iXML* overlayNode = nullptr;
            // Overlays fill by position and the first gap ends the loop: with two nodes, entries 0
            // and 1 are replaced while 2 and 3 keep what they had.
            if (!locks->getChildAt(i, overlayNode, nullptr) || !overlayNode)
                break;
            delete m_lockOverlays[i];
            m_lockOverlays[i] = new guiUnion(getNextChildId());
            m_lockOverlays[i]->load(overlayNode);
        }
    }
    Engine::iXML* particles = nullptr;
    if (back->getChild("particlesontop", particles) && particles)
    {
        const Engine::cVector2 at = readXmlPoint(particles, "position");
        delete m_topParticles;
        m_topParticles = new cParticleEffect(getNextChildId(), particles, at, true);
    }
}

cTabbedControlPageBase* cShopExtendedView::createColumnPage(cTabbedControlBase* tabs, Engine::iXML* column)
{
    std::string type;
    // The type text also becomes the page's name, which is saved as the last opened page and
    // compared with the tab names when locks are drawn. A null column leaves it empty and ends in
    // the unknown branch.
    if (column)
        wstringToString(type, column->getAttribute("type"));
    cTabbedControlPageBase* page = nullptr;
    if (type == "towers")
        page = new cPageTowers(getNextChildId(), tabs, type);
    else if (type == "supplies")
        page = new cSuppliesColumnPage(getNextChildId(), tabs, type);
    else if (type == "base_upgrades")
        page = new cPageBaseUpgrades(getNextChildId(), tabs, type);
    // One collections page at a time: a second such column in a damaged layout makes no tab.
    else if (type == "collections" && !cHeroTowersCollectionPage::getInstance())
        page = new cHeroTowersCollectionPage(getNextChildId(), tabs, type);
    if (!page)
    {
        Engine::debugLog("(WW) Unknown page type of column (type = %s) in 'cShopExtendedView::createColumnPage'.",
                         type.c_str());
        return nullptr;
    }
    page->load(column);
    return page;
}

void cShopExtendedView::onLoaded()
{
    // The view travels as an integer beside the listener, and onContinueReleased reads it back
    // with the same event name and function. Changing either in one place alone breaks that
    // lookup.
    addActionListener(kContinue, "release", &cShopExtendedView::onContinueReleased, reinterpret_cast<intptr_t>(this));
}

guiObject* cShopExtendedView::createChild(Engine::iXML* node, const std::string& type)
{
    // The base class has first say; the types below are tried only when it made nothing.
    if (guiObject* made = cTemplateDialog::createChild(node, type))
        return made;
    if (type == "info_stars" || type == "info_coins")
    {
        auto* counter = new cAnimatedText(getNextChildId(), node);
        const cGameState* state = getGameState();
        // Without a game state the counter starts at 0. update later writes the current amounts.
        counter->setValue(state ? (type == "info_stars" ? state->getStars() : state->getCoins()) : 0, true);
        return counter;
    }
    if (type == kBuyStars)
        return new guiButtonEx(getNextChildId(), node);
    return nullptr;
}

void cShopExtendedView::show()
{
    cTemplateDialog::show();
    // A request left from an earlier visit would otherwise close the shop on its first update.
    m_closeRequest = 0;
    cGameState* state = getGameState();
    if (!state)
        return;
    // The lock comes before the page is shown: the collections page asks about the mission save
    // when it is shown locked, and must not refresh the deck under a saved battle.
    if (m_returnMode == kModeSelection && hasMissionSave())
        state->setInt(getProfileKeyName(kKeyPageCollectionsLockedState), 4);
    // update stores the name of the active page under this key, so the shop reopens on the tab
    // last used. With nothing stored the name is empty.
    if (m_tabControl)
        m_tabControl->selectPage(state->getString(getProfileKeyName(kKeyShopLastOpenedPage), ""));
    cTabbedControlPageBase* page = activePage(m_tabControl);
    if (page && page->getTabButton() && m_topParticles)
        m_topParticles->setPosition(page->getTabButton()->getPosition());
    // Counts towers in the collection and in the slots together: 5 and 3 are reported as 8.
    const int heroes =
        state->getIntWithin("hero_towers_in_collection_additional", 0, 0, cGameState::kMaxHeroTowerRecords) + state->getSlotHeroTowersCount();
    report("heroes_count", "count", std::to_string(heroes));
    Engine::debugLog("cShopExtendedView: shown with %d stars and %d coins", state->getStars(), state->getCoins());
}

void cShopExtendedView::close()
{
    cGameState* state = getGameState();
    // Without a tutorial manager or a game state even the base close is skipped, so the dialog is
    // not closed by this call.
    if (!getTutorialManager() || !state)
        return;
    clearAdPopupState();
    setBannerShown(false);
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    cTemplateDialog::close();
    // All four locks end with the visit, including the collections lock of 4 that show sets over a
    // saved battle. Whoever opens the shop next has to set the locks again.
    for (int key : kLockKeys)
        state->setInt(getProfileKeyName(key), 0);
    continueTutorials();
}

void cShopExtendedView::continueTutorials()
{
    // Tutorial 12 starts over unless the player has at least one slot tower, one collection tower
    // and one commander. For example, two slot towers without a commander still put it back to
    // step 0.
    if (cTutorial* t12 = liveTutorial(12); t12 && t12->getStep() <= 1)
    {
        cGameState* state = getGameState();
        const bool noneYet = !state || state->getSlotHeroTowersCount() == 0 || state->getCollectionHeroTowersCount() == 0 ||
                             state->getCommandersStore().getCommanderCount() == 0;
        if (noneYet)
            t12->setStep(0);
    }
    if (cTutorial* t15 = liveTutorial(15))
    {
        // Step 1 is rewound before the removal; a tutorial at another step is removed as it
        // stands.
        if (t15->getStep() == 1)
            t15->setStep(0);
        getTutorialManager()->removeTutorial(15);
    }
    // Leaving completes step 1 of these two. For tutorial 16, step 2 also ends the extra drawing
    // of the continue button in draw.
    for (int id : {16, 17})
        if (cTutorial* t = liveTutorial(id); t && t->getStep() == 1)
            t->setStep(2);
}

void cShopExtendedView::onContinueReleased(guiButton* button)
{
    clearAdPopupState();
    setBannerShown(false);
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    // The callback has no object of its own, so the view comes from the data stored by onLoaded.
    // The mode change is not made here: update does it when it sees the button's id as the
    // dialog's result.
    auto* view = button ? reinterpret_cast<cShopExtendedView*>(button->getData("release", &onContinueReleased)) : nullptr;
    if (view && getTutorialManager() && getGameState())
        view->continueTutorials();
}

void cShopExtendedView::onTabChanged(int, std::uint32_t)
{
    if (cTabbedControlPageBase* page = activePage(m_tabControl))
        report("show_shop", "tab", page->getName());
}

bool cShopExtendedView::openMissionGoals()
{
    // Any earlier goals view is replaced. While the new one exists, update serves it instead of
    // the dialog and the tabs.
    delete m_missionGoalsView;
    m_missionGoalsView = new cMissionGoalsView();
    if (const cGameState* state = getGameState())
        m_missionGoalsView->setMission(state->getCurrentWorld(), state->getCurrentMission());
    m_missionGoalsView->show();
    return true;
}

guiObject* cShopExtendedView::getContinueButton()
{
    // Before loading and after unloadAll there are no children, and the name is then not looked up
    // at all.
    return getChildren().getObjects().empty() ? nullptr : getChild(kContinue);
}

void cShopExtendedView::leaveTo(int mode, bool releaseOld)
{
    // Closing comes first, so locks and tutorials are settled before the other mode takes over.
    close();
    switchAppMode(mode, releaseOld);
}

int cShopExtendedView::update(float dt)
{
    // The delay runs on even in a frame that ends early for lack of a game state or because the
    // goals are open.
    m_delayedBankPage.advance(dt);
    cGameState* state = getGameState();
    if (!state)
        return 0;
    const int skills = countNewSkills(*state);
    if (auto* level = dynamic_cast<guiText*>(getChild("level_number")))
        level->setText(std::to_wstring(skills));
    setChildVisible("level_number", skills > 0);
    setChildVisible("level_number_back", skills > 0);
    // The bank's unseen free offers (0 without a bank).
    const int offers = countBankNewFreeOffers();
    if (auto* number = dynamic_cast<guiText*>(getChild("number")))
        number->setText(std::to_wstring(offers));
    setChildVisible("number", offers > 0);
    setChildVisible("number_back", offers > 0);
    // This part shows until the flag becomes 1, which draw does when it first shows a lock on the
    // base upgrades tab.
    setChildVisible("baseupgrades_tab_back", state->getInt(kBaseUpgradesNewIcon, 0) == 0);
    // While the goals are open the dialog and tabs below get no update and the answer is 0, though
    // the badges above stay current.
    if (m_missionGoalsView)
    {
        m_missionGoalsView->update(dt);
        const int result = m_missionGoalsView->getResult();
        // Result 1 goes on to the mission and 2 returns to the shop, showing the collections page
        // again if it is active. Any other value keeps the goals open.
        if (result == 1)
        {
            hide();
            switchAppMode(kModeMission, true);
            delete m_missionGoalsView;
            m_missionGoalsView = nullptr;
            musicHook(true);
        }
        else if (result == 2)
        {
            delete m_missionGoalsView;
            m_missionGoalsView = nullptr;
            cTabbedControlPageBase* page = activePage(m_tabControl);
            if (page && page->getName() == "collections")
                page->setVisible(true);
        }
        return 0;
    }
    if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
        stars->setValue(state->getStars(), true);
    if (auto* coins = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
        coins->setValue(state->getCoins(), true);
    const int result = cTemplateDialog::update(dt);
    // A click on anything in the dialog overrides a bank page still waiting to open.
    if (result != 0)
        m_delayedBankPage.cancel();
    const int closeId = getChildId(kClose);
    const int continueId = getChildId(kContinue);
    cTutorial* t5 = liveTutorial(5);
    cTutorial* t16 = liveTutorial(16);
    cTutorialManager* tutorials = getTutorialManager();
    // The button glows while tutorial 5 is at step 2, or as long as tutorial 16 is live and not
    // done.
    const bool continueGlow = (t5 && t5->getStep() == 2) || (t16 && tutorials && !tutorials->isDone(16));
    if (auto* next = dynamic_cast<guiButton*>(getContinueButton()))
        next->setGlow(continueGlow);
    if (t5 && t5->getStep() == 2 && result != 0 && (result == closeId || result == continueId))
        t5->setStep(3);
    // Zero means no click and no request, so it is excluded before the ids are compared. The cases
    // below are ordered: close between missions, continue, a request between missions, and last
    // the plain return to the mode behind the shop.
    const bool leaving = (result != 0 && (result == closeId || result == continueId)) ||
                         (m_closeRequest != 0 && (m_closeRequest == closeId || m_closeRequest == continueId));
    if (leaving)
    {
        if (result == closeId && getContinueButton())
        {
            // Between missions the finished mission is gone: back to the selection screen.
            leaveTo(kModeSelection, true);
            return result;
        }
        // With too few stars the player goes to the selection screen, which is told why through
        // the game state. Otherwise the goals open over the shop, which stays loaded. Both answer
        // 0, so the caller sees no click.
        if (result == continueId && result != 0)
        {
            if (cMissionSelector::isCurrentMissionStarLocked())
            {
                leaveTo(kModeSelection, true);
                state->setLackOfStars(true);
            }
            else
                openMissionGoals();
            return 0;
        }
        if (m_closeRequest != 0 && m_betweenMissions)
        {
            // The mission was released when the shop opened: a close request between missions
            // ends like the close button.
            m_closeRequest = 0;
            leaveTo(kModeSelection, true);
            return result;
        }
        // A click that has already hidden the dialog does not close it a second time, while a
        // close request does so whether it is visible or not.
        if (m_closeRequest != 0 || isVisible())
            close();
        m_closeRequest = 0;
        unloadAppMode(kModeShop);
        // Unlike leaveTo, this path does not call switchAppMode: the shop is unloaded and the
        // stored mode simply becomes current again.
        appMode = m_returnMode;
        Engine::debugLog(" --- The shop is closed, back to mode: %d", appMode);
    }
    if (isEnabled() && m_tabControl)
    {
        m_tabControl->update(dt);
        if (cTabbedControlPageBase* page = activePage(m_tabControl))
        {
            state->setString(getProfileKeyName(kKeyShopLastOpenedPage), page->getName().c_str());
            // "cShopExtendedView: the page "NAME" shows" once a column takes the view.
            if (page->getName() != m_tracedPage)
            {
                m_tracedPage = page->getName();
                Engine::debugLog("cShopExtendedView: the page \"%s\" shows", m_tracedPage.c_str());
            }
            // Repeated each frame so that the particles follow the active tab's button.
            if (m_topParticles && page->getTabButton())
                m_topParticles->setPosition(page->getTabButton()->getPosition());
        }
    }
    return result;
}

void cShopExtendedView::draw()
{
    // After a screen-size change the mission under the shop lays itself out again first.
    if (gfxRenderer::isScreenSizeChanged())
        if (cGame* mission = getRunningMission())
            mission->draw();
    cTemplateDialog::draw();
    if (!m_tabControl)
        return;
    // The tabs cover the dialog drawn above, which is why the close button, badges and overlays
    // are drawn after them.
    m_tabControl->draw();
    if (cGameState* state = getGameState())
    {
        // All overlays are hidden first, so that one shown for a lifted lock or another tab does
        // not linger.
        for (guiUnion* overlay : m_lockOverlays)
            if (overlay)
                overlay->setVisible(false);
        cTabbedControlPageBase* page = activePage(m_tabControl);
        for (int column = 0; column < 4 && page; ++column)
        {
            const int value = lockValue(*state, column);
            // The overlay is chosen by the lock's value, not by the column. With the collections
            // lock at 4, column 3 maps to tab 2, and the overlay for 4 shows only while that tab's
            // page is active.
            guiUnion* overlay = getLockOverlay(value);
            if (!overlay || page->getName() != getShopTabName(kLockTabs[column]))
                continue;
            overlay->setVisible(true);
            // Runs once per profile state: the flag is set to 1 and saved at once, after which
            // update keeps this part hidden as well.
            if (kLockTabs[column] == 3 && state->getInt(kBaseUpgradesNewIcon, 0) == 0)
            {
                setChildVisible("baseupgrades_tab_back", false);
                state->setInt(kBaseUpgradesNewIcon, 1);
                state->save();
            }
        }
        for (guiUnion* overlay : m_lockOverlays)
            if (overlay && overlay->isVisible())
                overlay->draw();
    }
    // Until tutorial 16 reaches step 2 the continue button is drawn again here, so that the tabs
    // and lock overlays do not cover it.
    if (cTutorial* t16 = liveTutorial(16); t16 && t16->getStep() < 2)
        if (auto* next = dynamic_cast<guiButton*>(getContinueButton()))
        {
            next->setGlow(true);
            next->draw();
        }
    if (guiObject* closeButton = getChild(kClose))
        closeButton->draw();
    // The order matters: the background first, then the number on top of it. A count of 0 hides
    // both in update, and hidden parts are skipped.
    for (const char* badge : {"level_number_back", "level_number"})
        if (guiObject* part = getChild(badge); part && part->isVisible())
            part->draw();
    if (m_missionGoalsView)
        m_missionGoalsView->draw();
    // The particles would otherwise lie over the goals view, so they wait until it is gone or
    // hidden.
    if (m_topParticles && (!m_missionGoalsView || !m_missionGoalsView->isVisible()))
        m_topParticles->draw();
}
