// Reading an animation file: the marker, the track count and length, then each track's keys and
// its closing marker. Counts are checked against the bytes there are before anything is sized,
// and the parent links are checked to form a forest before the animation can be evaluated.
#include "resource/animation.h"

#include "debug.h"
#include "file/wholefile.h"
#include "resource/mesh_source.h"

namespace Engine
{
    namespace
    {
        // Key count, parent index and closing marker.
        constexpr uint64_t kTrackBytes = 12;
        // A matrix of sixteen floats and the key time.
        constexpr uint64_t kKeyBytes = 68;
    }

    cAnimation::cAnimation(const std::string& name) : cResource(name)
    {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(name, bytes))
            debugLog("(EE) Animation '%s' not found.", name.c_str());
        // A missing file reads as no bytes, which the marker check refuses.
        parse(bytes.data(), bytes.size());
    }

    cAnimation::cAnimation(const std::string& name, const uint8_t* data, size_t size) : cResource(name)
    {
        parse(data, size);
    }

    void cAnimation::parse(const uint8_t* data, size_t size)
    {
        cSourceReader reader(data, size);
        if (!reader.atMarker())
            throw kInvalidResourceFormat;
        reader.readMarker();
        const uint32_t trackCount = reader.readU32();
        m_length = reader.readFloat();
        // Every track takes some bytes, so a forged count cannot size the tables.
        reader.need(kTrackBytes * trackCount);

        m_tracks.resize(trackCount);
        m_current_frame.resize(trackCount);
        m_resolved.assign(trackCount, false);
        for (sAnimationTrack& track : m_tracks)
        {
            const uint32_t keyCount = reader.readU32();
            track.parent = reader.readI32();
            const uint8_t* keys = reader.take(kKeyBytes * keyCount);
            track.keys.resize(keyCount);
            for (uint32_t k = 0; k < keyCount; ++k)
            {
                const uint8_t* key = keys + kKeyBytes * k;
                sAnimationKey& out = track.keys[k];
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column)
                        out.matrix.m[row][column] = loadFloat(key + 4 * (4 * row + column));
                out.time = loadFloat(key + 64);
            }
            reader.readMarker();
        }
        checkParents();
        m_resolveStack.reserve(trackCount);
    }

    void cAnimation::checkParents() const
    {
        const size_t count = m_tracks.size();
        for (const sAnimationTrack& track : m_tracks)
            if (track.parent < -1 || (track.parent >= 0 && static_cast<size_t>(track.parent) >= count))
                throw kInvalidResourceFormat;

        // Walk up from every track; meeting a track of the same walk again closes a cycle.
        enum : uint8_t { kUnseen, kOnWalk, kDone };
        std::vector<uint8_t> state(count, kUnseen);
        for (size_t start = 0; start < count; ++start)
        {
            size_t i = start;
            while (state[i] == kUnseen)
            {
                state[i] = kOnWalk;
                const int32_t parent = m_tracks[i].parent;
                if (parent < 0)
                    break;
                i = static_cast<size_t>(parent);
            }
            if (state[i] == kOnWalk && m_tracks[i].parent >= 0)
                throw kInvalidResourceFormat;
            for (i = start; state[i] == kOnWalk; i = static_cast<size_t>(m_tracks[i].parent))
            {
                state[i] = kDone;
                if (m_tracks[i].parent < 0)
                    break;
            }
        }
    }

    const cMatrix4& cAnimation::getFrameMatrix(size_t _index) const
    {
        ENGINE_ASSERT(_index < m_current_frame.size());
        static const cMatrix4 s_identity;
        return _index < m_current_frame.size() ? m_current_frame[_index] : s_identity;
    }
}
