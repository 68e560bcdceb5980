// Image, animation and fading background widgets over the drawing layer's sprites.
#include "gui/guiimage.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "mathutil.h"
#include "xml/xml.h"

namespace
{
    // A full fade takes 1 / 5 seconds.
    constexpr float kFadeRate = 5.0f;
}

guiImage::guiImage(int id) : guiDrawnObject(id) {}

guiImage::guiImage(int id, Engine::iXML* node) : guiDrawnObject(id)
{
    if (!node)
        return;
    readDepth(node);
    m_sprite = new gfxSprite(node, nullptr);
}

guiImage::guiImage(int id, Engine::iXML* node, const char* childName) : guiDrawnObject(id)
{
    if (Engine::iXML* element = findElement(node, childName))
    {
        readDepth(element);
        m_sprite = new gfxSprite(element, nullptr);
    }
}

guiImage::~guiImage()
{
    delete m_sprite;
}

Engine::iXML* guiImage::findElement(Engine::iXML* node, const char* childName)
{
    // Without a child name the node itself is the element. A null node comes back as null, which
    // the callers test before reading from it.
    if (!node || !childName)
        return node;
    Engine::iXML* child = nullptr;
    return node->getChild(childName, child) ? child : nullptr;
}

void guiImage::readDepth(Engine::iXML* element)
{
    // guiManager::add sorts by this depth, so it is read during construction, before the widget
    // can be added. A depth of exactly 0 is replaced there by an automatic one, about 0.00001 for
    // the first such child.
    wstringToFloatWithin(m_depth, element->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
}

void guiImage::draw()
{
    if (!m_sprite)
        return;
    const Engine::cVector2& position = m_sprite->getPosition();
    // The offset is added for drawing only, and getPosition leaves it out: position (10, 5) with
    // offset (100, 50) draws at (110, 55).
    m_sprite->renderAt(position.x + m_offset.x, position.y + m_offset.y);
}

gfxObject* guiImage::getDrawn() const
{
    return m_sprite;
}

void guiImage::setSprite(gfxSprite* sprite)
{
    // Without this test, setting the sprite already held would delete it and keep a dangling
    // pointer.
    if (sprite == m_sprite)
        return;
    delete m_sprite;
    m_sprite = sprite;
}

// The sprite's rectangle holds its place on the texture and its size (x, y, width, height): the
// drawn size is the size times the scale, wherever the picture sits on its page.
int guiImage::getWidth()
{
    return m_sprite ? m_sprite->getDrawnWidth() : 0;
}

int guiImage::getHeight()
{
    return m_sprite ? m_sprite->getDrawnHeight() : 0;
}

// --- guiAnimation ---

guiAnimation::guiAnimation(int id, Engine::iXML* node) : guiImage(id)
{
    // The base is built from the id alone, so it makes no plain sprite from the node that this one
    // would then have to replace.
    build(node);
}

guiAnimation::guiAnimation(int id, Engine::iXML* node, const char* childName) : guiImage(id)
{
    build(findElement(node, childName));
}

guiAnimation::~guiAnimation() = default;

void guiAnimation::build(Engine::iXML* element)
{
    if (!element)
        return;
    readDepth(element);
    auto* animation = new gfxAnimation2(element);
    animation->setPlaying(true);
    m_sprite = animation;
}

int guiAnimation::update(float dt)
{
    if (m_sprite)
        static_cast<gfxAnimation2*>(m_sprite)->update(dt);
    return m_id;
}

// --- guiImageBackground ---

guiImageBackground::guiImageBackground(int id, Engine::iXML* node) : guiImage(id, node) {}

guiImageBackground::guiImageBackground(int id, Engine::iXML* node, const char* childName) : guiImage(id, node, childName) {}

guiImageBackground::~guiImageBackground() = default;

void guiImageBackground::activate()
{
    // The start value ignores the current alpha. When fades are skipped it is already the end
    // value, so the update below ends the fade in the same call.
    m_alpha = m_skipFade ? 1.0f : 0.0f;
    m_fadeMode = 1;
    // A step of zero seconds gives the sprite its starting alpha now instead of at the next
    // update. The mode has to be set first, because update returns early in mode 0.
    update(0.0f);
}

void guiImageBackground::deactivate()
{
    m_alpha = m_skipFade ? 0.0f : 1.0f;
    m_fadeMode = 2;
    update(0.0f);
}

int guiImageBackground::update(float dt)
{
    if (m_fadeMode == 0)
        return m_id;
    if (m_fadeMode == 1)
    {
        // With dt 0.1 each step adds 0.5, so a fade from 0 reaches 1 on the second update.
        m_alpha += dt * kFadeRate;
        if (m_alpha >= 1.0f)
        {
            m_alpha = 1.0f;
            m_fadeMode = 0;
        }
    }
    else if (m_fadeMode == 2)
    {
        m_alpha -= dt * kFadeRate;
        if (m_alpha <= 0.0f)
        {
            m_alpha = 0.0f;
            m_fadeMode = 0;
        }
    }
    // The step that ends a fade still gets here, so the sprite receives the exact end alpha before
    // mode 0 stops later updates.
    if (m_sprite)
        m_sprite->setAlpha(m_alpha);
    return m_id;
}
