// The developer overlay: accepts the debugging reports of game code and draws nothing.
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"

#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace
{
    bool s_developerEnabled = false;
}

gfxDeveloperMode::gfxDeveloperMode() : m_empty(std::make_unique<gfxSprite>()) {}

gfxDeveloperMode::~gfxDeveloperMode()
{
    m_enabled = false;
    s_developerEnabled = false;
    m_log.clear();
}

void gfxDeveloperMode::log(int, const char*, ...) {}
void gfxDeveloperMode::drawCircle(int, const Engine::cVector2&, float, uint32_t) {}
void gfxDeveloperMode::drawLine(int, const Engine::cVector2&, const Engine::cVector2&, uint32_t, float) {}
void gfxDeveloperMode::drawRect(int, const Engine::cVector2&, float, float, uint32_t, float, bool) {}
void gfxDeveloperMode::draw() {}
void gfxDeveloperMode::update() {}

void gfxDeveloperMode::setEnabled(bool enabled)
{
    m_enabled = enabled;
    s_developerEnabled = enabled;
}

void gfxDeveloperMode::scrollUp()
{
    if (m_scroll > 5 - static_cast<int>(m_log.size()))
        --m_scroll;
}

void gfxDeveloperMode::scrollDown()
{
    if (m_scroll < 5)
        ++m_scroll;
}

void gfxDeveloperMode::toggleChannel(uint32_t index)
{
    if (index < 5)
        m_channels[index] = !m_channels[index];
}

void gfxDeveloperMode::clearLog()
{
    m_log.clear();
    m_scroll = 0;
}

void gfxDeveloperMode::loadTowerRange()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return;
    Engine::iXML* document = resources->getXML("game/towerinfo.xml");
    Engine::iXML* range = nullptr;
    if (document && document->getChild("range", range) && range)
        m_towerRange = std::make_unique<gfxSprite>(range, nullptr);
}
