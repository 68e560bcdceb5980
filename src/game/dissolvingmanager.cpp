// The battlefield's fading ground marks: kinds read on first use, the cap, fading and drawing.
#include "game/dissolvingmanager.h"

#include "common/xmlrelease.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // Keeps the fading marks in a flat list and their kinds in a map by name. Adding a mark looks
    // its kind up, building the sprite and fade speed from the XML document the first time; update
    // then lowers each mark's alpha until it is removed, and draw renders what is left. Marks
    // borrow the sprites owned by the kinds, so a kind must outlive its marks.
    const char* const kDissolvingsFile = "game/dissolvings.xml";
    constexpr float kDefaultTimeout = 3.0f;
}

cDissolvingManager::cDissolvingManager()
{
    m_dissolvingsXml = getExistingXml(kDissolvingsFile);
    if (!m_dissolvingsXml)
    {
        Engine::debugLog("(EE) file '%s' not found", kDissolvingsFile);
        return;
    }
    wstringToUIntWithin(m_maxCount, m_dissolvingsXml->getAttribute("max_count"), 0u, 100000u);
}

cDissolvingManager::~cDissolvingManager()
{
    // Marks go first, since they point at sprites the kinds own.
    m_marks.clear();
    m_kinds.clear();
    releaseXml(m_dissolvingsXml);
}

const cDissolvingManager::sKind* cDissolvingManager::findKind(const std::string& name)
{
    auto it = m_kinds.find(name);
    if (it != m_kinds.end())
        return &it->second;
    Engine::iXML* node = nullptr;
    if (!m_dissolvingsXml || name.empty() || !m_dissolvingsXml->getChild(name, node) || !node)
        return nullptr;
    sKind kind;
    kind.m_sprite = std::make_unique<gfxSprite>(node, nullptr);
    float timeout = kDefaultTimeout;
    wstringToFloatWithin(timeout, node->getAttribute("timeout"), 0.0f, 3600.0f);
    // A mark that never fades would hold its place under the cap for the whole mission.
    if (!(timeout > 0.0f) || !std::isfinite(timeout))
    {
        Engine::debugLog("(EE) mark '%s' has no usable timeout; it fades in %g seconds", name.c_str(), kDefaultTimeout);
        timeout = kDefaultTimeout;
    }
    // Alpha runs from 1 to 0, so a timeout of 4 seconds loses 0.25 a second.
    kind.m_fadeSpeed = 1.0f / timeout;
    // Map nodes do not move when others are inserted, so the returned pointer and the sprites held
    // by marks stay valid.
    return &m_kinds.emplace(name, std::move(kind)).first->second;
}

void cDissolvingManager::addMark(const Engine::cVector2& position, float angle, const std::string& name)
{
    // Checked before the lookup, so a full field does not load a new kind.
    if (m_marks.size() >= m_maxCount)
        return;
    const sKind* kind = findKind(name);
    if (!kind || !kind->m_sprite)
        return;
    sMark mark;
    mark.m_sprite = kind->m_sprite.get();
    mark.m_fadeSpeed = kind->m_fadeSpeed;
    mark.m_x = position.x;
    mark.m_y = position.y;
    mark.m_angle = angle;
    m_marks.push_back(mark);
}

void cDissolvingManager::update(float dt)
{
    size_t i = 0;
    while (i < m_marks.size())
    {
        m_marks[i].m_alpha -= m_marks[i].m_fadeSpeed * dt;
        if (m_marks[i].m_alpha <= 0.0f)
        {
            // The last mark takes the faded one's place and is faded in this same pass.
            m_marks[i] = m_marks.back();
            m_marks.pop_back();
        }
        else
            ++i;
    }
}

void cDissolvingManager::draw()
{
    for (const sMark& mark : m_marks)
    {
        // The sprite is shared by its kind, so alpha must be set again before each mark is
        // rendered.
        mark.m_sprite->setAlpha(mark.m_alpha);
        mark.m_sprite->renderTransformed(mark.m_x, mark.m_y, mark.m_angle, 1.0f, 0.0f);
    }
}

void cDissolvingManager::clear()
{
    m_marks.clear();
}
