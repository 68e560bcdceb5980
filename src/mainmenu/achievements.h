// The main menu's achievements dialog: one row per achievement of the events store that has a
// row layout, showing its progress, whether it is complete, its reward and a "get" button that
// collects a complete achievement's reward once. The dialog follows the store: it is told every
// stored achievement when it opens and every later addition, change and removal.
#pragma once

#include "controls/dialog.h"
#include "events/actionforevent.h"
#include "events/eventhandler.h"
#include "ui/guifactory.h"

#include <cstdint>
#include <vector>

class cAchievementEventInfo;
class cConfigurableGuiUnion;
class guiList;

class cAchievements : public cDialog, public iEventHandler
{
public:
    // Loads "mainmenu/achievements.xml" ("list", "text", optional "particlesontop") and
    // registers with the events store, which builds the rows at once.
    cAchievements();
    // Unregisters; the list deletes the rows.
    ~cAchievements() override;

    // Achievements only: 0 adds a row (or refills the row of that achievement), 3 removes it,
    // anything else refills it.
    void onEvent(cEventInfo* event, int state) override;

    guiList* getList() const { return m_list; }
    size_t getRowCount() const { return m_rows.size(); }
    // The row of an achievement kind, or null.
    cConfigurableGuiUnion* findRow(int kind) const;

private:
    guiList* m_list = nullptr;
    // In insertion order; the list owns them.
    std::vector<cConfigurableGuiUnion*> m_rows;
};

// The command handler of one row: fills the row from its achievement and takes the reward on
// "get".
class cAchievementCommandHandler : public cActionForEvent
{
public:
    // Attaches itself to the row and fills it.
    cAchievementCommandHandler(cConfigurableGuiUnion* row, const cAchievementEventInfo& event);

    // The row's widgets from the achievement, with p its progress and T the completion
    // threshold ("APP_SETTINGS_ACHIEVEMENT_COMPLETE"): "amount" (currency sign and reward),
    // "get" (enabled when complete and not taken), "progress" (p / T while incomplete, with
    // "show_progress"), the three state icons and "percent_text".
    void fill(const cAchievementEventInfo& event);
    // "get" takes the achievement; other commands do nothing.
    void onCommand(const std::string& name) override;

    int32_t m_achievementKind = 0;
};

// The row factory: the union's widgets, and "progress" (a radial progress bar).
class cGuiFactoryForAchievements : public cGuiFactoryForUnion
{
public:
    guiObject* create(int id, Engine::iXML* node, const std::string& type) override;
};
