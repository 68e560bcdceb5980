// The wave trails.
#include "game/wavetrails.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "game/panzoom.h"
#include "gfx/gfxsprite.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <climits>
#include <cmath>
#include <vector>

namespace
{
    // Runs a pulse of light along a list of paths, one after the other, over rows of dim markers.
    // The constructor loads the styles, start() takes the paths, update() advances the pulse
    // clocks, and draw() both renders and decides when to move on to the next path, so a run makes
    // no progress through its paths without being drawn. collectMarks() computes the markers for a
    // path and a pulse time; drawPath() puts them on the screen.
    const char* const kTrailsFile = "game/wave_trails.xml";
    // Spline points of the file's distances and speeds to the paths' own.
    constexpr float kSplineScale = 1.923077f;
    // The longest length along a road the styles name, in the file's units.
    constexpr float kMaxLength = 1000000.0f;
    // The order must match eStyle, because the constructor appends the styles in this order and
    // the rest of the class picks them by index.
    const char* const kStyleNames[cWaveTrails::kStyleCount] = {"air_sprite", "not_active_air", "ground_sprite", "not_active_ground"};

    // The style's values in the file's units (absent ones keep their defaults), then its
    // distances and speeds in spline points.
    std::unique_ptr<sWaveTrailStyle> readStyle(Engine::iXML* node)
    {
        auto style = std::make_unique<sWaveTrailStyle>();
        // Speeds and lengths along a road, and times in seconds.
        wstringToFloatWithin(style->trailSpeed, node->getAttribute("trail_speed"), 0.0f, kMaxLength);
        wstringToFloatWithin(style->minAlpha, node->getAttribute("min_alpha"), 0.0f, 1.0f);
        wstringToFloatWithin(style->distanceToMinAlpha, node->getAttribute("distance_to_min_alpha"), 0.0f, kMaxLength);
        wstringToFloatWithin(style->trailTime, node->getAttribute("trail_time"), 0.0f, 3600.0f);
        // Starts at 1, matching the default of sWaveTrailStyle::forward.
        int forward = 1;
        // A flag: any number but 0 sets it.
        wstringToIntWithin(forward, node->getAttribute("forward_alpha"), INT_MIN, INT_MAX);
        style->forward = forward != 0;
        wstringToFloatWithin(style->deltaFromStart, node->getAttribute("delta_from_start"), -kMaxLength, kMaxLength);
        wstringToFloatWithin(style->deltaFromEnd, node->getAttribute("delta_from_end"), -kMaxLength, kMaxLength);
        wstringToFloatWithin(style->spriteStep, node->getAttribute("sprite_step"), 0.0f, kMaxLength);
        wstringToFloatWithin(style->deltaToNextTrail, node->getAttribute("delta_to_next_trail"), -kMaxLength, kMaxLength);
        // Runs after the reading, so defaults are scaled too: a spriteStep of 60 becomes about
        // 115.4 points. Alpha and time are no distances and stay as they are.
        for (float* value : {&style->trailSpeed, &style->distanceToMinAlpha, &style->deltaFromStart, &style->deltaFromEnd,
                             &style->spriteStep, &style->deltaToNextTrail})
            *value *= kSplineScale;
        style->sprite = std::make_unique<gfxSprite>(node, nullptr);
        return style;
    }
}

cWaveTrails::cWaveTrails()
{
    if (!dataFileExists(kTrailsFile))
        return;
    Engine::iXML* file = openDataXml(kTrailsFile);
    if (!file)
        return;
    for (const char* name : kStyleNames)
    {
        Engine::iXML* node = nullptr;
        // A missing style would move the later ones down an index, which is why isReady() insists
        // on the full count.
        if (file->getChild(name, node))
            m_styles.push_back(readStyle(node));
    }
    releaseXml(file);
}

cWaveTrails::~cWaveTrails() = default;

bool cWaveTrails::isReady() const
{
    // The style indices hold only with all four styles.
    if (m_styles.size() != kStyleCount)
        return false;
    // A step of 0 would pile the markers on one spot. The negated comparison rejects NaN as well.
    for (const auto& style : m_styles)
        if (!style->sprite || !(style->spriteStep > 0.0f))
            return false;
    // A pulse without speed would never leave its road.
    for (int pulse : {kAirPulse, kGroundPulse})
        if (!(m_styles[static_cast<size_t>(pulse)]->trailSpeed > 0.0f) || !(m_styles[static_cast<size_t>(pulse)]->distanceToMinAlpha >= 0.0f))
            return false;
    return true;
}

// Restarts a run that is already active. The pointers are stored, not the paths, so the paths must
// outlive the run.
void cWaveTrails::start(const std::vector<const cPath*>& paths)
{
    if (!isReady())
    {
        Engine::debugLog("(WW) cWaveTrails: the trails need four styles with their sprites, steps and pulse speeds");
        return;
    }
    m_current = 0;
    m_pulseTime = 0.0f;
    m_nextPulseTime = -1.0f;
    m_active = true;
    m_paths = paths;
}

void cWaveTrails::update(float dt)
{
    if (!m_active)
        return;
    m_pulseTime += dt;
    // -1 means that the next path's pulse has not started; adding dt to it would make it look like
    // a running clock.
    if (m_nextPulseTime != -1.0f)
        m_nextPulseTime += dt;
}

const sWaveTrailStyle& cWaveTrails::pulseStyle(const cPath& path) const
{
    return *m_styles[path.getNextPaths().empty() ? kAirPulse : kGroundPulse];
}

// Appends to out without clearing it, dim markers before lit ones, so drawPath() draws the pulse
// over the dim row.
void cWaveTrails::collectMarks(const cPath& path, float pulseTime, std::vector<sMark>& out) const
{
    if (!isReady())
        return;
    const bool ground = !path.getNextPaths().empty();
    const sWaveTrailStyle& dim = *m_styles[ground ? kGroundDim : kAirDim];
    const sWaveTrailStyle& pulse = *m_styles[ground ? kGroundPulse : kAirPulse];
    const float n = static_cast<float>(path.getPointsCount());
    // At most one marker per spline point, whatever the style's numbers.
    const int most = static_cast<int>(path.getPointsCount()) + 1;
    // Spaces markers from deltaFromStart up to, but not including, n - deltaFromEnd. With both
    // deltas 0, a step of 115.4 and 500 points this gives 0, 115.4, 230.8, 346.2 and 461.6.
    // Positions below 0 are skipped but still use up one of the tries.
    auto positions = [n, most](const sWaveTrailStyle& style) {
        std::vector<float> out;
        for (int k = 0; k < most; ++k)
        {
            const float s = style.deltaFromStart + static_cast<float>(k) * style.spriteStep;
            if (!(s < n - style.deltaFromEnd))
                break;
            if (s >= 0.0f)
                out.push_back(s);
        }
        return out;
    };
    for (float s : positions(dim))
    {
        sMark mark;
        mark.index = s;
        if (!path.getPointAt(s, mark.position))
            continue;
        // The position uses the fractional index, the direction the whole index below it.
        mark.angle = path.getDirectionAt(static_cast<unsigned>(s));
        mark.colour = dim.sprite->getColor();
        out.push_back(mark);
    }
    const float reach = pulse.distanceToMinAlpha;
    // A reach of 0 lights nothing, and it would divide by zero in the alpha below.
    if (reach <= 0.0f)
        return;
    // The head runs from -reach to n + reach, so the glow slides in before the first point and out
    // past the last, then wraps. With speed 200, reach 100 and 500 points it is at -100 at time 0,
    // at 100 after one second, and back at -100 after 3.5.
    const float head = std::fmod(pulse.trailSpeed * pulseTime, 2.0f * reach + n) - reach;
    for (float s : positions(pulse))
    {
        const float e = std::fabs(head - s);
        // Markers behind the head are lit within reach; those at or ahead of it only when the
        // style has forward set.
        if (!(e < reach && (head > s || pulse.forward)))
            continue;
        sMark mark;
        mark.index = s;
        if (!path.getPointAt(s, mark.position))
            continue;
        mark.angle = path.getDirectionAt(static_cast<unsigned>(s));
        // Falls linearly from 255 at the head to minAlpha at the edge of the reach: with minAlpha
        // 100, a marker half the reach away gets 177.5, stored as 177.
        const float alpha = (1.0f - e / reach) * (255.0f - pulse.minAlpha) + pulse.minAlpha;
        // A "min_alpha" outside 0-255 is held to the byte's range.
        const float byte = alpha > 255.0f ? 255.0f : (alpha >= 0.0f ? alpha : 0.0f);
        mark.colour = (static_cast<uint32_t>(byte) << 24) | 0x00FFFFFFu;
        mark.pulse = true;
        out.push_back(mark);
    }
}

void cWaveTrails::drawPath(const cPath& path, float pulseTime)
{
    std::vector<sMark> marks;
    collectMarks(path, pulseTime, marks);
    const cPanZoom* camera = getPanZoom();
    const bool ground = !path.getNextPaths().empty();
    for (sMark& mark : marks)
    {
        gfxSprite* sprite = m_styles[mark.pulse ? (ground ? kGroundPulse : kAirPulse) : (ground ? kGroundDim : kAirDim)]->sprite.get();
        if (camera)
            camera->worldToScreen(mark.position);
        // The marks of a style share one sprite, and collectMarks() reads the dim colour back from
        // it, so the sprite's own colour has to be restored after each mark.
        const uint32_t own = sprite->getColor();
        sprite->setColor(mark.colour);
        sprite->renderTransformed(mark.position.x, mark.position.y, mark.angle, 1.0f, 1.0f);
        sprite->setColor(own);
    }
}

void cWaveTrails::draw()
{
    if (!m_active || !isReady())
        return;
    if (m_current < m_paths.size())
    {
        const bool hasNext = m_current + 1 < m_paths.size();
        // Drawn before the current path, so the current one lies on top where they cross.
        if (m_nextPulseTime != -1.0f && hasNext)
            drawPath(*m_paths[m_current + 1], m_nextPulseTime);
        const cPath& path = *m_paths[m_current];
        drawPath(path, m_pulseTime);
        const sWaveTrailStyle& style = pulseStyle(path);
        const float n = static_cast<float>(path.getPointsCount());
        const float t = m_pulseTime * style.trailSpeed;
        // t is the distance covered since the pulse started. With 500 points and deltaToNextTrail
        // 57.7 the next pulse starts once t passes 442.3; it is first drawn on the following call.
        if (style.deltaToNextTrail > n - t && m_nextPulseTime == -1.0f && hasNext)
            m_nextPulseTime = 0.0f;
        // True once the head has gone a full reach beyond the end, just where fmod in
        // collectMarks() would wrap it back to the start.
        if (t / (2.0f * style.distanceToMinAlpha + n) > 1.0f)
        {
            ++m_current;
            // The next path carries on from the time its pulse has already run, so there is no
            // jump at the handover.
            m_pulseTime = m_nextPulseTime;
            m_nextPulseTime = -1.0f;
        }
    }
    // Reached after the last path and also at once for an empty list. Clearing the list drops the
    // path pointers as soon as the run is over.
    if (m_current >= m_paths.size())
    {
        m_active = false;
        m_paths.clear();
    }
}
