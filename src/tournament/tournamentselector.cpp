// The tournament selector: building from the layout, drawing, the frame with its clicks, the
// refresh from the tournament event manager, the standings rows, the rewards of the present place,
// the time left and the resume question.
#include "tournament/tournamentselector.h"

#include "common/apppause.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "controls/dialog.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "events/tournamenteventinfo.h"
#include "common/worldtable.h"
#include "gfx/gfxanimation.h"
#include "ui/guilist.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "signals.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"
#include "texthelpers.h"
#include "tournament/friendrow.h"
#include "tournament/rewardsdialog.h"
#include "tournament/rewardsline.h"
#include "tournament/rewardstable.h"
#include "tournament/timeleftcountdown.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentlogindialog.h"
#include "tournament/tournamentprocesseddialog.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
    const char* const kSelectorNode = "survival_selector";
    const char* const kResumeFile = "game/resume_saved_game_confirmation.xml";
    // The social-network component's logged-in state.
    constexpr int kLoggedIn = 2;

    // The selector that is laid out and on show, or null. draw and update do nothing useful for a
    // selector that is not this one, and refresh works on it rather than on its caller.
    cTournamentSelector* s_current = nullptr;

    // A null node gives null too, so a missing parent needs no check of its own at the call.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        if (node && node->getChild(name, child))
            return child;
        return nullptr;
    }

    // Brings the value into 0 to count - 1 for negative values as well: modulo(7, 5) is 2, and
    // modulo(-1, 5) has the remainder -1 and becomes 4. A count below 1 gives 0 and avoids a
    // division by zero.
    int modulo(int value, int count)
    {
        if (count < 1)
            return 0;
        const int result = value % count;
        return result < 0 ? result + count : result;
    }

    // Keeps the last two decimal digits: 7 gives "07" and 123 gives "23". The value must not be
    // negative, as its digits index the array.
    std::wstring twoDigits(int value)
    {
        static const wchar_t kDigits[] = L"0123456789";
        std::wstring text;
        text += kDigits[(value / 10) % 10];
        text += kDigits[value % 10];
        return text;
    }

    // Takes the loaded text of the text widget as a template and empties the widget.
    std::wstring takeTemplate(guiManager& gui, int id)
    {
        auto* text = dynamic_cast<guiText*>(gui.getObject(id));
        if (!text)
            return std::wstring();
        std::wstring loaded = text->getText();
        text->setText(L"");
        return loaded;
    }

    // A null manager, or an id that is absent or not a text widget, is passed over, so callers
    // need not check which texts the layout has.
    void setText(guiManager* gui, int id, const std::wstring& value)
    {
        if (!gui)
            return;
        if (auto* text = dynamic_cast<guiText*>(gui->getObject(id)))
            text->setText(value);
    }
}

cTournamentSelector::cTournamentSelector(Engine::iXML* layout) : m_layout(layout)
{
    getAppPauseSignal().connect(this, &cTournamentSelector::onAppPause);
}

cTournamentSelector::~cTournamentSelector()
{
    // Pairs with the connect in the constructor; it comes first so that no pause signal reaches a
    // selector whose members are being released.
    getAppPauseSignal().disconnect(this, &cTournamentSelector::onAppPause);
    m_gui.reset();
    if (s_current == this)
        s_current = nullptr;
    m_processedDialog.reset();
    m_rewardsDialog.reset();
    m_rankDialog.reset();
    m_loginDialog.reset();
    m_progressAnimation.reset();
    m_resumeDialog.reset();
    m_background.reset();
    m_timeLeft.reset();
}

cTournamentSelector* cTournamentSelector::getCurrent()
{
    return s_current;
}

// The refresh goes to the selector on show, so the signal has no effect while none is laid out.
void cTournamentSelector::onAppPause(std::uint32_t)
{
    refresh();
}

// Order of the rows: place, then name, then user id. The id settles equal places and names, so two
// different users never compare as equal. The casts need every item of the list to be a cFriend.
bool cTournamentSelector::lessRow(guiObject* first, guiObject* second)
{
    auto* a = static_cast<cFriend*>(first);
    auto* b = static_cast<cFriend*>(second);
    if (a->getPlace() != b->getPlace())
        return a->getPlace() < b->getPlace();
    const int names = a->getUser().name.compare(b->getUser().name);
    if (names != 0)
        return names < 0;
    return a->getUserId() < b->getUserId();
}

// The list belongs to the background dialog, not to m_gui, so without a "background" or a "list"
// element this is null and callers must check it.
guiList* cTournamentSelector::getList() const
{
    return m_background ? dynamic_cast<guiList*>(m_background->findObject(kList)) : nullptr;
}

// Makes the selector current only once its element and the manager are found. After an early
// return s_current is not set here, and update answers kBack for a selector that is not current.
void cTournamentSelector::layout()
{
    m_gui = std::make_unique<guiManager>();
    m_timeLeft = std::make_unique<cTimeLeftCountDown>();
    Engine::iXML* node = childOf(m_layout, kSelectorNode);
    if (!node)
    {
        Engine::debugLog("cTournamentSelector::layout: no \"%s\" in the layout", kSelectorNode);
        return;
    }
    if (!cTournamentEventManager::getInstance())
    {
        // Nothing to show: the selection screen goes back to the worlds at the next update.
        Engine::debugLog("cTournamentSelector::layout: no tournament event manager");
        return;
    }
    build(node);
    // Must come before the refresh, which works on s_current and would otherwise return at once.
    s_current = this;
    refresh();
}

// Builds the widgets from the layout; apart from the buttons, texts and progress animation, each
// part is made only if its element exists, so later code checks for null. Texts are built empty,
// and the refresh that follows in layout fills them.
void cTournamentSelector::build(Engine::iXML* node)
{
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    m_progressAnimation = std::make_unique<gfxAnimation2>(node, "in_progress_animation");
    m_progressAnimation->setPlaying(false);
    m_gui->add(new guiButtonEx(kBackButton, node, "btnback"));
    m_gui->add(new guiButtonEx(kShopButton, node, "btnshop"));
    m_background.reset();
    if (Engine::iXML* background = childOf(node, "background"))
    {
        m_background = std::make_unique<cDialog>(background);
        m_background->show(true);
    }
    m_gui->add(new guiText(kTitle, node, "title"));
    // The mission number is wrapped into the number of missions: number 7 with 5 missions gives
    // slot 2.
    m_missionSlot = modulo(manager->m_missionNumber, manager->m_missionsCount);
    if (Engine::iXML* particles = childOf(node, "particlesontop"))
        m_gui->add(new cParticleEffect(kParticles, particles, Engine::cVector2(0.0f, 0.0f), true));
    m_gui->add(new guiButtonEx(kPlayButton, node, "btnplaytournament"));
    m_gui->add(new guiButtonEx(kRankButton, node, "btnrank"));
    m_gui->add(new guiButtonEx(kRewardButton, node, "btnreward"));
    m_gui->add(new guiButtonEx(kLoginButton, node, "btnlogin"));
    // Hidden until a refresh finds the player without a social-network login.
    m_gui->setObjectVisible(kLoginButton, false);
    m_gui->add(new guiText(kRankText, node, "rank_text"));
    // The loaded text with its %rank placeholder is kept here, because the widget's own text is
    // overwritten at each refresh and the placeholder would be lost.
    m_rankTemplate = takeTemplate(*m_gui, kRankText);
    m_gui->add(new guiText(kRankNameText, node, "rank_name_text"));
    m_rankNameTemplate = takeTemplate(*m_gui, kRankNameText);
    m_gui->add(new guiText(kTimeLeftText, node, "time_left_text"));
    m_timeTemplate = takeTemplate(*m_gui, kTimeLeftText);

    m_loginDialog.reset();
    if (Engine::iXML* login = childOf(node, "login_dialog"))
        m_loginDialog = std::make_unique<cLoginDialog>(login);
    m_processedDialog.reset();
    if (Engine::iXML* processed = childOf(node, "processed_dialog"))
        m_processedDialog = std::make_unique<cProcessedDialog>(processed);
    m_rankDialog.reset();
    if (Engine::iXML* rank = childOf(node, "rank_dialog"))
    {
        m_rankDialog = std::make_unique<cDialog>(rank);
        m_rankDialog->setLeftCallback(&cTournamentSelector::hideRankDialog, this);
        m_rankDialog->setRightCallback(&cTournamentSelector::hideRankDialog, this);
    }
    m_rewardsDialog.reset();
    if (Engine::iXML* rewards = childOf(node, "reward_dialog"))
    {
        m_rewardsDialog = std::make_unique<cRewardsDialog>(rewards);
        m_rewardsDialog->setLeftCallback(&cTournamentSelector::hideRewardsDialog, this);
        m_rewardsDialog->setRightCallback(&cTournamentSelector::hideRewardsDialog, this);
    }
    if (Engine::iXML* list = childOf(node, "list"))
    {
        // Inside the background, the list is drawn and gets its input with that dialog, which is
        // why update also calls the background's processInput.
        if (m_background)
            m_background->addObject(new guiList(kList, list));
        else
            Engine::debugLog("cTournamentSelector::layout: the standings list has no \"background\"");
    }
    // Only the element is kept; refreshStandings builds a row from it for each new participant, so
    // the layout must stay alive as long as the selector is in use.
    m_friendTemplate = childOf(node, "friend");
    if (Engine::iXML* line = childOf(node, "rewardsline"))
    {
        auto* widget = new cRewardsLine(kRewardsLine, line);
        m_gui->add(widget);
        widget->clearRewards();
        widget->arrange();
    }
    if (Engine::iXML* table = childOf(node, "rewardstable"))
    {
        auto* widget = new cRewardsTable(kRewardsTable, table);
        m_gui->add(widget);
        widget->clearRewards();
        widget->arrange();
    }
}

// Afterwards refresh and draw do nothing and update answers kBack, until layout is called again.
// The dialogs and the background are kept.
void cTournamentSelector::close()
{
    m_gui.reset();
    if (s_current == this)
        s_current = nullptr;
}

void cTournamentSelector::draw()
{
    if (!cTournamentEventManager::getInstance())
        return;
    // A new screen size rebuilds everything from the layout. s_current is cleared first, so if
    // layout gives up, the check below stops the drawing. A closed selector has no m_gui and is
    // not rebuilt here.
    if (isScreenSizeChanged() && m_gui)
    {
        m_gui.reset();
        if (s_current == this)
            s_current = nullptr;
        layout();
    }
    if (s_current != this)
        return;
    // The login dialog takes the whole screen: nothing of the selector is drawn behind it.
    if (m_loginDialog && m_loginDialog->isShown())
    {
        m_loginDialog->draw();
        return;
    }
    if (m_background)
        m_background->draw();
    if (m_gui)
        m_gui->draw();
    if (m_progressAnimation && m_progressAnimation->isPlaying())
        m_progressAnimation->render();
    // Needs no isShown check like the other dialogs: it exists only while the question is open,
    // and update resets it once answered or cancelled.
    if (m_resumeDialog)
        m_resumeDialog->draw();
    if (m_rankDialog && m_rankDialog->isShown())
        m_rankDialog->draw();
    if (m_rewardsDialog && m_rewardsDialog->isShown())
        m_rewardsDialog->draw();
}

// Brings the selector on show up to date with the manager. Without a player it only opens the
// login dialog and leaves the rest as it was; otherwise it sets the buttons, the mission slot and
// then the standings.
void cTournamentSelector::refresh()
{
    cTournamentSelector* self = s_current;
    if (!self || !self->m_gui)
        return;
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    if (!manager)
        return;
    if (!manager->hasPlayer())
    {
        if (self->m_loginDialog)
            self->m_loginDialog->show(true);
        return;
    }
    guiManager& gui = *self->m_gui;
    // This only shows the button; hiding it again is left to update, once the login has gone
    // through.
    if (cFacebookComponent::getLoginState() != kLoggedIn)
        gui.setObjectVisible(kLoginButton, true);
    if (guiList* list = self->getList())
        list->setVisible(true);
    gui.setObjectEnabled(kPlayButton, true);
    gui.setObjectVisible(kRankText, true);
    // The slot is already wrapped while the manager's number is not, so a number past the count
    // differs each time and just yields the same slot again.
    if (manager->m_missionNumber != self->m_missionSlot)
        self->setMissionSlot(manager->m_missionNumber);
    self->refreshStandings();
}

// Without a manager the count is taken as 1, which makes the slot 0.
void cTournamentSelector::setMissionSlot(int slot)
{
    const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    m_missionSlot = modulo(slot, manager ? manager->m_missionsCount : 1);
}

// Matches the list to the manager's ranking: rows of users who left go, known users are updated in
// place, and new ones get a row. Then come the rank texts, the rewards of the player's place, and
// the sorting.
void cTournamentSelector::refreshStandings()
{
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    if (!manager || !m_gui)
        return;
    std::vector<sTournamentUser> standings;
    int playerId = 0;
    manager->getRanking(standings, playerId);
    // The animation plays for as long as there are no standings to show.
    if (m_progressAnimation)
        m_progressAnimation->setPlaying(standings.empty());

    if (guiList* list = getList())
    {
        // Rows and participants are matched by user id through lookups: a party is as large as
        // the server says.
        std::unordered_set<int> standing;
        for (const sTournamentUser& entry : standings)
            standing.insert(entry.uid);
        // Runs from the end, so that removing a row does not shift the ones still to be visited.
        for (int i = static_cast<int>(list->getItemCount()) - 1; i >= 0; --i)
        {
            auto* row = static_cast<cFriend*>(list->getItem(i));
            if (standing.count(row->getUserId()) == 0)
                list->removeItem(row);
        }
        // The first row of each user id, as the rows stand.
        std::unordered_map<int, cFriend*> rows;
        for (size_t i = 0; i < list->getItemCount(); ++i)
        {
            auto* row = static_cast<cFriend*>(list->getItem(static_cast<int>(i)));
            rows.emplace(row->getUserId(), row);
        }
        for (const sTournamentUser& entry : standings)
        {
            const bool isPlayer = entry.uid == playerId;
            const auto found = rows.find(entry.uid);
            cFriend* row = found == rows.end() ? nullptr : found->second;
            if (row)
            {
                row->setUser(entry);
                row->setIsPlayer(isPlayer);
                row->setPlace(entry.place);
                row->setScore(entry.score);
                continue;
            }
            // Without a row template new participants are left out, while rows that already exist
            // are still updated above.
            if (!m_friendTemplate)
                continue;
            row = new cFriend(static_cast<int>(list->getItemCount()) + 1, m_friendTemplate, entry.uid, entry.urank, entry.uscore,
                              entry.user, entry.score, isPlayer);
            row->setPlace(entry.place);
            list->addItem(row);
            // Entered at once, so that a user id repeated in the standings updates this row
            // instead of adding a second one.
            rows.emplace(entry.uid, row);
        }
    }

    const int rank = manager->m_player.rank;
    std::wstring rankText = m_rankTemplate;
    Engine::replaceAllWide(rankText, L"%rank", std::to_wstring(rank));
    setText(m_gui.get(), kRankText, rankText);
    std::wstring rankName = m_rankNameTemplate;
    Engine::replaceAllWide(rankName, L"%rank", manager->getRankName(rank));
    setText(m_gui.get(), kRankNameText, rankName);

    // Places count from 1 and the rewards table from 0: place 3 reads index 2. A place of 0 is
    // held at 0 rather than becoming -1, and so is a player missing from the standings.
    int placeIndex = 0;
    for (const sTournamentUser& entry : standings)
        if (entry.uid == playerId)
        {
            placeIndex = std::max(entry.place - 1, 0);
            break;
        }
    // Indexed by reward kind: 0 stars, 2 coins, 3 the rank step and 4 to 9 the six supplies. Kind
    // 1 stays 0 and setRewardItems does not read it.
    int counts[10] = {};
    // A player without a score has earned nothing yet, so the counts stay 0, in line with the rule
    // for finished tournaments.
    if (manager->m_player.score >= 1)
    {
        const sTournamentReward reward = manager->getReward(manager->m_tournamentType, rank, placeIndex);
        counts[0] = reward.stars;
        counts[2] = reward.coins;
        counts[3] = reward.rangUp;
        for (int kind = 0; kind < 6; ++kind)
            counts[4 + kind] = reward.supply[kind];
    }
    setRewardItems(counts);

    if (guiList* list = getList())
    {
        // Sorting has to wait until the rows have their new places, because lessRow compares them.
        list->sortItems(&cTournamentSelector::lessRow);
        list->updateScroll();
        std::string names;
        int playerScore = 0;
        for (size_t i = 0; i < list->getItemCount(); ++i)
        {
            const auto* row = static_cast<const cFriend*>(list->getItem(static_cast<int>(i)));
            names += (i ? ", " : "") + row->getUser().name + (row->isPlayer() ? " (player)" : "");
            if (row->isPlayer())
                playerScore = row->getScore();
        }
        Engine::debugLog("tournament selector: %d rows: %s; rank %d, place index %d, reward stars %d, player score %d",
                         static_cast<int>(list->getItemCount()), names.c_str(), rank, placeIndex, counts[0], playerScore);
    }
}

// Splits the counts between two widgets: stars, coins and the rank step go to the line, the
// supplies to the table. Both are cleared first so that no earlier reward remains, and arranged
// after the last one is set. m_gui must exist.
void cTournamentSelector::setRewardItems(const int (&counts)[10])
{
    if (auto* line = dynamic_cast<cRewardsLine*>(m_gui->getObject(kRewardsLine)))
    {
        line->clearRewards();
        line->setReward(0, counts[0], false);
        line->setReward(2, counts[2], false);
        line->setReward(3, counts[3], true);
        line->arrange();
    }
    if (auto* table = dynamic_cast<cRewardsTable*>(m_gui->getObject(kRewardsTable)))
    {
        table->clearRewards();
        for (int type = 4; type <= 9; ++type)
            table->setReward(type, counts[type], false);
        table->arrange();
    }
}

// Days are folded into the hours: 2 days, 5 hours, 7 minutes and 9 seconds give 2 * 24 + 5 = 53,
// shown as 53:07:09. The hours have two digits, so from 100 on only the last two are kept.
void cTournamentSelector::updateTimeLeft()
{
    if (!m_timeLeft)
        return;
    const cTimeLeftCountDown::sTimeLeft left = m_timeLeft->getTimeLeft();
    const std::wstring time = twoDigits((left.days * 24 + left.hours) % 100) + L":" + twoDigits(left.minutes) + L":" +
                              twoDigits(left.seconds);
    std::wstring text = m_timeTemplate;
    Engine::replaceAllWide(text, L"%time", time);
    auto* widget = m_gui ? dynamic_cast<guiText*>(m_gui->getObject(kTimeLeftText)) : nullptr;
    // Logged only when the shown text is about to change, so an unchanged time does not fill the
    // log.
    if (widget && widget->getText() != text)
        Engine::debugLog("tournament selector: time left %s", Engine::wideToUtf8(time).c_str());
    setText(m_gui.get(), kTimeLeftText, text);
}

// The left answer keeps the saved mission and the right one deletes it. Both hide the dialog, and
// update then starts the mission.
void cTournamentSelector::askResume()
{
    m_resumeDialog = std::make_unique<cDialog>(kResumeFile);
    m_resumeDialog->setLeftCallback(&cTournamentSelector::resumeSavedGame, this);
    m_resumeDialog->setRightCallback(&cTournamentSelector::discardSavedGame, this);
    // Without its layout the question resumes: its other answer drops the saved mission.
    m_resumeDialog->setMissingLayoutAnswer(1);
    m_resumeDialog->show(true);
}

void cTournamentSelector::showRankDialog()
{
    if (m_rankDialog)
        m_rankDialog->show(true);
}

void cTournamentSelector::reloadListItems()
{
    if (guiList* list = getList())
        for (size_t i = 0; i < list->getItemCount(); ++i)
            list->getItem(static_cast<int>(i))->reload();
}

// The data pointer is the selector itself, handed over with the callback in build; the left and
// right answers both come here.
void cTournamentSelector::hideRankDialog(void* data)
{
    auto* self = static_cast<cTournamentSelector*>(data);
    if (self->m_rankDialog)
        self->m_rankDialog->show(false);
}

void cTournamentSelector::hideRewardsDialog(void* data)
{
    auto* self = static_cast<cTournamentSelector*>(data);
    if (self->m_rewardsDialog)
        self->m_rewardsDialog->show(false);
}

// Leaves the save where it is, so the mission that update starts next finds it.
void cTournamentSelector::resumeSavedGame(void* data)
{
    auto* self = static_cast<cTournamentSelector*>(data);
    if (self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

// The save is deleted here, before update starts the mission, so that the battle begins anew.
void cTournamentSelector::discardSavedGame(void* data)
{
    auto* self = static_cast<cTournamentSelector*>(data);
    deleteMissionSave();
    if (self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

// One frame of the selector; the result tells the caller whether to stay, go back, open the shop
// or start the mission. An open dialog takes the input and returns early, so the order of the
// checks decides which one is served, and the buttons come last.
int cTournamentSelector::update(float dt)
{
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    // Without a manager (or laid out without its element) there is nothing to choose here.
    if (!manager || s_current != this || !m_gui)
        return kBack;
    if (m_progressAnimation && m_progressAnimation->isPlaying())
        m_progressAnimation->update(dt);
    if (m_loginDialog && m_loginDialog->isShown())
    {
        if (m_loginDialog->processInput(dt))
        {
            // Closed without a player: the refresh would only open it again, so the player
            // goes back to the worlds.
            if (!manager->hasPlayer())
                return kBack;
            refresh();
        }
        return kStay;
    }
    // Placed before the resume, rank and rewards dialogs, so that the clock keeps running behind
    // them; the login dialog above does stop it.
    if (m_timeLeft && m_timeLeft->update(dt))
        updateTimeLeft();
    if (m_resumeDialog)
    {
        // The back key cancels the question: the selector stays and so does the saved mission
        // (its buttons answer it: resume, or a new battle that drops the save).
        if (isBackPressed())
        {
            // Cleared because the press has been used up by closing the question.
            clearBackPressed();
            Engine::debugLog("tournament selector: the resume question is closed, the save is kept");
            m_resumeDialog.reset();
            return kStay;
        }
        if (m_resumeDialog->processInput(dt))
        {
            // Either answer starts the mission; the callbacks differ only in whether the save
            // still exists.
            m_resumeDialog.reset();
            return kStartMission;
        }
        return kStay;
    }
    if (m_rankDialog && m_rankDialog->isShown())
    {
        m_rankDialog->processInput(dt);
        return kStay;
    }
    if (m_rewardsDialog && m_rewardsDialog->isShown())
    {
        m_rewardsDialog->processInput(dt);
        return kStay;
    }
    // Visible but disabled means the button was clicked and a login is under way, since
    // clickedCommand disables it. Once the component reports the login, the button goes and the
    // standings are refreshed.
    if (guiObject* login = m_gui->getObject(kLoginButton))
        if (login->isVisible() && !login->isEnabled() && cFacebookComponent::getLoginState() == kLoggedIn)
        {
            login->setVisible(false);
            refresh();
        }
    if (isBackPressed())
        return kStay;
    if (m_processedDialog && m_processedDialog->isConfirmed())
        return kBack;
    // Opened once: when the dialog is already enabled, the update carries on below, and its
    // confirmation is caught by the check above in a later frame.
    if (manager->m_processing && m_processedDialog && !m_processedDialog->isEnabled())
    {
        m_processedDialog->show();
        return kStay;
    }
    const int command = m_gui->update(dt);
    if (m_background)
        m_background->processInput(dt);
    return clickedCommand(command);
}

// Turns a clicked widget's id into the selector's answer. The manager is used unchecked, because
// update has already returned when there is none.
int cTournamentSelector::clickedCommand(int command)
{
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    switch (command)
    {
    case kPlayButton:
    {
        // The tournament battle: its flag, the tournament world and the mission, as every way
        // into it sets them.
        if (cGameState* state = getGameState())
        {
            // Set before the save is looked at, so the state is ready both for starting at once
            // and for starting after the resume question.
            state->setTournamentBattle(true);
            state->setCurrentWorld(getWorldIndex(manager->getWorldNumber()));
            state->setCurrentMission(m_missionSlot);
            Engine::debugLog("tournament selector: play world %d (index %d), mission %d", manager->getWorldNumber(),
                             state->getCurrentWorld(), m_missionSlot);
        }
        if (hasMissionSave())
        {
            // Only a save of this very world and mission is worth asking about. One of another
            // battle is deleted below without a question, and the mission starts at once.
            if (isMissionSaveOf(manager->getWorldNumber(), m_missionSlot))
            {
                askResume();
                return kStay;
            }
            deleteMissionSave();
        }
        return kStartMission;
    }
    case kRankButton:
        showRankDialog();
        return kStay;
    case kRewardButton:
        if (m_rewardsDialog)
        {
            // Place index 0 is the first place: the dialog shows what winning at the player's rank
            // brings, whatever the present place is.
            m_rewardsDialog->setRewards(manager->getReward(manager->m_tournamentType, manager->m_player.rank, 0));
            m_rewardsDialog->show(true);
        }
        return kStay;
    case kBackButton:
        return kBack;
    case kShopButton:
        return kShop;
    case kLoginButton:
        manager->authorize(false);
        // Prevents a second request while the first is running, and is also the sign by which
        // update recognises a login under way.
        m_gui->setObjectEnabled(kLoginButton, false);
        return kStay;
    default:
        return kStay;
    }
}
