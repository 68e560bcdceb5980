// The named move templates of "game/smart_move_generator.xml" that set the rhythm in which a wave
// entry sends its units: a delay template lengthens the interval inside its time windows, a
// concentration template divides it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class IMoveLogic
{
public:
    virtual ~IMoveLogic() = default;
    // The delay until the next spawn for a spawn made at wave clock t with the entry's interval.
    virtual float getDelay(float t, float interval) const = 0;
};

// Inside the first window holding t the interval grows by the window's duration.
class cDelayMoveLogic : public IMoveLogic
{
public:
    struct sWindow
    {
        float start = 0.0f;
        float duration = 0.0f;
    };

    void addWindow(float start, float duration) { m_windows.push_back({start, duration}); }
    float getDelay(float t, float interval) const override;

private:
    std::vector<sWindow> m_windows;
};

// Inside the first window holding t the interval is divided by the window's coef.
class cConcentrationMoveLogic : public IMoveLogic
{
public:
    struct sWindow
    {
        float start = 0.0f;
        float duration = 0.0f;
        float coef = 1.0f;
    };

    // A window whose coef is not positive would stop its entry for ever; it is left out.
    void addWindow(float start, float duration, float coef);
    float getDelay(float t, float interval) const override;
    size_t getWindowCount() const { return m_windows.size(); }

private:
    std::vector<sWindow> m_windows;
};

class cSmartMoveGenerator
{
public:
    // Reads "game/smart_move_generator.xml" when it exists; without it there are no templates.
    cSmartMoveGenerator();
    virtual ~cSmartMoveGenerator();

    cSmartMoveGenerator(const cSmartMoveGenerator&) = delete;
    cSmartMoveGenerator& operator=(const cSmartMoveGenerator&) = delete;

    // The delay after a spawn at wave clock t: the named template's answer, or the interval
    // itself for a name that is not known (the empty name included).
    float getDelay(const std::string& name, float t, float interval) const;
    bool hasTemplate(const std::string& name) const { return m_templates.count(name) != 0; }

private:
    std::map<std::string, std::unique_ptr<IMoveLogic>> m_templates;
};
