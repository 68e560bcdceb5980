// The tweet page's address and its opening, and the desktop's session operations.
#include "social/tweetlinks.h"

#include "config/settings.h"
#include "debug.h"
#include "engine/engine.h"
#include "net/query.h"

namespace
{
    // Builds the address of a tweet page from a text, a hashtag and a link, and has the engine
    // open it. The hashtag and link live in one static record that starts empty, so
    // setTweetSettings or setDefaultTweetSettings has to run before the first address is built.
    // The share functions go through openTweetIntent, which calls makeTweetUrl at that moment and
    // so uses the settings then in force. The session flag is separate state that starts at 1 and
    // is cleared by endSocialSession.
    const char* const kSection = "social";
    const char* const kDefaultShareUrl = "https://www.quillmarch.example/";
    const char* const kDefaultTweetOrigin = "https://twitter.example";

    struct sTweetSettings
    {
        std::string link;
        std::string hashtag;
    };

    sTweetSettings& tweetSettings()
    {
        static sTweetSettings s_settings;
        return s_settings;
    }

    int& socialSessionFlag()
    {
        static int s_flag = 1;
        return s_flag;
    }

    std::string setting(const char* key, const char* fallback)
    {
        std::string value;
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->getString(kSection, key, value);
        // An empty value counts as unset, so the fallback also covers a missing settings object.
        return value.empty() ? std::string(fallback) : value;
    }
}

void setTweetSettings(const char* link, const char* hashtag)
{
    // A std::string cannot be assigned from a null pointer, so null is stored as empty text.
    tweetSettings().link = link ? link : "";
    tweetSettings().hashtag = hashtag ? hashtag : "";
}

void setDefaultTweetSettings()
{
    setTweetSettings(setting("share_url", kDefaultShareUrl).c_str(), "Quillmarch");
}

std::string makeTweetUrl(const char* text)
{
    const sTweetSettings& settings = tweetSettings();
    std::string tweet;
    bool hasLink = false;
    if (text)
    {
        tweet = text;
        if (tweet.find("#" + settings.hashtag) == std::string::npos)
            tweet += " #" + settings.hashtag;
        // An empty link is found at position 0 and so counts as present. With hashtag "Quillmarch"
        // and link "L", the text "Hi" becomes "Hi #Quillmarch L".
        hasLink = tweet.find(settings.link) != std::string::npos;
    }
    else
        tweet = " #" + settings.hashtag;
    if (!hasLink)
        tweet += " " + settings.link;
    // The whole text is encoded (a name from the server may hold "&" or "?"), not only "#".
    return setting("tweet_origin", kDefaultTweetOrigin) + "/intent/tweet?text=" + Engine::percentEncode(tweet);
}

void openTweetIntent(const char* text, const TweetCallback& callback)
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    if (!engine)
    {
        Engine::debugLog("(WW) openTweetIntent: no engine to open the browser with; nothing opened");
        return;
    }
    // Calling an empty std::function throws, hence the test of callback; it comes second, so the
    // page is opened with or without one.
    if (engine->openUrl(makeTweetUrl(text), false) && callback)
        callback(1);
}

void shareDefaultTweet(const TweetCallback& callback)
{
    openTweetIntent(nullptr, callback);
}

void shareTweet(const char* text, const TweetCallback& callback)
{
    openTweetIntent(text, callback);
}

void shareTweet(const std::string&, const std::string&, const char* text, const TweetCallback& callback)
{
    openTweetIntent(text, callback);
}

void initSocial() {}

void shutdownSocial() {}

void runSocialCallback(SocialCallback callback)
{
    if (callback)
        callback();
}

void endSocialSession(SocialCallback callback)
{
    if (callback)
        callback();
    // Cleared after the callback, so a callback that asks isSocialSessionActive does not yet see
    // the end of this session.
    socialSessionFlag() = 0;
}

int isSocialSessionActive()
{
    return socialSessionFlag();
}

int getSocialNumber()
{
    return 100500;
}
