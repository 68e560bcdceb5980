// The purchase progress dialog and the purchase report.
#include "bank/transactions.h"

#include "common/analytics.h"
#include "common/bonusactionsaccess.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/textmessages.h"
#include "common/xmlrelease.h"
#include "gui/guitext.h"

#include "engine/reportsystem.h"
#include "xml/xml.h"

namespace
{
    // Shows a progress dialog while a store purchase runs and reports purchases to analytics.
    // onTransactionState opens the dialog through showProgress, which reads the layout and the
    // messages once, and processInput hides it again. The report and the number helper are static
    // and use nothing of the dialog.
    const char* const kLayout = "common/transactions_dlg.xml";
    const char* const kMessages = "common/messages.xml";
    constexpr int kDescriptionId = 100;
    // The actions manager's kind of the bonus action.
    constexpr int kActionKindBonus = 1;
}

cTransactions::cTransactions() = default;

cTransactions::~cTransactions() = default;

void cTransactions::showProgress(const std::string&, int)
{
    if (!m_layoutRead)
    {
        // Set before the read, so a missing layout is not looked for again on later calls.
        m_layoutRead = true;
        if (Engine::iXML* document = getExistingXml(kLayout))
        {
            cDialog::load(document);
            m_description = new guiText(kDescriptionId, document, "description");
            addObject(m_description);
            // The position is the slot of m_endTexts; slots 2 and 4 share the text for a failure.
            const char* const ends[5] = {"buyenddone", "buyendrepear", "buyendfail", "buyendcancel", "buyendfail"};
            for (size_t slot = 0; slot < m_beginTexts.size(); ++slot)
            {
                m_beginTexts[slot] = findTextMessage(kMessages, "buybeg");
                m_endTexts[slot] = findTextMessage(kMessages, ends[slot]);
            }
            releaseXml(document);
        }
    }
    cDialog::show(true);
}

bool cTransactions::onTransactionState(const std::string& purchaseKey, int state, int)
{
    switch (state)
    {
    case 2:
        showProgress(purchaseKey, state);
        return true;
    // An open dialog is left as it is in these states: it goes away on input, not when the
    // purchase ends.
    case 3:
    case 4:
        return true;
    default:
        return false;
    }
}

bool cTransactions::processInput(float dt)
{
    if (!cDialog::processInput(dt))
        return false;
    cDialog::show(false);
    return true;
}

void cTransactions::reportPurchase(const std::string& purchaseKey)
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    if (!reports)
        return;
    const cGameState* state = getGameState();
    const int count = state ? state->getInt("purchase_count", 0) : 0;
    const int missions = state ? state->getInt("finish_missions_count", 0) : 0;
    const std::string where = getWhereIs();
    // This event carries the plain key; the bonus ending below is put only on "PURCHASE".
    if (count == 0)
        reports->logEventWithParams("purchase_first", "package_id", purchaseKey.c_str(), "whereis", where.c_str(), nullptr);
    // A purchase made while the bonus action runs is told apart.
    const std::string package = isBonusActionActive(kActionKindBonus) ? purchaseKey + "_Bonus30" : purchaseKey;
    const std::string missionText = std::to_string(missions);
    // The stored count is taken as not yet including this purchase and is not raised here. With 0
    // stored, "purchase_first" goes out and then "PURCHASE" with count 1; with 2 stored, only
    // "PURCHASE" with count 3.
    const std::string countText = std::to_string(count + 1);
    reports->logEventWithParams("PURCHASE", "package_id", package.c_str(), "mission_count", missionText.c_str(), "whereis", where.c_str(),
                                "count", countText.c_str(), nullptr);
}

void cTransactions::putNumberIntoText(guiText* text, int number)
{
    if (text)
        text->setText(fillDecimalPlaceholders(text->getText(), {number}));
}
