// A skeletal animation: one track of key matrices per bone, each with a parent track, evaluated
// at a time into one matrix per track related to the bind pose of an animated mesh.
#pragma once

#include "file/resource.h"
#include "graphics/drawsources.h"
#include "matrix4.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // A track's matrix at one key time.
    struct sAnimationKey
    {
        cMatrix4 matrix;
        float time = 0.0f;
    };

    // The keys of one bone in ascending time, and the index of its parent track (-1: a root).
    struct sAnimationTrack
    {
        std::vector<sAnimationKey> keys;
        int32_t parent = -1;
    };

    class cAnimation : public cResource, public iDrawAnimation
    {
    public:
        // Reads the animation file of that name. Throws the plain texts "Invalid resource
        // format" (wrong marker, a parent index out of range or parents forming a cycle, and a
        // missing file) and "Unexpected end of source" (a file shorter than its counts).
        explicit cAnimation(const std::string& name);
        // The same from the bytes of an animation file.
        cAnimation(const std::string& name, const uint8_t* data, size_t size);

        // kResourceAnimation.
        int getType() const override { return kResourceAnimation; }

        // Evaluates the animation at the time, wrapped into its length, against the bind pose
        // of a mesh's bones. Nothing happens without a bind pose or when the time is the one
        // of the last evaluation. Allocates nothing.
        void update(float time, const std::vector<cMatrix4>* bindPose);
        // The device's form of update: the matrices of the pose at that time.
        const std::vector<cMatrix4>& evaluate(float time, const std::vector<cMatrix4>* skeleton) override;

        // The matrix of a track after the last evaluation; the index must be below the track
        // count (an assertion, and the identity, otherwise).
        const cMatrix4& getFrameMatrix(size_t _index) const;
        // One matrix per track after the last evaluation (identities before the first).
        const std::vector<cMatrix4>& getCurrentFrame() const { return m_current_frame; }
        // The wrapped time of the last evaluation; -1 before the first.
        float getTime() const { return m_time; }
        // The animation's length in the unit of its key times.
        float getLength() const { return m_length; }

    private:
        void parse(const uint8_t* data, size_t size);
        // Throws "Invalid resource format" for a parent out of range or a cycle of parents.
        void checkParents() const;
        // The track's matrix at the time, blended between the keys around it.
        cMatrix4 sampleTrack(const sAnimationTrack& track, float t) const;
        // Composes a track with its parents (parents first), without recursion.
        void resolveTrack(uint32_t index);

        float m_time = -1.0f;
        std::vector<bool> m_resolved;
        std::vector<cMatrix4> m_current_frame;
        std::vector<sAnimationTrack> m_tracks;
        float m_length = 1.0f;
        // Work list of resolveTrack, sized at load so evaluation allocates nothing.
        std::vector<uint32_t> m_resolveStack;
    };
}
