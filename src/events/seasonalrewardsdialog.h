// The seasonal events' rewards dialog: how many pumpkins (or gifts) were collected and what they
// are worth. The preview lists the totals; the pay-out form starts from zero and, after a
// two-second pause, counts the units down while the amounts count up, and a "timer" shows how
// long the season still runs. One design, built for each season by the thin families below.
#pragma once

#include "events/seasonalmanagers.h"
#include "ui/templatedialog.h"

#include <ctime>
#include <map>
#include <string>

// One reward: its "count" text and "icon" image.
class cSeasonalRewardItem : public guiUnion
{
public:
    explicit cSeasonalRewardItem(int id) : guiUnion(id) {}
    // "+N" with the plus flag and a count above 0, else the plain count.
    void setCount(int count, bool plus);
};

// A row of rewards by "type" (0 stars, 1 coins, 2 .. 7 the six supplies), "delta" apart.
class cSeasonalRewardsLine : public guiUnion
{
public:
    cSeasonalRewardsLine(int id, Engine::iXML* node);

    void load(Engine::iXML* node) override;
    // "reward" nodes become items, filed under their "type".
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;
    // Shows the item of that type with the count; nothing without one.
    virtual void setItem(int type, int count, bool plus);
    virtual void hideAll();
    // Centres the visible items on the line's position.
    virtual void arrange();

    cSeasonalRewardItem* getItem(int type) const;

protected:
    // Construction without loading, for a derived class that loads its own way.
    explicit cSeasonalRewardsLine(int id) : guiUnion(id) {}

    std::map<int, cSeasonalRewardItem*> m_items;
    float m_delta = 0.0f;
};

// The rewards in a grid of "rows" x "columns", "delta" and "deltaY" apart; what does not fit hides.
class cSeasonalRewardsTable : public cSeasonalRewardsLine
{
public:
    cSeasonalRewardsTable(int id, Engine::iXML* node);

    void load(Engine::iXML* node) override;
    void arrange() override;

protected:
    float m_deltaY = 0.0f;
    unsigned m_rows = 0;
    unsigned m_columns = 0;
};

class cSeasonalRewardsDialog : public cTemplateDialog
{
public:
    enum
    {
        kLineMain = 1000,
        kLineSupplies = 1001,
        kParticles = 1002,
    };

    // countChild names the child showing the units ("pumpkins" or "gifts").
    cSeasonalRewardsDialog(Engine::iXML* node, const char* countChild);

    // Shows the totals, then keeps them as the target with the shown amounts at zero.
    void setReward(const sSeasonalReward& reward);
    void startCounting(bool counting);
    // The template dialog's update ("ok" hides the dialog), the counting and the timer; the
    // dialog's own id when a child was clicked in this frame, else 0.
    int update(float dt) override;

    const sSeasonalReward& getShown() const { return m_shown; }
    bool isCounting() const { return m_counting; }

protected:
    // The end of the season the timer counts to; false without a manager.
    virtual bool getSeasonEnd(std::tm& end) const = 0;

private:
    void countStep();
    void showValues(const sSeasonalReward& reward);
    void refreshTimer();

    std::string m_countChild;
    float m_stepTimer = 0.0f;
    float m_startDelay = 2.0f;
    sSeasonalReward m_target;
    sSeasonalReward m_shown;
    bool m_counting = false;
    int m_stepSize = 1;
};

// "dd:hh:mm:ss", each field at least two digits.
std::wstring formatSeasonTimer(int64_t seconds);

class cHalloween2014RewardItem : public cSeasonalRewardItem
{
public:
    using cSeasonalRewardItem::cSeasonalRewardItem;
};

class cHalloween2014RewardsLine : public cSeasonalRewardsLine
{
public:
    using cSeasonalRewardsLine::cSeasonalRewardsLine;
};

class cHalloween2014RewardsTable : public cSeasonalRewardsTable
{
public:
    using cSeasonalRewardsTable::cSeasonalRewardsTable;
};

class cHalloween2014RewardsDialog : public cSeasonalRewardsDialog
{
public:
    explicit cHalloween2014RewardsDialog(Engine::iXML* node) : cSeasonalRewardsDialog(node, "pumpkins") {}

protected:
    bool getSeasonEnd(std::tm& end) const override;
};

class cNewYear2015RewardItem : public cSeasonalRewardItem
{
public:
    using cSeasonalRewardItem::cSeasonalRewardItem;
};

class cNewYear2015RewardsLine : public cSeasonalRewardsLine
{
public:
    using cSeasonalRewardsLine::cSeasonalRewardsLine;
};

class cNewYear2015RewardsTable : public cSeasonalRewardsTable
{
public:
    using cSeasonalRewardsTable::cSeasonalRewardsTable;
};

class cNewYear2015RewardsDialog : public cSeasonalRewardsDialog
{
public:
    explicit cNewYear2015RewardsDialog(Engine::iXML* node) : cSeasonalRewardsDialog(node, "gifts") {}

protected:
    bool getSeasonEnd(std::tm& end) const override;
};

// Opens the season's rewards dialog on the layout of that name under the "survival_selector" of
// its file: the totals (preview), or counting up from zero (pay-out). The dialog manager deletes
// it once closed. Null (and no dialog) without the file or the layout.
cSeasonalRewardsDialog* openHalloween2014RewardsDialog(const char* layout, const sSeasonalReward& reward, bool counting);
cSeasonalRewardsDialog* openNewYear2015RewardsDialog(const char* layout, const sSeasonalReward& reward, bool counting);
