// The mission's buy buttons and their slide.
#include "game/mission/buybuttons.h"

#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "engine/reportsystem.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/world.h"
#include "gui/guibutton.h"
#include "xml/xml.h"

#include <climits>
#include <string>

namespace
{
    // The bounds of the layout's times (seconds) and of its offsets (screen units).
    constexpr float kMaxTime = 3600.0f;
    constexpr float kMaxCoordinate = 1.0e6f;
    // The lives button's glow plays once when it is made.
    constexpr int kDisplayPlays = 1;

    // Gives null for a null element or a missing child, so callers need to test only the result.
    Engine::iXML* childOf(Engine::iXML* element, const char* name)
    {
        Engine::iXML* out = nullptr;
        return element && name && element->getChild(name, out) ? out : nullptr;
    }

    // The running mission's wave index; -1 without one.
    int currentWave()
    {
        const cGame* mission = getRunningMission();
        return mission ? mission->getCurrentWaveIndex() : -1;
    }
}

// ---- sSlideAnimator ----

sSlideAnimator::sSlideAnimator(guiButton* button, Engine::iXML* element) : widget(button)
{
    if (!widget)
        return;
    // Taken before anything moves the button: rest is the hidden end of the slide, rest +
    // displacement the shown end.
    rest = widget->getPosition();
    load(element);
}

void sSlideAnimator::load(Engine::iXML* element)
{
    if (!element)
        return;
    float pair[2] = {displacement.x, displacement.y};
    if (wstringToFloat2Within(pair, element->getAttribute("displacement"), -kMaxCoordinate, kMaxCoordinate))
        displacement = Engine::cVector2(pair[0], pair[1]);
    wstringToFloatWithin(duration, element->getAttribute("delta_time"), 0.0f, kMaxTime);
}

// Changes only the state; update does the moving. A button that is sliding out turns round from
// where it stands, and a shown one stays as it is, so this may be called every frame.
void sSlideAnimator::show()
{
    if (state != kShown)
        state = kAppearing;
}

// An appearing button turns back midway; a hidden one is left alone.
void sSlideAnimator::hide()
{
    if (state != kHidden)
        state = kDisappearing;
}

void sSlideAnimator::hideNow()
{
    state = kHidden;
    if (!widget)
        return;
    widget->setPosition(rest);
    widget->setVisible(false);
    widget->setAlpha(0.0f);
}

// Progress is read from the widget's position, not from a clock, and along one axis: y when
// vertical, else x. The end tests expect a displacement above zero on that axis.
void sSlideAnimator::update(float dt)
{
    if (!widget)
        return;
    // Every step is zero with a zero duration: the button never moves.
    const float rate = duration != 0.0f ? 1.0f / duration : 0.0f;
    // This frame's share of the slide, used for distance and alpha alike: with a duration of 0.4
    // and a dt of 0.1 it is 0.25, so a displacement of 40 moves the button by 10.
    const float step = duration != 0.0f ? rate * dt : 0.0f;
    Engine::cVector2 position = widget->getPosition();
    const float now = vertical ? position.y : position.x;
    if (state == kAppearing)
    {
        if (!widget->isVisible())
            widget->setVisible(true);
        const Engine::cVector2 end = rest + displacement;
        // The end is noticed on the update after the step that reached it. Setting the exact end
        // removes any overshoot, which would otherwise carry into the slide back.
        if (now >= (vertical ? end.y : end.x))
        {
            widget->setAlpha(1.0f);
            widget->setPosition(end);
            state = kShown;
            return;
        }
        widget->setPosition(position + displacement * step);
        widget->setAlpha(widget->getAlpha() + step);
    }
    else if (state == kDisappearing)
    {
        // The same test for the way back: at or before rest, the button is put exactly on rest, so
        // the next slide starts from the same place.
        if ((vertical ? rest.y : rest.x) >= now)
        {
            widget->setVisible(false);
            widget->setAlpha(0.0f);
            widget->setPosition(rest);
            state = kHidden;
            return;
        }
        widget->setPosition(position - displacement * step);
        widget->setAlpha(widget->getAlpha() - step);
    }
}

// ---- cBuyGameMoneyButton ----

cBuyGameMoneyButton::cBuyGameMoneyButton(int id, Engine::iXML* element, const char* childName) : cConfigurableGuiUnion(id, nullptr, nullptr)
{
    if (Engine::iXML* child = childOf(element, childName))
        load(child);
}

cBuyGameMoneyButton::~cBuyGameMoneyButton() = default;

void cBuyGameMoneyButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    cConfigurableGuiUnion::load(node);
    m_button = dynamic_cast<guiButton*>(getChild("buy_game_money"));
    if (!m_button)
        return;
    // The listener is a static function, so the object travels along as an integer that onPress
    // casts back. It must still exist whenever the button can be pressed.
    m_button->addActionListener("press", &cBuyGameMoneyButton::onPress, reinterpret_cast<intptr_t>(this));
    m_animator = std::make_unique<sSlideAnimator>(m_button, node);
    wstringToIntWithin(m_coinsThreshold, node->getAttribute("show_when_coins_less_than"), 0, INT_MAX);
    float hideAfter = 0.0f;
    wstringToFloatWithin(hideAfter, node->getAttribute("hide_after"), 0.0f, kMaxTime);
    m_hideTimer.setDuration(hideAfter);
    // Comes last because it hides the button through the animator made above.
    reset();
}

void cBuyGameMoneyButton::reset()
{
    m_hideTimer.m_running = false;
    m_hideTimer.restart();
    m_hideTimer.m_running = true;
    // Lies below any real wave index, so the first shownUpdate in a wave treats that wave as new
    // and restarts the timer.
    m_lastWave = -1;
    if (m_animator)
        m_animator->hideNow();
    m_enemiesSeen = false;
}

// m_enemiesSeen stays set once a living enemy is met, which tells the gap after a fight from the
// quiet before it. With a threshold of 50, 50 coins and nobody alive, the answer is true only if
// the flag is set.
bool cBuyGameMoneyButton::shouldShow()
{
    const cEnemyManager* enemies = getEnemyManager();
    const cGameState* state = getGameState();
    // Uses enemies without a null check, so a call must come after one.
    auto anyAlive = [enemies] {
        for (cEnemyBase* enemy : enemies->getEnemies())
            if (enemy->isAlive())
                return true;
        return false;
    };
    if (!m_enemiesSeen && enemies && anyAlive())
        m_enemiesSeen = true;
    if (!enemies || !state || !m_enemiesSeen)
        return false;
    return !anyAlive() && state->getGameMoney() <= m_coinsThreshold;
}

void cBuyGameMoneyButton::shownUpdate(float dt)
{
    // The timer follows the game speed: at speed 2 a dt of 0.1 counts as 0.2.
    m_hideTimer.update(dt * static_cast<float>(getGameSpeed()));
    const int wave = currentWave();
    // A higher wave index means a new offer with its full time. Clearing the flag makes the
    // button, once hidden, wait until enemies have appeared and gone again.
    if (wave > m_lastWave)
    {
        m_lastWave = wave;
        m_hideTimer.restart();
        m_hideTimer.m_running = true;
        m_enemiesSeen = false;
    }
    if (m_hideTimer.m_running && m_hideTimer.m_timeLeft <= 0.0f)
    {
        m_animator->hide();
        m_hideTimer.m_running = false;
    }
}

int cBuyGameMoneyButton::update(float dt)
{
    // A falling index, such as 4 back to 0, means the waves began anew. The mission test is needed
    // because currentWave gives -1 without a mission, which would look like a fall too.
    if (getRunningMission() && currentWave() < m_lastWave)
        reset();
    if (m_animator)
    {
        // Moves first, so a slide that ends in this frame is already handled as shown below.
        m_animator->update(dt);
        if (m_animator->state == sSlideAnimator::kHidden)
        {
            if (shouldShow())
                m_animator->show();
        }
        else if (m_animator->state == sSlideAnimator::kShown)
            shownUpdate(dt);
    }
    return cConfigurableGuiUnion::update(dt);
}

void cBuyGameMoneyButton::onPress(guiButton* widget)
{
    // The event and function must be the pair that load registered, as they name the stored
    // pointer.
    auto* self = reinterpret_cast<cBuyGameMoneyButton*>(widget->getData("press", &cBuyGameMoneyButton::onPress));
    // Without a bank the press does nothing and the button stays.
    if (!self || !getBankDialog())
        return;
    showBankPage("buy_healths_page");
    if (self->m_animator)
        self->m_animator->hide();
    self->m_hideTimer.m_running = false;
}

// ---- cBuyHealthsButton ----

cBuyHealthsButton::cBuyHealthsButton(int id, Engine::iXML* element) : cConfigurableGuiUnion(id, nullptr, nullptr)
{
    initDefaults();
    load(element);
}

cBuyHealthsButton::cBuyHealthsButton(int id, Engine::iXML* element, const char* childName) : cConfigurableGuiUnion(id, nullptr, nullptr)
{
    initDefaults();
    if (Engine::iXML* child = childOf(element, childName))
        load(child);
}

cBuyHealthsButton::~cBuyHealthsButton() = default;

// Runs before load, which reads several of these from the layout. The game state is fetched only
// here: if there is none yet, update, show and buyLives return early from then on.
void cBuyHealthsButton::initDefaults()
{
    m_showAfter.setDuration(1.0f);
    m_spare.setDuration(0.5f);
    m_protection.setDuration(5.0f);
    m_timeLeftToShow = 30;
    m_livesThreshold = 25;
    m_timeLeftToShowTournament = 14;
    m_livesCap = 100;
    m_button = nullptr;
    m_displayEmitter.reset();
    m_gameState = getGameState();
    if (m_gameState)
        reset();
}

void cBuyHealthsButton::reset()
{
    // The largest int makes any count look like a loss to update, so 20 lives under a threshold of
    // 25 bring an offer straight away.
    m_lastLives = 2147483647;
    m_shownWave = -1;
    m_lastWaveMode = false;
    m_shownOnce = false;
    m_labelActive = false;
    // Stopping m_protection also ends a bought protection, since isProtectionOver is true for a
    // timer that is not running.
    for (cCountDown* timer : {&m_showAfter, &m_protection})
    {
        timer->restart();
        timer->m_running = false;
    }
    if (m_animator)
        m_animator->hideNow();
}

void cBuyHealthsButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    cConfigurableGuiUnion::load(node);
    unsigned protection = 0;
    wstringToUIntWithin(protection, node->getAttribute("player_base_protection_time"), 0u, 3600u);
    m_protection.setDuration(static_cast<float>(protection));
    // Made ready but left stopped; buyLives sets it running.
    m_protection.restart();
    m_protection.m_running = false;
    wstringToUIntWithin(m_timeLeftToShow, node->getAttribute("time_left_to_show_button"), 0u, 3600u);
    wstringToIntWithin(m_livesThreshold, node->getAttribute("lives_left_to_show_button"), 0, INT_MAX);
    wstringToIntWithin(m_timeLeftToShowTournament, node->getAttribute("time_left_to_show_button_tournament"), 0, 3600);
    float showAfter = 0.0f;
    wstringToFloatWithin(showAfter, node->getAttribute("show_after"), 0.0f, kMaxTime);
    m_showAfter.setDuration(showAfter);

    auto readRates = [](Engine::iXML* list, std::vector<sPrice>& rates) {
        for (int i = 0; i < list->getChildCount(); ++i)
        {
            Engine::iXML* rate = nullptr;
            // An unreadable child ends the whole list, while a bad count further down skips just
            // its own entry.
            if (!list->getChildAt(static_cast<unsigned>(i), rate, nullptr) || !rate)
                return;
            unsigned healths = 0;
            // A count of 0 or past the list names no entry (held where a count past the list
            // stays past it).
            wstringToUIntWithin(healths, rate->getAttribute("healths"), 0u, 1000000u);
            if (healths == 0 || healths > rates.size())
                continue;
            // The price for n lives is kept at index n - 1, where getPriceForMissing looks it up:
            // 20 lives are at 19. Slots the list doesn't name keep a default sPrice.
            rates[healths - 1].load(rate);
        }
    };
    Engine::iXML* rates = childOf(node, "healths_rates");
    // Without rates the rest of the set-up is left out as well, the button and its listener
    // included.
    if (!rates)
        return;
    m_rates.assign(100, sPrice());
    readRates(rates, m_rates);
    if (Engine::iXML* tournament = childOf(node, "healths_rates_tournament"))
    {
        m_tournamentRates.assign(static_cast<size_t>(tournament->getChildCount()), sPrice());
        readRates(tournament, m_tournamentRates);
    }

    if (Engine::iXML* close = childOf(node, "close_effect"))
    {
        wstringToString(m_closeEffect, close->getAttribute("name"));
        float pair[2] = {0.0f, 0.0f};
        if (wstringToFloat2Within(pair, close->getAttribute("position"), -kMaxCoordinate, kMaxCoordinate))
            m_closeOffset = Engine::cVector2(pair[0], pair[1]);
    }
    if (Engine::iXML* display = childOf(node, "display_effect"))
    {
        std::string name;
        wstringToString(name, display->getAttribute("name"));
        float pair[2] = {0.0f, 0.0f};
        if (wstringToFloat2Within(pair, display->getAttribute("position"), -kMaxCoordinate, kMaxCoordinate))
            m_displayOffset = Engine::cVector2(pair[0], pair[1]);
        if (cExplodingManager* effects = getExplodingManager(); effects && !name.empty())
        {
            // The offset is only a first position; update then moves the emitter along with the
            // button.
            m_displayEmitter.reset(effects->createEmitter(name.c_str(), &m_displayOffset, true));
            // One play, whatever the catalogue says: the glow is not to loop under the button.
            if (m_displayEmitter)
                m_displayEmitter->setRepeat(kDisplayPlays, 0.0f, false);
        }
    }
    // The button is looked up and wired only when the glow exists.
    if (!m_displayEmitter)
        return;
    m_button = dynamic_cast<guiButton*>(getChild("buy_healths"));
    if (!m_button)
        return;
    m_button->addActionListener("press", &cBuyHealthsButton::onPress, reinterpret_cast<intptr_t>(this));
    m_animator = std::make_unique<sSlideAnimator>(m_button, node);
    m_animator->vertical = true;
    m_animator->hideNow();
}

int cBuyHealthsButton::lives() const
{
    return m_gameState ? m_gameState->getLives() : 0;
}

bool cBuyHealthsButton::isProtectionOver() const
{
    return !m_protection.m_running || m_protection.m_timeLeft <= 0.0f;
}

int cBuyHealthsButton::getMissingLives() const
{
    return m_livesCap - lives();
}

// With a cap of 100 and 80 lives, 20 are missing and the price is m_rates[19]. Nothing missing,
// lives above the cap or a count past the table give a default sPrice.
sPrice cBuyHealthsButton::getPriceForMissing() const
{
    const int n = getMissingLives();
    if (n >= 1 && static_cast<size_t>(n) <= m_rates.size())
        return m_rates[static_cast<size_t>(n - 1)];
    return sPrice();
}

bool cBuyHealthsButton::isLastWave() const
{
    const cGame* mission = getRunningMission();
    // Indexes start at 0, so index 9 of 10 waves is the last. The count test keeps an index of -1
    // from matching 0 - 1 when there are no waves.
    return mission && mission->getWaveCount() > 0 && mission->getCurrentWaveIndex() == mission->getWaveCount() - 1;
}

void cBuyHealthsButton::refreshLabel()
{
    if (!m_button)
        return;
    std::wstring text;
    getPriceForMissing().formatText(text);
    m_button->setText(text, 1);
}

// May be called every frame while an offer stands. Each call renews the wave and the lives noted
// for it; the part under m_shownOnce runs once, until update finds the button hidden and clears
// the flag.
void cBuyHealthsButton::show()
{
    if (!m_gameState || !getRunningMission())
        return;
    m_shownWave = currentWave();
    m_lastLives = lives();
    if (m_animator)
        m_animator->show();
    if (!m_shownOnce)
    {
        Engine::debugLog("cBuyHealthsButton: lives offered at %d", m_lastLives);
        m_labelActive = true;
        m_shownOnce = true;
        refreshLabel();
        m_showAfter.restart();
        m_showAfter.m_running = true;
    }
}

int cBuyHealthsButton::update(float dt)
{
    const cGame* mission = getRunningMission();
    if (!mission || !mission->getWorld() || !m_gameState)
        return 0;
    const int l = lives();
    if (m_displayEmitter && m_button)
    {
        const Engine::cVector2 at = m_button->getPosition() + m_displayOffset + m_position;
        m_displayEmitter->setPosition(&at);
    }
    // Lives have risen since they were last noted, so the offer is withdrawn at once.
    if (m_lastLives < l)
        reset();
    if (m_animator && m_animator->state == sSlideAnimator::kHidden)
    {
        m_shownOnce = false;
        m_labelActive = false;
        m_inPlace = false;
    }
    else if (m_animator && m_animator->state == sSlideAnimator::kShown && !m_inPlace)
    {
        m_inPlace = true;
        Engine::debugLog("cBuyHealthsButton: the button is in place, takes clicks");
    }
    // Must come before show, which overwrites m_lastLives and would hide the change. A loss from
    // 20 to 18 moves the price from m_rates[79] to m_rates[81].
    if (m_labelActive && l != m_lastLives)
        refreshLabel();
    if (m_animator)
    {
        m_animator->update(dt);
        // In the last wave the threshold doesn't count: 99 lives of 100 are enough for an offer.
        const bool lastWaveOffer = m_lastWaveMode && l < m_livesCap && m_lastWaveTimer.m_timeLeft <= 0.0f;
        if (lastWaveOffer)
            show();
        else if (l > m_livesThreshold)
            m_animator->hide();
        else
        {
            // Only a further loss renews the offer, so a button hidden by a new wave stays hidden
            // while the lives hold.
            if (m_lastLives > l)
                show();
            // show has just noted the current wave, so this hides only an offer made in another
            // one.
            if (m_shownWave != currentWave())
                m_animator->hide();
        }
    }
    // Set after the offer test above, so the last wave's offer starts with the next update at the
    // earliest.
    if (!m_lastWaveMode && isLastWave())
        m_lastWaveMode = true;
    else if (m_lastWaveMode)
    {
        if (!isLastWave())
            m_lastWaveMode = false;
        else
            m_lastWaveTimer.update(dt);
    }
    m_protection.update(dt);
    return cConfigurableGuiUnion::update(dt);
}

void cBuyHealthsButton::buyLives()
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    if (!reports || !m_gameState)
        return;
    reports->logEvent("fullfill_healths_up_100_in_game_click", 0);
    // Count and price are taken before the lives change, because both are worked out from the
    // current lives.
    const int n = getMissingLives();
    const sPrice price = getPriceForMissing();
    // A refused payment leaves the lives, the protection and the button as they were.
    if (!spendPrice(price))
        return;
    m_gameState->setLives(lives() + n);
    Engine::debugLog("cBuyHealthsButton: %d lives bought", n);
    const std::string amount = std::to_string(n);
    reports->logEventWithParams("bought_healths_to_fullfill_up_100", "amount", amount.c_str(), nullptr);
    m_protection.restart();
    m_protection.m_running = true;
    if (cExplodingManager* effects = getExplodingManager(); effects && !m_closeEffect.empty())
    {
        const Engine::cVector2 at = m_position + m_closeOffset;
        m_closeEmitter.reset(effects->createEmitter(m_closeEffect.c_str(), &at, true));
    }
    m_shownOnce = false;
    m_labelActive = false;
    if (m_animator)
        m_animator->hideNow();
    // Noted here so that update doesn't see a rise, say from 20 to 100, and call reset, which
    // would stop the protection just started.
    m_lastLives = lives();
    trackSpendPrice(price, makeIndexedName(n, "buy_lives_in_game"));
}

void cBuyHealthsButton::onPress(guiButton* widget)
{
    if (auto* self = reinterpret_cast<cBuyHealthsButton*>(widget->getData("press", &cBuyHealthsButton::onPress)))
        self->buyLives();
}

void cBuyHealthsButton::draw()
{
    if (!getPanZoom())
        return;
    // Drawn before the label test, so the closing effect still shows after the purchase has hidden
    // the button.
    if (m_closeEmitter)
        m_closeEmitter->draw(-1);
    if (!m_labelActive)
        return;
    cConfigurableGuiUnion::draw();
    // Drawn after the union, so the glow lies over the button.
    if (m_displayEmitter)
        m_displayEmitter->draw(-1);
}

// ---- cBuyStarsButton ----

cBuyStarsButton::cBuyStarsButton(int id, Engine::iXML* element) : guiCheckBox(id, element) {}

cBuyStarsButton::cBuyStarsButton(int id, Engine::iXML* element, const char* childName) : guiCheckBox(id, element, childName) {}

cBuyStarsButton::~cBuyStarsButton() = default;

bool cBuyStarsButton::setPressed(bool down)
{
    // Names guiButton on purpose: the call passes over guiCheckBox, the direct base, and so leaves
    // the check mark alone.
    return guiButton::setPressed(down);
}
