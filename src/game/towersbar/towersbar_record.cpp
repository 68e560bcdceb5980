// The reader of the towers bar's record in the mission save (kept apart so that it builds with
// the progress library alone).
#include "game/towersbar/towersbar.h"

#include "common/herotowerproperties.h"
#include "debug.h"
#include "file/binaryvalues.h"

bool cTowersBarV1::readRecord(Engine::iFile* file, int slotsTotal, std::vector<cHeroTowerProperties>& out)
{
    out.clear();
    if (!file)
        return false;
    int32_t count = 0;
    if (!Engine::readValue(*file, count))
        return false;
    if (count < 0 || count > slotsTotal)
    {
        Engine::debugLog("(EE) towers bar: hero slot count %d out of range", count);
        return false;
    }
    out.resize(static_cast<size_t>(count));
    for (cHeroTowerProperties& record : out)
        if (!record.readRecord(file))
        {
            Engine::debugLog("(EE) towers bar: damaged hero slot record");
            out.clear();
            return false;
        }
    return true;
}
