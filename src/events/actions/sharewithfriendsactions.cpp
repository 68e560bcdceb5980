// The share dialog and the sharing challenge's handlers.
#include "events/actions/sharewithfriendsactions.h"

#include "common/placeholders.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "events/sharewithfriendsevent.h"
#include "common/xmldocuments.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"

#include "debug.h"

namespace
{
    // Shows the sharing challenge in two places, a dialog and a message row, and hands the
    // dialog's rows to the handlers of the bonuses they name. A tap on the message row goes
    // through the challenge record, which builds its dialog once and keeps it; the dialog's
    // constructor then gives its union the handler that fills the rows. The handlers keep no
    // pointer to the challenge: they look it up by name in the events store at each use and skip
    // their work when it is absent.
    constexpr wchar_t kStarGlyph = 169;
    const char* const kLayout = "bank/share_with_friends.xml";

    cShareWithFriendsEvent* findChallenge()
    {
        const cEventsStore* store = getEventsStore();
        return store ? dynamic_cast<cShareWithFriendsEvent*>(store->findEventByName(cShareWithFriendsEvent::kName))
                     : nullptr;
    }

    int32_t findChallengeId()
    {
        const cShareWithFriendsEvent* challenge = findChallenge();
        return challenge ? challenge->m_id : 0;
    }

    // Passed to m_dialog as its deleter, so the dialog is deleted here, where its full type is
    // known.
    void deleteDialog(cShareWithFriendsDialog* dialog)
    {
        delete dialog;
    }
}

cShareWithFriendsDialog::cShareWithFriendsDialog(Engine::iXML* root)
{
    // The children exist only after the layout is loaded, so the union is looked up second.
    load(root);
    if (auto* list = dynamic_cast<cConfigurableGuiUnion*>(getChild("share_with_friends_union")))
        list->setCommandHandler(new cShareWithFriendsAction());
}

int cShareWithFriendsDialog::update(float dt)
{
    const int fired = cTemplateDialog::update(dt);
    if (fired == 0)
        return 0;
    if (fired == getChildId("close"))
        hide();
    return getId();
}

void cShareWithFriendsEvent::showShareDialog()
{
    // Built on the first call and reused afterwards. A missing layout leaves m_dialog empty, so
    // the next call tries again.
    if (!m_dialog)
    {
        Engine::iXML* root = openDataXml(kLayout);
        if (!root)
        {
            Engine::debugLog("(EE) Share dialog: %s is missing.", kLayout);
            return;
        }
        m_dialog = {new cShareWithFriendsDialog(root), &deleteDialog};
    }
    m_dialog->show();
}

cShareWithFriendsAction::cShareWithFriendsAction()
{
    m_eventId = findChallengeId();
}

void cShareWithFriendsAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    cActionForEvent::attach(owner, alreadyRegistered);
    const cShareWithFriendsEvent* challenge = findChallenge();
    cEventsStore* store = getEventsStore();
    if (!challenge || challenge->isDone() || !store)
        return;
    for (const auto& [name, amount] : challenge->m_targets)
    {
        // One name serves twice, as the row's child name and as the bonus's event name. A target
        // that lacks either is skipped and the others still get their handlers.
        auto* row = dynamic_cast<cConfigurableGuiUnion*>(findChild(name));
        const auto* bonus = dynamic_cast<const cFreeMoneyEventInfo*>(store->findEventByName(name));
        if (!row || !bonus)
            continue;
        if (cActionForEvent* handler = bonus->createAction())
            row->setCommandHandler(handler);
    }
    // A reward of 50 shows as the star glyph, a space and "50".
    if (auto* amount = dynamic_cast<guiText*>(findChild("amount")))
        amount->setText(std::wstring(1, kStarGlyph) + L" " + std::to_wstring(challenge->getReward()));
}

void cShareWithFriendsAction::refresh(float dt)
{
    cActionForEvent::refresh(dt);
    auto* countdown = dynamic_cast<guiText*>(findChild("countdown"));
    const cShareWithFriendsEvent* challenge = findChallenge();
    if (!countdown || !challenge)
        return;
    if (!challenge->isDone())
    {
        countdown->setText(challenge->getTimeLeftText());
        return;
    }
    countdown->setText(L"00:00:00");
    if (guiObject* amount = findChild("amount"))
        amount->setVisible(false);
}

cOpenShareDialogAction::cOpenShareDialogAction()
{
    m_eventId = findChallengeId();
}

void cOpenShareDialogAction::onCommand(const std::string& name)
{
    if (name.empty())
        return;
    if (cShareWithFriendsEvent* challenge = findChallenge())
        challenge->showShareDialog();
}

void cOpenShareDialogAction::refresh(float dt)
{
    cActionForEvent::refresh(dt);
    auto* description = dynamic_cast<guiText*>(findChild("description"));
    const cShareWithFriendsEvent* challenge = findChallenge();
    if (!description || !challenge)
        return;
    // The untouched text is kept because "%s" is gone from the widget after the first replacement:
    // "Ends in %s" becomes "Ends in 01:20:00", and filling that text again would find nothing to
    // update.
    if (m_template.empty())
        m_template = description->getText();
    std::wstring text = m_template;
    if (replaceFirstPlaceholder(text, L"%s", challenge->getTimeLeftText()))
        description->setText(text);
}
