// The roulette's prizes.
#include "shop/roulette/prize.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "controls/suppliescontrol.h"
#include "gfx/gfxsprite.h"

namespace
{
    // Draws the roulette's prizes and pays them out.
    const char* const kRepairSupply = "auto_repair";
}

cPrize::cPrize() = default;

cPrize::~cPrize() = default;

void cPrize::draw(float x, float y, float angle)
{
    if (m_picture)
        m_picture->renderTransformed(x, y, angle, 1.0f, 0.0f);
}

void cPrize::setPicture(gfxSprite* picture)
{
    // Resetting to the picture already held would delete it and keep a dangling pointer.
    if (picture != m_picture.get())
        m_picture.reset(picture);
}

void cPrizeStars::award()
{
    // Stars that were not added are not reported as received.
    if (m_stars <= 0 || !cGameState::addStars(m_stars))
        return;
    trackReceiveStars(m_stars, "roulette");
}

void cPrizeRepair::award()
{
    addSupplies(getSupplyTypeByName(kRepairSupply), 1);
}
