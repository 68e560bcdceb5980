// The main menu's gift exchange: one request to the message server per entry into the menu,
// answered during the menu's update; a gift is paid at once and saved, shown as a message, and
// its notices follow when the player closes the message.
#include "mainmenu/mainmenu.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "config/settings.h"
#include "controls/starsdialog.h"
#include "debug.h"
#include "gui/guitext.h"
#include "mainmenu/giftmessages.h"
#include "mainmenu/profilebutton.h"
#include "net/httptransport.h"
#include "platform/platform.h"
#include "textencoding.h"

namespace
{
    const char* const kGiftLayout = "common/gift_msg.xml";
    const char* const kSettingsSection = "network";
    const char* const kGiftUrlKey = "gift_messages_url";
    constexpr int kStarsReceivedNotice = 53;
    constexpr int kCoinsReceivedNotice = 54;
}

void cMainMenu::sendGiftRequest()
{
    if (m_giftTransport)
        return;
    std::string url;
    if (Engine::iSettings* settings = Engine::iSettings::getInstance())
        settings->getString(kSettingsSection, kGiftUrlKey, url);
    if (url.empty())
        return;
    m_giftTransport.reset(Engine::createHttpTransport());
    m_giftAnswered = false;
    if (!m_giftTransport)
        return;
    const std::string device = Engine::platform::getDeviceId();
    const std::string package = Engine::platform::getPackageId();
    const std::string locale = Engine::platform::getLanguageCode();
    auto done = [this](int32_t, std::vector<uint8_t>& answer, intptr_t, const Engine::sHttpResult& result) { onGiftMessages(answer, result); };
    if (!m_giftTransport->postForm(url.c_str(), 0, done, 0, "device_id", device.c_str(), "app_id", package.c_str(), "locale",
                                   locale.c_str(), static_cast<const char*>(nullptr)))
        Engine::debugLog("(WW) cMainMenu: the gift request could not be sent");
}

void cMainMenu::onGiftMessages(std::vector<uint8_t>& answer, const Engine::sHttpResult& result)
{
    m_giftAnswered = true;
    sGiftMessage message;
    if (!readGiftAnswer(result, answer, message))
    {
        Engine::debugLog("(WW) cMainMenu: no gift message in the answer");
        return;
    }
    // The placeholder that stands in before the player has made a profile is deleted when the
    // first one is made: the gift waits for that profile.
    if (!hasUsableProfile())
    {
        m_heldGift = std::make_unique<sGiftMessage>(std::move(message));
        Engine::debugLog("cMainMenu: the gift waits for the player's first profile");
        return;
    }
    presentGift(message);
}

void cMainMenu::presentHeldGift()
{
    if (!m_heldGift || !hasUsableProfile())
        return;
    const std::unique_ptr<sGiftMessage> held = std::move(m_heldGift);
    presentGift(*held);
}

void cMainMenu::presentGift(const sGiftMessage& message)
{
    cGameState* state = getGameState();
    if (!state || !getNotices())
        return;
    m_giftDialog = std::make_unique<cStarsDialog>(kGiftLayout, 0, 0);
    if (guiText* text = m_giftDialog->getTextWidget())
        text->setText(Engine::utf8ToWide(message.text));
    m_giftDialog->show(true);
    m_pendingGift = message.gift;
    for (const sGiftItem& item : parseGiftList(m_pendingGift))
        state->addCurrency(item.kind, item.amount);
    state->save();
}

void cMainMenu::closeGiftDialog()
{
    m_giftDialog.reset();
    if (iNotices* notices = getNotices())
        for (const sGiftItem& item : parseGiftList(m_pendingGift))
            notices->notifyAmount(item.kind == 1 ? kStarsReceivedNotice : kCoinsReceivedNotice, item.amount);
    m_pendingGift.clear();
}

cDialog* cMainMenu::getGiftDialog() const
{
    return m_giftDialog.get();
}
