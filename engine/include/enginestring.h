// The engine's string wrapper over the standard narrow and wide strings; also the exception
// object that engine code throws to carry an error text.
#pragma once

#include <string>

namespace Engine
{
    template <class T>
    class cString : public std::basic_string<T>
    {
    public:
        using std::basic_string<T>::basic_string;
        cString() = default;
        cString(const std::basic_string<T>& s) : std::basic_string<T>(s) {}
        cString(std::basic_string<T>&& s) : std::basic_string<T>(std::move(s)) {}
    };
}
