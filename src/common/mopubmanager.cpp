// The video-ad manager without a video provider.
#include "common/mopubmanager.h"

#include "common/reward.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

cMopubManager::cMopubManager()
{
    Engine::iXML* document = openDataXml("common/mopub_manager.xml");
    if (!document)
        return;
    m_currency = 0;
    // The reward's kind (1 stars, 2 coins; another pays nothing) and its amount.
    wstringToIntWithin(m_currency, document->getAttribute("currency"), 0, 2);
    wstringToIntWithin(m_countReward, document->getAttribute("count_reward"), 0, readRanges::kMostAmount);
    wstringToFloatWithin(m_countLives, document->getAttribute("count_lives"), 0.0f, static_cast<float>(readRanges::kMostAmount));
    releaseXml(document);
}

bool cMopubManager::showVideo(const std::string&)
{
    return true;
}

void cMopubManager::giveReward()
{
    addReward(m_currency, m_countReward, true);
}
