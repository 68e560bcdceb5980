// The service manager, the library's root singleton: the services base with the request signer,
// and the entry functions the game starts, drives and ends the library with.
#pragma once

#include "services/service.h"

#include <memory>
#include <string>

namespace zbk
{
    namespace transports
    {
        class cSha1Signer;
    }

    class cServiceManager : public iService
    {
    public:
        cServiceManager();
        // Deletes the signer, then the services base (transport, then clients).
        ~cServiceManager() override;

        // Replaces the signer by one holding a copy of the key.
        void setSigningKey(const std::string& key) override;
        // Drops the signer; requests then carry no "sig".
        void clearSigningKey() override;
        // Adds "sid" when the configured "login" client holds a session key, then "sig" over
        // everything added so far when a signer exists. Always inserts, never replaces.
        void addCommonParams(transports::RequestParams& params) override;

        bool hasSigner() const { return m_signer != nullptr; }

    private:
        std::unique_ptr<transports::cSha1Signer> m_signer;
    };

    // Client selection bits of createServiceManager's flag word.
    inline constexpr int kServiceProfileBackup = 0x02;
    inline constexpr int kServiceTournament = 0x04;
    inline constexpr int kServicePartyTournament = 0x08;
    inline constexpr int kServiceServerTime = 0x10;
    inline constexpr int kServiceMobile = 0x20;

    // Builds the one manager (deleting a previous one with its clients), sets the signing key,
    // registers the clients the flags choose ("login" for any non-zero word) and asks for the
    // services document. userId points at the player's known user id (0 for none) or is null.
    void createServiceManager(const std::string& signingKey, const std::string& servicesUrl, int flags,
                              const int* userId, int platform);
    // The settings section of the library's start and of the user id the login client keeps.
    inline constexpr const char* kSettingsSection = "zbk";
    // Starts the library when "zbk"/"services_url" is set, with "signing_key" (default none),
    // "services_flags" (default 0x3E; the billing bit 0x01 never counts), the kept "user_id"
    // (default 0) and "platform" (default 4). False, with nothing started, without an address.
    bool createServiceManagerFromSettings();
    // Steps the manager by the frame time; nothing without one.
    void updateServiceManager(float elapsedSeconds);
    // Deletes the manager; nothing without one.
    void destroyServiceManager();
    // The manager, or null while the library is not started.
    cServiceManager* getServiceManager();

    // Installs the manager, deleting a different installed one.
    void setServiceManager(cServiceManager* manager);
    // Deletes the installed manager and clears the pointer.
    void releaseServiceManager();
    // Clears the pointer without deleting the manager.
    void clearServiceManager();
    // -1 without a manager, 0 with one.
    int hasNoServiceManager();
    // The address of the singleton pointer.
    cServiceManager** getServiceManagerHolder();
}
