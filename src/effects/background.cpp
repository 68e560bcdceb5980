// Loading, drawing and restarting the background effects.
#include "effects/background.h"

#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/particleeffect.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

// Builds one particle effect for each child of the "particles" element and keeps those that have
// an emitter in a map by key. Drawing, restarting and the lookup by index all walk that map, so
// they share one order. Loading empties the map first and is the only step that fills it.
cBackground::cBackground() = default;

cBackground::~cBackground()
{
    clear();
}

void cBackground::load(Engine::iXML* element, const Engine::cVector2& offset, bool force)
{
    // Clearing comes before the checks, so a null element or one without "particles" leaves no
    // effects behind.
    clear();
    Engine::iXML* particles = nullptr;
    if (!element || !element->getChild("particles", particles) || !particles)
        return;
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; particles->getChildAt(i, child, nullptr); ++i)
    {
        if (!child)
            continue;
        auto effect = std::make_unique<cParticleEffect>(0, child, offset, force);
        if (!effect->getEmitter())
            continue;
        // The identifier is the whole attribute: it may hold blanks.
        std::string key = Engine::wideToUtf8(child->getAttribute("id"));
        if (key.empty())
            wstringToString(key, child->getAttribute("name"));
        if (m_effects.count(key))
        {
            // Keys fix the drawing order and keep the entries apart: a repeated one takes the
            // current count's digits over its first characters.
            const std::string digits = std::to_string(m_effects.size());
            // With three effects stored, a second "smoke" becomes "3moke"; a repeated empty key
            // becomes "3".
            key.replace(0, std::min(digits.size(), key.size()), digits);
        }
        m_effects[key] = std::move(effect);
    }
}

void cBackground::draw()
{
    for (auto& [key, effect] : m_effects)
        effect->draw();
}

void cBackground::update(float)
{
}

void cBackground::restartEffects()
{
    for (auto& [key, effect] : m_effects)
        if (cEmitter* emitter = effect->getEmitter())
            emitter->restart();
}

void cBackground::clear()
{
    m_effects.clear();
}

cEmitter* cBackground::getEmitter(const std::string& id) const
{
    const auto it = m_effects.find(id);
    return it == m_effects.end() ? nullptr : it->second->getEmitter();
}

std::string cBackground::getKeyAt(size_t index) const
{
    auto it = m_effects.begin();
    // The walk stops at the end of the map, so an index at or past the count gives an empty
    // string.
    for (size_t i = 0; i < index && it != m_effects.end(); ++i)
        ++it;
    return it == m_effects.end() ? std::string() : it->first;
}
