// The seasonal events' tests' set-up: the main menu's content and a game state on the offscreen
// device, a manual clock read as UTC local time, the real events store, a notification service,
// and the screen the managers see.
#pragma once

#include "mainmenutestkit.h"

#include "common/shellaccess.h"
#include "controls/notification.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/seasonalmanagers.h"
#include "events/seasonalrewardsdialog.h"

#include "clock.h"
#include "xml/xml.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace seasonaltest
{
    using namespace mainmenutest;

    inline int s_mode = 0;

    // Seconds since 1970 of a UTC date "YYYY-MM-DD hh:mm:ss".
    inline int64_t utc(const char* text)
    {
        std::tm time{};
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour, &time.tm_min, &time.tm_sec);
        time.tm_year -= 1900;
        time.tm_mon -= 1;
        return static_cast<int64_t>(timegm(&time));
    }

    class SeasonalTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            setenv("TZ", "UTC", 1);
            tzset();
            Engine::setClock(&m_clock);
            s_mode = 1;
            setSeasonalModeSource([] { return s_mode; });
            startContent();
            startState();
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            m_notification = std::make_unique<cNotification>();
            setNotification(m_notification.get());
        }

        void TearDown() override
        {
            setHalloween2014Manager(nullptr);
            setNewYear2015Manager(nullptr);
            setNotification(nullptr);
            m_notification.reset();
            setEventsStore(nullptr);
            m_store.reset();
            setSeasonalModeSource(nullptr);
            Engine::setClock(nullptr);
            MainMenuTest::TearDown();
        }

        void at(const char* date) { m_clock.setWallSeconds(utc(date)); }

        void writeDocument(const std::string& name, const std::string& content)
        {
            writeData(name, content);
            Engine::iXML* stale = m_resources->getXML(name);
            releaseXml(stale);
        }

        // The root of a data file, given back by the holder's scope.
        struct sDocument
        {
            Engine::iXML* root = nullptr;
            ~sDocument() { releaseXml(root); }
        };

        // The seasonal rewards dialog open in the dialog manager, or null.
        static cSeasonalRewardsDialog* openDialog()
        {
            if (!g_dialogsManager)
                return nullptr;
            for (const auto& layer : g_dialogsManager->getLayers())
                for (cTemplateDialog* dialog : layer)
                    if (auto* rewards = dynamic_cast<cSeasonalRewardsDialog*>(dialog))
                        return rewards;
            return nullptr;
        }

        int messagesNamed(const std::string& name)
        {
            m_store->flushPending();
            int count = 0;
            for (int32_t id = 0; id < 1000; ++id)
                if (const cEventInfo* event = m_store->findEventById(id); event && event->getUniqueName() == name)
                    ++count;
            return count;
        }

        int profile(const char* key) const { return m_state->getInt(key, 0); }

        Engine::cManualClock m_clock;
        std::unique_ptr<cEventsStore> m_store;
        std::unique_ptr<cNotification> m_notification;
    };
}
