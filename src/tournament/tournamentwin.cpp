// The tournament reward dialog: its layout, the reward lines, the share box, the payment and the
// sharing bonus.
#include "tournament/tournamentwin.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "config/stringmanager.h"
#include "controls/suppliescontrol.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "social/desktopsharing.h"
#include "textencoding.h"
#include "texthelpers.h"
#include "tournament/rewardsline.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentreward.h"
#include "tournament/tournamentrewardmarks.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace
{
    // A share's bonus: ten times the reward's stars at most.
    constexpr int kMostSocialPercent = 1000;

    const char* const kShareTitle = "Quillmarch 4";
    // Kinds 0 to 5 index the record's supply array, the slots from kFirstSupply in the second
    // reward line and the game's supply kinds alike, so the order has to be the same in all three.
    constexpr int kSupplyRewards = 6;

    // Widget ids within this dialog. kShare is also the value processInput compares with m_result
    // to tell a click on the share box from a result that ends the dialog.
    enum
    {
        kShare = 1000,
        kLine1 = 1001,
        kLine2 = 1002,
        kNewRank = 1003,
        kNewRankName = 1004,
        kParticles = 1005,
    };

    std::wstring lookUp(const std::wstring& key)
    {
        // Without a string manager the key itself is shown, so a text never turns empty for that
        // reason.
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // The translated name of the rank; empty without a tournament.
    std::wstring rankName(int rank)
    {
        const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
        const std::wstring key = manager ? manager->getRankName(rank) : std::wstring();
        return key.empty() ? key : lookUp(key);
    }

    // The percentage of the stars, truncated; none for a negative reward or percentage, and
    // within the int range whatever a damaged record or layout holds.
    int socialBonus(int percent, int stars)
    {
        if (percent <= 0 || stars <= 0)
            return 0;
        // 25 percent of 30 stars is 7.5 and gives 7. The limit is applied while the value is still
        // a double: 1000 percent of a huge star count exceeds the int range, and converting such a
        // value to int is undefined.
        return static_cast<int>(std::min(percent / 100.0 * stars, static_cast<double>(INT_MAX)));
    }

    // The text widget from the child, its loaded text kept as the template and shown with every
    // "%rank" replaced.
    void addRankText(cDialog& dialog, int id, Engine::iXML* root, const char* name, std::wstring& kept, const std::wstring& rank)
    {
        auto* text = new guiText(id, root, name);
        dialog.getGui().add(text);
        // The template is stored before the replacement; afterwards the "%rank" mark is gone from
        // the shown text.
        kept = text->getText();
        std::wstring shown = kept;
        Engine::replaceAllWide(shown, L"%rank", rank);
        text->setText(shown);
    }
}

cTournamentWin::cTournamentWin(Engine::iXML* layout, sTournamentEventData data)
    : m_data(std::move(data))
{
    // When the element is missing, the share box and main line pointers stay null and the bonus
    // stays 0, which the later methods allow for.
    Engine::iXML* root = findXmlChild(layout, "tournament_win");
    if (!root)
    {
        Engine::debugLog("(EE) cTournamentWin, no \"tournament_win\" layout: the reward is paid on the first input step");
        return;
    }
    load(root);

    int percent = 0;
    wstringToIntWithin(percent, root->getAttribute("social_percent_bonus"), 0, kMostSocialPercent);
    // Computed before the reward lines are built, because the main line shows this amount.
    m_socialBonus = socialBonus(percent, m_data.reward.stars);

    if (Engine::iXML* particles = findXmlChild(root, "particlesontop"))
        m_gui->add(new cParticleEffect(kParticles, particles, Engine::cVector2(0.0f, 0.0f), true));
    if (Engine::iXML* share = findXmlChild(root, "btnshare"))
    {
        // The box has to exist and be ticked before the main line is filled: isShared() is false
        // while the pointer is null, and the line would then open with a bonus of 0.
        m_shareBox = new guiCheckBox(kShare, root, "btnshare");
        m_shareBox->setState(1);
        m_gui->add(m_shareBox);
        if (Engine::iXML* message = findXmlChild(share, "message"))
            m_body = lookUp(message->getAttribute("body"));
    }
    if (Engine::iXML* line = findXmlChild(root, "rewardsline1"))
    {
        m_mainLine = new cRewardsLine(kLine1, line);
        m_gui->add(m_mainLine);
        m_mainLine->clearRewards();
        m_mainLine->setReward(cRewardsLine::kStars, m_data.reward.stars, false);
        m_mainLine->setReward(cRewardsLine::kCoins, m_data.reward.coins, false);
        m_mainLine->setReward(cRewardsLine::kRankRise, m_data.reward.rangUp, true);
        m_mainLine->setReward(cRewardsLine::kShareBonus, isShared() ? m_socialBonus : 0, false);
        m_mainLine->arrange();
    }
    if (Engine::iXML* line = findXmlChild(root, "rewardsline2"))
    {
        // Only a local pointer is needed, since the supplies do not change while the dialog is
        // open; the main line is kept as a member because the share box updates it.
        auto* supplies = new cRewardsLine(kLine2, line);
        m_gui->add(supplies);
        supplies->clearRewards();
        for (int i = 0; i < kSupplyRewards; ++i)
            supplies->setReward(cRewardsLine::kFirstSupply + i, m_data.reward.supply[i], false);
        supplies->arrange();
    }
    const int newRank = getNewRank();
    addRankText(*this, kNewRank, root, "new_rank", m_newRankTemplate, std::to_wstring(newRank));
    addRankText(*this, kNewRankName, root, "new_rank_name", m_newRankNameTemplate, rankName(newRank));

    m_gui->setOffset(m_position);
    // The constructor pays nothing, so the logged totals are those before the reward.
    const cGameState* state = getGameState();
    Engine::debugLog("cTournamentWin: %d stars, %d coins, rank %+d, sharing adds %d; the player has %d stars and %d coins",
                     m_data.reward.stars, m_data.reward.coins, m_data.reward.rangUp, m_socialBonus, state ? state->getStars() : 0,
                     state ? state->getCoins() : 0);
}

cTournamentWin::~cTournamentWin() = default;

int cTournamentWin::getNewRank() const
{
    // A rise lowers the number, with 1 as the best rank: rank 5 with a rise of 2 gives 3, and rank
    // 2 with a rise of 4 gives -2, which is raised to 1. The wider type keeps the subtraction from
    // overflowing on extreme values.
    const long long rank = static_cast<long long>(m_data.urank) - m_data.reward.rangUp;
    return static_cast<int>(std::clamp<long long>(rank, 1, cTournamentEventManager::kRanks));
}

bool cTournamentWin::isShared() const
{
    return m_shareBox && m_shareBox->isChecked();
}

bool cTournamentWin::processInput(float dt)
{
    // Once closed, every further call reports the end again without reaching close(), so the bonus
    // and the post happen once.
    if (m_closed)
        return true;
    cDialog::processInput(dt);
    if (m_result == 0)
        return false;
    // Toggling the box only changes the amount shown and keeps the dialog open; the bonus is paid
    // in close(), by the state of the box at that moment.
    if (m_result == kShare)
    {
        Engine::debugLog("cTournamentWin: the share box is %s, sharing adds %d", isShared() ? "ticked" : "unticked", isShared() ? m_socialBonus : 0);
        if (m_mainLine)
        {
            m_mainLine->setReward(cRewardsLine::kShareBonus, isShared() ? m_socialBonus : 0, false);
            m_mainLine->arrange();
        }
        return false;
    }
    close();
    show(false);
    return true;
}

bool cTournamentWin::takeReward(const std::string& paidMark)
{
    // close() calls this again without a mark; that call pays nothing and returns the outcome of
    // the first save.
    if (m_rewardTaken)
        return m_rewardKept;
    m_rewardTaken = true;
    cGameState* state = getGameState();
    if (!state)
    {
        Engine::debugLog("(EE) cTournamentWin, no game state: the reward was not paid");
        return false;
    }
    const sTournamentReward& reward = m_data.reward;
    // Currency 2 is coins and 1 is stars; the sharing bonus in close() uses 1 as well.
    state->addCurrency(2, payable(reward.coins));
    state->addCurrency(1, payable(reward.stars));
    // With a stock of INT_MAX - 3 and a reward of 10, only 3 units are added. A negative stock
    // counts as 0 in that sum, as subtracting it from INT_MAX would overflow.
    for (int kind = 0; kind < kSupplyRewards; ++kind)
    {
        if (!cSuppliesControl::isSupplyAvailable(kind))
            unlockSupply(kind);
        // A stock never wraps over the int range.
        addSupplies(kind, std::min(payable(reward.supply[kind]), INT_MAX - std::max(getSupplyCount(kind), 0)));
    }
    // The payment's mark goes into the same write as the reward: the profile holds both or
    // neither.
    if (!paidMark.empty())
        markTournamentRewardPaid(paidMark);
    m_rewardKept = state->save();
    Engine::debugLog("cTournamentWin: the reward is paid, %d stars and %d coins now%s", state->getStars(), state->getCoins(),
                     m_rewardKept ? "" : "; (WW) the profile was not written");
    return m_rewardKept;
}

void cTournamentWin::close()
{
    m_closed = true;
    // Does the payment only if nobody has called takeReward before.
    takeReward();
    // Read once, so that the bonus and the post follow the same answer.
    const bool shared = isShared();
    cGameState* state = getGameState();
    if (state && shared)
    {
        // The reward's save may have happened when the dialog opened, so the bonus needs a save of
        // its own.
        state->addCurrency(1, m_socialBonus);
        state->save();
    }
    if (state)
        Engine::debugLog("cTournamentWin: closed, %d stars and %d coins now (shared: %d)", state->getStars(), state->getCoins(), shared ? 1 : 0);
    if (!shared)
        return;
    // Works on a copy, leaving the loaded message with its marks. The rank name is that of the
    // rank after the rise, matching what the dialog shows.
    std::wstring body = m_body;
    Engine::replaceAllWide(body, L"%place", std::to_wstring(m_data.place));
    Engine::replaceAllWide(body, L"%rank_name", rankName(getNewRank()));
    // The callback is empty: the bonus is already paid by now and does not depend on how the post
    // turns out.
    shareFeed(kShareTitle, Engine::wideToUtf8(body), FeedCallback());
}

void cTournamentWin::show(bool shown)
{
    m_shown = shown;
}
