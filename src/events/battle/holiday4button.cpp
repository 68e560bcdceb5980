// The holiday-4 button: its layout, input, drawing, landing places and the throw.
#include "events/battle/holiday4button.h"

#include "common/anchors.h"
#include "common/gamestate.h"
#include "common/layoutsound.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "gui/glow.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/explodingmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/game.h"
#include "common/gamesoundmanager.h"
#include "common/readranges.h"
#include "game/panzoom.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "gui/xmlpoint.h"
#include "mathutil.h"
#include "motion/path.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "textencoding.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    const char* const kLayoutFile = "game/holiday_4_item.xml";
    // Spline points per battlefield unit along a road (1 / 0.52).
    constexpr float kPointsPerUnit = 1.9230769f;
    // Clear of the road's start: the item's own width and the throwing margin.
    constexpr float kStartMargin = 45.0f;

    using buttonFaces::spriteOf;

    // A position or an offset on the screen.
    Engine::cVector2 readPair(Engine::iXML* node, const char* name)
    {
        float pair[2] = {0.0f, 0.0f};
        if (node)
            wstringToFloat2Within(pair, node->getAttribute(name), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return Engine::cVector2(pair[0], pair[1]);
    }
}

// The layout document stays open as a member because throwItem reads its "construction" node for
// each throw. The glow is made before anything can return early, since draw and update use it
// without a check.
cHoliday4Button::cHoliday4Button(int id, cPanZoom* panZoom)
    : guiObject(id), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)), m_panZoom(panZoom)
{
    m_visible = true;
    m_enabled = true;
    if (dataFileExists(kLayoutFile))
        m_itemXml = std::make_unique<Engine::cXML>(kLayoutFile);
    if (!m_itemXml)
    {
        Engine::debugLog("(WW:cHoliday4Button) %s is missing: the button has nothing to show", kLayoutFile);
        return;
    }
    wstringToFloatWithin(m_depth, m_itemXml->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
    // The layout's emitters belong to the exploding manager's world, so without one only the depth
    // is taken from the file.
    if (getExplodingManager())
        load(m_itemXml.get());
}

cHoliday4Button::~cHoliday4Button()
{
    // The click sound is held by a plain pointer and has to be given back by hand.
    if (m_clickSound)
        m_clickSound->release();
}

// Child nodes are optional: one that is missing leaves its sprites, captions, sound or emitters
// unset, and the drawing code copes with that. The root itself must not be null.
void cHoliday4Button::load(Engine::iXML* root)
{
    wstringToFloatWithin(m_dummyRadius, root->getAttribute("dummy_construction_radius"), 0.0f, readRanges::kMostScreenUnits);
    m_barrierPosition = readPair(root, "pos_of_construction_barier");
    wstringToString(m_flySound, root->getAttribute("fly_sound"));
    wstringToString(m_flySpeedSound, root->getAttribute("fly_speed_sound"));

    Engine::iXML* button = nullptr;
    if (root->getChild("button", button))
    {
        m_outSprite = spriteOf(button, "out");
        m_pressedSprite = spriteOf(button, "pressed");
        m_disabledSprite = spriteOf(button, "disabled");
        m_backSprite = spriteOf(button, "back");
    }

    Engine::iXML* caption = nullptr;
    if (root->getChild("caption", caption))
    {
        // Packed colours: every 32-bit value is one.
        wstringToULongWithin(m_captionColor, caption->getAttribute("color"), 0, 0xFFFFFFFFu);
        wstringToULongWithin(m_captionAddColor, caption->getAttribute("add_color"), 0, 0xFFFFFFFFu);
        buttonFaces::appendCaptions(m_captions, caption);
    }

    Engine::iXML* sounds = nullptr;
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (root->getChild("sounds", sounds) && resources)
    {
        // The click's sound name is the whole attribute, as every button's is.
        const std::string click = Engine::wideToUtf8(sounds->getAttribute("click"));
        if (!click.empty())
            m_clickSound = getLayoutSound(click, "Prize button");
    }

    Engine::iXML* particle = nullptr;
    if (root->getChild("particle", particle))
    {
        m_particle = buttonFaces::emitterOf(particle);
        m_particleDelta = readPair(particle, "delta");
    }
    Engine::iXML* list = nullptr;
    if (root->getChild("effects", list))
    {
        Engine::iXML* child = nullptr;
        // A child that yields no emitter is dropped, so the entries of m_effects hold real
        // emitters.
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
            if (child)
                if (tOwnedEmitter emitter = buttonFaces::emitterOf(child))
                    m_effects.emplace_back(std::move(emitter), readPair(child, "delta"));
    }

    m_lockIcon = spriteOf(root, "icon_lock");
    // The face can be chosen only now that the sprites are loaded; draw shows nothing of the
    // button until m_currentSprite is set.
    refreshSprite();
}

// ---- drawing and input ----

void cHoliday4Button::draw()
{
    m_glow->beginRender();
    Engine::cVector2 p;
    if (m_currentSprite)
    {
        const Engine::cVector2& own = m_currentSprite->getPosition();
        p = Engine::cVector2(static_cast<float>(clipCoordinate(own.x + m_offset.x)), static_cast<float>(clipCoordinate(own.y + m_offset.y)));
        m_currentSprite->renderAt(p.x, p.y);
        // renderAt gets the position before anchoring, and only then is p turned into the anchored
        // one that the particle, the effects and the captions are placed by. Swapping the two
        // lines would hand the face a position already anchored.
        m_currentSprite->applyAnchor(p.x, p.y);
    }
    // The particle is left out while the disabled face shows, and also when there is neither a
    // current nor a disabled face, as both pointers are then null.
    if (m_currentSprite != m_disabledSprite.get())
        buttonFaces::drawParticle(m_particle.get(), p, m_particleDelta);
    if (m_locked && m_lockIcon)
        m_lockIcon->render();
    if (!m_enabled)
        buttonFaces::drawEffects(m_effects, p);
    buttonFaces::drawCaptions(m_captions, p);
    m_glow->endRender();
}

int cHoliday4Button::update(float dt)
{
    m_glow->update(dt);
    return guiObject::update(dt);
}

void cHoliday4Button::reset()
{
    if (m_particle)
        m_particle->restart();
    // Hover and press are the state setPressed works out a click from; clearing them keeps a press
    // begun before the reset from counting after it.
    m_hovered = false;
    m_pressed = false;
}

bool cHoliday4Button::isInside(const Engine::cVector2& point)
{
    return buttonFaces::isInsideFace(m_currentSprite, m_offset, point, 0.0f);
}

// The face is refreshed after takeClick so that it shows the new state. A click only plays its
// sound and is reported to the caller; the throw is not started here.
bool cHoliday4Button::setPressed(bool down)
{
    const bool click = buttonFaces::takeClick(m_hovered, m_pressed, down);
    refreshSprite();
    if (click)
        buttonFaces::playClick(m_clickSound);
    return click;
}

void cHoliday4Button::setMouseOver(bool over)
{
    m_hovered = over;
    m_mouseOver = over;
    refreshSprite();
}

// draw uses m_currentSprite alone, so a change of the enabled, hovered or pressed state becomes
// visible only through this call.
void cHoliday4Button::refreshSprite()
{
    m_currentSprite = buttonFaces::chooseFace(faces(), m_currentSprite, m_enabled, m_hovered, m_pressed);
}

const Engine::cVector2& cHoliday4Button::getPosition()
{
    if (const Engine::cVector2* position = buttonFaces::firstFacePosition(faces()))
        return *position;
    // The method returns a reference, so the fallback has to live in a member; a local would be
    // gone on return.
    m_noPosition = Engine::cVector2();
    return m_noPosition;
}

void cHoliday4Button::setPosition(const Engine::cVector2& position)
{
    // All faces move together, otherwise the button would jump when its state changes and
    // getPosition, which reads the first face, would disagree with what is drawn.
    buttonFaces::moveFaces(faces(), position);
}

int cHoliday4Button::getAnchor()
{
    return m_outSprite ? static_cast<int>(m_outSprite->getAnchor()) : 0;
}

// ---- count, glow, position ----

void cHoliday4Button::showCount()
{
    if (m_captions.size() == 1)
        m_captions.front()->setText(m_itemCount > 0 ? intToWString(static_cast<int>(m_itemCount)) : std::wstring());
}

void cHoliday4Button::setItemCount(unsigned count)
{
    m_itemCount = count;
    if (m_captions.size() == 1)
        m_captions.front()->setText(intToWString(static_cast<int>(count)));
}

void cHoliday4Button::decrementItemCount()
{
    if (m_captions.size() != 1)
        return;
    // The count is unsigned: lowering it from 0 would wrap to a huge number.
    if (m_itemCount > 0)
        --m_itemCount;
    showCount();
}

void cHoliday4Button::setGlowing(bool on)
{
    m_glow->setEnabled(on);
}

bool cHoliday4Button::isGlowing() const
{
    return m_glow->isEnabled();
}

// The order matters: the anchor first turns the layout position into a screen position, and only
// that can be converted to the battlefield. Without a pan-zoom the screen position is returned.
// throwItem launches the item from here.
Engine::cVector2 cHoliday4Button::getWorldPosition()
{
    Engine::cVector2 p = getPosition();
    anchorToScreen(getAnchor(), p.x, p.y);
    if (m_panZoom)
        m_panZoom->screenToWorld(p);
    return p;
}

// ---- landing places and the throw ----

void cHoliday4Button::buildCandidates()
{
    m_candidates.clear();
    const cEnemyManager* enemies = getEnemyManager();
    const auto* paths = enemies ? enemies->getPaths() : nullptr;
    if (!paths)
        return;
    // With a dummy radius of 30 the first place is point 201 (105 units * 1.923) and the step is
    // 116 (60 units, truncated to 115, plus 1), so neighbouring places lie about one item's width
    // apart.
    const int first = Engine::truncateToInt((m_dummyRadius * 2.0f + kStartMargin) * kPointsPerUnit);
    // A radius below 0 in the content never walks backwards or stands still.
    const int step = std::max(Engine::truncateToInt(m_dummyRadius * 2.0f * kPointsPerUnit), 0) + 1;
    for (const auto& path : *paths)
    {
        const unsigned count = path->getPointsCount();
        if (count == 0)
            continue;
        std::vector<sThrowCandidate>& list = m_candidates[path.get()];
        // Places end before the road point nearest to the barrier. With that point at 600 the
        // example above offers points 201, 317, 433 and 549; a road whose barrier comes before the
        // first place gets an empty list.
        const int end = static_cast<int>(path->findNearestPoint(m_barrierPosition));
        for (int i = std::max(first, 0); i < end; i += step)
        {
            Engine::cVector2 point;
            if (!path->getPoint(static_cast<unsigned>(i), point))
                break;
            // The third value is the number of points left to the road's end: point 201 of 1000
            // gives 799. A place starts as usable and refreshCandidates settles it.
            list.push_back(sThrowCandidate{point.x, point.y, count - static_cast<unsigned>(i), true});
        }
    }
}

// Both conditions must hold: no construction and no target within the dummy radius. The flag is
// written afresh in both directions, so a place becomes usable again once it is free. Without a
// constructions manager the old flags stay.
void cHoliday4Button::refreshCandidates()
{
    const cConstructionsManager* constructions = getConstructionsManager();
    if (!constructions)
        return;
    for (auto& entry : m_candidates)
        for (sThrowCandidate& candidate : entry.second)
            candidate.usable = !constructions->findConstruction(candidate.x, candidate.y, m_dummyRadius, -1, 0) &&
                               constructions->getTargetsInRadius(candidate.x, candidate.y, m_dummyRadius, nullptr, true).empty();
}

// Everything that can fail is checked before the item is made, so a null result means that nothing
// was thrown and the count is unchanged.
cHoliday4Item* cHoliday4Button::throwItem()
{
    cConstructionsManager* constructions = getConstructionsManager();
    cEnemyManager* enemies = getEnemyManager();
    cGameSoundManager* sounds = getGameSoundManager();
    const cGameState* state = getGameState();
    if (!constructions || !enemies || !sounds || !state || !m_itemXml)
        return nullptr;
    // Enemies and constructions change between throws, so the flags must be brought up to date
    // before findThrowPoint is given the list.
    refreshCandidates();
    // Kind 0: the leading enemy among those that are neither infantry nor aircraft.
    Engine::cVector2 target;
    float direction = 0.0f;
    cSplinePath* path = enemies->findThrowPoint(target, direction, 0, m_candidates);
    if (!path)
        return nullptr;
    Engine::iXML* node = nullptr;
    if (!m_itemXml->getChild("construction", node) || !node)
        return nullptr;
    // The item flies from the button's place on the battlefield to the target on the road that was
    // found. It is handed to the constructions manager below, and the button keeps no pointer to
    // it.
    auto* item = new cHoliday4Item(node, target, getWorldPosition(), path);
    // The count drops only for an item that really flies.
    decrementItemCount();
    // The sound follows the battle speed at the moment of the throw; an empty name makes the throw
    // silent.
    const std::string& sound = state->isSpeedUp() ? m_flySpeedSound : m_flySound;
    if (!sound.empty())
        sounds->play(sound, false);
    constructions->addThrownConstruction(item);
    item->setAngle(direction);
    return item;
}
