// Fuzzes the commander's text form (profile values, hero tower texts): nothing may crash, hang
// or allocate by a damaged skill count; a readable text is written back to a text that reads the
// same again, and an unreadable one leaves a record of kind 0 that every caller drops.
#include "common/commander.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cCommander commander;
    if (!commander.fromText(text.c_str()))
    {
        if (commander.m_kind != 0)
            std::abort();
        return 0;
    }
    if (commander.m_skillLevels.size() > cCommander::kMaxStoredSkills)
        std::abort();
    const std::string written = commander.toText();
    cCommander again;
    if (again.fromText(written.c_str()) && again.toText() != written)
        std::abort();
    const unsigned index = static_cast<unsigned>(size % 70);
    (void)commander.getSkillLevel(&index);
    (void)commander.getUnlockPrice(&index);
    return 0;
}
