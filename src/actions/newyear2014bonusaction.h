// The New Year 2014 bonus ("new_year_2014"): a percentage and bonus stars for a fixed time once
// something starts it (the New Year view's apply).
#pragma once

#include "actions/bonusactionbase.h"
#include "events/realtimecountdown.h"

#include <string>

class cNewYear2014BonusAction : public cBonusActionBase
{
public:
    void load(Engine::iXML* entry) override;
    void update(float) override { check(); }
    void start() override;
    // Ends an active period whose time is over; nothing starts it here.
    void check() override;
    void save() override;
    void restore() override;
    float getPercent() const override { return m_percent; }

    // The configured time as "h:mm:ss".
    std::wstring getDurationText() const;
    std::wstring getTimeLeftText() const { return m_countdown.getTimeLeftText(); }
    float getTime() const { return m_time; }
    unsigned int getBonusStars() const { return m_bonusStars; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    cRealTimeCountDown m_countdown{0.0f};
    float m_time = 0.0f;
    float m_percent = 0.0f;
    unsigned int m_bonusStars = 0;
};
