// Archive storage of the geometry types: each is its 32-bit fields in memory order, one field at
// a time through the archive (a short transfer throws as the archive does).
#pragma once

#include "ember/emberarchive.h"
#include "ember/embermatrix.h"
#include "ember/emberrect.h"
#include "ember/embervector.h"

#include <concepts>
#include <cstring>
#include <type_traits>

namespace EmberParticles
{
    template <class T>
    concept GeometryValue =
        std::same_as<T, CVector2> || std::same_as<T, CVector3> || std::same_as<T, CVector4> ||
        std::same_as<T, CQuaternion> || std::same_as<T, CAngleAxis> || std::same_as<T, CRect> ||
        std::same_as<T, CPoint> || std::same_as<T, CIntRect> || std::same_as<T, CMatrix22> ||
        std::same_as<T, CMatrix23> || std::same_as<T, CMatrix33> || std::same_as<T, CMatrix34>;

    template <GeometryValue T>
    void ReadGeometry(Engine::CArchive& archive, T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
        unsigned char bytes[sizeof(T)];
        for (size_t offset = 0; offset < sizeof(T); offset += 4)
            archive.Read(bytes + offset, 4);
        std::memcpy(&value, bytes, sizeof(T));
    }

    template <GeometryValue T>
    void WriteGeometry(Engine::CArchive& archive, const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t offset = 0; offset < sizeof(T); offset += 4)
            archive.Write(bytes + offset, 4);
    }
}
