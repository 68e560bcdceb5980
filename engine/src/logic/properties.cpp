// The typed property tables: their storage, the value text of each type and the record line.
// Numbers go through the "C"-locale converters, never through the stream's own formatting.
#include "logic/properties.h"

#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>

namespace Engine
{
    namespace
    {
        template <ePropertyType Type>
        using tValueMap = std::map<std::string, typename sPropertyValue<Type>::type>;

        // Created on first use, so a table is ready even for callers in other static initialisers.
        template <ePropertyType Type>
        tValueMap<Type>& valueMap()
        {
            static tValueMap<Type> s_values;
            return s_values;
        }

        // The shortest text that reads back as the same double (floatToString's twin).
        std::string doubleToString(double value)
        {
            std::array<char, 32> buffer;
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            return std::string(buffer.data(), result.ptr);
        }

        template <ePropertyType Type>
        std::string valueText(const typename sPropertyValue<Type>::type& value)
        {
            using enum ePropertyType;
            if constexpr (Type == kFloat)
                return floatToString(value);
            else if constexpr (Type == kDouble)
                return doubleToString(value);
            else if constexpr (Type == kInt || Type == kLong)
                return intToString(value);
            else if constexpr (Type == kUInt || Type == kULong || Type == kUInt16 || Type == kLongLong)
                return int64ToString(static_cast<int64_t>(value));
            else if constexpr (Type == kDXColor)
                return int64ToString(value.toArgb());
            else if constexpr (Type == kBool)
                return value ? "1" : "0";
            else if constexpr (Type == kVector2)
                return floatToString(value.x) + " " + floatToString(value.y);
            else if constexpr (Type == kString)
                // The round trip through wide text replaces invalid UTF-8, which the reader would refuse.
                return escapeXml(wideToUtf8(utf8ToWide(value)));
            else
                return escapeXml(wideToUtf8(value));
        }

        // The value of a UTF-8 value text; the zero value when the text holds none.
        template <ePropertyType Type>
        typename sPropertyValue<Type>::type readValue(const std::string& text)
        {
            using enum ePropertyType;
            if constexpr (Type == kString)
                return text;
            else if constexpr (Type == kWString)
                return utf8ToWide(text);
            else
            {
                const std::wstring wide = utf8ToWide(text);
                // The store keeps each record's value as the file gives it, any value of its
                // type (the file round-trips through it unchanged): each key's range is named
                // where the game reads the key from the store. A number past the type's range is
                // held at its end.
                using tValue = typename sPropertyValue<Type>::type;
                tValue value{};
                if constexpr (Type == kFloat)
                    wstringToFloatWithin(value, wide, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
                else if constexpr (Type == kDouble)
                    wstringToDoubleWithin(value, wide, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
                else if constexpr (Type == kInt || Type == kLong)
                    wstringToIntWithin(value, wide, std::numeric_limits<tValue>::min(), std::numeric_limits<tValue>::max());
                else if constexpr (Type == kUInt)
                    wstringToUIntWithin(value, wide, 0u, std::numeric_limits<tValue>::max());
                else if constexpr (Type == kULong)
                    wstringToULongWithin(value, wide, 0u, std::numeric_limits<tValue>::max());
                else if constexpr (Type == kLongLong)
                    wstringToInt64Within(value, wide, std::numeric_limits<tValue>::min(), std::numeric_limits<tValue>::max());
                else if constexpr (Type == kBool)
                    wstringToBool(value, wide);
                else if constexpr (Type == kUInt16)
                    wstringToUShortWithin(value, wide, 0, std::numeric_limits<tValue>::max());
                else if constexpr (Type == kDXColor)
                {
                    // Any 32-bit value is a packed colour.
                    uint32_t packed = 0;
                    wstringToULongWithin(packed, wide, 0u, UINT32_MAX);
                    value = DXColor(packed);
                }
                else
                {
                    float xy[2] = {0.0f, 0.0f};
                    wstringToFloat2Within(xy, wide, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
                    value = cVector2(xy[0], xy[1]);
                }
                return value;
            }
        }

        const char* typeNameOf(ePropertyType type)
        {
            switch (type)
            {
            case ePropertyType::kFloat: return "Float";
            case ePropertyType::kDouble: return "Double";
            case ePropertyType::kInt: return "Int";
            case ePropertyType::kUInt: return "UInt";
            case ePropertyType::kLong: return "Long";
            case ePropertyType::kULong: return "ULong";
            case ePropertyType::kLongLong: return "LongLong";
            case ePropertyType::kDXColor: return "DXColor";
            case ePropertyType::kBool: return "Bool";
            case ePropertyType::kUInt16: return "UInt16";
            case ePropertyType::kVector2: return "Vector2";
            case ePropertyType::kString: return "String";
            case ePropertyType::kWString: return "WString";
            }
            return "";
        }
    }

    template <ePropertyType Type>
    typename cPropertyTable<Type>::tValue& cPropertyTable<Type>::getValue(const std::string& key)
    {
        return valueMap<Type>()[key];
    }

    template <ePropertyType Type>
    bool cPropertyTable<Type>::hasValue(const std::string& key)
    {
        return valueMap<Type>().contains(key);
    }

    template <ePropertyType Type>
    void cPropertyTable<Type>::setValue(const std::string& key, const tValue& value)
    {
        valueMap<Type>().insert_or_assign(key, value);
    }

    template <ePropertyType Type>
    void cPropertyTable<Type>::eraseValue(const std::string& key)
    {
        valueMap<Type>().erase(key);
    }

    template <ePropertyType Type>
    void cPropertyTable<Type>::clearValues()
    {
        valueMap<Type>().clear();
    }

    template <ePropertyType Type>
    const std::string& cPropertyTable<Type>::getTypeName()
    {
        static const std::string s_name = typeNameOf(Type);
        return s_name;
    }

    template <ePropertyType Type>
    void cPropertyTable<Type>::writeValues(std::ostream& out)
    {
        std::string line;
        for (const auto& [key, value] : valueMap<Type>())
        {
            // The key is escaped too: a quotation mark, '<' or '&' in it would spoil the whole file.
            line = "<p n=\"";
            line += escapeXml(key);
            line += "\" v=\"";
            line += valueText<Type>(value);
            line += "\" t=\"";
            line += getTypeName();
            line += "\" />\n";
            // write() rather than <<, so that a width set on the stream pads nothing.
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
        }
    }

    template <ePropertyType Type>
    void cPropertyTable<Type>::parseValue(const std::string& key, const std::string& valueText)
    {
        setValue(key, readValue<Type>(valueText));
    }

    template class cPropertyTable<ePropertyType::kFloat>;
    template class cPropertyTable<ePropertyType::kDouble>;
    template class cPropertyTable<ePropertyType::kInt>;
    template class cPropertyTable<ePropertyType::kUInt>;
    template class cPropertyTable<ePropertyType::kLong>;
    template class cPropertyTable<ePropertyType::kULong>;
    template class cPropertyTable<ePropertyType::kLongLong>;
    template class cPropertyTable<ePropertyType::kDXColor>;
    template class cPropertyTable<ePropertyType::kBool>;
    template class cPropertyTable<ePropertyType::kUInt16>;
    template class cPropertyTable<ePropertyType::kVector2>;
    template class cPropertyTable<ePropertyType::kString>;
    template class cPropertyTable<ePropertyType::kWString>;

    namespace
    {
        struct sTableOps
        {
            const std::string& (*typeName)();
            void (*parse)(const std::string&, const std::string&);
            void (*clear)();
            void (*write)(std::ostream&);
        };

        template <ePropertyType Type>
        constexpr sTableOps opsOf()
        {
            using tTable = cPropertyTable<Type>;
            return {&tTable::getTypeName, &tTable::parseValue, &tTable::clearValues, &tTable::writeValues};
        }

        // Every table, in the order of ePropertyType: the first equal type name decides.
        constexpr std::array<sTableOps, 13> kTables = {
            opsOf<ePropertyType::kFloat>(),    opsOf<ePropertyType::kDouble>(), opsOf<ePropertyType::kInt>(),
            opsOf<ePropertyType::kUInt>(),     opsOf<ePropertyType::kLong>(),   opsOf<ePropertyType::kULong>(),
            opsOf<ePropertyType::kLongLong>(), opsOf<ePropertyType::kDXColor>(), opsOf<ePropertyType::kBool>(),
            opsOf<ePropertyType::kUInt16>(),   opsOf<ePropertyType::kVector2>(), opsOf<ePropertyType::kString>(),
            opsOf<ePropertyType::kWString>(),
        };
    }

    void cProperties::clearAllValues()
    {
        for (const sTableOps& table : kTables)
            table.clear();
    }

    void cProperties::writeAllValues(std::ostream& out)
    {
        for (const sTableOps& table : kTables)
            table.write(out);
    }

    void cProperties::storeValueText(const std::string& typeName, const std::string& key, const std::string& valueText)
    {
        // String and WString texts are stored as delivered: the XML reader has already replaced
        // the entity references once, and a second pass would turn a stored "&lt;" into "<".
        for (const sTableOps& table : kTables)
        {
            if (table.typeName() == typeName)
            {
                table.parse(key, valueText);
                return;
            }
        }
    }
}
