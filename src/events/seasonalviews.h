// The battle's New Year view as the mission holds it (the Halloween evil view has its own file).
// A least form until the seasonal events bring theirs: it never shows.
#pragma once

class cNewYear2014View
{
public:
    cNewYear2014View() = default;
    virtual ~cNewYear2014View() = default;
    virtual void show() {}
    virtual bool isShowing() const { return false; }
};
