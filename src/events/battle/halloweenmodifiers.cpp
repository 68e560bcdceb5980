// The Halloween modifiers' shared mechanics.
#include "events/battle/halloweenmodifiers.h"

#include "common/gamesoundmanager.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/particleeffect.h"
#include "game/game.h"
#include "game/towers/towersmanager.h"
#include "gfx/gfxrenderer.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace halloween
{
    // Names and delays grow in step, one pair per child, so index i means the same sound in both
    // lists. The entries are appended to what is already there: loading twice would double the
    // sounds.
    void sSounds::load(Engine::iXML* node)
    {
        Engine::iXML* list = nullptr;
        if (!node || !node->getChild("sounds", list) || !list)
            return;
        Engine::iXML* entry = nullptr;
        for (unsigned i = 0; list->getChildAt(i, entry, nullptr); ++i)
        {
            if (!entry)
                continue;
            std::string name;
            wstringToString(name, entry->getAttribute("name"));
            // The delay starts at 0 again for each entry, so one without the attribute plays on
            // the first update instead of taking over its neighbour's delay.
            float delay = 0.0f;
            readFloat(entry, "delay", delay, 0.0f, kMostSeconds);
            names.push_back(name);
            delays.push_back(delay);
        }
    }

    // With a delay of 0.05 and frames of 0.02 the countdown goes 0.03, 0.01, -0.01, and the sound
    // plays on the third frame. An entry with an empty name, or one that runs out while there is
    // no sound manager, is spent silently and is not tried again.
    void sSounds::update(float dt)
    {
        // Both lists are public, so the loop stops at the end of the shorter one.
        const size_t count = std::min(names.size(), delays.size());
        for (size_t i = 0; i < count; ++i)
        {
            if (delays[i] < 0.0f)
                continue;
            delays[i] -= dt;
            if (delays[i] > 0.0f)
                continue;
            // Spent: a countdown landing exactly on 0 would otherwise play again next frame.
            delays[i] = -1.0f;
            if (!names[i].empty())
                if (cGameSoundManager* sounds = getGameSoundManager())
                    sounds->play(names[i]);
        }
    }

    void appendEffects(tEffects& effects, Engine::iXML* templates, const Engine::cVector2& offset)
    {
        if (!templates)
            return;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; templates->getChildAt(i, child, nullptr); ++i)
            if (child)
                effects.push_back(std::make_shared<cParticleEffect>(0, child, offset, true));
    }

    void restartEffects(const tEffects& effects)
    {
        for (const auto& effect : effects)
            if (cEmitter* emitter = effect->getEmitter())
                emitter->restart();
    }

    void updateEffects(const tEffects& effects, float dt)
    {
        for (const auto& effect : effects)
            effect->update(dt);
    }

    void drawEffects(const tEffects& effects)
    {
        for (const auto& effect : effects)
            effect->draw();
    }

    std::vector<Engine::cVector2> effectPositions(const tEffects& effects)
    {
        std::vector<Engine::cVector2> out;
        out.reserve(effects.size());
        for (const auto& effect : effects)
            out.push_back(effect->getPosition());
        return out;
    }

    // The sine is 0 at both ends, so the effects leave exactly from their starts and meet at the
    // aim, and the arc counts in full halfway. From (0, 0) to (100, 0) with the arc (0, -40), t =
    // 0.5 gives (50, -40). Effects beyond the end of the starts stay where they are.
    void placeOnArc(const tEffects& effects, const std::vector<Engine::cVector2>& starts, const Engine::cVector2& aim,
                    const Engine::cVector2& arc, float t)
    {
        const float s = std::sin(3.14159265358979323846f * t);
        const size_t count = std::min(effects.size(), starts.size());
        for (size_t i = 0; i < count; ++i)
        {
            const Engine::cVector2& start = starts[i];
            effects[i]->setPosition(Engine::cVector2(start.x + (aim.x - start.x) * t + arc.x * s,
                                                     start.y + (aim.y - start.y) * t + arc.y * s));
        }
    }

    cScreenSpace::cScreenSpace()
    {
        gfxRenderer* renderer = gfxRenderer::findInstance();
        if (!renderer)
            return;
        m_active = true;
        // What the battle has batched so far must go out under its own zoom and offset, before
        // they change.
        renderer->flush();
        m_zoom = renderer->getZoom();
        renderer->getCameraOffset(m_offset[0], m_offset[1]);
        renderer->setZoom(1.0f);
        renderer->setCameraOffset(0.0f, 0.0f);
        renderer->updateProjection();
    }

    cScreenSpace::~cScreenSpace()
    {
        // If the constructor found no renderer, nothing was saved and the defaults in m_zoom and
        // m_offset must not be applied.
        gfxRenderer* renderer = m_active ? gfxRenderer::findInstance() : nullptr;
        if (!renderer)
            return;
        renderer->setZoom(m_zoom);
        renderer->setCameraOffset(m_offset[0], m_offset[1]);
        renderer->updateProjection();
        renderer->flush();
    }

    Engine::cVector2 screenCentre()
    {
        return Engine::cVector2(static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f,
                                static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f);
    }

    // The rounding comes after the draw, so the result can lie below the low bound: for 10..50
    // with a ratio of 20, a draw of 37 gives 20 and a draw of 15 gives 0.
    unsigned drawAmount(unsigned low, unsigned high, unsigned ratio)
    {
        // A money flight's ratio is 0 until its element sets one, and the remainder below must not
        // divide by 0.
        ratio = std::max(ratio, 1u);
        high = std::max(high, low);
        // The generator takes ints: bounds past its range are held to it.
        constexpr unsigned kLimit = 0x3FFFFFFFu;
        low = std::min(low, kLimit);
        high = std::min(high, kLimit);
        // With the bounds held to kLimit, adding 1 to the high one cannot overflow an int.
        const unsigned r = static_cast<unsigned>(Engine::randomInt(static_cast<int>(low), static_cast<int>(high) + 1));
        return r - r % ratio;
    }

    void readFloat(Engine::iXML* node, const char* name, float& value, float lo, float hi)
    {
        if (node)
            wstringToFloatWithin(value, node->getAttribute(name), lo, hi);
    }

    void readUnsigned(Engine::iXML* node, const char* name, unsigned& value, unsigned lo, unsigned hi)
    {
        if (node)
            wstringToUIntWithin(value, node->getAttribute(name), lo, hi);
    }

    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& value, float most)
    {
        if (!node)
            return;
        // The pair starts from the present value, so a missing attribute writes the same numbers
        // back.
        float pair[2] = {value.x, value.y};
        wstringToFloat2Within(pair, node->getAttribute(name), -most, most);
        value = Engine::cVector2(pair[0], pair[1]);
    }

    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // The towers manager is asked for only while a mission runs; callers have to check for null.
    cTowersManager* battleTowers()
    {
        return getRunningMission() ? getTowersManager() : nullptr;
    }

    // Only the times of the main show are read here. Its effects are left to the kind, as
    // sMoneyFlight::load does, because their offset depends on where the show is drawn.
    Engine::iXML* sShows::load(Engine::iXML* element)
    {
        if (!element)
            return nullptr;
        sounds.load(element);
        Engine::iXML* appearingNode = childOf(element, "appearing_ember");
        appendEffects(appearing, appearingNode, screenCentre());
        if (Engine::iXML* mainNode = childOf(element, "main_ember"))
        {
            readFloat(mainNode, "main_effect_delay", mainDelay, 0.0f, kMostSeconds);
            readFloat(mainNode, "main_effect_time", mainTime, 0.0f, kMostSeconds);
        }
        return appearingNode;
    }

    // The frame that uses up the delay still returns false: a delay of 0.03 with frames of 0.02
    // gives false, false, then true. The time overshot is not passed on to the effects.
    bool sShows::advanceAppearing(float& appearDelay, float dt)
    {
        if (appearDelay > 0.0f)
        {
            appearDelay -= dt;
            return false;
        }
        updateEffects(appearing, dt);
        return true;
    }

    // Unlike advanceAppearing, this answers on the very frame the delay runs out: 0.03 with frames
    // of 0.02 gives false, then true. mainStarted makes that true a single event, so callers can
    // hang one-time work on it.
    bool sShows::countDownMain(float dt, const char* modifier)
    {
        if (mainStarted)
            return false;
        if (mainDelay > 0.0f)
            mainDelay -= dt;
        if (mainDelay > 0.0f)
            return false;
        mainStarted = true;
        Engine::debugLog("%s: its main show starts", modifier);
        return true;
    }

    void sShows::draw(eMainShowPlace mainShowPlace)
    {
        if (!gfxRenderer::findInstance())
            return;
        const bool drawMain = mainStarted;
        {
            // The inner block ends the screen-space pass: its end brings the battle's zoom and
            // offset back before a battlefield show is drawn. Without the braces that show would
            // be drawn in screen coordinates.
            cScreenSpace screen;
            drawEffects(appearing);
            if (drawMain && mainShowPlace == eMainShowPlace::screen)
                drawEffects(main);
        }
        if (drawMain && mainShowPlace == eMainShowPlace::battlefield)
            drawEffects(main);
    }

    // The effects behind the removed one move down by one, so indexes a caller has kept must
    // follow. The negative check comes first, as the cast would turn -1 into a huge number.
    void removeEffectAt(tEffects& effects, int index)
    {
        if (index >= 0 && static_cast<size_t>(index) < effects.size())
            effects.erase(effects.begin() + index);
    }

    void sMoneyFlight::load(Engine::iXML* element, tEffects& mainEffects)
    {
        if (!element)
            return;
        // Battle money paid by the flight: a bonus, never past a sane top.
        readUnsigned(element, "low_bound", lowBound, 0, readRanges::kMostAmount);
        readUnsigned(element, "high_bound", highBound, 0, readRanges::kMostAmount);
        readUnsigned(element, "ratio", ratio, 1, readRanges::kMostAmount);
        if (Engine::iXML* main = childOf(element, "main_ember"))
        {
            appendEffects(mainEffects, main, Engine::cVector2());
            readPair(main, "main_effect_aim", aim, readRanges::kMostScreenUnits);
            readPair(main, "main_effect_max_arc", maxArc, readRanges::kMostScreenUnits);
            readFloat(main, "max_scale", maxScale, 0.0f, kMostScale);
            readUnsigned(main, "period", period, 0, readRanges::kMostMenuItems);
        }
    }

    // The starts are copied once and stay fixed for the whole flight. fly measures from them and
    // not from the moving positions, which would add up the way already flown.
    void sMoneyFlight::start(const tEffects& effects)
    {
        startPositions = effectPositions(effects);
        restartEffects(effects);
    }

    // The caller keeps the elapsed time and must have called start: without start positions the
    // effects run but do not move. With a time of 2, an elapsed 1.99 and a frame of 0.02, elapsed
    // is held at 2, the effects stand at the aim and the result is true. Further calls return true
    // again.
    bool sMoneyFlight::fly(const tEffects& effects, float& elapsed, float time, float dt) const
    {
        elapsed = std::min(elapsed + dt, time);
        placeOnArc(effects, startPositions, aim, maxArc, elapsed / time);
        updateEffects(effects, dt);
        return elapsed >= time;
    }

    // Each call draws anew, so a caller that shows the amount and also pays it must keep the first
    // result.
    unsigned sMoneyFlight::amount() const
    {
        return drawAmount(lowBound, highBound, ratio);
    }

    // An empty name is refused before the lookup, so appendKind makes nothing for a battle without
    // a kind.
    Engine::iXML* kindNode(Engine::iXML* element, const std::string& name)
    {
        Engine::iXML* child = nullptr;
        if (!element || name.empty() || !element->getChild(name, child))
            return nullptr;
        return child;
    }
}
