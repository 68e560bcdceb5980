// A bank page asked for from inside the shop: shown after a short delay, while the counter of
// the missing currency glows red and counts faster.
#pragma once

#include <string>

class cAnimatedText;

struct sDelayedBankPage
{
    // The delay of a request from the shop, in seconds.
    static constexpr float kDelay = 0.7f;
    // How many times faster the counter counts (and glows) meanwhile.
    static constexpr float kCountingSpeed = 4.1f;

    // Starts a request; a null counter arms nothing. An earlier request is cancelled first.
    void arm(float delay, const std::string& page, cAnimatedText* counter);
    // Counts the delay down; when it ends the page is asked for and the glow goes off.
    void advance(float dt);
    // Drops a pending request (its counter stops glowing and counts at its own pace again).
    void cancel();
    bool isPending() const { return m_counter != nullptr; }

    // Counts the requests armed, so that an owner can tell one armed meanwhile.
    unsigned m_armed = 0;
    float m_delay = 0.0f;
    std::string m_page;
    cAnimatedText* m_counter = nullptr;
};
