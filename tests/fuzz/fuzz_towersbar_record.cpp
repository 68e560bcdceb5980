// Fuzzes the towers bar's record in the mission save: a hero slot count and that many
// length-prefixed hero tower records. Nothing may crash, hang or allocate beyond the limits (the
// count is capped by the slots the bar keeps, each record by its own limit).
#include "bytefile.h"

#include "common/herotowerproperties.h"
#include "game/towersbar/towersbar.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const int slotsTotal : {0, 3, 1000})
    {
        fuzztest::cByteFile file(data, size);
        std::vector<cHeroTowerProperties> records;
        if (cTowersBarV1::readRecord(&file, slotsTotal, records))
            for (const cHeroTowerProperties& record : records)
                (void)record.toString();
    }
    return 0;
}
