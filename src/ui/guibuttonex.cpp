// Extended buttons and check boxes.
#include "ui/guibuttonex.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    // One sprite from each child of the section's child of that name, in child order.
    std::vector<std::shared_ptr<gfxSprite>> extrasOf(Engine::iXML* section, const char* name)
    {
        std::vector<std::shared_ptr<gfxSprite>> sprites;
        Engine::iXML* layer = nullptr;
        if (!section->getChild(name, layer))
            return sprites;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; layer->getChildAt(i, child, nullptr); ++i)
            sprites.push_back(std::make_shared<gfxSprite>(child, nullptr));
        return sprites;
    }

    bool hasChildren(Engine::iXML* section, const char* name)
    {
        Engine::iXML* layer = nullptr;
        return section->getChild(name, layer) && layer->getChildCount() > 0;
    }
}

guiButtonEx::guiButtonEx(int id, Engine::iXML* node) : guiButton(id, nullptr)
{
    guiButtonEx::reset();
    guiButtonEx::load(node);
}

// The child is read once, with its extra sprites: the button's own constructor from a child would
// read it as a plain button first, which this load would only reset and read again.
guiButtonEx::guiButtonEx(int id, Engine::iXML* node, const char* childName) : guiButton(id, nullptr)
{
    // The button's constructor from a child starts from this pressed offset.
    m_pressedOffset = Engine::cVector2(0.0f, 2.0f);
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        guiButtonEx::load(child);
    else
    {
        Engine::debugLog("(WW:guiButton::guiButton) xml == nullptr");
        guiButton::setState(0);
    }
}

guiButtonEx::~guiButtonEx()
{
    m_currentExtraLayers.clear();
    m_extraGroups.clear();
}

void guiButtonEx::draw()
{
    drawLayers(&m_currentExtraLayers);
}

void guiButtonEx::reset()
{
    guiButton::reset();
    m_currentExtraLayers.clear();
    m_extraGroups.clear();
}

void guiButtonEx::reload()
{
    guiButton::reload();
    for (auto& [id, extras] : m_extraGroups)
        for (const auto* layer : {&extras.m_out, &extras.m_pressed, &extras.m_disabled})
            for (const auto& sprite : *layer)
                sprite->reload();
}

void guiButtonEx::setState(int n)
{
    if (n != m_state && m_extraGroups.find(n) == m_extraGroups.end())
        return;
    guiButton::setState(n);
}

void guiButtonEx::updateLayer()
{
    guiButton::updateLayer();
    m_currentExtraLayers.clear();
    auto it = m_extraGroups.find(m_state);
    if (it == m_extraGroups.end())
        return;
    const sButtonExtras& extras = it->second;
    const std::vector<std::shared_ptr<gfxSprite>>* chosen = &extras.m_out;
    if (!m_enabled && m_disabledLayer)
        chosen = &extras.m_disabled;
    else if (m_mouseOver && m_pressed && m_pressedLayer)
        chosen = &extras.m_pressed;
    for (const auto& sprite : *chosen)
        m_currentExtraLayers.push_back(sprite.get());
}

void guiButtonEx::load(Engine::iXML* node)
{
    m_currentExtraLayers.clear();
    guiButton::load(node);
}

void guiButtonEx::loadState(Engine::iXML* section)
{
    guiButton::loadState(section);
    sButtonExtras extras;
    extras.m_out = extrasOf(section, "out");
    // Without pressed extras the out extras stand in. They are placed from the main sprite
    // drawn now, so they already move by the pressed offset with the shifted main sprite; moving
    // them by the offset as well would shift them twice.
    extras.m_pressed = extrasOf(section, hasChildren(section, "pressed") ? "pressed" : "out");
    extras.m_disabled = extrasOf(section, "disabled");
    unsigned groupId = 0;
    // A group id, compared only for equality (held where it stays an int).
    wstringToUIntWithin(groupId, section->getAttribute("group_id"), 0u, static_cast<unsigned>(INT_MAX));
    m_extraGroups.emplace(static_cast<int>(groupId), std::move(extras));
}

// --- guiCheckBox ---

guiCheckBox::guiCheckBox(int id, Engine::iXML* node) : guiButtonEx(id, node) {}

guiCheckBox::guiCheckBox(int id, Engine::iXML* node, const char* childName) : guiButtonEx(id, node, childName) {}

bool guiCheckBox::setPressed(bool down)
{
    if (!guiButton::setPressed(down))
        return false;
    setState(~m_state & 1);
    return true;
}

bool guiCheckBox::isChecked()
{
    return m_state != 0;
}
