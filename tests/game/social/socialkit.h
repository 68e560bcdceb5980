// The social layer over a real game state and profile: the operations registry, the desktop
// social-network component with the game's delegate (its users file in the case's data folder,
// or its made-up friends), the social service, an events store and a recording report system.
#pragma once

#include "progressfixture.h"
#include "recordingreports.h"

#include "common/operationsregistry.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "friends/someservice.h"
#include "friends/survivalfbdelegate.h"

#include "social/facebookcomponent.h"

#include <memory>

namespace socialtest
{
    class SocialTest : public progresstest::ProgressTest
    {
    protected:
        SocialTest() { setOperationsRegistry(&m_registry); }
        ~SocialTest() override
        {
            stopSocial();
            setEventsStore(nullptr);
            m_events.reset();
            stopState();
            setOperationsRegistry(nullptr);
        }

        // The game state, an events store, then the component and the service over it.
        void startSocial()
        {
            loadState();
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            m_delegate = new cSurvivalFBDelegate();
            m_component.reset(createFacebookComponent(m_delegate));
            m_service = std::make_unique<cSomeService>(m_component.get());
        }
        void stopSocial()
        {
            m_service.reset();
            m_component.reset();
        }
        // Frames of the service until its queue is empty (at most ten).
        void drain(float dt = 0.1f)
        {
            for (int i = 0; i < 10 && m_service->getQueueLength() > 0; ++i)
                m_service->runOperations(dt);
        }
        // The player logged in and known to the service.
        void logIn()
        {
            m_service->authorize();
            drain();
        }
        size_t eventsNamed(const std::string& name)
        {
            m_events->flushPending();
            size_t count = 0;
            for (int32_t id = 0; id < m_events->getFreeId(); ++id)
                if (cEventInfo* event = m_events->findEventById(id))
                    count += event->getUniqueName() == name ? 1 : 0;
            return count;
        }

        cOperationsRegistry m_registry;
        std::unique_ptr<cEventsStore> m_events;
        iFacebookDelegate* m_delegate = nullptr;
        std::unique_ptr<cFacebookComponent> m_component;
        std::unique_ptr<cSomeService> m_service;
    };
}
