// The shell's singleton pointers.
#include "common/shellaccess.h"

#include "common/notices.h"

// Holds process-wide pointers to objects that live elsewhere, so that distant code can reach them.
// They start null, and the setters overwrite them without deleting what was there; whoever deletes
// an object must therefore install null too, or the getters go on returning a dangling pointer.
cDialogsManager* g_dialogsManager = nullptr;

namespace
{
    cExplodingManager* s_explodingManager = nullptr;
    cNotification* s_notification = nullptr;
    iNotices* s_notices = nullptr;
    cToolTip* s_toolTip = nullptr;
    cSuppliesControl* s_suppliesControl = nullptr;
}

cExplodingManager* getExplodingManager()
{
    return s_explodingManager;
}

void setExplodingManager(cExplodingManager* manager)
{
    s_explodingManager = manager;
}

cNotification* getNotification()
{
    return s_notification;
}

// Both pointers refer to one object and are replaced together, so the class view and the interface
// view cannot drift apart.
void setNotificationObjects(cNotification* notification, iNotices* notices)
{
    s_notification = notification;
    s_notices = notices;
}

iNotices* getNotices()
{
    return s_notices;
}

cToolTip* getToolTip()
{
    return s_toolTip;
}

void setToolTip(cToolTip* toolTip)
{
    s_toolTip = toolTip;
}

cSuppliesControl* getSuppliesControl()
{
    return s_suppliesControl;
}

void setSuppliesControl(cSuppliesControl* control)
{
    s_suppliesControl = control;
}
