// Fuzzes the hero tower record's readers: the bytes as its text form (with the commander and its
// owner's record after the path) and as the length-prefixed saved record of the mission save.
// Nothing may crash, hang or allocate beyond the record's limit.
#include "bytefile.h"

#include "common/herotowerproperties.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cHeroTowerProperties fromText;
    fromText.fromString(text.c_str());
    cHeroTowerProperties again;
    again.fromString(fromText.toString().c_str());
    (void)again.getSubLevel(static_cast<int>(size % 8));

    fuzztest::cByteFile file(data, size);
    cHeroTowerProperties fromRecord;
    while (fromRecord.readRecord(&file))
        (void)fromRecord.toString();
    return 0;
}
