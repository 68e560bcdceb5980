// Tweets on the desktop: the tweet-intent page opened in the user's browser with a prepared text,
// a hashtag and a link (two run-wide settings), and the social session operations that on the
// desktop do nothing or answer at once.
#pragma once

#include <functional>
#include <string>

// Called with 1 once the tweet page was opened.
using TweetCallback = std::function<void(int)>;
using SocialCallback = void (*)();

// Stores the link appended to tweets that lack it and the hashtag word (without "#").
void setTweetSettings(const char* link, const char* hashtag);
// The hashtag "Quillmarch" and the link of the setting "social"/"share_url" (a reserved example
// address when unset).
void setDefaultTweetSettings();
// The page's address for the text (null for none): the text with the hashtag and the link added
// when missing, percent-encoded as UTF-8 after the fixed prefix.
std::string makeTweetUrl(const char* text);
// Opens the tweet page for the text when online and then calls the callback (when given) with 1;
// offline the engine raises its no-internet signal and the callback is not called.
void openTweetIntent(const char* text, const TweetCallback& callback);
// openTweetIntent without a text.
void shareDefaultTweet(const TweetCallback& callback);
// openTweetIntent with the text.
void shareTweet(const char* text, const TweetCallback& callback);
// The same; the title and the picture are ignored.
void shareTweet(const std::string& title, const std::string& picture, const char* text, const TweetCallback& callback);

// The desktop's social session: start and stop do nothing; a callback runs at once; ending the
// session runs its callback and clears the session flag for the rest of the run.
void initSocial();
void shutdownSocial();
void runSocialCallback(SocialCallback callback);
void endSocialSession(SocialCallback callback);
// 1 until the session was ended, then 0.
int isSocialSessionActive();
// The constant 100500.
int getSocialNumber();
