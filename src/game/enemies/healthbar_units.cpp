// The health bar's form for a unit on the road (the bars themselves are the battlefield's).
#include "game/enemies/enemybase.h"
#include "game/healthbar.h"

void cHealthBar::drawForTarget(cEnemyBase* unit)
{
    if (!unit || !unit->isAlive())
        return;
    const Engine::cVector2 point = unit->getPosition() + unit->getHealthBarOffset();
    drawHealth(kEnemyBar, point, static_cast<float>(unit->getHealthPercent()));
}
