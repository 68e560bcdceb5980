// The mission goals view: its layout, captions, the two-step accept, close and the hero hint.
#include "missionselector/missiongoalsview.h"

#include "common/adpopup.h"
#include "common/appsettings.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "config/stringmanager.h"
#include "controls/dialog.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "missionselector/missionenemiestypes.h"
#include "missionselector/missiongoals.h"
#include "missionselector/missionheroes.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/listslots.h"
#include "textencoding.h"
#include "ui/templatedialog.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

#include <string>

namespace
{
    // Runs the panel between picking a mission and playing it. The constructor loads a layout and
    // leaves the view hidden; setMission then builds the goals record, writes the captions and
    // refreshes the enemy panel and the deck. The button listeners are static and get their view
    // back from the data stored with the button. They report through m_result, which the owner
    // polls, and through m_needsRefresh, which the next update turns into a refresh.
    const char* const kLayoutFile = "game/mission_goals_view.xml";
    const char* const kHolidayLayoutFile = "game/mission_halloween_view.xml";
    const char* const kAccept = "accept";
    const char* const kClose = "close";
    const char* const kEdit = "edit";
    const char* const kCaptionWorld = "caption1";
    const char* const kCaptionMission = "caption2";
    const char* const kPrompts[3] = {"prompt_1", "prompt_2", "prompt_3"};
    constexpr int kHeroHint = 14;
    constexpr int kHeroHintDone = 15;
    constexpr int kHeroTip = 11;
    // "hero_towers_in_collection_additional" in the profile key table.
    constexpr int kKeyHeroTowersInCollectionAdditional = 42;
    // Opens the shop on its collections tab; installed by the shell.
    void (*g_openCollections)() = nullptr;
    // Makes the collections edit view; installed by the shell.
    cTemplateDialog* (*g_makeEditView)() = nullptr;

    // The text with its first occurrence of the placeholder replaced.
    bool replaceFirst(std::wstring& text, const std::wstring& placeholder, const std::wstring& value)
    {
        // Without the placeholder the text stays untouched and false tells the caller to skip
        // setText. A replacement uses the placeholder up, so a caption takes its value once per
        // view; the selector makes a new view for each mission it shows.
        const size_t at = text.find(placeholder);
        if (at == std::wstring::npos)
            return false;
        text.replace(at, placeholder.size(), value);
        return true;
    }
}

cMissionGoalsView::cMissionGoalsView()
    : guiUnion(0)
    , m_heroes(std::make_unique<cMissionHeroes>())
    , m_enemyTypes(std::make_unique<cMissionEnemiesTypes>())
{
    if (cGameState* state = getGameState())
    {
        // The setting holds a world number, not an index, so the current world's index is
        // converted before the two are compared.
        const bool holiday = static_cast<unsigned>(getWorldNumber(state->getCurrentWorld())) == getAppSettings().holiday3World;
        const char* file = holiday ? kHolidayLayoutFile : kLayoutFile;
        // Without its own layout the holiday world's view takes the usual one: the mission can
        // still be started.
        if (holiday && !dataFileExists(file))
        {
            Engine::debugLog("goals view: no layout \"%s\", \"%s\" instead", file, kLayoutFile);
            file = kLayoutFile;
        }
        // The view owns its copy of the layout: the panels and the deck keep its template
        // elements for as long as the view lives, whatever the resource manager drops.
        if (dataFileExists(file))
        {
            m_layout = std::make_unique<Engine::cXML>(file);
            // Inside a constructor this virtual call reaches this class's own load, not an
            // override in a derived class. Both panels already exist, as load needs, because the
            // initializer list made them.
            load(m_layout.get());
        }
        else
            Engine::debugLog("goals view: no layout \"%s\"", file);
    }
    // Set after loading, so the view starts hidden whatever the load left in these fields; show
    // turns it on.
    m_visible = false;
    m_enabled = false;
}

// Defaulted here and not in the header: deleting what the unique_ptr members hold needs the
// complete types, which the header only forward-declares.
cMissionGoalsView::~cMissionGoalsView() = default;

void cMissionGoalsView::load(Engine::iXML* node)
{
    if (!node)
        return;
    Engine::iXML* child = nullptr;
    // The child pointer is used only where getChild succeeded, so a layout without one of these
    // elements leaves that panel unloaded while the union still loads.
    if (node->getChild("enemies_types", child))
        m_enemyTypes->load(child);
    if (node->getChild("heroes_deck", child))
        m_heroes->load(child);
    guiUnion::load(node);
}

void cMissionGoalsView::onLoaded()
{
    // The view's address travels as an integer beside the listener. viewOf casts it back, so the
    // value stored here must be a cMissionGoalsView pointer.
    addActionListener(kAccept, "release", &cMissionGoalsView::onAccept, reinterpret_cast<intptr_t>(this));
    addActionListener(kClose, "release", &cMissionGoalsView::onClose, reinterpret_cast<intptr_t>(this));
}

void cMissionGoalsView::draw()
{
    guiUnion::draw();
    // The panel and the deck are members drawn by hand, after the union so that they lie over it.
    // They therefore need this visibility check of their own.
    if (!m_visible)
        return;
    m_enemyTypes->draw();
    m_heroes->draw();
}

void cMissionGoalsView::relayout()
{
    guiUnion::relayout();
    const int screen[2] = {gfxRenderer::getScreenWidth(), gfxRenderer::getScreenHeight()};
    // The deck is placed by the screen's centre, as in its own load: 1024 by 768 gives the point
    // (512, 384).
    m_heroes->placeInParent(Engine::cVector2(static_cast<float>(screen[0]) * 0.5f, static_cast<float>(screen[1]) * 0.5f), screen);
    m_enemyTypes->relayout();
}

void cMissionGoalsView::show()
{
    if (cToolTip* tips = getToolTip())
    {
        // The queue is emptied before the current tip is taken down, so no waiting tip is left to
        // appear over the view.
        tips->clearQueue();
        tips->hide();
    }
    setActive(true);
}

void cMissionGoalsView::hide()
{
    if (cToolTip* tips = getToolTip())
    {
        tips->clearQueue();
        tips->hide();
    }
    setActive(false);
}

void cMissionGoalsView::setMission(int worldIndex, int mission)
{
    // Made first, because the captions below and the enemy panel in refresh read from it.
    m_goals = std::make_unique<sMissionGoals>(worldIndex, mission);
    if (auto* caption = dynamic_cast<guiText*>(getChild(kCaptionWorld)))
    {
        std::wstring text = caption->getText();
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        // The title is a key for the string manager; without a manager the key itself is shown.
        if (replaceFirst(text, L"%s", strings ? strings->getString(m_goals->m_title) : m_goals->m_title))
            caption->setText(text);
    }
    if (auto* caption = dynamic_cast<guiText*>(getChild(kCaptionMission)))
    {
        std::wstring text = caption->getText();
        // The record counts missions from 0 and the player from 1, so mission 4 shows as 5.
        // Widening before the addition keeps the largest int from overflowing.
        if (replaceFirst(text, L"%d", std::to_wstring(static_cast<long long>(m_goals->m_mission) + 1)))
            caption->setText(text);
    }
    // Caption 1 is the face for the second press, which onAccept brings up. A button with fewer
    // than two captions is left as it is.
    if (auto* accept = dynamic_cast<guiButton*>(getChild(kAccept)); accept && accept->getCaptionCount() >= 2)
        accept->getCaption(1)->setVisible(false);
    // The refresh comes before the trace, which reads back the texts and the deck list that it
    // fills.
    refresh();
    traceShown();
}

void cMissionGoalsView::traceShown()
{
    auto* world = dynamic_cast<guiText*>(getChild(kCaptionWorld));
    auto* number = dynamic_cast<guiText*>(getChild(kCaptionMission));
    std::string counts;
    for (guiText* text : m_enemyTypes->getTexts())
        counts += " \"" + Engine::wideToUtf8(text->getText()) + "\"";
    int slots = 0;
    int toBuy = 0;
    if (cSelectionModifiedListControl* list = m_heroes->getList())
        for (size_t i = 0; i < list->getItemCount(); ++i)
        {
            // The list mixes usable slots and buy buttons, so each item's class decides its count.
            // With 3 of 5 slots usable and a buy button for each of the rest, the trace says 3 and
            // 2.
            guiObject* item = list->getItem(static_cast<int>(i));
            slots += dynamic_cast<cHeroDeckTowerSlot*>(item) ? 1 : 0;
            toBuy += dynamic_cast<cAdditionalSlotInMissionGoalView*>(item) ? 1 : 0;
        }
    // The temporary strings behind these c_str pointers live until the whole call ends, so they
    // may be passed directly.
    Engine::debugLog("goals view: \"%s\", \"%s\", enemy counts%s, deck slots %d, slots to buy %d",
                     world ? Engine::wideToUtf8(world->getText()).c_str() : "", number ? Engine::wideToUtf8(number->getText()).c_str() : "",
                     counts.c_str(), slots, toBuy);
}

void cMissionGoalsView::refresh()
{
    // A refresh may come before setMission; the enemy panel then keeps its content and only the
    // deck is refilled.
    if (m_goals)
        m_enemyTypes->fill(*m_goals);
    m_heroes->rebuild();
    cGameState* state = getGameState();
    // The prompts are switched as a set: if one of them is missing from the layout, none is
    // touched.
    if (!state || !hasChild(kPrompts[0]) || !hasChild(kPrompts[1]) || !hasChild(kPrompts[2]))
        return;
    // Reads hasHero after the rebuild above, which sets it. Towers in the collection with none in
    // the deck show the first prompt, a tower in the deck shows the second, and with neither all
    // three stay hidden.
    setChildVisible(kPrompts[0], state->getCollectionHeroTowersCount() > 0 && !m_heroes->hasHero());
    setChildVisible(kPrompts[1], m_heroes->hasHero());
    setChildVisible(kPrompts[2], false);
}

int cMissionGoalsView::update(float dt)
{
    if (isBackPressed())
    {
        // Hiding does not end the view; the owner deletes it when it reads the 2. Clearing the key
        // keeps one press from being answered twice.
        m_result = 2;
        hide();
        clearBackPressed();
    }
    if (m_needsRefresh)
    {
        // Rebuilding empties and refills the deck list, so it runs once per request and not every
        // frame.
        refresh();
        m_needsRefresh = false;
    }
    const int clicked = guiUnion::update(dt);
    updateHeroHint();
    return clicked;
}

void cMissionGoalsView::updateHeroHint()
{
    cGameState* state = getGameState();
    cTutorialManager* tutorials = getTutorialManager();
    cToolTip* tips = getToolTip();
    auto* edit = dynamic_cast<guiButton*>(getChild(kEdit));
    // Runs every frame and needs all four; a layout without an "edit" button never starts the
    // hint.
    if (!edit || !state || !tutorials || !tips)
        return;
    // Either id being done is enough to stop hint 14 from being made.
    if (!tutorials->isDone(kHeroHintDone) && !tutorials->isDone(kHeroHint))
        tutorials->createTutorial(kHeroHint);
    cTutorial* hint = tutorials->getTutorial(kHeroHint);
    // onEdit moves the hint to step 2, which ends the tip here. An empty deck has nothing to point
    // at.
    if (!hint || hint->getStep() > 1 || state->getSlotHeroTowersCount() == 0)
        return;
    const int slots = state->getInt(getProfileKeyName(kKeyHeroTowersCount), 0);
    const auto& deck = state->getSlotHeroTowers();
    for (int slot = 1; slot <= slots; ++slot)
    {
        // Looked up, not fetched: fetching a missing slot would make an empty one.
        const auto found = deck.find(slot);
        // A kind of -1 marks a slot without a tower, as in the deck's rebuild. The search goes on
        // until a tower whose commander kind is 0 turns up.
        if (found == deck.end() || found->second.m_kind == -1 || found->second.m_commander.m_kind != 0)
            continue;
        // Step 1 still passes the test above, so the tip is requested again on later frames until
        // onEdit sets step 2. Slots count from 1 and list items from 0: the tower in slot 2 is
        // pointed at as item 1.
        hint->setStep(1);
        tips->requestTip(kHeroTip, m_heroes->getItemCentre(slot - 1), true, false);
        edit->setGlow(true);
        return;
    }
}

void cMissionGoalsView::showAcceptFace(size_t face)
{
    auto* accept = dynamic_cast<guiButton*>(getChild(kAccept));
    if (!accept || accept->getCaptionCount() < 2)
        return;
    // The face must be 0 or 1. The other one is 1 - face, which for an unsigned 2 would wrap round
    // to a huge index.
    accept->getCaption(face)->setVisible(true);
    accept->getCaption(1 - face)->setVisible(false);
}

cMissionGoalsView* cMissionGoalsView::viewOf(guiButton* button, void (*listener)(guiButton*))
{
    // The data is looked up by action and listener together, so each listener has to pass its own
    // address to find its view.
    return button ? reinterpret_cast<cMissionGoalsView*>(button->getData("release", listener)) : nullptr;
}

void cMissionGoalsView::onAccept(guiButton* button)
{
    cMissionGoalsView* view = viewOf(button, &cMissionGoalsView::onAccept);
    cGameState* state = getGameState();
    if (!view || !state)
        return;
    const int additional = state->getInt(getProfileKeyName(kKeyHeroTowersInCollectionAdditional), 0);
    // Any one of the three starts the mission. With no hero in the deck and 2 in this profile
    // count, the first press falls through to the question and the second starts through
    // m_askedOnce.
    if (view->m_heroes->hasHero() || view->m_askedOnce || additional < 1)
    {
        // The battle's hero slots are made by the mission screen from the snapshot.
        state->getCommandersStore().startBattle();
        // Unlike closing, this leaves the view visible; it goes when the owner reads the 1.
        view->m_result = 1;
        Engine::debugLog("goals view: start world index %d, mission %d", state->getCurrentWorld(), state->getCurrentMission());
        return;
    }
    // Heroes wait in the collection but none is in the deck: ask once, start at the next press.
    if (view->hasChild(kPrompts[0]) && view->hasChild(kPrompts[1]) && view->hasChild(kPrompts[2]))
    {
        view->setChildVisible(kPrompts[0], false);
        view->setChildVisible(kPrompts[1], false);
        view->setChildVisible(kPrompts[2], true);
    }
    // Done even when the layout lacks the prompts: the changed button is then the only sign of the
    // question, and the next press starts the mission.
    view->showAcceptFace(1);
    view->m_askedOnce = true;
}

void cMissionGoalsView::onClose(guiButton* button)
{
    if (cMissionGoalsView* view = viewOf(button, &cMissionGoalsView::onClose))
    {
        // Only records the answer. The view must not be deleted here, since the calling button is
        // one of its own.
        view->m_result = 2;
        view->hide();
        Engine::debugLog("goals view: closed");
    }
}

void cMissionGoalsView::onEdit(guiButton* button)
{
    cMissionGoalsView* view = viewOf(button, &cMissionGoalsView::onEdit);
    if (!view)
        return;
    // The previous edit view goes before the next one is made (one at a time).
    view->m_collectionsEditView.reset();
    // The view owns the dialog the factory returns. Without a factory the pointer stays null and
    // the press is only logged.
    view->m_collectionsEditView.reset(g_makeEditView ? g_makeEditView() : nullptr);
    if (view->m_collectionsEditView)
        view->m_collectionsEditView->show();
    else
        Engine::debugLog("goals view: no collections edit view to open");
    clearAdPopupState();
    setBannerShown(false);
    // The deck may change before this view is updated again, so that update refills it from the
    // game state.
    view->m_needsRefresh = true;
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* hint = tutorials ? tutorials->getTutorial(kHeroHint) : nullptr;
    // A hint already past step 1 is not set back.
    if (hint && hint->getStep() <= 1)
    {
        hint->setStep(2);
        if (auto* edit = dynamic_cast<guiButton*>(view->getChild(kEdit)))
            edit->setGlow(false);
    }
}

void cMissionGoalsView::onOpenCollections(guiButton* button)
{
    cMissionGoalsView* view = viewOf(button, &cMissionGoalsView::onOpenCollections);
    cGameState* state = getGameState();
    if (!view || !state)
        return;
    view->m_needsRefresh = true;
    // These profile values are written before the hook runs, so a shop that reads them while
    // opening finds them.
    state->setString(getProfileKeyName(kKeyShopLastOpenedPage), "collections");
    state->setInt(getProfileKeyName(kKeyPageBaseUpgradesLockedState), 1);
    state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 3);
    state->setInt(getProfileKeyName(kKeyPageSuppliesLockedState), 3);
    if (g_openCollections)
        g_openCollections();
    else
        Engine::debugLog("goals view: no shop to open the collections in");
}

void cMissionGoalsView::setEditViewFactory(cTemplateDialog* (*create)())
{
    // One pointer serves all views, and the latest call counts. Null makes onEdit log instead of
    // opening a dialog.
    g_makeEditView = create;
}

void cMissionGoalsView::setOpenCollectionsHook(void (*open)())
{
    // Shared by all views in the same way; with null, onOpenCollections still writes the profile
    // values but opens nothing.
    g_openCollections = open;
}
