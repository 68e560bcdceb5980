// The thirteen process-wide typed property tables that hold the open profile's values, and the
// one-line text record in which the profile file stores each value.
#pragma once

#include "dxcolor.h"
#include "vector2.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Engine
{
    // The value types, in the order their tables are cleared and written into a profile file.
    // A tag rather than the C++ type, because "Int" and "Long" (and "UInt" and "ULong") share one.
    enum class ePropertyType
    {
        kFloat,
        kDouble,
        kInt,
        kUInt,
        kLong,
        kULong,
        kLongLong,
        kDXColor,
        kBool,
        kUInt16,
        kVector2,
        kString,
        kWString,
    };

    // The C++ type of the values of each table.
    template <ePropertyType Type> struct sPropertyValue;
    template <> struct sPropertyValue<ePropertyType::kFloat> { using type = float; };
    template <> struct sPropertyValue<ePropertyType::kDouble> { using type = double; };
    template <> struct sPropertyValue<ePropertyType::kInt> { using type = int; };
    template <> struct sPropertyValue<ePropertyType::kUInt> { using type = unsigned int; };
    template <> struct sPropertyValue<ePropertyType::kLong> { using type = int32_t; };
    template <> struct sPropertyValue<ePropertyType::kULong> { using type = uint32_t; };
    template <> struct sPropertyValue<ePropertyType::kLongLong> { using type = int64_t; };
    template <> struct sPropertyValue<ePropertyType::kDXColor> { using type = DXColor; };
    template <> struct sPropertyValue<ePropertyType::kBool> { using type = bool; };
    template <> struct sPropertyValue<ePropertyType::kUInt16> { using type = uint16_t; };
    template <> struct sPropertyValue<ePropertyType::kVector2> { using type = cVector2; };
    template <> struct sPropertyValue<ePropertyType::kString> { using type = std::string; };
    template <> struct sPropertyValue<ePropertyType::kWString> { using type = std::wstring; };

    // One table: key (UTF-8 bytes, byte order) to value, shared by the whole process.
    // Main thread only.
    template <ePropertyType Type>
    class cPropertyTable
    {
    public:
        using tValue = typename sPropertyValue<Type>::type;

        // The value of the key; an absent key is first inserted with the zero value.
        static tValue& getValue(const std::string& key);
        // True when the table holds the key.
        static bool hasValue(const std::string& key);
        // Stores the value under the key, inserting or replacing.
        static void setValue(const std::string& key, const tValue& value);
        // Removes the key; nothing when the table does not hold it.
        static void eraseValue(const std::string& key);
        // Empties the table.
        static void clearValues();
        // The type name stored in files ("Float", "ULong", ...).
        static const std::string& getTypeName();
        // Appends one record line per entry, in ascending key order. Numbers are always written
        // in the "C" locale, whatever the stream's locale and precision.
        static void writeValues(std::ostream& out);
        // Converts the UTF-8 value text and stores it under the key; an empty or unreadable
        // text stores the zero value.
        static void parseValue(const std::string& key, const std::string& valueText);
    };

    using cFloatProperties = cPropertyTable<ePropertyType::kFloat>;
    using cDoubleProperties = cPropertyTable<ePropertyType::kDouble>;
    using cIntProperties = cPropertyTable<ePropertyType::kInt>;
    using cUIntProperties = cPropertyTable<ePropertyType::kUInt>;
    using cLongProperties = cPropertyTable<ePropertyType::kLong>;
    using cULongProperties = cPropertyTable<ePropertyType::kULong>;
    using cLongLongProperties = cPropertyTable<ePropertyType::kLongLong>;
    using cDXColorProperties = cPropertyTable<ePropertyType::kDXColor>;
    using cBoolProperties = cPropertyTable<ePropertyType::kBool>;
    using cUInt16Properties = cPropertyTable<ePropertyType::kUInt16>;
    using cVector2Properties = cPropertyTable<ePropertyType::kVector2>;
    using cStringProperties = cPropertyTable<ePropertyType::kString>;
    using cWStringProperties = cPropertyTable<ePropertyType::kWString>;

    extern template class cPropertyTable<ePropertyType::kFloat>;
    extern template class cPropertyTable<ePropertyType::kDouble>;
    extern template class cPropertyTable<ePropertyType::kInt>;
    extern template class cPropertyTable<ePropertyType::kUInt>;
    extern template class cPropertyTable<ePropertyType::kLong>;
    extern template class cPropertyTable<ePropertyType::kULong>;
    extern template class cPropertyTable<ePropertyType::kLongLong>;
    extern template class cPropertyTable<ePropertyType::kDXColor>;
    extern template class cPropertyTable<ePropertyType::kBool>;
    extern template class cPropertyTable<ePropertyType::kUInt16>;
    extern template class cPropertyTable<ePropertyType::kVector2>;
    extern template class cPropertyTable<ePropertyType::kString>;
    extern template class cPropertyTable<ePropertyType::kWString>;

    // Operations over all thirteen tables.
    class cProperties
    {
    public:
        // Empties every table, in the order of ePropertyType.
        static void clearAllValues();
        // Appends the records of every table, table by table in the order of ePropertyType
        // (the order of a profile's property file).
        static void writeAllValues(std::ostream& out);
        // Stores one record read from a profile file into the table whose type name equals
        // typeName exactly (case matters); nothing happens when no name matches. The key and
        // value come as the XML reader delivers them, entity references already replaced.
        static void storeValueText(const std::string& typeName, const std::string& key, const std::string& valueText);
    };
}
