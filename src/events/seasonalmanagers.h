// The seasonal events' managers as the message rows reach them: Halloween 2014 and New Year 2015,
// each found through its global pointer. Least forms until the seasonal events bring theirs: the
// shell creates none, so the pointers stay null and the rewards rows pay nothing.
#pragma once

class cHalloween2014Manager
{
public:
    cHalloween2014Manager() = default;
    virtual ~cHalloween2014Manager() = default;
    cHalloween2014Manager(const cHalloween2014Manager&) = delete;
    cHalloween2014Manager& operator=(const cHalloween2014Manager&) = delete;

    // 0 not taking part, 1 running, 2 over with its reward due or paid.
    virtual int getEventState() const { return 0; }
    // Pays the reward once per profile and shows it; true when it paid now.
    virtual bool presentRewards() { return false; }
};

class cNewYear2015Manager
{
public:
    cNewYear2015Manager() = default;
    virtual ~cNewYear2015Manager() = default;
    cNewYear2015Manager(const cNewYear2015Manager&) = delete;
    cNewYear2015Manager& operator=(const cNewYear2015Manager&) = delete;

    virtual int getEventState() const { return 0; }
    // Pays the reward once per profile and opens the rewards dialog; true when it paid now.
    virtual bool presentRewards() { return false; }
};

// The managers, or null while the shell has none; the shell owns them.
cHalloween2014Manager* getHalloween2014Manager();
void setHalloween2014Manager(cHalloween2014Manager* manager);
cNewYear2015Manager* getNewYear2015Manager();
void setNewYear2015Manager(cNewYear2015Manager* manager);
