// Achievement progress from game events: named counters in the profile, progress updates handed
// to the notices (which raise only, and complete at the threshold), the play-day count, and the
// lookups of an achievement's settings in "game/achievements.xml".
#pragma once

#include <list>
#include <string>

class cFriendInfo;

// --- counters in the profile (nothing without a game state) ---
void incrementFacebookPostCount();
void incrementRepairTowerUsageCount();
void incrementGoblinsDiedFromFireCount();
// Writes 0 to every counter but "repair_tower_usage_count".
void resetAchievementCounters();

// --- progress (nothing without the notices) ---
void completeAchievement23();
// Kind 22 from the friends of the list whose id (stripUidPrefix) is among the profile's
// "invited_friends"; the social layer calls it with its friends list.
void updateInvitedFriendsAchievement(const std::list<cFriendInfo>& friends);
// Counts consecutive play days in the profile (Unix days of the clock service) and raises kind
// 15 to a fifth per day.
void updatePlayDaysAchievement();
// Kind 10 one step of ten further.
void stepAchievement10();
void setAchievement33Count(unsigned int count);
void setAchievement32Count(unsigned int count);
// The platform's own achievements (kinds 0, 34-36); none of their conditions holds here.
void checkPlatformAchievements();
// Kind 10 at 20 per complete kind of 24 to 28; all five complete raise notice 7.
void updateAchievementSet24To28();

// --- settings lookups ---
// The localised "title" of the kind's element; empty when there is none.
std::wstring getAchievementTitle(int kind);
// The localised "description" with its "%d" replaced by the key value; empty when none.
std::wstring getAchievementDescription(int kind);
// "key_value" of the kind's element; 0 when none.
int getAchievementKeyValue(int kind);
// "group_id" and "priority" of the kind; false when the kind has no group.
bool getAchievementGroup(int kind, std::string& group, int& priority);
// The element name of a kind (empty when it has none) and the kind of an element name (42 when
// none).
std::string getAchievementElementName(int kind);
int getAchievementKindByName(const std::string& name);
