// Value ramps that flight figures step and the mission save keeps: a begin and end value over a
// duration, with the time elapsed. The linear ramp moves evenly; the exponential one eases out.
#pragma once

#include "common/serializable.h"

class cSerializableTween : public iSerializable
{
public:
    cSerializableTween() = default;
    cSerializableTween(float begin, float end, float duration) : begin(begin), end(end), duration(duration) {}
    ~cSerializableTween() override = default;

    // begin, end, duration and time as four floats.
    void save(Engine::iFile* file) override;
    // Reads the four floats back; a short or impossible record (not finite, a negative duration,
    // a time outside it) is refused with a trace line and the ramp keeps its values.
    void load(Engine::iFile* file) override;
    // load's answer: true when the record was taken.
    bool loadRecord(Engine::iFile* file);

    bool isFinished() const { return time == duration; }

    float begin = 0.0f;
    float end = 0.0f;
    float duration = 0.0f;
    float time = 0.0f;

protected:
    // Time advances by dt, held at the duration.
    void advance(float dt);
};

class cLinearTween : public cSerializableTween
{
public:
    using cSerializableTween::cSerializableTween;
    // Advances and answers the value: begin for a zero duration.
    float step(float dt);
};

class cExpoTween : public cSerializableTween
{
public:
    using cSerializableTween::cSerializableTween;
    // Advances and answers the eased value: end once the time reaches the duration.
    float step(float dt);
};
