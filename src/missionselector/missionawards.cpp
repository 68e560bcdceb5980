// The money awards panel.
#include "missionselector/missionawards.h"

#include "gui/guitext.h"

#include <string>

cMissionAwards::cMissionAwards() : guiUnion(0) {}

cMissionAwards::~cMissionAwards() = default;

void cMissionAwards::load(Engine::iXML* node)
{
    guiUnion::load(node);
}

void cMissionAwards::setValues(const cArray<unsigned, 4>& values)
{
    // The order ties each index to its text: values[0] goes to "gold" and values[3] to "woody". A
    // child that is not a guiText is passed over like a missing one.
    static const char* const kNames[4] = {"gold", "silver", "bronze", "woody"};
    for (int i = 0; i < 4; ++i)
        if (auto* text = dynamic_cast<guiText*>(getChild(kNames[i])))
            text->setText(std::to_wstring(values[i]));
}
