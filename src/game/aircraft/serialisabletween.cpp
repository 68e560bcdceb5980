// The flight ramps: stepping, and their record in the mission save.
#include "game/aircraft/serialisabletween.h"

#include "debug.h"
#include "file/ifile.h"

#include <algorithm>
#include <cmath>

// Steps a value from begin to end over a duration and keeps the ramp in a save as four raw floats.
// Each step first moves the time, held at the duration, then computes the value from it. A load
// reads into a local array and checks it before any field changes, so a refused record leaves the
// ramp as it was.
void cSerializableTween::save(Engine::iFile* file)
{
    if (!file)
        return;
    const float values[4] = {begin, end, duration, time};
    file->write(values, sizeof(values));
}

void cSerializableTween::load(Engine::iFile* file)
{
    loadRecord(file);
}

bool cSerializableTween::loadRecord(Engine::iFile* file)
{
    if (!file)
        return false;
    float values[4] = {};
    if (file->read(values, sizeof(values)) != sizeof(values))
    {
        Engine::debugLog("(EE) flight ramp record is cut short; the ramp keeps its values");
        return false;
    }
    // The difference is checked too, since both ends can be finite while end - begin overflows:
    // -3e38 and 3e38.
    for (float value : values)
        if (!std::isfinite(value) || !std::isfinite(values[1] - values[0]))
        {
            Engine::debugLog("(EE) flight ramp record holds a value that is not a number; the ramp keeps its values");
            return false;
        }
    if (values[2] < 0.0f || values[3] < 0.0f || values[3] > values[2])
    {
        Engine::debugLog("(EE) flight ramp record has an impossible duration or time; the ramp keeps its values");
        return false;
    }
    begin = values[0];
    end = values[1];
    duration = values[2];
    time = values[3];
    return true;
}

void cSerializableTween::advance(float dt)
{
    time = std::min(time + dt, duration);
}

float cLinearTween::step(float dt)
{
    advance(dt);
    // Keeps 0 / 0 out of the division below.
    if (duration == 0.0f)
        return begin;
    return begin + (end - begin) * time / duration;
}

float cExpoTween::step(float dt)
{
    advance(dt);
    // The curve only nears the end: at full time it gives 1 - 2^-10, about 0.999 of the way, and
    // at half time 0.969.
    if (time == duration)
        return end;
    return begin + (end - begin) * (1.0f - std::pow(2.0f, -10.0f * time / duration));
}
