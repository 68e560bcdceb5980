// The health bar's form for the base's energy wire and dome (the bars themselves are the
// battlefield's): the tower bar, shown only below full health like a unit's.
#include "game/constructions/wires.h"
#include "game/healthbar.h"

void cHealthBar::drawForConstruction(cBU_EnergoWire* wire)
{
    if (!wire || !wire->isAlive())
        return;
    const Engine::cVector2 point = wire->getPosition() + wire->getHealthBarOffset();
    drawHealth(kTowerBar, point, static_cast<float>(wire->getHealthPercent()));
}
