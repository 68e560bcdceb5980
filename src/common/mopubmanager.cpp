// The video-ad manager without a video provider.
#include "common/mopubmanager.h"

#include "common/reward.h"
#include "common/xmldocuments.h"

#include "convert.h"
#include "xml/xml.h"

cMopubManager::cMopubManager()
{
    Engine::iXML* document = openDataXml("common/mopub_manager.xml");
    if (!document)
        return;
    m_currency = 0;
    wstringToInt(m_currency, document->getAttribute("currency"));
    wstringToInt(m_countReward, document->getAttribute("count_reward"));
    wstringToFloat(m_countLives, document->getAttribute("count_lives"));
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
