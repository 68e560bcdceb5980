// Reading the move templates and answering the delay between two spawns of a wave entry.
#include "game/smartmovegenerator.h"

#include "common/xmldocuments.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

namespace
{
    const char* const kMoveTemplatesFile = "game/smart_move_generator.xml";

    float readFloat(Engine::iXML* node, const char* name)
    {
        float value = 0.0f;
        wstringToFloat(value, node->getAttribute(name));
        return value;
    }

    bool insideWindow(float t, float start, float duration)
    {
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
            wstringToUInt(type, node->getAttribute("type"));
            std::string name;
            wstringToString(name, node->getAttribute("name"));
            std::unique_ptr<IMoveLogic> logic;
            Engine::iXML* window = nullptr;
            if (type == 0)
            {
                auto delay = std::make_unique<cDelayMoveLogic>();
                for (unsigned w = 0; node->getChildAt(w, window, nullptr); ++w)
                    if (window)
                        delay->addWindow(readFloat(window, "start"), readFloat(window, "duration"));
                logic = std::move(delay);
            }
            else if (type == 1)
            {
                auto concentration = std::make_unique<cConcentrationMoveLogic>();
                for (unsigned w = 0; node->getChildAt(w, window, nullptr); ++w)
                    if (window)
                        concentration->addWindow(readFloat(window, "start"), readFloat(window, "duration"),
                                                 readFloat(window, "coef"));
                logic = std::move(concentration);
            }
            else
                continue;
            m_templates[name] = std::move(logic);
        }
    }
    releaseXml(document);
}

cSmartMoveGenerator::~cSmartMoveGenerator() = default;

float cSmartMoveGenerator::getDelay(const std::string& name, float t, float interval) const
{
    auto it = m_templates.find(name);
    if (it == m_templates.end())
        return interval;
    return it->second->getDelay(t, interval);
}
