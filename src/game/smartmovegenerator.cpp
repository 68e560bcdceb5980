// Reading the move templates and answering the delay between two spawns of a wave entry.
#include "game/smartmovegenerator.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    // Loads named spawn rhythms and answers how long to wait after a spawn. The
    // cSmartMoveGenerator constructor turns each template node into a delay or a concentration
    // logic and stores it by name; getDelay() finds the logic and passes the question on. Each
    // logic searches its windows in the order they were added and lets the first one holding the
    // time decide, falling back to the plain interval.
    const char* const kMoveTemplatesFile = "game/smart_move_generator.xml";

    // A window's start and length in seconds: one past this would hold a wave's next spawn off
    // for ever.
    constexpr float kMaxWindowTime = 3600.0f;
    // A concentration's divisor of the interval (0 and below leave the window out).
    constexpr float kMaxCoef = 100.0f;

    // The attribute's number held within min..max; 0 without one.
    float readFloat(Engine::iXML* node, const char* name, float min, float max)
    {
        float value = 0.0f;
        wstringToFloatWithin(value, node->getAttribute(name), min, max);
        return value;
    }

    bool insideWindow(float t, float start, float duration)
    {
        // The end is excluded, so a window from 10 lasting 5 holds 10 but not 15, and one starting
        // at 15 can follow without overlap. A duration of 0 holds no time at all.
        return start <= t && t < start + duration;
    }
}

float cDelayMoveLogic::getDelay(float t, float interval) const
{
    for (const sWindow& window : m_windows)
        if (insideWindow(t, window.start, window.duration))
            return interval + window.duration;
    return interval;
}

void cConcentrationMoveLogic::addWindow(float start, float duration, float coef)
{
    // Written as a negation so that a coef that is not a number is refused too. getDelay() divides
    // by the stored value without checking it again.
    if (!(coef > 0.0f))
    {
        Engine::debugLog("(WW) smart move generator: a concentration window without a positive coef is ignored");
        return;
    }
    m_windows.push_back({start, duration, coef});
}

float cConcentrationMoveLogic::getDelay(float t, float interval) const
{
    for (const sWindow& window : m_windows)
        if (insideWindow(t, window.start, window.duration))
            return interval / window.coef;
    return interval;
}

cSmartMoveGenerator::cSmartMoveGenerator()
{
    Engine::iXML* document = openDataXml(kMoveTemplatesFile);
    if (!document)
        return;
    {
        // The document is its root element: each child is one template.
        Engine::iXML* node = nullptr;
        for (unsigned i = 0; document->getChildAt(i, node, nullptr); ++i)
        {
            if (!node)
                continue;
            unsigned type = 0;
            // A kind compared only for equality.
            wstringToUIntWithin(type, node->getAttribute("type"), 0u, UINT_MAX);
            std::string name;
            wstringToString(name, node->getAttribute("name"));
            std::unique_ptr<IMoveLogic> logic;
            Engine::iXML* window = nullptr;
            if (type == 0)
            {
                auto delay = std::make_unique<cDelayMoveLogic>();
                for (unsigned w = 0; node->getChildAt(w, window, nullptr); ++w)
                    if (window)
                        delay->addWindow(readFloat(window, "start", 0.0f, kMaxWindowTime),
                                         readFloat(window, "duration", 0.0f, kMaxWindowTime));
                logic = std::move(delay);
            }
            else if (type == 1)
            {
                auto concentration = std::make_unique<cConcentrationMoveLogic>();
                // A window without a coef attribute reads as 0 and is therefore refused by
                // addWindow().
                for (unsigned w = 0; node->getChildAt(w, window, nullptr); ++w)
                    if (window)
                        concentration->addWindow(readFloat(window, "start", 0.0f, kMaxWindowTime),
                                                 readFloat(window, "duration", 0.0f, kMaxWindowTime),
                                                 readFloat(window, "coef", 0.0f, kMaxCoef));
                logic = std::move(concentration);
            }
            else
                continue;
            // A later template of the same name replaces the earlier one. Unknown types have
            // already been skipped, so every stored pointer is set and getDelay() may use it
            // unchecked.
            m_templates[name] = std::move(logic);
        }
    }
    releaseXml(document);
}

cSmartMoveGenerator::~cSmartMoveGenerator() = default;

float cSmartMoveGenerator::getDelay(const std::string& name, float t, float interval) const
{
    // find() rather than the index operator, which would insert an empty pointer for an unknown
    // name.
    auto it = m_templates.find(name);
    if (it == m_templates.end())
        return interval;
    return it->second->getDelay(t, interval);
}
