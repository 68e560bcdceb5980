// The supply button and its two-state variant.
#include "controls/packbutton.h"

#include "common/gamestate.h"
#include "common/layoutsound.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/readranges.h"
#include "controls/radialprogressbar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "file/resource.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "textencoding.h"
#include "ui/tooltip.h"
#include "xml/xml.h"

namespace
{
    // Implements a supply button assembled from optional layout parts, and a check box that adds a
    // second set of faces to it. Loading fills the sprites, captions, sound and emitters; press
    // and hover events change the flags, and refreshSprite then picks the face that draw uses
    // through m_current. That pointer owns nothing, so it has to be chosen again whenever the
    // sprites behind it change places. The count shown in the first caption also drives a hint,
    // which update raises once supplies are there.
    constexpr float kGlowRed = 0.5f, kGlowGreen = 0.9f, kGlowBlue = 0.5f;
    // The supplies hint and the tool-tip that points at the button.
    constexpr int kSuppliesHint = 8;
    constexpr int kSuppliesTip = 7;
    // Profile keys from here to kLastStockKey, both included, are the ones onProfileCount answers
    // to.
    constexpr int kFirstStockKey = 28;
    constexpr int kLastStockKey = 33;

    // Replaces a sprite when the node has that child.
    void replaceSprite(std::unique_ptr<gfxSprite>& sprite, Engine::iXML* node, const char* name)
    {
        // A missing child leaves the earlier sprite in place, so a later load can override single
        // faces.
        if (auto loaded = buttonFaces::spriteOf(node, name))
            sprite = std::move(loaded);
    }

    // The element's "delta"; the value stays when it cannot be read.
    void readDelta(Engine::iXML* element, Engine::cVector2& delta)
    {
        float pair[2] = {delta.x, delta.y};
        wstringToFloat2Within(pair, element->getAttribute("delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        delta = Engine::cVector2(pair[0], pair[1]);
    }
}

// --- cPackButton ---

cPackButton::cPackButton(int id, Engine::iXML* node) : guiObject(id), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    load(node);
}

cPackButton::cPackButton(int id, Engine::iXML* node, const char* childName)
    : guiObject(id), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
    Engine::iXML* child = nullptr;
    if (!node || !childName || !node->getChild(childName, child))
        return;
    // Only this constructor reads "deep"; load does not, so the other one keeps the default depth.
    wstringToFloatWithin(m_depth, child->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
    load(child);
}

cPackButton::~cPackButton()
{
    if (m_clickSound)
        m_clickSound->release();
}

void cPackButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    m_glow = std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue);

    Engine::iXML* child = nullptr;
    if (node->getChild("button", child))
    {
        replaceSprite(m_out, child, "out");
        replaceSprite(m_pressedSprite, child, "pressed");
        replaceSprite(m_disabled, child, "disabled");
        replaceSprite(m_back, child, "back");
        // Replacing a sprite destroys the old one, so the plain pointer is set again to the face
        // now owned by m_out.
        if (m_out)
            m_current = m_out.get();
    }

    m_captions.clear();
    if (node->getChild("caption", child))
        buttonFaces::appendCaptions(m_captions, child);

    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (node->getChild("sounds", child) && resources)
    {
        // The new sound is fetched before the old one is released, so a sound named by both
        // layouts stays held throughout.
        Engine::cSoundResource* sound = getLayoutSound(Engine::wideToUtf8(child->getAttribute("click")), "Pack button");
        if (m_clickSound)
            m_clickSound->release();
        m_clickSound = sound;
    }

    if (node->getChild("particle", child))
    {
        readDelta(child, m_particleDelta);
        // An emitter that could not be made leaves the earlier one running, though the delta has
        // already been read.
        if (tOwnedEmitter emitter = buttonFaces::emitterOf(child))
        {
            m_particle = std::move(emitter);
            // A template without an "out" face has nowhere to put the effect yet; drawing
            // places it every frame.
            if (m_current)
                m_particle->setTranslation(facePoint() + m_particleDelta);
        }
    }

    if (node->getChild("effects", child))
        for (int i = 0; i < child->getChildCount(); ++i)
        {
            Engine::iXML* element = nullptr;
            if (!child->getChildAt(static_cast<unsigned>(i), element, nullptr))
                continue;
            Engine::cVector2 delta;
            // The delta starts from a fresh vector for each element, so one effect's shift does
            // not carry over to the next.
            readDelta(element, delta);
            if (tOwnedEmitter emitter = buttonFaces::emitterOf(element))
                m_effects.emplace_back(std::move(emitter), delta);
        }

    replaceSprite(m_plusIcon, node, "icon_plus");
    replaceSprite(m_lockIcon, node, "icon_lock");
    if (node->getChild("progress", child))
        m_progress = std::make_unique<cRadialProgressBar>(0, child);
}

// The face's position with the button's offset, passed through the sprite's anchor. m_current must
// not be null; load and draw test it before they call.
Engine::cVector2 cPackButton::facePoint()
{
    Engine::cVector2 p = m_current->getPosition() + m_offset;
    m_current->applyAnchorToPoint(p);
    return p;
}

void cPackButton::draw()
{
    m_glow->beginRender();
    if (m_current)
    {
        // Drawn before the face, so that the back and the progress lie beneath it.
        if (m_showBack)
        {
            if (m_back)
                m_back->renderAt(m_back->getPosition().x, m_back->getPosition().y);
            if (m_progress)
                m_progress->draw();
        }
        const Engine::cVector2 face = m_current->getPosition() + m_offset;
        m_current->renderAt(face.x, face.y);
        // The extras are placed from the anchored point, whereas the face itself is drawn from its
        // plain position.
        drawFaceExtras(facePoint(), true);
    }
    m_glow->endRender();
}

void cPackButton::drawFaceExtras(const Engine::cVector2& p, bool captions)
{
    // The particle rests while the disabled face shows.
    if (m_current != m_disabled.get())
        buttonFaces::drawParticle(m_particle.get(), p, m_particleDelta);
    if (m_showPlus && m_plusIcon)
        m_plusIcon->render();
    if (m_showLock && m_lockIcon)
        m_lockIcon->render();
    // The effects belong to the disabled button: they need both m_enabled off and m_showEffects
    // on.
    if (!m_enabled && m_showEffects)
        buttonFaces::drawEffects(m_effects, p);
    if (captions)
        buttonFaces::drawCaptions(m_captions, p);
}

// Raises the supplies hint rather than animating anything; the time step is not used.
int cPackButton::update(float)
{
    // Stays 0 without a caption, and then no hint is raised.
    int count = 0;
    if (!m_captions.empty())
        // The packs the caption shows: only whether there are any counts.
        wstringToIntWithin(count, m_captions.front()->getText(), 0, readRanges::kMostAmount);
    cTutorialManager* tutorials = getTutorialManager();
    if (count > 0 && tutorials)
    {
        tutorials->createTutorial(kSuppliesHint);
        cTutorial* hint = tutorials->getTutorial(kSuppliesHint);
        // The step serves as a latch: it is set to 1 before the tip is requested, so later frames
        // fail this test and the tip is not requested again.
        if (hint && hint->getStep() < 1)
        {
            hint->setStep(1);
            if (cToolTip* tip = getToolTip())
            {
                float x = m_offset.x;
                if (m_current)
                {
                    Engine::cVector2 anchored = m_current->getPosition();
                    m_current->applyAnchorToPoint(anchored);
                    // Taking off the hotspot leads from the anchored point to the face's left
                    // edge: offset 10, anchored x 300 and hotspot 20 give 290. The height is
                    // always the middle of the screen, wherever the button stands.
                    x += anchored.x - static_cast<float>(m_current->getHotspot().x);
                }
                tip->requestTipBeside(kSuppliesTip, Engine::cVector2(x, static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f), true);
            }
        }
    }
    return m_id;
}

void cPackButton::reset()
{
    if (m_particle)
        m_particle->restart();
    m_mouseOver = false;
    m_pressed = false;
}

bool cPackButton::isInside(const Engine::cVector2& point)
{
    return buttonFaces::isInsideFace(m_current, m_offset, point, 1.0f);
}

bool cPackButton::setPressed(bool down)
{
    const bool click = buttonFaces::takeClick(m_mouseOver, m_pressed, down);
    // Follows takeClick so that the face is chosen from the flags as this event leaves them.
    refreshSprite();
    if (click)
        buttonFaces::playClick(m_clickSound);
    return click;
}

void cPackButton::setMouseOver(bool over)
{
    m_mouseOver = over;
    refreshSprite();
}

const Engine::cVector2& cPackButton::getPosition()
{
    // Static, because a reference is returned even when there is no face to take a position from.
    static const Engine::cVector2 kNowhere;
    const Engine::cVector2* position = buttonFaces::firstFacePosition(faces());
    return position ? *position : kNowhere;
}

void cPackButton::setPosition(const Engine::cVector2& position)
{
    buttonFaces::moveFaces(faces(), position);
}

void cPackButton::onProfileCount(int keyIndex)
{
    const cGameState* state = getGameState();
    // Writes only when there is exactly one caption, since with several it would not be clear
    // which one holds the count. The number put there is what update later reads back for the
    // hint.
    if (keyIndex < kFirstStockKey || keyIndex > kLastStockKey || !state || m_captions.size() != 1)
        return;
    m_captions.front()->setText(intToWString(state->getInt(getProfileKeyName(keyIndex), 0)));
}

void cPackButton::setProgress(float progress)
{
    if (m_progress)
        m_progress->setProgress(progress);
}

void cPackButton::refreshSprite()
{
    // draw looks at m_current and not at the flags, so a change to them shows only after this
    // call.
    m_current = buttonFaces::chooseFace(faces(), m_current, m_enabled, m_mouseOver, m_pressed);
}

// --- cPackCheckBox ---

cPackCheckBox::cPackCheckBox(int id, Engine::iXML* node) : cPackButton(id, node)
{
    // The base constructor has already loaded the first set of faces; this adds the second set and
    // the starting state.
    loadCheckBox(node);
}

cPackCheckBox::cPackCheckBox(int id, Engine::iXML* node, const char* childName) : cPackButton(id, node, childName)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        loadCheckBox(child);
}

cPackCheckBox::~cPackCheckBox() = default;

void cPackCheckBox::loadCheckBox(Engine::iXML* node)
{
    Engine::iXML* button = nullptr;
    if (node && node->getChild("button", button))
    {
        wstringToBool(m_on, button->getAttribute("state"));
        replaceSprite(m_out2, button, "out2");
        replaceSprite(m_pressed2, button, "pressed2");
        replaceSprite(m_disabled2, button, "disabled2");
    }
    // Applies the state just read: if it differs from the one shown, the two sets are exchanged
    // now that both are loaded.
    setChecked(m_on);
}

void cPackCheckBox::showState()
{
    // While the lock shows, m_on may change but the faces stay. Because m_shownState is left
    // behind, the next call without the lock catches up.
    if (m_showLock || m_on == m_shownState)
        return;
    m_shownState = m_on;
    // The members without a 2 hold the set on show, so the base class needs no knowledge of the
    // second one. Swapping twice restores the first arrangement. The sprites themselves survive,
    // but m_current still points into the set just put away, which is why refreshSprite must
    // follow.
    std::swap(m_out, m_out2);
    std::swap(m_pressedSprite, m_pressed2);
    std::swap(m_disabled, m_disabled2);
    refreshSprite();
}

void cPackCheckBox::setChecked(bool on)
{
    m_on = on;
    showState();
}

bool cPackCheckBox::setPressed(bool down)
{
    // The base decides whether this was a click and plays the sound; only a click flips the state,
    // so a press or a release that is no click leaves it.
    const bool click = cPackButton::setPressed(down);
    if (click)
    {
        m_on = !m_on;
        showState();
    }
    return click;
}
