// cMissionAwards: a goals panel of the mission's four money awards ("gold", "silver", "bronze"
// and "woody").
#pragma once

#include "common/array.h"
#include "ui/guiunion.h"

class cMissionAwards : public guiUnion
{
public:
    cMissionAwards();
    ~cMissionAwards() override;

    void load(Engine::iXML* node) override;
    // The texts "gold", "silver", "bronze" and "woody" show values 0 to 3; a missing one is
    // skipped.
    void setValues(const cArray<unsigned, 4>& values);
};
