// The towers bar: layout, panes, the drag out of the bar and its save record.
#include "game/towersbar/towersbar.h"

#include "common/appsettings.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/pointer.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/dialog.h"
#include "ui/tooltip.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "mathutil.h"
#include "file/ifile.h"
#include "game/game.h"
#include "game/towersbar/heroslots.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/slotavailability.h"
#include "game/towersbar/towerslot.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "ui/draganddropbase.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdint>

namespace
{
    // Slides two panes, heroes on the left and ordinary towers on the right, and turns a press on
    // a slot into a tower dragged onto the field. Each pane has an sPaneMover that travels between
    // a start and a target point; its before and after callbacks swap the release listener of the
    // pane's button. Each frame processInput advances the gesture and the movers, notes a pressed
    // slot and returns its kind once the pointer has moved far enough, while the bar slides out of
    // the way. In hero collection the tower pane is not drawn, and doneSequence ends that mode.
    constexpr int kTowerSlots = 4;
    constexpr int kTipTexts = 4;

    // Turns a point measured from a screen corner into screen coordinates. On an 800 by 600 screen
    // (100, 50) becomes (700, 550) for anchor 2 and (100, 550) for anchor 3; other anchors give
    // (0, 0).
    Engine::cVector2 anchored(unsigned anchor, const Engine::cVector2& p)
    {
        const float w = static_cast<float>(gfxRenderer::getScreenWidth());
        const float h = static_cast<float>(gfxRenderer::getScreenHeight());
        if (anchor == 2)
            return Engine::cVector2(w - p.x, h - p.y);
        if (anchor == 3)
            return Engine::cVector2(p.x, h - p.y);
        return Engine::cVector2(0.0f, 0.0f);
    }

    // heroAfter and towerAfter store the bar as the listener's data, so the listener passed here
    // has to be the one that was registered.
    cTowersBarV1* barOf(guiButton* button, guiActionListener listener)
    {
        return reinterpret_cast<cTowersBarV1*>(button->getData("release", listener));
    }

    // The tutorial that points at the third tower slot.
    constexpr int kFirstTutorial = 1;
    constexpr int kGlowingSlot = 3;
    // The glowing slot's tip: why the battle stopped on it.
    constexpr int kGlowingSlotTip = 24;
}

// --- sPaneMover ---

void sPaneMover::update(float dt)
{
    // A requested state takes effect only here, so a release handler that asks for one does not
    // remove its own listener while it runs. m_before has to see the old state and m_after the new
    // one, since each picks its listener by m_state.
    if (m_pending != kNone)
    {
        if (m_before)
            m_before(m_bar);
        m_state = m_pending;
        m_pending = kNone;
        if (m_after)
            m_after(m_bar);
    }
    if (m_state == kToTarget)
    {
        // Only x decides the arrival. From 90 at speed 400 with dt 0.05 and target 100, x would be
        // 110, so the pane is put exactly on 100 and kAtTarget follows on the next update. An
        // inverse pane has its target to the left and needs a negative speed.x.
        const float x = m_current.x + m_speed.x * dt;
        if (m_inverse ? m_target.x >= x : x >= m_target.x)
        {
            m_pending = kAtTarget;
            m_current = m_target;
        }
        else
        {
            m_current.x = x;
            m_current.y += m_speed.y * dt;
        }
    }
    else if (m_state == kToStart)
    {
        // The way back subtracts the same speed, so the comparisons are turned round as well.
        const float x = m_current.x - m_speed.x * dt;
        if (m_inverse ? x >= m_start.x : m_start.x >= x)
        {
            m_pending = kAtStart;
            m_current = m_start;
        }
        else
        {
            m_current.x = x;
            m_current.y += m_speed.y * dt;
        }
    }
}

// Jumps without sliding. Pass false for callBefore only when no listener is registered for the
// present state, or the old one would stay on the button. A request in m_pending survives the jump
// and is applied on the next update, and a state other than the two resting ones leaves the
// position alone.
void sPaneMover::snap(int newState, bool callBefore)
{
    if (callBefore && m_before)
        m_before(m_bar);
    m_state = newState;
    if (m_after)
        m_after(m_bar);
    if (newState == kAtStart)
        m_current = m_start;
    else if (newState == kAtTarget)
        m_current = m_target;
}

void sPaneMover::read(Engine::iXML* node)
{
    if (!node)
        return;
    // A corner compared only for equality.
    uint32_t anchor = 0;
    // The former anchor stays unless the conversion reports success.
    if (wstringToULongWithin(anchor, node->getAttribute("anchor"), 0u, UINT32_MAX))
        m_anchor = anchor;
    // The raw points are kept unanchored so that anchorPoints can derive the screen points again
    // after a change of screen size.
    m_rawStart = readXmlPoint(node, "start");
    m_rawTarget = readXmlPoint(node, "target");
    m_speed = readXmlPoint(node, "speed");
    m_inverse = node->getAttribute("inverse") == L"true" || node->getAttribute("inverse") == L"1";
    anchorPoints();
}

void sPaneMover::anchorPoints()
{
    m_start = anchored(m_anchor, m_rawStart);
    m_target = anchored(m_anchor, m_rawTarget);
    // The pane is thrown back to its start whatever its state, so callers settle it with snap
    // afterwards.
    m_current = m_start;
}

// --- construction ---

cTowersBarV1::cTowersBarV1()
    : m_rightManager(std::make_unique<guiManager>()), m_leftManager(std::make_unique<guiManager>())
{
    // The callbacks have to be in place before the first snap, which registers the buttons' first
    // listeners through them.
    m_heroMover.m_bar = this;
    m_heroMover.m_before = &cTowersBarV1::heroBefore;
    m_heroMover.m_after = &cTowersBarV1::heroAfter;
    m_towerMover.m_bar = this;
    m_towerMover.m_before = &cTowersBarV1::towerBefore;
    m_towerMover.m_after = &cTowersBarV1::towerAfter;
    Engine::iXML* root = getExistingXml("game/towers_bar_v1.xml");
    if (!root)
    {
        // m_loaded stays false, which makes processInput, draw, resetLayout and loading a record
        // do nothing.
        Engine::debugLog("(EE) towers bar: game/towers_bar_v1.xml is missing; the bar stays empty");
        return;
    }
    m_root = root;
    loadLayout(root);
    m_loaded = true;
    // No listener exists yet, so there is nothing to remove. These snaps add the first ones, and
    // resetLayout takes them off again by the states set here.
    m_heroMover.snap(sPaneMover::kAtStart, false);
    m_towerMover.snap(sPaneMover::kAtTarget, false);
    resetLayout();
}

cTowersBarV1::~cTowersBarV1()
{
    m_highlighter.deactivate();
    // The towers manager was handed a raw pointer to the hero slots, so it is cleared before they
    // are destroyed.
    if (cTowersManager* towers = getTowersManager(); towers && m_heroSlots)
        towers->setHeroSlots(nullptr);
    m_leftManager.reset();
    m_drag.reset();
    m_rightManager.reset();
    m_heroSlots.reset();
    // Released last, because the hero slots and their unbuilt price buttons keep nodes of this
    // document.
    if (m_root)
        releaseXml(m_root);
}

void cTowersBarV1::loadLayout(Engine::iXML* root)
{
    if (Engine::iXML* drag = findXmlChild(root, "vertical_horizontal_drag_and_drop_base"))
        m_drag = std::make_unique<cVerticalHorizontalDragAdnDropBase>(drag);
    if (findXmlChild(root, "left_button"))
        m_leftButton = new guiButtonEx(3, root, "left_button");
    if (findXmlChild(root, "right_button"))
        m_rightButton = new guiButtonEx(5, root, "right_button");
    if (findXmlChild(root, "left_btns_back"))
        m_leftBack = new guiImage(4, root, "left_btns_back");
    if (findXmlChild(root, "right_btns_back"))
        m_rightBack = new guiImage(6, root, "right_btns_back");
    for (guiObject* left : {static_cast<guiObject*>(m_leftBack), static_cast<guiObject*>(m_leftButton)})
        if (left)
            m_leftManager->add(left);
    for (guiObject* right : {static_cast<guiObject*>(m_rightBack), static_cast<guiObject*>(m_rightButton)})
        if (right)
            m_rightManager->add(right);

    Engine::iXML* world = findNodeForCurrentWorld(root);
    m_heroSlots = std::make_unique<cHeroSlots>(root);
    if (cTowersManager* towers = getTowersManager())
        towers->setHeroSlots(m_heroSlots.get());

    // Lengths on the screen.
    wstringToFloatWithin(m_hideDelta, root->getAttribute("hide_delta"), 0.0f, 1.0e6f);
    m_leftBackSize = readXmlPoint(root, "left_btns_back_size");
    m_rightBackSize = readXmlPoint(root, "right_btns_back_size");
    if (findXmlChild(root, "btndone"))
    {
        // Id 1 is the value processInput looks for in the left manager's result to finish hero
        // collection.
        m_doneButton = new guiButtonEx(1, root, "btndone");
        m_doneButton->setVisible(false);
        m_leftManager->add(m_doneButton);
    }
    m_heroMover.read(findXmlChild(root, "left_slots_moving"));
    m_towerMover.read(findXmlChild(root, "right_slots_moving"));
    if (Engine::iXML* tips = findXmlChild(root, "tips"))
    {
        Engine::iXML* tip = nullptr;
        for (unsigned i = 0; m_tipTexts.size() < kTipTexts && tips->getChildAt(i, tip, nullptr); ++i)
            m_tipTexts.push_back(tip->getAttribute("text"));
    }
    if (Engine::iXML* tip = findXmlChild(root, "tip"))
    {
        m_leftTipDelta = readXmlPoint(tip, "left_tip_delta");
        m_tipDelta = readXmlPoint(tip, "delta");
        wstringToFloatWithin(m_tipWidth, tip->getAttribute("width"), 0.0f, 1.0e6f);
        wstringToFloatWithin(m_hideLength, tip->getAttribute("hide_length"), 0.0f, 1.0e6f);
    }

    if (Engine::iXML* slots = findXmlChild(world, "slots"))
    {
        cTowersHierarchy* hierarchy = getCurrentTowersHierarchy();
        Engine::iXML* node = nullptr;
        for (unsigned i = 0; i < kTowerSlots && slots->getChildAt(i, node, nullptr); ++i)
        {
            // Ids run from 1 to 4, one above the kind. processInput subtracts 1 from a pressed id
            // and getTowerSlot adds 1 to an index. The right button and its back use 5 and 6, so
            // they do not collide.
            cTowerSlot* slot = new cTowerSlot(static_cast<int>(i) + 1, node);
            slot->setTowerKind(static_cast<int>(i));
            const cNode* rootNode = hierarchy ? hierarchy->getRootNode(static_cast<int>(i)) : nullptr;
            slot->setPrice(rootNode ? rootNode->m_price[0] : 0);
            m_rightManager->add(slot);
        }
    }
    // The starts as laid out are remembered because computeHeroStart and computeTowerStart shift
    // m_start. Shifting from m_start itself would add up with every call.
    m_heroBaseStart = m_heroMover.m_start;
    m_towerBaseStart = m_towerMover.m_start;
}

// --- listeners following the movers ---

void cTowersBarV1::heroBefore(cTowersBarV1* bar)
{
    if (!bar->m_leftButton)
        return;
    // The state is still the old one here, so this names the listener heroAfter added for it:
    // forward at the start or on the way to it, back otherwise.
    const bool atStart = bar->m_heroMover.m_state == sPaneMover::kAtStart || bar->m_heroMover.m_state == sPaneMover::kToStart;
    bar->m_leftButton->removeActionListener("release", atStart ? &onHeroForward : &onHeroBack);
}

void cTowersBarV1::heroAfter(cTowersBarV1* bar)
{
    if (!bar->m_leftButton)
        return;
    const int state = bar->m_heroMover.m_state;
    // A moving pane gets the listener of the place it is heading for, so a press in mid-slide
    // turns it round.
    if (state == sPaneMover::kAtStart || state == sPaneMover::kToStart)
        bar->m_leftButton->addActionListener("release", &onHeroForward, reinterpret_cast<intptr_t>(bar));
    else if (state == sPaneMover::kToTarget || state == sPaneMover::kAtTarget)
        bar->m_leftButton->addActionListener("release", &onHeroBack, reinterpret_cast<intptr_t>(bar));
}

// Same pairing as heroBefore, for the right button. It must agree with towerAfter on which states
// use which listener, or old listeners pile up on the button.
void cTowersBarV1::towerBefore(cTowersBarV1* bar)
{
    if (!bar->m_rightButton)
        return;
    const bool atStart = bar->m_towerMover.m_state == sPaneMover::kAtStart || bar->m_towerMover.m_state == sPaneMover::kToStart;
    bar->m_rightButton->removeActionListener("release", atStart ? &onTowerForward : &onTowerBack);
}

void cTowersBarV1::towerAfter(cTowersBarV1* bar)
{
    if (!bar->m_rightButton)
        return;
    const int state = bar->m_towerMover.m_state;
    if (state == sPaneMover::kAtStart || state == sPaneMover::kToStart)
        bar->m_rightButton->addActionListener("release", &onTowerForward, reinterpret_cast<intptr_t>(bar));
    else if (state == sPaneMover::kToTarget || state == sPaneMover::kAtTarget)
        bar->m_rightButton->addActionListener("release", &onTowerBack, reinterpret_cast<intptr_t>(bar));
}

void cTowersBarV1::onHeroForward(guiButton* button)
{
    cTowersBarV1* bar = barOf(button, &onHeroForward);
    // A single hero needs no sliding, as computeHeroStart already shifts the resting point by one
    // icon; the press is then ignored outside hero collection.
    if (bar && (bar->m_heroCollection || bar->countFilledHeroSlots() != 1))
        bar->requestHeroForward();
}

void cTowersBarV1::onHeroBack(guiButton* button)
{
    cTowersBarV1* bar = barOf(button, &onHeroBack);
    if (bar && (bar->m_heroCollection || bar->countFilledHeroSlots() != 1))
        bar->m_heroMover.m_pending = sPaneMover::kToStart;
}

void cTowersBarV1::onTowerForward(guiButton* button)
{
    if (cTowersBarV1* bar = barOf(button, &onTowerForward))
        bar->requestTowerForward();
}

void cTowersBarV1::onTowerBack(guiButton* button)
{
    // Only the tower pane goes back; the hero pane stays where it is, unlike in
    // requestTowerForward.
    if (cTowersBarV1* bar = barOf(button, &onTowerBack))
        bar->m_towerMover.m_pending = sPaneMover::kToStart;
}

// The panes take turns: opening one sends the other to its start. Both are only requests, carried
// out when the movers are next updated.
void cTowersBarV1::requestHeroForward()
{
    m_heroMover.m_pending = sPaneMover::kToTarget;
    m_towerMover.m_pending = sPaneMover::kToStart;
}

void cTowersBarV1::requestTowerForward()
{
    m_heroMover.m_pending = sPaneMover::kToStart;
    m_towerMover.m_pending = sPaneMover::kToTarget;
}

// --- geometry ---

int cTowersBarV1::countFilledHeroSlots() const
{
    return m_heroSlots ? m_heroSlots->countFilled() : 0;
}

int cTowersBarV1::getSlotsTotal() const
{
    return m_heroSlots ? m_heroSlots->getTotal() : 0;
}

void cTowersBarV1::computeHeroStart()
{
    // Begins from the remembered base each time. With base x -40, icons 60 apart and a visible
    // offset of 10, one hero at rest moves the start to 10; any other number of heroes leaves it
    // at -40.
    m_heroMover.m_start = m_heroBaseStart;
    if (m_heroSlots && countFilledHeroSlots() == 1 && m_heroMover.m_state == sPaneMover::kAtStart)
        m_heroMover.m_start = m_heroBaseStart + m_heroSlots->getIconsDelta() - m_heroSlots->getVisibleOffset();
}

void cTowersBarV1::computeHeroTarget()
{
    if (!m_heroSlots)
        return;
    // Measured from m_start, so computeHeroStart has to come first where both change. From start 0
    // with icons 60 apart, 3 heroes and a visible offset of 10, the target is 170. Hero collection
    // counts the total, since slots without a hero are shown then too.
    const float n = static_cast<float>(m_heroCollection ? m_heroSlots->getTotal() : countFilledHeroSlots());
    m_heroMover.m_target = m_heroMover.m_start + m_heroSlots->getIconsDelta() * n - m_heroSlots->getVisibleOffset();
}

void cTowersBarV1::computeTowerStart()
{
    m_towerMover.m_start = m_towerBaseStart;
    // With a configured count of 4, a fifth hero moves the tower pane's start by one icon while
    // four leave it at the base.
    if (m_heroSlots && static_cast<unsigned>(countFilledHeroSlots()) > getAppSettings().heroTowersCountCorrect)
        m_towerMover.m_start = m_towerBaseStart + m_heroSlots->getIconsDelta();
}

void cTowersBarV1::snapPanes()
{
    // A pane in motion is left alone, as a snap would cut its slide short. At rest the points are
    // worked out again, because the number of filled slots may have changed.
    if (m_heroMover.m_state == sPaneMover::kToTarget || m_heroMover.m_state == sPaneMover::kToStart)
        return;
    computeHeroStart();
    if (m_heroMover.m_state == sPaneMover::kAtStart)
        m_heroMover.snap(sPaneMover::kAtStart);
    else if (m_heroMover.m_state == sPaneMover::kAtTarget)
    {
        computeHeroTarget();
        m_heroMover.snap(sPaneMover::kAtTarget);
    }
    computeTowerStart();
}

void cTowersBarV1::resetLayout()
{
    if (!m_loaded)
        return;
    // Takes off the listeners of the present states, since the first snap of each mover below
    // passes false and would otherwise add a second one. Each button ends with one listener.
    heroBefore(this);
    towerBefore(this);
    // With heroes in the deck the hero pane ends open and the tower pane at its start; with an
    // empty deck it is the other way round.
    if (countFilledHeroSlots() > 0)
    {
        computeHeroStart();
        computeHeroTarget();
        computeTowerStart();
        m_heroMover.snap(sPaneMover::kAtStart, false);
        m_heroMover.snap(sPaneMover::kAtTarget);
        m_towerMover.snap(sPaneMover::kAtTarget, false);
        m_towerMover.snap(sPaneMover::kAtStart);
    }
    else
    {
        m_heroMover.snap(sPaneMover::kAtStart, false);
        computeHeroStart();
        m_heroMover.snap(sPaneMover::kAtStart);
        computeHeroTarget();
        computeTowerStart();
        m_towerMover.snap(sPaneMover::kAtTarget, false);
    }
    placePanes();
}

void cTowersBarV1::placeHeroPane(const Engine::cVector2& p)
{
    // The slots need the shift converted for their own anchor, while the button and the back take
    // the point as it is.
    if (m_heroSlots)
        m_heroSlots->setOffset(anchored(static_cast<unsigned>(m_heroSlots->getAnchor()), p));
    if (m_leftButton)
        m_leftButton->setOffset(p);
    if (m_leftBack)
        m_leftBack->setOffset(p);
}

void cTowersBarV1::placeTowerPane(const Engine::cVector2& p)
{
    // The first slot's anchor stands for the whole manager; without that slot the manager keeps
    // its former offset.
    cTowerSlot* first = getTowerSlot(0);
    if (first)
        m_rightManager->setOffset(anchored(static_cast<unsigned>(first->getAnchor()), p));
    if (m_rightButton)
        m_rightButton->setOffset(p);
    if (m_rightBack)
        m_rightBack->setOffset(p);
}

void cTowersBarV1::placePanes()
{
    // The same vertical shift goes to both panes, so the bar hides as one piece. It is 0 while the
    // bar is shown.
    const Engine::cVector2 down(0.0f, m_hideOffset);
    placeHeroPane(Engine::cVector2(m_heroMover.m_current.x + down.x, m_heroMover.m_current.y + down.y));
    placeTowerPane(Engine::cVector2(m_towerMover.m_current.x + down.x, m_towerMover.m_current.y + down.y));
}

cTowerSlot* cTowersBarV1::getTowerSlot(int index) const
{
    if (index < 0 || index >= kTowerSlots)
        return nullptr;
    return dynamic_cast<cTowerSlot*>(m_rightManager->getObject(index + 1));
}

void cTowersBarV1::getTowerSlotPoint(int index, Engine::cVector2& out)
{
    if (cTowerSlot* slot = getTowerSlot(index))
        slot->getTipPoint(out);
}

bool cTowersBarV1::isReady() const
{
    // m_pressIdle is false from the press on a slot until the pointer is released or the press
    // makes the bar hide.
    return m_hideState == kShown && m_pressIdle && (!m_heroSlots || m_heroSlots->canDrag());
}

bool cTowersBarV1::isDialogShown() const
{
    // canDrag covers the buy and not-enough dialogs only, so the availability notice is asked for
    // separately.
    return m_heroSlots && (!m_heroSlots->canDrag() ||
                           (m_heroSlots->getSlotAvailability() && m_heroSlots->getSlotAvailability()->isVisible()));
}

void cTowersBarV1::storeHeroSlots(bool rebuild)
{
    if (m_heroSlots)
        m_heroSlots->storeToGameState(rebuild);
}

void cTowersBarV1::loadHeroSlots()
{
    if (!m_heroSlots)
        return;
    m_heroSlots->loadFromGameState();
    // A hero that came into an empty slot (a deck changed in the shop over the battle) shows,
    // one that left hides.
    m_heroSlots->createSlotViews();
}

void cTowersBarV1::restoreBattleCommanders()
{
    cGameState* state = getGameState();
    if (!state || !m_heroSlots)
        return;
    cCommandersStore& store = state->getCommandersStore();
    // The commanders go into the local deck copy first, which is then written to the game state.
    // The battle lists are cleared last, because the assignment reads from them.
    m_heroSlots->assignCommanders(store.getAssignedInBattle());
    m_heroSlots->storeToGameState(true);
    store.clearBattleLists();
}

// --- input ---

void cTowersBarV1::runHideAnimation(float dt)
{
    const float speed = static_cast<float>(getAppSettings().slotMovingSpeed);
    const bool down = isPointerDown(0);
    if (m_hideState == kHidden)
    {
        if (!down)
        {
            m_hideState = kAppearing;
            // The number of filled slots may have changed while the bar was away.
            computeHeroTarget();
        }
    }
    else if (m_hideState == kAppearing)
    {
        m_hideOffset -= speed * dt;
        if (m_hideOffset <= 0.0f)
        {
            m_hideOffset = 0.0f;
            m_hideState = kShown;
        }
    }
    else if (m_hideState == kHiding)
    {
        // At speed 600 and dt 0.05 the bar drops 30 a frame: with a hide delta of 100 it goes 30,
        // 60, 90 and then stops at 100 as hidden. Letting go earlier brings it back from wherever
        // it is.
        if (down)
        {
            m_hideOffset += speed * dt;
            if (m_hideOffset > m_hideDelta)
            {
                m_hideOffset = m_hideDelta;
                m_hideState = kHidden;
            }
        }
        else
            m_hideState = kAppearing;
    }
    placePanes();
}

void cTowersBarV1::doneSequence()
{
    cGameState* state = getGameState();
    if (state)
        state->setResumedFromSave(true);
    cTowersManager* towers = getTowersManager();
    // A drag ends with the collection (the back key may come with the button held): a hero
    // picked up from the field stands again on its place before the heroes are counted, one
    // dragged out of its slot stays in the slot.
    if (towers)
        towers->releaseFloatingTower();
    if (state && towers && towers->hasNoTowersLeft())
    {
        // Without towers on the field there is no battle to resume, so its save goes. A tournament
        // battle stops there and leaves commanders and deck untouched.
        deleteMissionSave();
        if (!state->isTournamentBattle())
        {
            // The order matters: all commanders are handed back before the roster is rebuilt, the
            // deck is read after that, and the profile is saved last so that it holds the result.
            towers->returnCommanders();
            state->getCommandersStore().returnSoldCommanders();
            state->getCommandersStore().returnDestroyedCommanders();
            state->rebuildCommandersRoster();
            loadHeroSlots();
            state->save();
        }
    }
    setHeroCollection(false);
}

bool cTowersBarV1::isInsideBack(guiImage* back, const Engine::cVector2& size, const Engine::cVector2& point) const
{
    gfxSprite* sprite = back ? back->getSprite() : nullptr;
    if (!sprite)
        return false;
    // The rectangle begins half of size before the anchored point, cut to whole pixels, and
    // extends by the sprite's drawn size. A corner at 100 with size 51 gives 74.5, so 74; a drawn
    // width of 50 then covers 74 up to but not including 124.
    Engine::cVector2 corner(sprite->getPosition().x + back->getOffset().x, sprite->getPosition().y + back->getOffset().y);
    sprite->applyAnchor(corner.x, corner.y);
    const float left = static_cast<float>(Engine::truncateToInt(corner.x - size.x * 0.5f));
    const float top = static_cast<float>(Engine::truncateToInt(corner.y - size.y * 0.5f));
    const float width = static_cast<float>(sprite->getDrawnWidth());
    const float height = static_cast<float>(sprite->getDrawnHeight());
    return point.x >= left && point.x < left + width && point.y >= top && point.y < top + height;
}

void cTowersBarV1::dragPanes(const Engine::cVector2& pointer, float dt)
{
    if (m_heroCollection)
        return;
    // A pane that has caught the drag keeps it even when the pointer leaves its back image, until
    // processInput sees an undecided gesture. If the two images overlap, the left one wins.
    const bool inLeft = m_heroDragged || (!m_towerDragged && isInsideBack(m_leftBack, m_leftBackSize, pointer));
    const bool inRight = !inLeft && (m_towerDragged || isInsideBack(m_rightBack, m_rightBackSize, pointer));
    if (!inLeft && !inRight)
        return;
    // Panning is not a press: the slots stop listening and a noted press is dropped. processInput
    // turns the slots' input on again once the gesture is undecided.
    if (m_heroSlots)
        m_heroSlots->setInputEnabled(false);
    m_pressPending = false;
    const float d = m_drag->m_delta.x;
    if (inLeft)
    {
        // The regular mover updates do not run during a pan, so the opposite pane is driven home
        // from here. kAtTarget is let through so that its waiting request can begin.
        if (m_towerMover.m_state == sPaneMover::kToStart || m_towerMover.m_state == sPaneMover::kAtTarget)
        {
            m_towerMover.update(dt);
            placePanes();
        }
        m_heroDragged = true;
        // The dragged pane's own mover is not updated here, so the request waits in m_pending and
        // decides where the pane slides after the pan. The last direction counts.
        if (d < 0.0f)
            m_heroMover.m_pending = sPaneMover::kToStart;
        else if (d > 0.0f)
            requestHeroForward();
        const float x = m_heroMover.m_current.x + d;
        // The pane follows the pointer only strictly between its ends. With start 0 and target
        // 170, a step of 30 from 150 is dropped, not shortened.
        if (m_heroMover.m_start.x < x && x < m_heroMover.m_target.x)
        {
            m_heroMover.m_current.x = x;
            placePanes();
        }
    }
    else
    {
        if (m_heroMover.m_state == sPaneMover::kToStart || m_heroMover.m_state == sPaneMover::kAtTarget)
        {
            m_heroMover.update(dt);
            placePanes();
        }
        m_towerDragged = true;
        // Mirrored against the hero pane: the tower pane's target lies left of its start, so
        // pulling left opens it.
        if (d < 0.0f)
            requestTowerForward();
        else if (d > 0.0f)
            m_towerMover.m_pending = sPaneMover::kToStart;
        const float x = m_towerMover.m_current.x + d;
        if (m_towerMover.m_target.x < x && x < m_towerMover.m_start.x)
        {
            m_towerMover.m_current.x = x;
            placePanes();
        }
    }
}

// Handles one frame. A press on a slot is only noted; its kind is returned in a later frame, when
// the pointer has gone beyond m_hideLength, and all other frames give -1. isHero may be null and
// is written only together with a kind.
int cTowersBarV1::processInput(float dt, bool* isHero)
{
    cGameState* state = getGameState();
    if (!m_loaded || !state || !getRunningMission() || !getTowersManager())
        return -1;
    cTutorialManager* tutorials = getTutorialManager();
    if (cTowerSlot* glowing = getTowerSlot(kGlowingSlot - 1))
    {
        const cTutorial* first = tutorials ? tutorials->getTutorial(kFirstTutorial) : nullptr;
        const bool glow = first && first->getStep() == 2;
        glowing->setGlow(glow);
        // The battle is paused on the glowing slot: a tip says why (once; a queued or shown
        // tip is not asked again).
        if (cToolTip* tips = glow ? getToolTip() : nullptr)
        {
            Engine::cVector2 at;
            glowing->getTipPoint(at);
            tips->requestTip(kGlowingSlotTip, at, false, false);
        }
    }
    Engine::cVector2 pointer;
    const bool down = isPointerDown(0, &pointer);
    // The back key is consumed only while the done button is visible, so otherwise the press
    // remains for other code.
    if (isBackPressed() && m_doneButton && m_doneButton->isVisible())
    {
        clearBackPressed();
        doneSequence();
        return -1;
    }
    int gesture = 0;
    if (m_drag)
    {
        m_drag->update(dt);
        gesture = m_drag->m_state;
    }
    m_highlighter.refresh();
    if (gesture == cVerticalHorizontalDragAdnDropBase::kUndecided)
    {
        m_heroDragged = m_towerDragged = false;
        m_heroMover.update(dt);
        m_towerMover.update(dt);
        placePanes();
        snapPanes();
        if (m_heroSlots)
            m_heroSlots->setInputEnabled(true);
        if (!down)
        {
            m_pressPending = false;
            m_pressIdle = true;
        }
        // While the bar is sliding or hidden the slots are not updated, so nothing can be pressed.
        if (m_hideState != kShown)
        {
            runHideAnimation(dt);
            return -1;
        }
        if (m_leftManager->update(dt) == 1)
        {
            doneSequence();
            return -1;
        }
        // After a drag out of the bar the pane it came from opens again: 1 for heroes, 2 for
        // towers. The value is cleared at once so that the player can switch panes afterwards.
        if (m_paneToRestore == 1)
            requestHeroForward();
        else if (m_paneToRestore == 2)
            requestTowerForward();
        m_paneToRestore = 0;
        const int pressed = m_rightManager->update(dt);
        const int hero = m_heroSlots ? m_heroSlots->processInput(dt) : -1;
        int index = -1;
        if (pressed >= 1 && pressed <= kTowerSlots && !m_heroCollection)
        {
            m_pressedShopNumber = getWorldShopNumber(state->getCurrentWorld());
            state->setSelectedSlot(0);
            m_pressedIsHero = false;
            index = pressed - 1;
        }
        else
        {
            if (hero == -1)
                return -1;
            m_pressedShopNumber = m_heroSlots->getSelectedShopNumber();
            m_pressedIsHero = true;
            index = hero;
        }
        if (index >= 0)
        {
            m_pressPending = true;
            isPointerDownUnblocked(0, &m_pressPosition);
            // The point from which the later frames measure how far the pointer has moved.
            m_pressPosition = pointer;
            m_pressedKind = index;
            m_pressIdle = false;
        }
        return -1;
    }
    if (gesture == cVerticalHorizontalDragAdnDropBase::kInsideSector)
    {
        // A shown dialog still needs its input while the pointer is held here, but no tower may be
        // dragged.
        if (m_heroSlots && !m_heroSlots->canDrag())
        {
            m_heroSlots->processInput(dt);
            return -1;
        }
        if (m_towerMover.m_state == sPaneMover::kAtStart)
        {
            m_towerMover.update(dt);
            placePanes();
        }
        snapPanes();
        if (m_hideState != kShown)
        {
            runHideAnimation(dt);
            return -1;
        }
        if (!m_pressPending)
            return -1;
        const float dx = pointer.x - m_pressPosition.x;
        const float dy = pointer.y - m_pressPosition.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (down && distance <= m_hideLength)
            return -1;
        // Reached by moving beyond m_hideLength or by letting go. With a length of 40, a move of
        // (30, 40) measures 50 and yields the kind. A release after 10 yields -1, and
        // runHideAnimation turns the hiding straight into appearing because the pointer is up.
        m_pressPending = false;
        m_hideState = kHiding;
        m_pressIdle = true;
        if (distance <= m_hideLength)
            return -1;
        if (isHero)
            *isHero = m_pressedIsHero;
        m_paneToRestore = m_pressedIsHero ? 1 : 2;
        return m_pressedKind;
    }
    if (down)
        dragPanes(pointer, dt);
    return -1;
}

// --- modes and drawing ---

void cTowersBarV1::setHeroCollection(bool on)
{
    if (cGameState* state = getGameState())
        state->setHeroCollection(on);
    // Set before computeHeroTarget below, which counts all slots or only the filled ones by this
    // flag.
    m_heroCollection = on;
    if (!m_loaded)
        return;
    if (m_heroSlots)
        m_heroSlots->createSlotViews();
    computeHeroTarget();
    if (on)
    {
        m_heroMover.snap(sPaneMover::kAtTarget);
        m_pressIdle = true;
        // The hero pane has to stay open during collection, so its button cannot close it.
        if (m_leftButton)
            m_leftButton->setEnabled(false);
        m_paneToRestore = 1;
    }
    else
    {
        if (m_leftButton)
            m_leftButton->setEnabled(true);
        // The same resting places as in resetLayout: the hero pane is open when it has something
        // to show, otherwise the tower pane.
        if (countFilledHeroSlots() > 0)
        {
            m_heroMover.snap(sPaneMover::kAtTarget);
            m_towerMover.snap(sPaneMover::kAtStart);
        }
        else
        {
            m_heroMover.snap(sPaneMover::kAtStart);
            m_towerMover.snap(sPaneMover::kAtTarget);
        }
        placePanes();
    }
    m_pressPending = false;
    if (m_doneButton)
        m_doneButton->setVisible(on);
}

void cTowersBarV1::draw()
{
    if (!m_loaded)
        return;
    if (isScreenSizeChanged())
    {
        // A new screen size moves the anchored points. They are derived again from the raw ones
        // and copied to the bases before the compute calls, which start from those bases.
        m_heroMover.anchorPoints();
        m_towerMover.anchorPoints();
        m_heroBaseStart = m_heroMover.m_start;
        m_towerBaseStart = m_towerMover.m_start;
        computeHeroStart();
        computeHeroTarget();
        computeTowerStart();
        m_heroMover.snap(m_heroCollection ? sPaneMover::kAtTarget : sPaneMover::kAtStart);
        m_towerMover.snap(sPaneMover::kAtStart);
        placePanes();
    }
    const bool heroPane = isHeroPaneShown();
    if (m_leftButton)
        m_leftButton->setVisible(heroPane);
    if (m_leftBack)
        m_leftBack->setVisible(heroPane);
    m_leftManager->draw();
    if (!m_heroCollection)
        m_rightManager->draw();
    if (!heroPane || !m_heroSlots)
        return;
    cGame* mission = getRunningMission();
    if (mission && mission->getWorld())
    {
        // The last wave: the towers that carry a commander are marked.
        const cWorld* world = mission->getWorld();
        // Wave indexes start at 0, so with 10 waves the mark comes on at index 9.
        if (static_cast<unsigned>(world->getCurrentWaveIndex()) >= static_cast<unsigned>(world->getWavesCount() - 1))
            m_highlighter.activate();
        else
            m_highlighter.deactivate();
    }
    m_heroSlots->draw();
}

// --- save record ---

void cTowersBarV1::save(Engine::iFile* file)
{
    if (file && m_heroSlots)
        m_heroSlots->save(file);
}

bool cTowersBarV1::loadRecord(Engine::iFile* file)
{
    // A record that fails leaves the panes where they are. A sound one can change the number of
    // filled slots, on which the layout depends, so everything is placed anew.
    if (!file || !m_heroSlots || !m_heroSlots->loadRecord(file))
        return false;
    resetLayout();
    return true;
}
