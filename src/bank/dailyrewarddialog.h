// The daily reward dialog: the packs as a list of day rows, the days already collected in the
// current streak marked, today's row highlighted, the bonus icon on the rows the permanent bonus
// will multiply; "btn_collect" pays today's pack, plays an effect over today's row, marks it
// collected and closes the dialog.
#pragma once

#include "bank/transactions.h"
#include "common/countdown.h"
#include "ui/templatedialog.h"

#include <memory>
#include <string>

class cDailyRewardManager;
class guiListAdv;

class cDailyRewardDialog : public cTemplateDialog, public cTransactionDelegate
{
public:
    // Reads "mainmenu/daily_reward_dialog.xml" and builds the rows for the manager (may be null).
    explicit cDailyRewardDialog(cDailyRewardManager* manager);
    ~cDailyRewardDialog() override;

    // 1 once the dialog has finished (the close delay after collecting ran out), else 0.
    int update(float dt) override;
    // The dialog, then the effects over it.
    void draw() override;
    // The banner is hidden while the dialog shows, and comes back once it has closed.
    void show() override;
    void close() override;

    // A purchase of the permanent bonus that succeeded marks it owned; any result refreshes the
    // bonus icons. False without a game state or manager.
    bool onTransactionFinished(const std::string& purchaseKey, int status, int extra) override;

    guiListAdv* getList() const { return m_list; }
    // The row of that index, or null.
    guiUnion* getRow(int index) const;
    bool isCollecting() const { return m_closeTimer != nullptr; }

    // Makes the manager open this dialog when a reward is due.
    static void install();

private:
    void buildRows(Engine::iXML* document);
    void scrollToToday();
    void refreshBonusIcons(bool collected);
    void startCollectEffect();
    int today() const;

    float m_closeDelay = 0.0f;
    float m_effectTime = 0.0f;
    std::string m_collectEffect;
    guiListAdv* m_list = nullptr;
    cDailyRewardManager* m_manager = nullptr;
    std::unique_ptr<cCountDown> m_closeTimer;
    std::unique_ptr<cCountDown> m_effectTimer;
};
