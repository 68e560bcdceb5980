// The rewards dialog: a place's stars, coins and rank rise on one line, its supplies on another.
#include "tournament/rewardsdialog.h"

#include "tournament/rewardsline.h"
#include "tournament/tournamentreward.h"
#include "xml/xml.h"

// Builds a dialog with up to two reward lines from its layout and fills them from one tournament
// reward. Each line found in the layout is registered under its own command, which getLine later
// uses to find it again. Both lines start out cleared, so no reward shows until setRewards runs.
cRewardsDialog::cRewardsDialog(Engine::iXML* element)
{
    if (!element)
        return;
    load(element);
    const std::pair<const char*, int> lines[] = {{"rewardsline1", kFirstLine}, {"rewardsline2", kSecondLine}};
    for (const auto& [name, command] : lines)
    {
        Engine::iXML* child = nullptr;
        if (!element->getChild(name, child) || !child)
            continue;
        cRewardsLine* line = new cRewardsLine(command, child);
        addObject(line);
        line->clearRewards();
        line->arrange();
    }
}

cRewardsLine* cRewardsDialog::getLine(int command)
{
    // The cast also gives null when the object under that command is not a reward line.
    return dynamic_cast<cRewardsLine*>(findObject(command));
}

void cRewardsDialog::setRewards(const sTournamentReward& reward)
{
    if (cRewardsLine* line = getLine(kFirstLine))
    {
        line->clearRewards();
        line->setReward(cRewardsLine::kStars, reward.stars, false);
        line->setReward(cRewardsLine::kCoins, reward.coins, false);
        line->setReward(cRewardsLine::kRankRise, reward.rangUp, true);
        line->arrange();
    }
    if (cRewardsLine* line = getLine(kSecondLine))
    {
        line->clearRewards();
        // Supply types are consecutive, so supply[2] goes to the item of type kFirstSupply + 2.
        for (int supply = 0; supply < 6; ++supply)
            line->setReward(cRewardsLine::kFirstSupply + supply, reward.supply[supply], false);
        line->arrange();
    }
}
