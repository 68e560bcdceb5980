// What is remembered of the finished tournaments' rewards, so that none is shown or paid twice.
// The tournament server's state is the online player's, whom every profile of the program shares:
// the results shown while their take on the server has still to succeed are that player's, kept
// in the settings beside the login's user id (a flow whose take fails shows nothing again, in
// this run, after a restart, or with another profile open). A result shown pays into the profile
// open when it was shown: its record is in that profile's message centre. The paying records
// whose reward is in the profile are marked in that profile, in the payment's own write (a record
// whose events-file write failed pays nothing again); a finished tournament's payment is noted
// for the online player as well, so that no other profile's record of it pays again.
#pragma once

#include <cstdint>
#include <string>

struct sTournamentEventData;

// Whether the online player's (userId) finished tournament was shown and its reward not taken
// yet; a mark an older version kept in the open profile counts too.
bool isTournamentResultShown(int userId, const std::string& tournamentId);
// The result was shown: remembered until its take succeeds; the settings are written.
void markTournamentResultShown(int userId, const std::string& tournamentId);
// The take succeeded: forgotten (the open profile's older mark too, and the profile saved).
void forgetTournamentResultShown(int userId, const std::string& tournamentId);

// What names a paying record's payment: its finished tournament, or, for a record that names
// none (the new players' stars, a win of an older events file), the record's payment key
// (cEventInfo::getPaymentKey); empty when neither names it.
std::string tournamentRewardMark(const sTournamentEventData& data, const std::string& recordKey);
// Whether the payment of that mark is in the profile, or was made for the online player (userId)
// in any profile.
bool isTournamentRewardPaid(const std::string& mark, int userId);
// Remembers the payment in the profile; not saved: the payment's own save writes it with the
// reward.
void markTournamentRewardPaid(const std::string& mark);
// Notes the payment, once the profile holding it was written, for the online player; the
// settings are written.
void markTournamentRewardPaidForLogin(const std::string& mark, int userId);
