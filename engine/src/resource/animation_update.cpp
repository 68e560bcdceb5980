// Evaluating an animation: each track sampled at the wrapped time (its keys blended with their
// scale kept), composed with its parents, then related to the mesh's bind pose.
#include "resource/animation.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    void cAnimation::update(float time, const std::vector<cMatrix4>* bindPose)
    {
        if (!bindPose || time == m_time)
            return;
        float t = time;
        // Without a positive length there is no loop to wrap into: the time is taken as it is.
        if (m_length > 0.0f)
        {
            t = std::fmod(time, m_length);
            if (t < 0.0f)
                t += m_length;
        }
        m_time = t;

        const size_t count = m_tracks.size();
        for (size_t i = 0; i < count; ++i)
        {
            m_resolved[i] = false;
            m_current_frame[i] = sampleTrack(m_tracks[i], t);
        }
        for (size_t i = 0; i < count; ++i)
            resolveTrack(static_cast<uint32_t>(i));

        const size_t corrected = std::min(count, bindPose->size());
        for (size_t i = 0; i < corrected; ++i)
        {
            if (m_tracks[i].keys.empty())
                continue;
            cMatrix4 result;
            (*bindPose)[i].inverseAffine().multiply(result, m_current_frame[i]);
            m_current_frame[i] = result;
        }
    }

    const std::vector<cMatrix4>& cAnimation::evaluate(float time, const std::vector<cMatrix4>* skeleton)
    {
        update(time, skeleton);
        return m_current_frame;
    }

    cMatrix4 cAnimation::sampleTrack(const sAnimationTrack& track, float t) const
    {
        const std::vector<sAnimationKey>& keys = track.keys;
        if (keys.empty())
            return cMatrix4();
        const auto next = std::find_if(keys.begin(), keys.end(), [t](const sAnimationKey& key) { return key.time > t; });
        if (next == keys.end())
            return keys.back().matrix;
        if (next == keys.begin())
            return next->matrix;
        const sAnimationKey& previous = *(next - 1);
        const float a = (t - previous.time) / (next->time - previous.time);
        const cMatrix4& from = previous.matrix;
        const cMatrix4& to = next->matrix;
        // Blending the elements shrinks rotated rows; the blended row lengths put the scale back.
        const cVector3 scale = from.getScale() * (1.0f - a) + to.getScale() * a;
        cMatrix4 blended = from * (1.0f - a) + to * a;
        blended.setScale(scale);
        return blended;
    }

    void cAnimation::resolveTrack(uint32_t index)
    {
        // Up the parent chain to a resolved track or a root; the load refused cycles.
        m_resolveStack.clear();
        for (uint32_t i = index; !m_resolved[i];)
        {
            m_resolveStack.push_back(i);
            const int32_t parent = m_tracks[i].parent;
            if (parent < 0)
                break;
            i = static_cast<uint32_t>(parent);
        }
        // Down again, parents first.
        while (!m_resolveStack.empty())
        {
            const uint32_t i = m_resolveStack.back();
            m_resolveStack.pop_back();
            const int32_t parent = m_tracks[i].parent;
            if (parent >= 0)
            {
                cMatrix4 composed;
                m_current_frame[i].multiply(composed, m_current_frame[static_cast<size_t>(parent)]);
                m_current_frame[i] = composed;
            }
            m_resolved[i] = true;
        }
    }
}
