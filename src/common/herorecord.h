// cHeroRecord: what the records of a hero's tower and of a hero's base upgrade share: the child
// taken at each depth of the hero's tree as a path of digits, the commander, the text form's
// layout (numbers, the path and ';', then the commander) and its length-prefixed saved form.
#pragma once

#include "common/commander.h"
#include "common/serializable.h"

#include "boundedconvert.h"

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

class cHeroRecord : public iSerializable
{
public:
    // Longest saved record accepted when reading: a record's text is a few hundred bytes.
    static constexpr uint32_t kMaxRecordBytes = 4096;
    // The ranges of the text form's numbers: a tower kind or a branch (-1 none; an index the
    // world's hierarchy looks up among its roots, a number past them finding none), a depth of the
    // path (within the record's bytes), a rank or a bonus of levels, a tower's experience or a
    // base upgrade's health.
    static constexpr int kMostRoot = 9999;
    static constexpr int kMostDepth = static_cast<int>(kMaxRecordBytes);
    static constexpr int kMostLevels = static_cast<int>(cCommander::kMostLevel);
    static constexpr float kMostValue = cCommander::kMostExperience;

    virtual std::string toString() const = 0;
    // Fills the record from a text form; false when its numbers do not parse (a null text, a
    // damaged or cut one).
    virtual bool fromString(const char* text) = 0;

    // A 32-bit little-endian length, then the text form.
    void save(Engine::iFile* file) override;
    // Reads a saved record; one longer than kMaxRecordBytes or than the bytes left, or whose text
    // does not parse, is refused (the record is left as it was). Answers whether a record was
    // read.
    void load(Engine::iFile* file) override { readRecord(file); }
    bool readRecord(Engine::iFile* file);

    std::string m_path;
    cCommander m_commander;

protected:
    cHeroRecord() = default;
    // A copy of the commander (a default one for null).
    explicit cHeroRecord(const cCommander* commander);

    // The child at a depth of the path: -1 for '/' or beyond the path.
    int getPathStep(int depth) const;
    // Pads the path with '/' up to the depth and stores the child's character there; nothing
    // for a negative depth.
    void setPathStep(int depth, int child);

    // One number of the text form, the range it is held within and the value read.
    template <typename T>
    struct sField
    {
        T& target;
        T min;
        T max;
        T value{};
    };
    template <typename T>
    static sField<T> field(T& target, std::type_identity_t<T> min, std::type_identity_t<T> max)
    {
        return {target, min, max};
    }

    // Reads the values in order, each after any blanks and followed by one separator character;
    // false (none of them changed) when one does not parse.
    template <typename... tValues>
    static bool readFields(std::istream& in, sField<tValues>... fields)
    {
        const bool parsed = ((readField(in, fields.value, fields.min, fields.max) && (in.get(), true)) && ...);
        if (parsed)
            ((fields.target = fields.value), ...);
        return parsed;
    }

    static bool readField(std::istream& in, int& value, int min, int max) { return streamToIntWithin(in, value, min, max); }
    static bool readField(std::istream& in, unsigned int& value, unsigned int min, unsigned int max)
    {
        return streamToUIntWithin(in, value, min, max);
    }
    static bool readField(std::istream& in, float& value, float min, float max)
    {
        return streamToFloatWithin(in, value, min, max);
    }
    // A flag: 0 or 1, refused past them as its bool read refused them.
    static bool readField(std::istream& in, bool& value, bool, bool)
    {
        int flag = value ? 1 : 0;
        if (!streamToIntWithin(in, flag, 0, 1, eOutOfRange::kRefuse))
            return false;
        value = flag != 0;
        return true;
    }

    // The values each followed by a blank, the path and ';', then the commander's text form
    // ("C" locale).
    template <typename... tValues>
    std::string formatText(const tValues&... values) const
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        ((out << values << ' '), ...);
        out << m_path << ';';
        m_commander.write(out);
        return out.str();
    }
};
