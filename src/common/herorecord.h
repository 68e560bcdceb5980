// cHeroRecord: what the records of a hero's tower and of a hero's base upgrade share: the child
// taken at each depth of the hero's tree as a path of digits, the commander, the text form's
// layout (numbers, the path and ';', then the commander) and its length-prefixed saved form.
#pragma once

#include "common/commander.h"
#include "common/serializable.h"

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <tuple>

class cHeroRecord : public iSerializable
{
public:
    // Longest saved record accepted when reading: a record's text is a few hundred bytes.
    static constexpr uint32_t kMaxRecordBytes = 4096;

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

    // Reads the values in order, each after any blanks and followed by one separator character;
    // false (none of them changed) when one does not parse.
    template <typename... tValues>
    static bool readFields(std::istream& in, tValues&... values)
    {
        std::tuple<tValues...> read;
        const bool parsed = std::apply([&in](auto&... field) { return ((in >> field && (in.get(), true)) && ...); }, read);
        if (parsed)
            std::tie(values...) = read;
        return parsed;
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
