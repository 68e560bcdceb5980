// The restore of every resource after the graphics device lost them: one resource per frame
// behind the loading bar; while it exists the shell gives it the whole frame.
#pragma once

#include <set>
#include <string>

class cProgressBar;

class cResourceUpdater
{
public:
    // Takes the loading bar (creating and installing it when none exists), shows it at 0 and
    // lists every resource the resource manager holds.
    cResourceUpdater();
    virtual ~cResourceUpdater() = default;

    cResourceUpdater(const cResourceUpdater&) = delete;
    cResourceUpdater& operator=(const cResourceUpdater&) = delete;

    // One restoring step (the first also restores the particle libraries, the bar's and the
    // hint bubbles' pictures); true when nothing remains.
    virtual bool update();
    // Draws the loading bar.
    virtual void draw();

    size_t getRemainingCount() const { return m_remaining.size(); }

private:
    cProgressBar* m_progressBar = nullptr;
    int m_total = 0;
    std::set<std::string> m_remaining;
};

// The updater the resource manager's restore request made, or null.
cResourceUpdater* getResourceUpdater();
// Deletes the current updater (when any) and clears it.
void deleteResourceUpdater();
// The resource manager's restore callback: a new updater replaces the current one.
void createResourceUpdater();
