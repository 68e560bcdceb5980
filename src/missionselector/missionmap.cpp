// The plain map panel.
#include "missionselector/missionmap.h"

// A plain union whose load does nothing without a layout node.
cMissionMap::cMissionMap() : guiUnion(0) {}

cMissionMap::~cMissionMap() = default;

void cMissionMap::load(Engine::iXML* node)
{
    if (node)
        guiUnion::load(node);
}
