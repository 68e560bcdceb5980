// The battle's seasonal views as the mission holds them: the Halloween evil view, which may
// appear on a wave (a least form until the seasonal events bring it: it never shows), and the
// New Year view.
#pragma once

class cEvilView
{
public:
    cEvilView() = default;
    virtual ~cEvilView() = default;
    // Whether it appears on that wave (-1 at a resumed mission); never here.
    virtual bool rollAppearance(int /*waveIndex*/) { return false; }
    virtual void update(float /*dt*/) {}
    virtual bool isVisible() const { return false; }
};

// The New Year view is a dialog of its own.
#include "events/newyear2014view.h"
