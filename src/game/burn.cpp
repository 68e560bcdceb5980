// Reading the burn's thresholds and switching its effect as the health changes.
#include "game/burn.h"

#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

cBurn::cBurn() = default;

cBurn::cBurn(Engine::iXML* element)
{
    if (!element)
        return;
    Engine::iXML* item = nullptr;
    for (unsigned i = 0; element->getChildAt(i, item, nullptr); ++i)
    {
        if (!item)
            continue;
        sEntry entry;
        // A unit's health.
        wstringToFloatWithin(entry.threshold, item->getAttribute("threshold"), 0.0f, 1.0e9f);
        // A threshold that is not a number would leave the entries without an order.
        if (std::isnan(entry.threshold))
            entry.threshold = 0.0f;
        // The effect's name is the whole attribute: it may hold blanks.
        entry.effect = Engine::wideToUtf8(item->getAttribute("effect"));
        m_entries.push_back(std::move(entry));
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const sEntry& a, const sEntry& b) { return a.threshold < b.threshold; });
}

cBurn::~cBurn() = default;

void cBurn::update(float health)
{
    int found = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].threshold > health)
        {
            found = static_cast<int>(i);
            break;
        }
    const bool burning = found >= 0;
    if (burning == m_burning)
        return;
    m_burning = burning;
    if (!burning)
    {
        m_emitter.reset();
        m_entryIndex = -1;
        return;
    }
    if (found == m_entryIndex)
        return;
    m_entryIndex = found;
    cExplodingManager* manager = getExplodingManager();
    m_emitter.reset(manager ? manager->createEmitter(m_entries[static_cast<size_t>(found)].effect.c_str(), &m_position, false) : nullptr);
}

void cBurn::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    if (m_emitter)
        m_emitter->setPosition(&m_position);
}

void cBurn::draw()
{
    if (m_emitter)
        m_emitter->draw(-1);
}
