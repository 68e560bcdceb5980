// cMissionMap: a plain goals panel (the mission's map picture, as its layout draws it).
#pragma once

#include "ui/guiunion.h"

class cMissionMap : public guiUnion
{
public:
    cMissionMap();
    ~cMissionMap() override;

    // The union's load when there is a node.
    void load(Engine::iXML* node) override;
};
