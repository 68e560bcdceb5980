// cArray<T, N>: an array of N numbers (one per tower level or per enemy kind) read from an
// attribute holding the numbers separated by single characters; indexes wrap modulo its size.
// A list of levels may be read longer than N, up to a bound its reader gives; every number is
// held within the range its reader names.
#pragma once

#include <algorithm>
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

    // Element i modulo the size (negative indexes wrap too).
    T& operator[](int i) { return m_values[wrap(i)]; }
    const T& operator[](int i) const { return m_values[wrap(i)]; }
    // N, or more after a longer load.
    int size() const { return static_cast<int>(m_values.size()); }

    // Reads up to `most` numbers (never fewer than the size) in the "C" locale, each followed by
    // one separator character of any kind; white space before a number is skipped. Every number
    // is held within lo..hi (one past the type's range too, at that end); the range is part of
    // the read, so that no caller takes a file's list without naming what its use can take.
    // Numbers past the size make the array longer. At the first number that cannot be read, that
    // element and the later ones keep their values.
    cArray& load(const std::wstring& text, T lo, T hi, int most = N)
    {
        // Integers are read wider and signed, so that "-5" read for an unsigned list is held at
        // lo instead of being taken modulo the type's range.
        using Wide = std::conditional_t<std::is_integral_v<T>, long long, double>;
        static_assert(std::is_arithmetic_v<T> && sizeof(T) < sizeof(long long),
                      "an array's elements are ints or floats");
        std::wistringstream in(text);
        in.imbue(std::locale::classic());
        const int count = std::max(most, size());
        for (int i = 0; i < count; ++i)
        {
            Wide value{};
            if (!(in >> value))
            {
                // A number past the wide type's range reads as that range's end with the fail
                // flag; held at the range's end like any other number past it.
                if (value != std::numeric_limits<Wide>::max() && value != std::numeric_limits<Wide>::lowest())
                    break;
                in.clear();
            }
            if (value != value) // NaN is never stored: read as a number that cannot be read
                break;
            const T held = value <= static_cast<Wide>(lo)   ? lo
                           : value >= static_cast<Wide>(hi) ? hi
                                                            : static_cast<T>(value);
            if (i < size())
                m_values[static_cast<size_t>(i)] = held;
            else
                m_values.push_back(held);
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
    // Every element := value, the size back to N.
    void fill(const T& value) { m_values.assign(N, value); }

private:
    int wrap(int i) const
    {
        const int n = size();
        return static_cast<unsigned>(i) < static_cast<unsigned>(n) ? i : ((i % n) + n) % n;
    }

    std::vector<T> m_values;
};
