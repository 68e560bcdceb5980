// Writers of the engine's own resource files for the tests, byte by byte from their layouts:
// glyph tables ("tnof"), animations and meshes ("zvek" sections), and a data folder with the
// file and resource managers to load them by name.
#pragma once

#include "testsupport.h"

#include "file/filemanagerimpl.h"
#include "matrix4.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formattest
{
    using Engine::cMatrix4;

    // Little-endian bytes appended one field at a time.
    class cBytes
    {
    public:
        cBytes& u16(uint16_t v) { return put(v, 2); }
        cBytes& u32(uint32_t v) { return put(v, 4); }
        cBytes& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
        cBytes& f32(float v) { return put(std::bit_cast<uint32_t>(v), 4); }
        cBytes& matrix(const cMatrix4& m)
        {
            for (const auto& row : m.m)
                for (float v : row)
                    f32(v);
            return *this;
        }
        cBytes& text(const std::string& s)
        {
            m_bytes += s;
            return *this;
        }
        cBytes& marker() { return text("zvek"); }
        const std::string& str() const { return m_bytes; }

    private:
        cBytes& put(uint32_t v, int count)
        {
            for (int i = 0; i < count; ++i)
                m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
            return *this;
        }
        std::string m_bytes;
    };

    inline const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

    // --- glyph tables ---

    struct sRangeRecord
    {
        uint16_t first, last, third;
    };

    // A font file with these ranges; glyph i gets the floats (i, i + 0.25, i + 0.5, i + 0.75, i / 100).
    inline std::string fontFile(const std::vector<sRangeRecord>& ranges, uint32_t glyphCount)
    {
        cBytes out;
        out.text("tnof").u32(static_cast<uint32_t>(ranges.size()));
        for (const sRangeRecord& range : ranges)
            out.u16(range.first).u16(range.last).u16(range.third);
        out.u32(glyphCount);
        for (uint32_t i = 0; i < glyphCount; ++i)
        {
            const float f = static_cast<float>(i);
            out.f32(f).f32(f + 0.25f).f32(f + 0.5f).f32(f + 0.75f).f32(f / 100.0f);
        }
        return out.str();
    }

    // --- animations ---

    struct sKeyRecord
    {
        cMatrix4 matrix;
        float time;
    };

    struct sTrackRecord
    {
        int32_t parent;
        std::vector<sKeyRecord> keys;
    };

    inline std::string animationFile(float length, const std::vector<sTrackRecord>& tracks)
    {
        cBytes out;
        out.marker().u32(static_cast<uint32_t>(tracks.size())).f32(length);
        for (const sTrackRecord& track : tracks)
        {
            out.u32(static_cast<uint32_t>(track.keys.size())).i32(track.parent);
            for (const sKeyRecord& key : track.keys)
                out.matrix(key.matrix).f32(key.time);
            out.marker();
        }
        return out.str();
    }

    // --- meshes ---

    // A mesh file: the vertex block as given, the indices (index count = their number) and,
    // for the skinned format, the bones.
    inline std::string meshFile(uint32_t format, uint32_t vertexCount, const std::string& vertexBlock, const std::vector<uint16_t>& indices,
                                const std::vector<cMatrix4>& bones = {})
    {
        cBytes out;
        out.marker().u32(format).u32(vertexCount).u32(static_cast<uint32_t>(indices.size())).marker();
        out.text(vertexBlock).marker();
        for (size_t i = 0; i < indices.size() / 3 * 3; ++i)
            out.u16(indices[i]);
        out.marker();
        if (format == 4380)
        {
            out.u32(static_cast<uint32_t>(bones.size()));
            for (const cMatrix4& bone : bones)
                out.matrix(bone);
            out.marker();
        }
        return out.str();
    }

    // count vertices of size bytes, byte j of the block holding j & 0xFF.
    inline std::string patternBlock(uint32_t count, uint32_t size)
    {
        std::string block(size_t{count} * size, '\0');
        for (size_t j = 0; j < block.size(); ++j)
            block[j] = static_cast<char>(j & 0xFF);
        return block;
    }

    // Four skinned vertices (format 4380) of a square in the z = 0 plane, all on bone 0 with
    // full weight, and its two triangles.
    inline std::string skinnedSquare(float left, float top, float right, float bottom)
    {
        cBytes out;
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (const auto& corner : corners)
            out.f32(corner[0]).f32(corner[1]).f32(0.0f).f32(1.0f).f32(0.0f).f32(0.0f).u32(0).f32(0.0f).f32(0.0f).f32(-1.0f).f32(0.0f).f32(0.0f);
        return out.str();
    }

    // A data folder under the test case's folder with the file and resource managers over it.
    class cDataFolder
    {
    public:
        cDataFolder() { write("sys/constants.xml", "<constants><game app_directory=\"qm-formats-test\"/></constants>"); }

        void write(const std::string& relative, const std::string& bytes) const
        {
            qmtest::writeFile(qmtest::caseDir() + "/app/data/" + relative, bytes);
        }

        // Starts both managers after the files are written.
        Engine::cResourceManager& start()
        {
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(qmtest::caseDir() + "/app/"), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            return *m_resources;
        }

        ~cDataFolder()
        {
            m_resources.reset();
            m_files.reset();
        }

    private:
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
    };
}
