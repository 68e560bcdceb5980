// Single values of the binary records (the mission save's and the towers'), each stored as its
// bytes in memory: little-endian, the order every saved game was written in.
#pragma once

#include "file/ifile.h"

#include <bit>
#include <type_traits>

namespace Engine
{
    static_assert(std::endian::native == std::endian::little, "the binary records are little-endian");

    // Appends the value's bytes.
    template <typename T>
    void writeValue(iFile& file, const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        file.write(&value, sizeof(T));
    }

    // Reads the value's bytes; false, and the value untouched, when the file ends first.
    template <typename T>
    bool readValue(iFile& file, T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T read{};
        if (file.read(&read, sizeof(T)) != sizeof(T))
            return false;
        value = read;
        return true;
    }
}
