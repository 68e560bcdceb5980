// Names the services library shares: the registry names of its clients and fixed request paths.
#pragma once

namespace zbk::names
{
    inline constexpr const char* kServerTime = "servertime";
    inline constexpr const char* kServerTimePath = "/get_server_time";
    inline constexpr const char* kLogin = "login";
    inline constexpr const char* kPartyTournament = "party_tournament";
    inline constexpr const char* kMobileService = "mobile_service";
    inline constexpr const char* kBilling = "billing";
    inline constexpr const char* kTournament = "tournament";
    inline constexpr const char* kProfileBackup = "profileBackupService";
}
