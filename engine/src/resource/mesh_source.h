// Reading the engine's own binary resource files: a bounded reader over the little-endian
// sections of model files (meshes and animations).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{
    // The texts model readers throw as plain character strings.
    inline const char* const kUnexpectedEndOfSource = "Unexpected end of source";
    inline const char* const kInvalidResourceFormat = "Invalid resource format";

    // A 32-bit little-endian value at p (four readable bytes).
    uint32_t loadU32(const uint8_t* p);
    // A single-precision float stored little-endian at p.
    float loadFloat(const uint8_t* p);

    // Walks the bytes of a model file; every read is checked against the bytes there are and
    // throws kUnexpectedEndOfSource instead of reading past them.
    class cSourceReader
    {
    public:
        cSourceReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

        // True when the four bytes at the position are the section marker "zvek".
        bool atMarker() const;
        // Reads the section marker: kUnexpectedEndOfSource past the end, kInvalidResourceFormat
        // when the four bytes differ.
        void readMarker();
        // An unsigned 32-bit value.
        uint32_t readU32();
        // A signed 32-bit value.
        int32_t readI32();
        // A float.
        float readFloat();
        // The address of the next count bytes, which are then passed over.
        const uint8_t* take(uint64_t count);
        // Throws kUnexpectedEndOfSource unless count more bytes lie inside the file.
        void need(uint64_t count) const;
        // Bytes left after the position.
        uint64_t remaining() const { return m_size - m_position; }

    private:
        const uint8_t* m_data;
        size_t m_size;
        size_t m_position = 0;
    };
}
