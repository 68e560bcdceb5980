// Text-to-value readers over "C"-locale string streams (a word read directly), and the
// to_chars-based writers.
#include "convert.h"

#include "boundedconvert.h"
#include "recordstream.h"
#include "textencoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <type_traits>
#include <utility>

#include <locale.h>
#include <stdlib.h>

namespace
{
    template <class Char>
    struct sClassicStream : std::basic_istringstream<Char>
    {
        explicit sClassicStream(const std::basic_string<Char>& text) : std::basic_istringstream<Char>(text)
        {
            this->imbue(std::locale::classic());
        }
    };

    // Extraction goes through a temporary: a failed extraction writes 0 or the type's limit into
    // its target, and the reader's contract is to leave the caller's value alone.
    template <class T, class Char>
    bool extract(std::basic_istream<Char>& in, T& out)
    {
        T value{};
        if (!(in >> value))
            return false;
        out = value;
        return true;
    }

    // Floating-point numbers are read without a stream (building one, and the string the
    // stream's reader gathers the characters in, cost more than the reading): the same
    // characters are taken as a "C"-locale stream takes them, and the same conversion and range
    // checks are applied, so every text gives the value (or the failure) the stream gives.
    template <class Char>
    class cFloatCursor
    {
    public:
        cFloatCursor(const Char* at, const Char* end) : m_at(at), m_end(end) {}

        bool atEnd() const { return m_at == m_end; }
        void skip() { ++m_at; }

        // One number after optional blanks; false (value untouched) when the stream's extraction
        // would fail. Unusually long numbers go through a stream (done set false, nothing read).
        template <class T>
        bool read(T& value, bool& done)
        {
            done = true;
            static const std::ctype<Char>& types = std::use_facet<std::ctype<Char>>(std::locale::classic());
            while (m_at != m_end && types.is(std::ctype_base::space, *m_at))
                ++m_at;
            if (m_at == m_end)
                return false;
            char digits[kMost + 1];
            size_t count = 0;
            const Char* at = m_at;
            auto put = [&](char c) {
                if (count < kMost)
                    digits[count] = c;
                ++count;
            };
            if (*at == Char('+') || *at == Char('-'))
                put(static_cast<char>(*at++));
            bool mantissa = false;
            bool point = false;
            bool exponent = false;
            // Leading zeros count as one.
            while (at != m_end && *at == Char('0'))
            {
                if (!mantissa)
                    put('0');
                mantissa = true;
                ++at;
            }
            while (at != m_end)
            {
                const Char c = *at;
                if (c >= Char('0') && c <= Char('9'))
                {
                    put(static_cast<char>(c));
                    mantissa = true;
                }
                else if (c == Char('.') && !point && !exponent)
                {
                    put('.');
                    point = true;
                }
                else if ((c == Char('e') || c == Char('E')) && !exponent && mantissa)
                {
                    put('e');
                    exponent = true;
                    if (++at == m_end)
                        break;
                    if (*at == Char('+') || *at == Char('-'))
                        put(static_cast<char>(*at));
                    else
                        continue;
                }
                else
                    break;
                ++at;
            }
            if (count > kMost)
            {
                done = false;
                return false;
            }
            digits[count] = '\0';
            m_at = at;
            char* stop = nullptr;
            T read{};
            if constexpr (std::is_same_v<T, float>)
                read = strtof_l(digits, &stop, cLocale());
            else
                read = strtod_l(digits, &stop, cLocale());
            // A partial conversion ("1e", "-") and an overflow fail, as they fail the stream.
            if (stop == digits || *stop != '\0' || read == std::numeric_limits<T>::infinity() ||
                read == -std::numeric_limits<T>::infinity())
                return false;
            value = read;
            return true;
        }

    private:
        static constexpr size_t kMost = 63;

        static locale_t cLocale()
        {
            static const locale_t s_c = newlocale(LC_ALL_MASK, "C", nullptr);
            return s_c;
        }

        const Char* m_at;
        const Char* m_end;
    };

    // Whether the text holds a number of the type; only then is it written into out.
    template <class T, class Char>
    bool parseNumber(T& out, const std::basic_string<Char>& text)
    {
        if (text.empty())
            return false;
        if constexpr (std::is_floating_point_v<T>)
        {
            cFloatCursor<Char> cursor(text.data(), text.data() + text.size());
            bool done = true;
            T value = out;
            if (cursor.read(value, done))
            {
                out = value;
                return true;
            }
            if (done)
                return false;
        }
        sClassicStream<Char> in(text);
        return extract(in, out);
    }

    template <class T, class Char>
    T* readNumber(T& out, const std::basic_string<Char>& text)
    {
        parseNumber(out, text);
        return &out;
    }

    template <class Char>
    uint32_t* readULong(uint32_t& out, const std::basic_string<Char>& text)
    {
        if (text.empty())
            return &out;
        const bool hex = text.size() >= 2 && text[0] == Char('0') && text[1] == Char('x');
        sClassicStream<Char> in(hex ? text.substr(2) : text);
        if (hex)
            in >> std::hex;
        extract(in, out);
        return &out;
    }

    template <class Char>
    bool* readBool(bool& out, const std::basic_string<Char>& text)
    {
        if (text.empty())
            return &out;
        int value = out ? 1 : 0;
        readNumber(value, text);
        out = value != 0;
        return &out;
    }

    template <class T, class Char>
    T* readSeries(T* out, int count, const std::basic_string<Char>& text)
    {
        // Nothing to read (an absent attribute): no stream to build.
        if (text.empty())
            return out;
        if constexpr (std::is_floating_point_v<T>)
        {
            // The separator is any one character, as the stream's get takes it.
            cFloatCursor<Char> cursor(text.data(), text.data() + text.size());
            T values[4];
            int read = 0;
            bool done = true;
            for (; read < count && read < 4; ++read)
            {
                if (read > 0)
                {
                    if (cursor.atEnd())
                        break;
                    cursor.skip();
                }
                values[read] = out[read];
                if (!cursor.read(values[read], done))
                    break;
            }
            if (done && count <= 4)
            {
                for (int i = 0; i < read; ++i)
                    out[i] = values[i];
                return out;
            }
        }
        sClassicStream<Char> in(text);
        for (int i = 0; i < count; ++i)
        {
            Char separator;
            if (i > 0 && !in.get(separator))
                break;
            if (!extract(in, out[i]))
                break;
        }
        return out;
    }

    template <class T>
    std::string writeNumber(T value)
    {
        std::array<char, 32> buffer;
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    }

    // The writers only produce ASCII, so widening byte by byte is exact.
    std::wstring widen(const std::string& ascii)
    {
        return std::wstring(ascii.begin(), ascii.end());
    }
}

uint16_t* stringToUShort(uint16_t& out, const std::string& text) { return readNumber(out, text); }
uint16_t* wstringToUShort(uint16_t& out, const std::wstring& text) { return readNumber(out, text); }

int* stringToInt(int& out, const std::string& text) { return readNumber(out, text); }
int* wstringToInt(int& out, const std::wstring& text) { return readNumber(out, text); }

unsigned int* stringToUInt(unsigned int& out, const std::string& text) { return readNumber(out, text); }
unsigned int* wstringToUInt(unsigned int& out, const std::wstring& text) { return readNumber(out, text); }

int32_t* stringToLong(int32_t& out, const std::string& text) { return readNumber(out, text); }
int32_t* wstringToLong(int32_t& out, const std::wstring& text) { return readNumber(out, text); }

uint32_t* stringToULong(uint32_t& out, const std::string& text) { return readULong(out, text); }
uint32_t* wstringToULong(uint32_t& out, const std::wstring& text) { return readULong(out, text); }

float* stringToFloat(float& out, const std::string& text) { return readNumber(out, text); }
float* wstringToFloat(float& out, const std::wstring& text) { return readNumber(out, text); }

double* stringToDouble(double& out, const std::string& text) { return readNumber(out, text); }
double* wstringToDouble(double& out, const std::wstring& text) { return readNumber(out, text); }

int64_t* stringToInt64(int64_t& out, const std::string& text) { return readNumber(out, text); }
int64_t* wstringToInt64(int64_t& out, const std::wstring& text) { return readNumber(out, text); }

bool* stringToBool(bool& out, const std::string& text) { return readBool(out, text); }
bool* wstringToBool(bool& out, const std::wstring& text) { return readBool(out, text); }

int* stringToIntPair(int* out, const std::string& text) { return readSeries(out, 2, text); }
int* wstringToIntPair(int* out, const std::wstring& text) { return readSeries(out, 2, text); }
float* stringToFloat2(float* out, const std::string& text) { return readSeries(out, 2, text); }
float* wstringToFloat2(float* out, const std::wstring& text) { return readSeries(out, 2, text); }
float* stringToFloat3(float* out, const std::string& text) { return readSeries(out, 3, text); }
float* wstringToFloat3(float* out, const std::wstring& text) { return readSeries(out, 3, text); }
float* stringToFloat4(float* out, const std::string& text) { return readSeries(out, 4, text); }
float* wstringToFloat4(float* out, const std::wstring& text) { return readSeries(out, 4, text); }

namespace
{
    // A whole number read wide (a text past the int64 range leaves out as it was), held within
    // min..max. Hexadecimal after "0x" only where the plain reader takes it.
    template <class T, class Char>
    T* readIntegerWithin(T& out, const std::basic_string<Char>& text, T min, T max, bool hex = false)
    {
        if (hex && text.size() >= 2 && text[0] == Char('0') && text[1] == Char('x'))
        {
            uint64_t value = 0;
            sClassicStream<Char> in(text.substr(2));
            in >> std::hex;
            if (extract(in, value))
                out = static_cast<T>(std::clamp<uint64_t>(value, static_cast<uint64_t>(min), static_cast<uint64_t>(max)));
            return &out;
        }
        int64_t value = 0;
        if (parseNumber(value, text))
        {
            // The ends compared in 64 bits: an unsigned max past the int64 range counts as its end.
            const int64_t lo = static_cast<int64_t>(min);
            const int64_t hi = static_cast<uint64_t>(max) > static_cast<uint64_t>(INT64_MAX) && std::is_unsigned_v<T>
                                   ? INT64_MAX
                                   : static_cast<int64_t>(max);
            out = static_cast<T>(std::clamp<int64_t>(value, lo, hi));
        }
        return &out;
    }

    // A floating number read wide, so that a number past the float range is held at the end
    // rather than refused.
    template <class T, class Char>
    T* readFloatWithin(T& out, const std::basic_string<Char>& text, T min, T max)
    {
        double value = 0.0;
        if (parseNumber(value, text))
            out = static_cast<T>(std::clamp<double>(value, min, max));
        return &out;
    }

    // count values with one separator between them, each held; the reader never gives
    // not-a-number, so that marks a value the text does not hold.
    template <class T, class Char>
    T* readSeriesWithin(T* out, int count, const std::basic_string<Char>& text, T min, T max)
    {
        const double unread = std::numeric_limits<double>::quiet_NaN();
        double values[4] = {unread, unread, unread, unread};
        readSeries(values, count, text);
        for (int i = 0; i < count; ++i)
            if (!std::isnan(values[i]))
            {
                const double held = std::clamp<double>(values[i], min, max);
                if constexpr (std::is_integral_v<T>)
                    out[i] = static_cast<T>(std::trunc(held));
                else
                    out[i] = static_cast<T>(held);
            }
        return out;
    }
}

int* wstringToIntWithin(int& out, const std::wstring& text, int min, int max) { return readIntegerWithin(out, text, min, max); }
unsigned int* wstringToUIntWithin(unsigned int& out, const std::wstring& text, unsigned int min, unsigned int max)
{
    // A negative number is held at min: the value is read as a signed 64-bit number.
    return readIntegerWithin(out, text, min, max);
}
float* wstringToFloatWithin(float& out, const std::wstring& text, float min, float max) { return readFloatWithin(out, text, min, max); }
float* wstringToFloat2Within(float* out, const std::wstring& text, float min, float max) { return readSeriesWithin(out, 2, text, min, max); }
int64_t* wstringToInt64Within(int64_t& out, const std::wstring& text, int64_t min, int64_t max) { return readIntegerWithin(out, text, min, max); }
double* wstringToDoubleWithin(double& out, const std::wstring& text, double min, double max) { return readFloatWithin(out, text, min, max); }
uint16_t* wstringToUShortWithin(uint16_t& out, const std::wstring& text, uint16_t min, uint16_t max) { return readIntegerWithin(out, text, min, max); }
uint32_t* wstringToULongWithin(uint32_t& out, const std::wstring& text, uint32_t min, uint32_t max) { return readIntegerWithin(out, text, min, max, true); }
int* wstringToIntPairWithin(int* out, const std::wstring& text, int min, int max) { return readSeriesWithin(out, 2, text, min, max); }
float* wstringToFloat3Within(float* out, const std::wstring& text, float min, float max) { return readSeriesWithin(out, 3, text, min, max); }
float* wstringToFloat4Within(float* out, const std::wstring& text, float min, float max) { return readSeriesWithin(out, 4, text, min, max); }

int* stringToIntWithin(int& out, const std::string& text, int min, int max) { return readIntegerWithin(out, text, min, max); }
unsigned int* stringToUIntWithin(unsigned int& out, const std::string& text, unsigned int min, unsigned int max) { return readIntegerWithin(out, text, min, max); }
int64_t* stringToInt64Within(int64_t& out, const std::string& text, int64_t min, int64_t max) { return readIntegerWithin(out, text, min, max); }
float* stringToFloatWithin(float& out, const std::string& text, float min, float max) { return readFloatWithin(out, text, min, max); }
double* stringToDoubleWithin(double& out, const std::string& text, double min, double max) { return readFloatWithin(out, text, min, max); }
uint32_t* stringToULongWithin(uint32_t& out, const std::string& text, uint32_t min, uint32_t max) { return readIntegerWithin(out, text, min, max, true); }
float* stringToFloat2Within(float* out, const std::string& text, float min, float max) { return readSeriesWithin(out, 2, text, min, max); }

namespace
{
    // The number read wide through the stream's own extraction, then held or refused.
    template <class T, class Wide>
    bool streamWithin(std::istream& in, T& out, T min, T max, eOutOfRange past)
    {
        Wide value{};
        if (!(in >> value))
            return false;
        if (value < static_cast<Wide>(min) || value > static_cast<Wide>(max))
        {
            if (past == eOutOfRange::kRefuse)
            {
                in.setstate(std::ios::failbit);
                return false;
            }
            value = std::clamp<Wide>(value, static_cast<Wide>(min), static_cast<Wide>(max));
        }
        out = static_cast<T>(value);
        return true;
    }
}

bool streamToIntWithin(std::istream& in, int& out, int min, int max, eOutOfRange past)
{
    return streamWithin<int, long long>(in, out, min, max, past);
}
bool streamToUIntWithin(std::istream& in, unsigned int& out, unsigned int min, unsigned int max, eOutOfRange past)
{
    // Read signed: "-1" is a number below 0, not the unsigned range's end.
    return streamWithin<unsigned int, long long>(in, out, min, max, past);
}
bool streamToInt64Within(std::istream& in, int64_t& out, int64_t min, int64_t max, eOutOfRange past)
{
    return streamWithin<int64_t, long long>(in, out, min, max, past);
}
bool streamToFloatWithin(std::istream& in, float& out, float min, float max, eOutOfRange past)
{
    // Read as a double, so that a number past the float range is held (or refused) rather than
    // failing as no number.
    return streamWithin<float, double>(in, out, min, max, past);
}
bool streamToDoubleWithin(std::istream& in, double& out, double min, double max, eOutOfRange past)
{
    return streamWithin<double, double>(in, out, min, max, past);
}

cRecordStream::cRecordStream(const std::string& text) : std::istringstream(text)
{
    imbue(std::locale::classic());
}

bool stringFieldToIntWithin(int& out, const std::string& text, size_t& at, size_t width, int min, int max)
{
    size_t i = at;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const size_t start = i;
    // At most 18 characters: the number stays within the 64-bit int it is gathered in.
    const size_t end = std::min(text.size(), start + std::min<size_t>(width, 18));
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    const size_t digits = i;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i == digits)
        return false;
    out = static_cast<int>(std::clamp<long long>(negative ? -value : value, min, max));
    at = i;
    return true;
}

std::string* wstringToString(std::string& out, const std::wstring& text)
{
    // What a "C"-locale stream extracts into a string, without building one: the first run of
    // bytes between the classic blanks.
    if (text.empty())
        return &out;
    std::string bytes = Engine::wideToUtf8(text);
    const char* const blanks = " \t\n\v\f\r";
    const size_t first = bytes.find_first_not_of(blanks);
    if (first == std::string::npos)
        return &out;
    const size_t end = bytes.find_first_of(blanks, first);
    if (first == 0 && end == std::string::npos)
        out = std::move(bytes); // one word, the usual case: no second copy
    else
        out.assign(bytes, first, end == std::string::npos ? std::string::npos : end - first);
    return &out;
}

DXColor* wstringToColor(DXColor& out, const std::wstring& text)
{
    if (text.empty())
        return &out;
    sClassicStream<wchar_t> in(text);
    uint32_t packed = 0;
    if (!extract(in >> std::hex, packed))
        return &out;
    // The length decides the form, so "0xFF0000" (8 characters) counts as 0xAARRGGBB.
    if (text.size() < 7)
        out.setRgb(packed);
    else
        out = DXColor(packed);
    return &out;
}

std::string intToString(int value) { return writeNumber(value); }
std::wstring intToWString(int value) { return widen(writeNumber(value)); }
std::string int64ToString(int64_t value) { return writeNumber(value); }
std::wstring int64ToWString(int64_t value) { return widen(writeNumber(value)); }
std::string floatToString(float value) { return writeNumber(value); }
std::wstring floatToWString(float value) { return widen(writeNumber(value)); }
