// The battle's seasonal views as the mission holds them: the Halloween evil view, which may
// appear on a wave, and the New Year view. Least forms until the seasonal events bring theirs:
// neither ever shows.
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

class cNewYear2014View
{
public:
    cNewYear2014View() = default;
    virtual ~cNewYear2014View() = default;
    virtual void show() {}
    virtual bool isShowing() const { return false; }
};
