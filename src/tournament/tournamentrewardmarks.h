// What the profile remembers of the finished tournaments' rewards, so that none is paid twice:
// the results shown while their take on the tournament server has still to succeed (a flow whose
// take fails shows nothing again, in this run or after a restart), and the paying records whose
// reward is in the profile (a record whose events-file write failed pays nothing again).
#pragma once

#include <cstdint>
#include <string>

struct sTournamentEventData;

// Whether the finished tournament's result was shown and its reward not taken yet.
bool isTournamentResultShown(const std::string& tournamentId);
// The result was shown: remembered until its take succeeds; the profile is saved.
void markTournamentResultShown(const std::string& tournamentId);
// The take succeeded: forgotten; the profile is saved.
void forgetTournamentResultShown(const std::string& tournamentId);

// What names a paying record's payment: its finished tournament, or, for a record that names
// none (the new players' stars, a win of an older events file), its id in the events store.
std::string tournamentRewardMark(const sTournamentEventData& data, int32_t eventId);
// Whether the profile holds the payment of that mark.
bool isTournamentRewardPaid(const std::string& mark);
// Remembers the payment; not saved: the payment's own save writes it with the reward.
void markTournamentRewardPaid(const std::string& mark);
