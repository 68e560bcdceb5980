// The mission screen's seasonal hooks: the prize boxes that fall on the battlefield, the
// Halloween modifiers and evil view, the New Year view and the holiday-4 button. The default
// worlds are no holiday worlds, so the holiday parts stay quiet in play.
#include "game/mission/missionscreen.h"

#include "actions/newyear2014view.h"
#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "controls/notification.h"
#include "debug.h"
#include "events/battle/amenities.h"
#include "events/battle/evilview.h"
#include "events/battle/holiday4button.h"
#include "events/battle/nasties.h"
#include "game/constructions/hedgehog.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/mission/prizebox.h"
#include "game/panzoom.h"
#include "game/world.h"
#include "gui/guimanager.h"
#include "help/battlewatchhints.h"
#include "mathutil.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

#include <string>
#include <vector>

namespace
{
    const char* const kSelectorFile = "game/halloween_2013_complexity_selector_view.xml";
    constexpr int kHoliday4Hint = 19;
    // The prize-box unit's hint, and its tip at the unit.
    constexpr int kRescueDeerHint = 18;
    // Tip numbers go to cToolTip::requestTip and hint numbers to cTutorialManager::getTutorial, so
    // the two are separate series.
    constexpr int kRescueDeerTip = 14;
    constexpr int kPrizeBoxUnit = 8;
    constexpr int kHoliday4Tip = 17;
    // The deer hint's tip at the button while it holds items.
    constexpr int kHoliday4ButtonTip = 16;
    constexpr int kPrizeBoxesAchievement = 44;

    // A null world answers false, so a caller may use the world freely once this has answered
    // true.
    bool isWorld(const cWorld* world, unsigned number)
    {
        return world && world->getWorldNumber() == static_cast<int>(number);
    }
}

// The point comes in world coordinates and is converted once, at the drop, because the button is
// placed by screen position.
void cMissionScreen::dropPrizeBox(const Engine::cVector2& point)
{
    if (!m_battlefieldWidgets)
        return;
    Engine::cVector2 screen = point;
    if (m_panZoom)
        m_panZoom->worldToScreen(screen);
    Engine::iXML* layout = openDataXml("game/prize_box_control.xml");
    Engine::iXML* element = nullptr;
    if (layout && layout->getChild("prize_button", element))
    {
        // Boxes are numbered from 1: with none dropped yet the first button gets 1, and the count
        // goes up only after the button has been added. A layout without the element leaves the
        // count alone.
        auto* button = new cPrizeBoxButton(m_droppedPrizeBoxes + 1, element);
        button->setPosition(screen);
        m_battlefieldWidgets->add(button);
        ++m_droppedPrizeBoxes;
    }
    releaseXml(layout);
}

void cMissionScreen::createSeasonal()
{
    // The old lists are emptied through their own destroy calls before the new ones replace them.
    destroyModifiers();
    m_amenities = std::make_unique<sAmenityList>();
    m_nasties = std::make_unique<sNastyList>();
    m_holiday4Button = nullptr;
    if (m_hud)
    {
        // The HUD is given the button; m_holiday4Button only points at it, and stays null without
        // a HUD, which the methods below test for.
        m_holiday4Button = new cHoliday4Button(kHudHoliday4, m_panZoom.get());
        // Offered only by a wave start that asks for it.
        m_holiday4Button->setVisible(false);
        m_holiday4Button->setEnabled(false);
        m_hud->add(m_holiday4Button);
    }
}

void cMissionScreen::destroySeasonal()
{
    destroyModifiers();
    m_evilView.reset();
    m_evilViewActive = false;
    m_newYearView.reset();
    // The button is only forgotten here, not deleted, since it was handed to the HUD.
    m_holiday4Button = nullptr;
}

void cMissionScreen::destroyModifiers()
{
    if (m_nasties)
        destroyNasties(*m_nasties);
    if (m_amenities)
        destroyAmenities(*m_amenities);
}

void cMissionScreen::applyRandomNasty()
{
    // The prefix and the child's index form the name that is created: index 3 among the nasties
    // gives "n03", among the amenities "a03".
    if (m_nasties)
        applyRandomModifier("nasties", "n0", [this](Engine::iXML* list, const std::string& name) {
            return createNasty(*m_nasties, list, name);
        });
}

void cMissionScreen::applyRandomAmenity()
{
    if (m_amenities)
        applyRandomModifier("amenities", "a0", [this](Engine::iXML* list, const std::string& name) {
            return createAmenity(*m_amenities, list, name);
        });
}

// Draws without replacement until a modifier applies or no candidate is left. With three children
// the candidates are 0, 1, 2; if the draw k = 1 gives child 1 and it does not apply, 0 and 2
// remain, and a second k = 1 now means child 2. Hence k is a position in the list and c the
// child's number, and only c may be used for names or storage.
template <typename Create>
void cMissionScreen::applyRandomModifier(const char* listName, const char* prefix, Create create)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    Engine::iXML* layout = openDataXml(kSelectorFile);
    Engine::iXML* model = nullptr;
    Engine::iXML* modifiers = nullptr;
    if (layout && layout->getChild("model", model) && model && model->getChild(listName, modifiers) && modifiers)
    {
        std::vector<int> candidates;
        for (int i = 0; i < modifiers->getChildCount(); ++i)
            candidates.push_back(i);
        // Every draw takes its candidate out unless it applies, a candidate that makes no
        // modifier included: the pick ends within n draws.
        while (!candidates.empty())
        {
            const int k = Engine::randomInt(0, static_cast<int>(candidates.size()));
            const int c = candidates[static_cast<size_t>(k)];
            auto* modifier = create(modifiers, prefix + std::to_string(c));
            if (modifier && modifier->isApplicable())
            {
                // Nasties and amenities share this key, so the stored number alone does not tell
                // which list it came from, and a later pick overwrites an earlier one.
                state->setInt("halloween_buff_number", c);
                modifier->activate();
                Engine::debugLog("cMissionScreen: Halloween %s %s%d on", listName, prefix, c);
                break;
            }
            candidates.erase(candidates.begin() + k);
        }
    }
    releaseXml(layout);
}

void cMissionScreen::showNewYearView()
{
    m_newYearView = std::make_unique<cNewYear2014View>();
    // The battle waits under the view (a drag ends unpaid); its apply lets it go on.
    interruptBattle(true);
    m_newYearView->show();
}

void cMissionScreen::rollEvilView(int waveIndex)
{
    // Cleared first, so outside the holiday-3 world an appearance rolled earlier cannot stay
    // active. The old view object may remain, but updateEvilView leaves it alone while the flag is
    // off.
    m_evilViewActive = false;
    if (isWorld(m_world.get(), getAppSettings().holiday3World))
    {
        m_evilView = std::make_unique<cEvilView>();
        m_evilViewActive = m_evilView->rollAppearance(waveIndex);
    }
}

void cMissionScreen::onSeasonalWaveStart(int waveIndex)
{
    const sAppSettings& settings = getAppSettings();
    // Modifiers end at every wave start, so this comes before the early return for a missing
    // button.
    deactivateModifiers();

    if (!m_holiday4Button)
        return;
    cGameState* state = getGameState();
    const cNotification* notification = getNotification();
    // Both indexes count from zero: in a world of 10 missions whose last one has 20 waves, the
    // offer comes at mission 9, wave 19. Without a notification object the achievement counts as
    // unfinished.
    const bool offered = m_world && state && isWorld(m_world.get(), settings.holiday4World) &&
                         state->getCurrentMission() == m_world->getMissionNodeCount() - 1 && waveIndex == m_world->getWavesCount() - 1 &&
                         (!notification || notification->getAchievementProgress(kPrizeBoxesAchievement) < 100);
    // Set in both directions, so a wave that does not qualify also withdraws an offer made
    // earlier.
    m_holiday4Button->setVisible(offered);
    m_holiday4Button->setEnabled(offered);
    m_holiday4Button->refreshSprite();
    if (offered)
    {
        m_holiday4Button->buildCandidates();
        // The count is taken from the collected boxes at each offer, not from what an earlier
        // offer had left.
        m_holiday4Button->setItemCount(static_cast<unsigned>(cGameState::countCollectedPrizeBoxes(state->getPrizeBoxWord(0))));
        Engine::debugLog("cMissionScreen: the holiday-4 button shows %u items", m_holiday4Button->getItemCount());
    }
}

bool cMissionScreen::isPrizeBoxWaveUnsaved(int waveIndex) const
{
    cGameState* state = getGameState();
    if (!state || !isWorld(m_world.get(), getAppSettings().holiday4World))
        return false;
    const bool lastMission = state->getCurrentMission() >= m_world->getMissionNodeCount() - 1;
    const bool lastWave = waveIndex == m_world->getWavesCount() - 1;
    // One bit stands for one wave: wave 19 reads bit 19. The mask keeps the shift within 0 to 31,
    // as a shift by the word's full width or more is undefined.
    const bool collected = (*state->getPrizeBoxWord(0) >> (static_cast<unsigned>(waveIndex) & 31u)) & 1u;
    // The last mission is left out; it is the one where onSeasonalWaveStart offers the button
    // instead.
    return !lastMission && lastWave && !collected;
}

void cMissionScreen::onHoliday4Button()
{
    cTutorialManager* tutorials = getTutorialManager();
    cToolTip* tip = getToolTip();
    if (!m_hud || !tutorials || !tip || !m_holiday4Button)
        return;
    cTutorial* hint = tutorials->getTutorial(kHoliday4Hint);
    if (m_holiday4Button->getItemCount() != 0)
    {
        if (hint)
        {
            setPaused(false);
            hint->setStep(4);
        }
        // Disabled before the throw, so a second click cannot throw while this item is on its way.
        // After a successful throw it stays disabled until enableHolidayButton is called.
        m_holiday4Button->setEnabled(false);
        cHoliday4Item* item = m_holiday4Button->throwItem();
        if (!item)
        {
            // Nothing could land (no free place): the item stays with the button, which waits
            // for the next click.
            enableHolidayButton();
            return;
        }
        item->startDeployment();
        const Engine::cVector2& target = item->getPosition();
        // worldToScreen converts in place, so it works on a copy and the item's own position stays
        // in world coordinates.
        Engine::cVector2 onScreen = target;
        if (m_panZoom)
            m_panZoom->worldToScreen(onScreen);
        Engine::debugLog("cMissionScreen: a holiday item thrown to %.0f,%.0f (screen %.0f,%.0f), %u left", static_cast<double>(target.x),
                         static_cast<double>(target.y), static_cast<double>(onScreen.x), static_cast<double>(onScreen.y),
                         m_holiday4Button->getItemCount());
        // Hiding the button after the last item also makes isHolidayButtonOffered answer false.
        if (m_holiday4Button->getItemCount() == 0)
            m_holiday4Button->setVisible(false);
        return;
    }
    // Without an item the hint points at the button.
    if (!hint)
        return;
    Engine::cVector2 point = m_holiday4Button->getWorldPosition();
    if (m_panZoom)
        m_panZoom->worldToScreen(point);
    tip->requestTip(kHoliday4Tip, point, false, false);
}

// Waits until step 1 has lasted longer than the hint's delay, then pauses the battle and points at
// the prize-box unit.
void cMissionScreen::updateRescueDeerHint()
{
    cTutorialManager* tutorials = getTutorialManager();
    auto* hint = tutorials ? dynamic_cast<cTutorialRescueDeer*>(tutorials->getTutorial(kRescueDeerHint)) : nullptr;
    if (!hint || hint->getStep() != 1 || hint->getStepTime() <= hint->m_tipDelay)
        return;
    setPaused(true);
    // Leaving step 1 makes this happen once: the next update returns at the check above instead of
    // pausing again.
    hint->setStep(2);
    cToolTip* tip = getToolTip();
    if (!tip || !m_enemies)
        return;
    // Only the first unit of the type gets the tip, even if several are on the field.
    for (cEnemyBase* enemy : m_enemies->getEnemies())
        if (enemy->getType() == kPrizeBoxUnit)
        {
            Engine::cVector2 point = enemy->getPosition();
            if (m_panZoom)
                m_panZoom->worldToScreen(point);
            tip->requestTip(kRescueDeerTip, point, false, false);
            return;
        }
}

bool cMissionScreen::isHolidayButtonOffered()
{
    // Visibility decides, not whether it can be clicked: the button still counts as offered while
    // it is disabled after a throw with items left.
    return m_holiday4Button && m_holiday4Button->isVisible();
}

void cMissionScreen::setHolidayButtonGlow(bool on)
{
    if (m_holiday4Button)
        m_holiday4Button->setGlowing(on);
}

void cMissionScreen::showHolidayButtonTip()
{
    cToolTip* tip = getToolTip();
    if (!m_holiday4Button || !tip)
        return;
    Engine::cVector2 point = m_holiday4Button->getWorldPosition();
    if (m_panZoom)
        m_panZoom->worldToScreen(point);
    tip->requestTip(kHoliday4ButtonTip, point, false, false);
}

void cMissionScreen::enableHolidayButton()
{
    if (!m_holiday4Button)
        return;
    // Visibility is left as it is, so a button hidden after its last item does not come back
    // through this call.
    m_holiday4Button->setEnabled(true);
    m_holiday4Button->refreshSprite();
    Engine::debugLog("cMissionScreen: the holiday-4 button is enabled again");
}

void cMissionScreen::updateModifiers(float dt)
{
    if (m_amenities)
        updateAmenities(*m_amenities, dt);
    if (m_nasties)
        updateNasties(*m_nasties, dt);
}

void cMissionScreen::updateEvilView(float dt)
{
    // Unlike the modifiers, which updateModifiers advances in any state, the evil view moves only
    // while the mission is running.
    if (m_evilViewActive && m_evilView && m_state == kRunning)
        m_evilView->update(dt);
}

void cMissionScreen::deactivateModifiers()
{
    if (m_nasties)
        deactivateNasties(*m_nasties);
    if (m_amenities)
        deactivateAmenities(*m_amenities);
}

void cMissionScreen::drawSeasonal()
{
    // Amenities are drawn first, so nasties appear over them where they overlap.
    if (m_amenities)
        drawAmenities(*m_amenities);
    if (m_nasties)
        drawNasties(*m_nasties);
}

bool cMissionScreen::isSeasonalBlocking() const
{
    // The evil view blocks by being on top, whatever m_evilViewActive says; a single active
    // modifier of either kind is enough as well.
    return (m_evilView && m_evilView->isOnTop()) || (m_nasties && isAnyNastyActive(*m_nasties)) ||
           (m_amenities && isAnyAmenityActive(*m_amenities));
}
