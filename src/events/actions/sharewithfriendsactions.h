// The sharing challenge's screens: the share dialog ("bank/share_with_friends.xml") with a row per
// listed bonus, the challenge's stars and its time left; its union's handler, which gives each
// row its bonus's handler; and the message row's handler that opens the dialog.
#pragma once

#include "events/actionforevent.h"
#include "ui/templatedialog.h"

#include <string>

namespace Engine
{
    class iXML;
}

class cShareWithFriendsDialog : public cTemplateDialog
{
public:
    // The layout from the document's root; its "share_with_friends_union" gets a
    // cShareWithFriendsAction.
    explicit cShareWithFriendsDialog(Engine::iXML* root);
    // "close" hides the dialog; the dialog's own id when a child fired, else 0.
    int update(float dt) override;
};

// The handler of the dialog's "share_with_friends_union". Keeps the challenge's id.
class cShareWithFriendsAction : public cActionForEvent
{
public:
    cShareWithFriendsAction();
    // The rows' own handlers do the work.
    void onCommand(const std::string&) override {}
    // While the challenge runs: each listed bonus's row gets that bonus's handler, and "amount"
    // shows the challenge's stars.
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    // "countdown" shows the time left, or "00:00:00" (and "amount" hides) once the challenge is done.
    void refresh(float dt) override;
};

// The handler of the challenge's message row: any command opens the share dialog; the row's
// "description" shows the time left in place of its "%s".
class cOpenShareDialogAction : public cActionForEvent
{
public:
    cOpenShareDialogAction();
    void onCommand(const std::string& name) override;
    void refresh(float dt) override;

    // The description as the layout gave it.
    std::wstring m_template;
};
