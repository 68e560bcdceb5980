// Accessors of the shell's process-wide singletons; each answers null until the shell creates
// the object and again after it deletes it.
#pragma once

#include <cstddef>

class cDialogsManager;
class cExplodingManager;
class cNotification;
class cSuppliesControl;
class iNotices;
class cToolTip;

// The one dialog manager: null until the shell's staged initialisation creates it, and again
// once its de-initialisation has deleted it.
extern cDialogsManager* g_dialogsManager;

// The exploding manager, or null.
cExplodingManager* getExplodingManager();
// Installs the exploding manager (null when it is deleted); the shell owns it.
void setExplodingManager(cExplodingManager* manager);
// The game state's notices, or null without a game state.
cNotification* getNotification();
// Installs the notices (null when they are deleted); their creator owns them. The same object is
// kept as the shell services' interface (getNotices, common/notices.h); callers see the class.
void setNotificationObjects(cNotification* notification, iNotices* notices);
template <typename tNotification>
void setNotification(tNotification* notification)
{
    setNotificationObjects(notification, notification);
}
inline void setNotification(std::nullptr_t)
{
    setNotificationObjects(nullptr, nullptr);
}
// The hint bubbles, or null before the shell creates them.
cToolTip* getToolTip();
// Installs the hint bubbles (null when they are deleted); the shell owns them.
void setToolTip(cToolTip* toolTip);
// The supplies control (prices of the supply kinds), or null before the shell creates it.
cSuppliesControl* getSuppliesControl();
// Installs the supplies control (null when it is deleted); the shell owns it.
void setSuppliesControl(cSuppliesControl* control);
