// The selection screen's seasonal event buttons. Least forms: plain extended buttons built from
// their node; their events (and the managers that show them) come with the seasonal events.
#pragma once

#include "ui/guibuttonex.h"

class cHalloweenButton : public guiButtonEx
{
public:
    cHalloweenButton(int command, Engine::iXML* node) : guiButtonEx(command, node) {}
};

class cNewYear2015Button : public guiButtonEx
{
public:
    cNewYear2015Button(int command, Engine::iXML* node) : guiButtonEx(command, node) {}
};
