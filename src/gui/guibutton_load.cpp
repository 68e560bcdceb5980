// Buttons read from XML: the state groups, captions, click sound and particle effect.
#include "gui/guibutton.h"

#include "common/layoutsound.h"
#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // The button's highlight colour.
    constexpr float kGlowRed = 0.5f, kGlowGreen = 0.9f, kGlowBlue = 0.5f;

    // A new sprite from the section's child of that name, or null when it has none.
    std::shared_ptr<gfxSprite> spriteFromChild(Engine::iXML* section, const char* name)
    {
        Engine::iXML* child = nullptr;
        if (!section->getChild(name, child))
            return nullptr;
        return std::make_shared<gfxSprite>(child, nullptr);
    }
}

guiButton::guiButton(int id, Engine::iXML* node) : guiObject(id), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    if (node)
        loadOrRelease(node);
}

guiButton::guiButton(int id, Engine::iXML* node, const char* childName)
    : guiObject(id), m_pressedOffset(0.0f, 2.0f), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        loadOrRelease(child);
    else
    {
        Engine::debugLog("(WW:guiButton::guiButton) xml == nullptr");
        setState(0);
    }
}

void guiButton::loadOrRelease(Engine::iXML* node)
{
    // A constructor that throws runs no destructor: what the load made so far is released here.
    try
    {
        load(node);
    }
    catch (...)
    {
        guiButton::reset();
        clearCaptions();
        if (m_clickSound)
            m_clickSound->release();
        m_clickSound = nullptr;
        delete m_emitter;
        m_emitter = nullptr;
        throw;
    }
}

void guiButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);

    unsigned state = 0;
    Engine::iXML* button = nullptr;
    if (node->getChild("button", button))
    {
        float offset[2] = {m_pressedOffset.x, m_pressedOffset.y};
        if (wstringToFloat2Within(offset, button->getAttribute("pressed_offset"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate))
            m_pressedOffset = Engine::cVector2(offset[0], offset[1]);
        loadState(button);
        Engine::XMLList groups;
        button->getChildren("group", groups);
        for (Engine::iXML* group : groups)
            loadState(group);
        // A state number, compared only for equality (held where it stays an int).
        wstringToUIntWithin(state, button->getAttribute("state"), 0u, static_cast<unsigned>(INT_MAX));
    }
    setState(static_cast<int>(state));

    clearCaptions();
    Engine::iXML* caption = nullptr;
    if (node->getChild("caption", caption))
    {
        m_captions.push_back(new guiText(0, caption));
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; caption->getChildAt(i, child, nullptr); ++i)
            m_captions.push_back(new guiText(0, child));
    }

    Engine::iXML* sounds = nullptr;
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (node->getChild("sounds", sounds) && resources)
    {
        if (m_clickSound)
            m_clickSound->release();
        m_clickSound = getLayoutSound(Engine::wideToUtf8(sounds->getAttribute("click")), "Button");
    }

    Engine::iXML* particle = nullptr;
    if (node->getChild("particle", particle))
    {
        std::string name;
        wstringToString(name, particle->getAttribute("name"));
        cExplodingManager* manager = getExplodingManager();
        cEmitter* emitter = manager ? manager->createEmitter(name.c_str(), nullptr, false) : nullptr;
        if (emitter != m_emitter)
            delete m_emitter;
        m_emitter = emitter;
        float delta[2] = {m_particleDelta.x, m_particleDelta.y};
        if (wstringToFloat2Within(delta, particle->getAttribute("delta"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate))
            m_particleDelta = Engine::cVector2(delta[0], delta[1]);
        if (m_emitter && m_currentLayer)
        {
            const Engine::cVector2 p = anchoredLayerPoint(m_currentLayer);
            m_emitter->setTranslation(Engine::cVector2(p.x + m_particleDelta.x, p.y + m_particleDelta.y));
        }
        else if (m_emitter)
            Engine::debugLog("(WW:guiButton::load) No 'out' section available.");
    }

    // The first layer's anchor and flag hold for every layer of every group.
    setAnchor(getAnchor());
    setAnchorRelativeParent(isAnchorRelativeParent());
}

void guiButton::loadState(Engine::iXML* section)
{
    sButtonGroup group;
    group.m_out = spriteFromChild(section, "out");
    group.m_pressed = spriteFromChild(section, "pressed");
    if (!group.m_pressed && group.m_out)
    {
        // Without a pressed look the out look, shifted by the pressed offset, stands in.
        group.m_pressed = spriteFromChild(section, "out");
        const Engine::cVector2& position = group.m_pressed->getPosition();
        group.m_pressed->setPosition(Engine::cVector2(position.x + m_pressedOffset.x, position.y + m_pressedOffset.y));
    }
    group.m_disabled = spriteFromChild(section, "disabled");
    unsigned groupId = 0;
    // A group id, compared only for equality (held where it stays an int).
    wstringToUIntWithin(groupId, section->getAttribute("group_id"), 0u, static_cast<unsigned>(INT_MAX));
    // A group number already present keeps its sprites.
    m_groups.emplace(static_cast<int>(groupId), std::move(group));
}
