// The world icon of the world selector's strip.
#include "missionselector/worldicon.h"

#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/worldtable.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "ui/guiunion.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdio>
#include <string>

// Draws one world as a group that moves and shrinks together: picture, title pane, title, star
// counter and particles. The constructor reads the sprites, fonts and particles from two layout
// nodes and fills the counter once, so stars earned later need a new icon. setPosition must come
// before draw and isInside, because it stores the place and the scale that both of them use.
cWorldIcon::cWorldIcon(Engine::iXML* worldNode, float zeroScale, Engine::iXML* selectorNode, int worldIndex, int starCapacity)
    : m_zeroScale(zeroScale)
{
    m_icon = std::make_unique<gfxSprite>(worldNode, "icon");
    m_title = std::make_unique<gfxFont>(worldNode, "title");
    m_titlePane = std::make_unique<gfxSprite>(worldNode, "title_pane");
    // The loaded size is kept because draw overwrites the font's multiplier each time; scaling the
    // multiplier itself would shrink the text further with every frame.
    m_titleBaseSize = m_title->getMultiplier();
    m_stars = std::make_unique<gfxFont>(selectorNode, "info_stars");
    m_starsBaseSize = m_stars->getMultiplier();
    m_particles = std::make_unique<guiUnion>(0);
    Engine::iXML* particles = nullptr;
    if (worldNode && worldNode->getChild("particles", particles))
        m_particles->load(particles);

    int stars = 0;
    if (cGameState* state = getGameState())
    {
        char key[64];
        std::snprintf(key, sizeof key, "world_%d_stars", getWorldNumber(worldIndex));
        stars = state->getInt(key, 0);
    }
    // The counter's format comes from the data: only its "%d" placeholders are filled.
    m_stars->setText(fillDecimalPlaceholders(m_stars->getText(), {stars, starCapacity}));
}

cWorldIcon::~cWorldIcon() = default;

const std::wstring& cWorldIcon::getStarsText() const
{
    return m_stars->getText();
}

void cWorldIcon::setPosition(const Engine::cVector2& point)
{
    m_position = point;
    if (m_zeroScale != 0.0f)
    {
        const float half = static_cast<float>(gfxRenderer::getScreenWidth() / 2);
        // On a screen 1024 wide with a zero scale of 488, an icon at x = 512 gets 1 - sin(0) = 1,
        // and one at x = 12 gets 1 - sin(500 / 1000), about 0.52.
        m_scale = 1.0f - std::sin(std::fabs(half - point.x) / (half + m_zeroScale));
    }
    m_icon->setPosition(point);
    m_particles->setPosition(point);
}

void cWorldIcon::draw()
{
    const float x = m_position.x, y = m_position.y, s = m_scale;
    m_icon->renderTransformed(x, y, 0.0f, s, s);
    m_titlePane->renderTransformed(x, y, 0.0f, s, s);
    m_title->setMultiplier(m_titleBaseSize * s);
    const Engine::cVector2 titleAt = m_title->getPosition();
    // The title's layout position is an offset from the icon's centre. Its vertical part shrinks
    // with the icon: at scale 0.5 an offset of 80 becomes 40.
    m_title->renderAt(Engine::cVector2(x + titleAt.x, y + titleAt.y * s));
    m_stars->setMultiplier(m_starsBaseSize * s);
    const Engine::cVector2 starsAt = m_stars->getPosition();
    m_stars->renderAt(Engine::cVector2(x + starsAt.x, y + starsAt.y * s));
    m_particles->draw();
}

bool cWorldIcon::isInside(const Engine::cVector2& point)
{
    return m_icon->isInsideScaled(point, m_scale, m_scale);
}
