// The daily reward manager: the packs file, the server's date from the server-time client, the day
// decision and the payment.
#include "mainmenu/dailyreward.h"

#include "common/gamestate.h"
#include "common/reward.h"
#include "common/xmlrelease.h"
#include "ui/simple_dialog.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "delegates.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace
{
    // Turns a server date into at most one owed pack and later into a payment. In the modes where
    // it works, update asks for the time until a readable answer arrives; onServerTime compares
    // that date with the stored one and sets m_dayPack, m_rewardPending and m_owedDate. A later
    // update opens the dialog through s_opener, and collectReward pays the pack. m_rewardPending
    // means a dialog has still to be opened, while a non-empty m_owedDate means the pack is
    // unpaid, so the two change at different moments.
    const char* const kConfigFile = "mainmenu/daily_reward.xml";
    const char* const kNoInternetFile = "mainmenu/no_internet_for_reward_confirmation.xml";
    const char* const kLastDateKey = "daily_last_date";
    const char* const kLastPackKey = "daily_last_day_pack_number";
    const char* const kBonusKey = "daily_permanent_bonus_buy";
    const char* const kFirstLaunchKey = "is_first_launch";

    constexpr int kModeSplash = 0;
    constexpr int kModeMainMenu = 1;
    constexpr int kModeMission = 3;

    // The bonus's factor on the packs; the reminder's interval and the server's timeout, in seconds.
    constexpr float kMostCoefficient = 100.0f;
    constexpr unsigned kMostIntervalSeconds = 365 * 24 * 3600;
    constexpr float kMostTimeoutSeconds = 3600.0f;

    // Shared by all managers. While it is null, update leaves a pending reward waiting instead of
    // dropping it.
    cDailyRewardManager::tDialogOpener s_opener = nullptr;

    // The first word of an attribute's text.
    std::string firstWord(const std::wstring& text)
    {
        const std::string utf8 = Engine::wideToUtf8(text);
        const size_t begin = utf8.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos)
            return {};
        const size_t end = utf8.find_first_of(" \t\r\n", begin);
        // " abc def" gives "abc": begin is 1, end is 4, so three characters are taken. Blank text
        // has already returned an empty string.
        return utf8.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    // An unsigned 16-bit attribute; 0 when absent, unreadable or out of range.
    uint16_t readCount(Engine::iXML* node, const char* name)
    {
        // Read one past either end, so that a number out of range can be told and given 0.
        int value = -1;
        wstringToIntWithin(value, node->getAttribute(name), -1, 0x10000);
        if (value < 0 || value > 0xFFFF)
            return 0;
        return static_cast<uint16_t>(value);
    }

    // A pack's count times the multiplier, truncated, within the int range.
    int scaled(uint16_t count, float multiplier)
    {
        // The limit is tested in double before the cast, because converting a double outside the
        // int range is undefined. A count of 3 with a factor of 1.5 gives 4.5 and pays 4.
        const double value = static_cast<double>(count) * multiplier;
        return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
    }

    // The running services' server-time client, configured or not; null while the services
    // are not started.
    zbk::cServerTime* findServerTimeClient()
    {
        zbk::cServiceManager* services = zbk::getServiceManager();
        // The cast also gives null when the client under that name is of another type, so callers
        // have one null test for every case.
        return services ? dynamic_cast<zbk::cServerTime*>(services->getClient(zbk::names::kServerTime)) : nullptr;
    }

    // Reads a decimal field of fixed width: in "20240315", position 4 with count 2 gives 3. It
    // fails when the text ends too early or holds a non-digit, and value may then be partly
    // written, so callers must not use it after false.
    bool readDigits(const std::string& text, size_t at, size_t count, int& value)
    {
        if (at + count > text.size())
            return false;
        value = 0;
        for (size_t i = at; i < at + count; ++i)
        {
            // isdigit is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes; hence the cast.
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    }
}

int daysInMonth(int month, int year)
{
    switch (month)
    {
    case 2:
    {
        // Century years are leap years only when divisible by 400: 2000 has 29 days in February,
        // 1900 has 28.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 30;
    }
}

bool parseServerDate(std::string& text, bool strip, sRewardDate& date)
{
    if (strip)
    {
        // The caller's own string is changed: "2024-03-15 10:20:30" becomes "20240315 102030".
        // onServerTime relies on this, as it stores the stripped text.
        std::string stripped;
        for (char c : text)
            if (c != '-' && c != ':')
                stripped += c;
        text = stripped;
    }
    // Filled apart from the caller's date, which stays unchanged when any check fails.
    sRewardDate read;
    if (!readDigits(text, 0, 4, read.year) || !readDigits(text, 4, 2, read.month) || !readDigits(text, 6, 2, read.day))
        return false;
    if (text.size() > 8)
    {
        int time = 0;
        // A full text is 8 date digits, a space and 6 time digits, 15 characters in all. The time
        // is checked for digits and then dropped, since only the calendar day decides.
        if (text.size() != 15 || text[8] != ' ' || !readDigits(text, 9, 6, time))
            return false;
    }
    // The month is tested first because daysInMonth answers 30 for an impossible month. 20230229
    // fails here, as that February has 28 days.
    if (read.month < 1 || read.month > 12 || read.day < 1 || read.day > daysInMonth(read.month, read.year))
        return false;
    date = read;
    return true;
}

bool isNextDay(const sRewardDate& earlier, const sRewardDate& later)
{
    // Steps a copy forward by one day and compares. From 2023-12-31 the day becomes 32, which
    // rolls to day 1 of month 13 and then to 2024-01-01.
    sRewardDate next = earlier;
    if (++next.day > daysInMonth(next.month, next.year))
    {
        next.day = 1;
        if (++next.month > 12)
        {
            next.month = 1;
            ++next.year;
        }
    }
    return next.year == later.year && next.month == later.month && next.day == later.day;
}

cDailyRewardManager::cDailyRewardManager()
{
    // The numbers are the pack indexes that collectReward looks up and the texts are the profile
    // keys it adds to, so the spelling must stay as it is. Index 0 has no entry because stars are
    // paid through addReward.
    m_supplyKeys = {{1, "autorepairs"}, {2, "ressurections"}, {3, "securitystrikes"},
                    {4, "godhands"}, {5, "freeze"}, {6, "level_up_to_max"}};
    // The settings come first: refreshMultiplier copies the coefficient that load reads.
    load();
    refreshMultiplier();
    if (zbk::cServerTime* client = findServerTimeClient())
        listenTo(*client);
}

cDailyRewardManager::~cDailyRewardManager()
{
    // A client deleted with an earlier service manager took the listener with it: only the
    // current one is touched.
    if (zbk::cServerTime* client = findServerTimeClient())
        client->getTimeListeners().remove(zbq::delegates::newDelegate(this, &cDailyRewardManager::onServerTimeReply));
}

void cDailyRewardManager::listenTo(zbk::cServerTime& client)
{
    // Removing first lets this run before every request without piling up listeners, which would
    // deliver one answer several times.
    client.getTimeListeners().remove(zbq::delegates::newDelegate(this, &cDailyRewardManager::onServerTimeReply));
    client.getTimeListeners().add(zbq::delegates::newDelegate(this, &cDailyRewardManager::onServerTimeReply));
}

void cDailyRewardManager::setDialogOpener(tDialogOpener opener)
{
    s_opener = opener;
}

void cDailyRewardManager::load()
{
    Engine::iXML* document = getExistingXml(kConfigFile);
    if (!document)
    {
        Engine::debugLog("(WW) Daily rewards: \"%s\" is missing; no rewards", kConfigFile);
        return;
    }
    Engine::iXML* node = nullptr;
    if (document->getChild("multiplier_coefficient", node) && node)
    {
        // A factor on the packs' counts; 0 (also a text that is no number) keeps the default.
        float coefficient = 0.0f;
        wstringToFloatWithin(coefficient, node->getAttribute("coefficient"), 0.0f, kMostCoefficient);
        if (coefficient > 0.0f)
            m_bonusCoefficient = coefficient;
        m_purchaseKey = firstWord(node->getAttribute("purchase_key"));
    }
    if (document->getChild("reminder", node) && node)
    {
        m_reminderId = firstWord(node->getAttribute("id"));
        m_reminderText = node->getAttribute("string");
        unsigned interval = m_reminderInterval;
        wstringToUIntWithin(interval, node->getAttribute("interval"), 0, kMostIntervalSeconds);
        m_reminderInterval = interval;
    }
    if (document->getChild("request_timeout", node) && node)
    {
        float seconds = 0.0f;
        wstringToFloatWithin(seconds, node->getAttribute("seconds"), 0.0f, kMostTimeoutSeconds);
        if (seconds > 0.0f)
            m_requestTimer.setDuration(seconds);
    }
    Engine::iXML* packs = nullptr;
    if (document->getChild("packs", packs) && packs)
    {
        Engine::XMLList children;
        packs->getChildren("pack", children);
        // Days not given in the file stay empty packs.
        m_packs.assign(children.size(), tPack{});
        for (Engine::iXML* pack : children)
        {
            const uint16_t day = readCount(pack, "day");
            // The number of pack elements sets the highest day. With three packs for days 1, 2 and
            // 5, day 5 is left out and the third pack stays empty. An unreadable day arrives as 0
            // and is refused too.
            if (day < 1 || day > m_packs.size())
            {
                Engine::debugLog("(WW) Daily rewards: a pack of day %u outside 1 to %u is left out", day,
                                 static_cast<unsigned>(m_packs.size()));
                continue;
            }
            Engine::XMLList supplies;
            pack->getChildren("supply", supplies);
            for (Engine::iXML* supply : supplies)
            {
                const uint16_t type = readCount(supply, "type");
                if (type >= m_packs[day - 1].size())
                {
                    Engine::debugLog("(WW) Daily rewards: supply type %u ignored", type);
                    continue;
                }
                // Days count from 1 and packs from 0. A type repeated within a day replaces the
                // earlier count rather than adding to it.
                m_packs[day - 1][type] = readCount(supply, "count");
            }
        }
    }
    releaseXml(document);
}

void cDailyRewardManager::refreshMultiplier()
{
    cGameState* state = getGameState();
    // A copy taken at this moment: a bonus flag stored later has no effect on payments until this
    // is called again.
    m_multiplier = state && state->getInt(kBonusKey, 0) != 0 ? m_bonusCoefficient : 1.0f;
}

void cDailyRewardManager::update(float dt, int appMode)
{
    // The request countdown stands still in these modes as well, since it is advanced further
    // down.
    if (appMode < 0 || appMode == kModeSplash || appMode == kModeMission)
        return;
    if (m_rewardPending)
    {
        // One reward dialog for the owed pack (the no-internet notice may stay under it).
        if (m_rewardDialogOpen)
            return;
        // Holds the dialog back in the main menu while the profile is marked as a first launch;
        // the pack remains pending and is tried again each frame.
        cGameState* state = getGameState();
        if (state && state->getInt(kFirstLaunchKey, 0) == 1 && appMode == kModeMainMenu)
            return;
        if (!s_opener)
            return;
        if (cTemplateDialog* dialog = s_opener(*this))
        {
            dialog->m_deleteOnClose = true;
            dialog->show();
            // Cleared on opening, not on payment: m_owedDate still marks the pack as unpaid until
            // collectReward.
            m_rewardPending = false;
            m_dialogOpen = true;
            m_rewardDialogOpen = true;
        }
        return;
    }
    if (m_serverTimeReceived)
        return;
    if (m_requestTimer.m_timeLeft <= 0.0f)
        requestServerTime();
    else
        m_requestTimer.update(dt);
}

void cDailyRewardManager::requestServerTime()
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    // A missing engine counts as no connection. Once the notice has been tried, the connection is
    // not tested again and later calls go straight to the client.
    if (!m_noInternetShown && !(engine && engine->isInternetConnected()))
    {
        m_noInternetShown = true;
        auto* dialog = new cSimpleDialog(kNoInternetFile);
        // The dialog can outlive the manager, so its command checks this before touching a member;
        // hiding the dialog needs no manager.
        std::weak_ptr<int> alive = m_alive;
        dialog->bindCommand("ok", [this, dialog, alive] {
            dialog->hide();
            if (!alive.expired())
                m_dialogOpen = false;
        });
        // A dialog that failed to load is never shown, so it is deleted here by hand.
        // m_noInternetShown is already set, so the next call goes on to the request.
        if (!dialog->isLoaded())
        {
            // Traced by the dialog; the request goes on as usual.
            delete dialog;
            return;
        }
        dialog->m_deleteOnClose = true;
        dialog->show();
        m_dialogOpen = true;
        return;
    }
    // Until the services run and their document has configured the client, the next frame asks
    // again.
    zbk::cServerTime* client = findServerTimeClient();
    if (!client || !client->isReady())
        return;
    // The services may have started after the manager was made.
    listenTo(*client);
    // The listener is in place before the request goes out, so even an immediate answer reaches
    // the manager.
    client->requestServerTime();
    m_requestTimer.restart();
}

void cDailyRewardManager::onServerTimeReply(const zbk::sServerTime& time)
{
    onServerTime(time.utc_time);
}

void cDailyRewardManager::onServerTime(const std::string& text)
{
    // Parsing strips this copy in place, and the stripped form is what gets stored. Stored dates
    // are read back without stripping, where a '-' would make them unreadable.
    std::string today = text;
    sRewardDate now;
    if (!parseServerDate(today, true, now))
    {
        Engine::debugLog("(WW) Daily rewards: unreadable server date; nothing decided");
        return;
    }
    // Set before the exits below, so any readable date ends the polling in update. After an
    // unreadable one it stays unset and update asks again when the countdown has run out.
    m_serverTimeReceived = true;
    // A reward decided and not collected yet stays as it was decided: a second answer (another
    // request's, or one the server repeats) would owe the same day's pack again, and each
    // collect would pay it.
    if (!m_owedDate.empty())
    {
        Engine::debugLog("Daily rewards: today's pack %u is owed already; the server's date decides nothing more",
                         static_cast<unsigned>(m_dayPack));
        return;
    }
    cGameState* state = getGameState();
    if (!state)
        return;
    // Also keeps the modulo below from dividing by zero.
    if (m_packs.empty())
    {
        m_rewardPending = false;
        m_dayPack = 0;
        return;
    }
    std::string stored = state->getString(kLastDateKey, "");
    int lastPack = state->getInt(kLastPackKey, 0);
    // The stored number may come from a file with more packs: 6 with only five packs now counts as
    // 0.
    if (lastPack < 0 || static_cast<size_t>(lastPack) >= m_packs.size())
        lastPack = 0;
    if (stored.empty())
    {
        m_dayPack = 0;
        m_rewardPending = true;
    }
    else
    {
        sRewardDate last;
        if (!parseServerDate(stored, false, last))
        {
            Engine::debugLog("(WW) Daily rewards: the stored date is unreadable; counted as a gap");
            m_dayPack = 0;
            m_rewardPending = true;
        }
        else if (last.year == now.year && last.month == now.month && last.day == now.day)
        {
            // Today's pack was paid earlier; its number is kept for getDayPackNumber and nothing
            // becomes pending.
            m_dayPack = static_cast<uint16_t>(lastPack);
            m_rewardPending = false;
        }
        else if (isNextDay(last, now))
        {
            // Wraps after the last pack: with seven packs, 2 is followed by 3 and 6 by 0.
            m_dayPack = static_cast<uint16_t>((lastPack + 1) % m_packs.size());
            m_rewardPending = true;
        }
        else
        {
            // Reached after a missed day, and also when the stored date lies after the server's;
            // both restart the row at the first pack.
            m_dayPack = 0;
            m_rewardPending = true;
        }
    }
    // A reward still to be collected stores its day only with the payment (collectReward).
    m_owedDate = m_rewardPending ? today : std::string();
    if (m_rewardPending)
        return;
    // Only the same-day case gets here. It rewrites the day with the newer time and the pack
    // number as corrected above.
    state->setString(kLastDateKey, today.c_str());
    state->setInt(kLastPackKey, m_dayPack);
    state->save();
}

void cDailyRewardManager::collectReward()
{
    cGameState* state = getGameState();
    // Only an owed pack pays: a second collect (a second dialog's) finds it paid.
    if (m_owedDate.empty())
        Engine::debugLog("Daily rewards: no pack is owed; the collect pays nothing");
    else if (state && m_dayPack < m_packs.size())
    {
        const tPack& pack = m_packs[m_dayPack];
        if (pack[0] != 0)
            addReward(1, scaled(pack[0], m_multiplier), true);
        for (int kind = 1; kind < static_cast<int>(pack.size()); ++kind)
        {
            // A kind without a profile key is skipped rather than paid under an invented one.
            const auto key = m_supplyKeys.find(kind);
            if (pack[kind] == 0 || key == m_supplyKeys.end())
                continue;
            state->addInt(key->second.c_str(), scaled(pack[kind], m_multiplier));
        }
        state->setString(kLastDateKey, m_owedDate.c_str());
        state->setInt(kLastPackKey, m_dayPack);
        // Clearing the date is what makes a second collect pay nothing; it must follow setString,
        // which reads it.
        m_owedDate.clear();
        state->save();
        // The reminder would go to the platform's local notifications, which the desktop lacks.
    }
    // Reset on every path, including a collect that paid nothing, so the manager does not go on
    // reporting an open dialog.
    m_rewardPending = false;
    m_dialogOpen = false;
    m_rewardDialogOpen = false;
}

// Counts from the stored date, not from the clock: a stored 20231231 becomes "20240101 000000",
// which onServerTime sees as the next day. While a pack is owed this changes nothing, so collect
// between two calls.
void cDailyRewardManager::advanceDay()
{
    cGameState* state = getGameState();
    std::string stored = state ? state->getString(kLastDateKey, "") : "";
    if (stored.empty())
    {
        requestServerTime();
        return;
    }
    sRewardDate date;
    if (!parseServerDate(stored, false, date))
        return;
    if (++date.day > daysInMonth(date.month, date.year))
    {
        date.day = 1;
        if (++date.month > 12)
        {
            date.month = 1;
            ++date.year;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d 000000", date.year, date.month, date.day);
    onServerTime(text);
}

void cDailyRewardManager::buyPermanentBonus()
{
    Engine::cInAppPurchase* store = Engine::getStore();
    if (!store || !store->isAvailable())
        return;
    // Success here does not touch the multiplier; refreshMultiplier applies the bonus once its
    // flag is in the profile.
    if (!store->buyFeature(m_purchaseKey))
        Engine::debugLog("(WW) The permanent bonus is not available.");
}
