// The shop's delayed bank request.
#include "bank/delayedbankpage.h"

#include "common/bankrequests.h"
#include "game/animatedtext.h"

// Holds one pending request at a time: arm stores it, advance runs the time down and asks for the
// page once none is left, and cancel puts the counter back to normal.
void sDelayedBankPage::arm(float delay, const std::string& page, cAnimatedText* counter)
{
    cancel();
    if (!counter)
        return;
    ++m_armed;
    m_delay = delay;
    m_page = page;
    m_counter = counter;
    m_counter->setGlowColor(1.0f, 0.0f, 0.0f);
    m_counter->glow(true);
    m_counter->setCountingSpeed(kCountingSpeed);
}

void sDelayedBankPage::advance(float dt)
{
    if (!m_counter)
        return;
    m_delay -= dt;
    if (m_delay > 0.0f)
        return;
    // Copied first, because cancel clears m_page before the page is asked for.
    const std::string page = m_page;
    cancel();
    showBankPage(page.c_str());
}

void sDelayedBankPage::cancel()
{
    if (m_counter)
    {
        m_counter->glow(false);
        m_counter->setCountingSpeed(1.0f);
    }
    m_counter = nullptr;
    m_delay = 0.0f;
    m_page.clear();
}
