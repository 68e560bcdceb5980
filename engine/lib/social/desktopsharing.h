// Sharing on the desktop happens in the user's browser: the social network's feed dialog opened
// with a prepared address, and the game's group page opened once per run, after which it counts
// as liked. Offline, the engine's no-internet signal is raised instead (its handler tells the
// player). The addresses and the application id come from the settings section "social".
#pragma once

#include <functional>
#include <string>

// Called with 1 once the feed dialog was opened.
using FeedCallback = std::function<void(int)>;
// Called once the group page was visited (or counted as visited while offline).
using GroupPageCallback = std::function<void()>;

// The sharing state of one run. The program has one (the free functions below use it); tests
// make their own to start from a fresh run.
class cDesktopSharing
{
public:
    // Opens the feed dialog when online and then calls the callback (when given) with 1;
    // offline raises the no-internet signal and does not call it.
    void openFeedDialog(const FeedCallback& callback);
    // The first call of a run opens the group page when online (offline raises the no-internet
    // signal), counts the page as liked either way and calls the callback; later calls do nothing.
    void likeGroupPage(const GroupPageCallback& callback);
    // 1 until the group page was visited in this run, then 2.
    int getGroupLikeState() const { return m_groupLikeState; }
    // 100000, plus one for the visit.
    int getGroupLikeCount() const { return m_groupLikeCount; }

    // The feed dialog's address: the origin, "/dialog/feed" and the query of app_id, link,
    // picture (empty), name, caption, description and redirect_uri, each value percent-encoded.
    static std::string feedUrl();

    // The run's sharing state.
    static cDesktopSharing& program();

private:
    int m_groupLikeState = 1;
    int m_groupLikeCount = 100000;
};

// The program's sharing state's operations, as the game calls them.
void openFeedDialog(const FeedCallback& callback);
// Both texts are ignored: the dialog lets the player write the post.
void shareFeed(const std::string& title, const std::string& message, const FeedCallback& callback);
// The value is ignored.
void shareFeedSimple(int value, const FeedCallback& callback);
void likeGroupPage(const GroupPageCallback& callback);
int getGroupLikeState();
int getGroupLikeCount();
