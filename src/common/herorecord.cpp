// The hero records' path of children and their length-prefixed saved form.
#include "common/herorecord.h"

#include "file/binaryvalues.h"

#include <vector>

// Keeps the path of children as one character per depth and frames a record's text for a file.
// save and readRecord leave the text itself to the derived class through toString and fromString.
cHeroRecord::cHeroRecord(const cCommander* commander)
{
    if (commander)
        m_commander = *commander;
}

int cHeroRecord::getPathStep(int depth) const
{
    if (depth < 0 || static_cast<size_t>(depth) >= m_path.size())
        return -1;
    return m_path[depth] - '0';
}

void cHeroRecord::setPathStep(int depth, int child)
{
    if (depth < 0)
        return;
    // The padding '/' is the character just before '0', so getPathStep reads it as -1. Setting
    // child 0 at depth 3 of the path "1" gives "1//0".
    if (m_path.size() < static_cast<size_t>(depth) + 1)
        m_path.resize(static_cast<size_t>(depth) + 1, '/');
    m_path[depth] = static_cast<char>('0' + child);
}

void cHeroRecord::save(Engine::iFile* file)
{
    if (!file)
        return;
    const std::string text = toString();
    const uint32_t length = static_cast<uint32_t>(text.size());
    Engine::writeValue(*file, length);
    file->write(text.data(), length);
}

bool cHeroRecord::readRecord(Engine::iFile* file)
{
    if (!file)
        return false;
    uint32_t length = 0;
    // The length is checked before it sizes the buffer, so a damaged one cannot ask for a huge
    // allocation.
    if (!Engine::readValue(*file, length) || length > kMaxRecordBytes)
        return false;
    // The extra zero byte ends the text for fromString, which gets no length.
    std::vector<char> text(length + 1, '\0');
    if (file->read(text.data(), length) != length)
        return false;
    return fromString(text.data());
}
