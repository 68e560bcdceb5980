// The browser's feed dialog and group page, and the settings they are made from.
#include "social/desktopsharing.h"

#include "config/settings.h"
#include "debug.h"
#include "engine/engine.h"
#include "net/query.h"

#include <utility>
#include <vector>

namespace
{
    const char* const kSection = "social";

    // The setting's text, or the fallback when it is missing or empty. The fallbacks lie on
    // reserved hosts: a build that sets nothing reaches no real service.
    std::string setting(const char* key, const char* fallback)
    {
        std::string value;
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->getString(kSection, key, value);
        return value.empty() ? std::string(fallback) : value;
    }

    // Opens the address through the engine when online; offline the engine raises its
    // no-internet signal. False when offline or when there is no engine to ask.
    bool openInBrowser(const std::string& url)
    {
        Engine::iEngine* engine = Engine::iEngine::getInstance();
        if (!engine)
        {
            Engine::debugLog("(WW) Social sharing: no engine to open the browser with; nothing opened");
            return false;
        }
        return engine->openUrl(url, false);
    }
}

std::string cDesktopSharing::feedUrl()
{
    const std::vector<std::pair<std::string, std::string>> query = {
        {"app_id", setting("app_id", "100000000000042")},
        {"link", setting("link", "https://developers.social.example/docs/dialogs/")},
        {"picture", ""},
        {"name", "Quillmarch"},
        {"caption", "Quillmarch"},
        {"description", "I play Quillmarch!"},
        {"redirect_uri", setting("redirect_uri", "https://www.quillmarch.example/social/")},
    };
    return setting("feed_origin", "https://www.social.example") + "/dialog/feed?" + Engine::buildQuery(query);
}

void cDesktopSharing::openFeedDialog(const FeedCallback& callback)
{
    if (openInBrowser(feedUrl()) && callback)
        callback(1);
}

void cDesktopSharing::likeGroupPage(const GroupPageCallback& callback)
{
    if (m_groupLikeState == 2)
        return;
    openInBrowser(setting("group_page", "https://www.social.example/quillmarch"));
    ++m_groupLikeCount;
    m_groupLikeState = 2;
    if (callback)
        callback();
}

cDesktopSharing& cDesktopSharing::program()
{
    static cDesktopSharing s_sharing;
    return s_sharing;
}

void openFeedDialog(const FeedCallback& callback)
{
    cDesktopSharing::program().openFeedDialog(callback);
}

void shareFeed(const std::string&, const std::string&, const FeedCallback& callback)
{
    openFeedDialog(callback);
}

void shareFeedSimple(int, const FeedCallback& callback)
{
    openFeedDialog(callback);
}

void likeGroupPage(const GroupPageCallback& callback)
{
    cDesktopSharing::program().likeGroupPage(callback);
}

int getGroupLikeState()
{
    return cDesktopSharing::program().getGroupLikeState();
}

int getGroupLikeCount()
{
    return cDesktopSharing::program().getGroupLikeCount();
}
