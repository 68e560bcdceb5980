// cArray<T, N>: a fixed array of N numbers (one per tower level or per enemy kind) read from an
// attribute holding the numbers separated by single characters; indexes wrap modulo N.
#pragma once

#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

template <typename T, int N>
class cArray
{
public:
    static_assert(N > 0, "an array holds at least one element");

    cArray() : m_values(N, T(0)) {}
    virtual ~cArray() = default;
    cArray(const cArray&) = default;
    cArray& operator=(const cArray&) = default;

    // Element i modulo N (negative indexes wrap too).
    T& operator[](int i) { return m_values[wrap(i)]; }
    const T& operator[](int i) const { return m_values[wrap(i)]; }
    static constexpr int size() { return N; }

    // Reads up to N numbers in the "C" locale, each followed by one separator character of any
    // kind; white space before a number is skipped. At the first number that cannot be read,
    // that element and the later ones keep their values.
    cArray& load(const std::wstring& text)
    {
        std::wistringstream in(text);
        in.imbue(std::locale::classic());
        for (int i = 0; i < N; ++i)
        {
            T value{};
            if (!(in >> value))
                break;
            m_values[i] = value;
            in.get();
        }
        return *this;
    }
    // Each element := element × factor, truncated toward zero (integer arrays).
    cArray& scale(float factor)
    {
        for (T& value : m_values)
        {
            const float scaled = static_cast<float>(value) * factor;
            if constexpr (std::is_integral_v<T>)
            {
                // A factor from a file may carry the value past T's range (or be NaN): held at
                // the range's ends, NaN as 0, instead of an undefined conversion.
                if (scaled != scaled)
                    value = T();
                else if (static_cast<double>(scaled) >= static_cast<double>(std::numeric_limits<T>::max()))
                    value = std::numeric_limits<T>::max();
                else if (static_cast<double>(scaled) <= static_cast<double>(std::numeric_limits<T>::lowest()))
                    value = std::numeric_limits<T>::lowest();
                else
                    value = static_cast<T>(scaled);
            }
            else
                value = static_cast<T>(scaled);
        }
        return *this;
    }
    // Every element := value.
    void fill(const T& value) { m_values.assign(N, value); }

private:
    static int wrap(int i) { return static_cast<unsigned>(i) < static_cast<unsigned>(N) ? i : ((i % N) + N) % N; }

    std::vector<T> m_values;
};
