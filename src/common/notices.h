// The pop-up notices as the shell services see them: achievement progress and raising a notice.
// The notices live in the GUI library above the services; the object the shell installs with
// setNotification (common/shellaccess.h) is reached here through getNotices.
#pragma once

class iNotices
{
public:
    virtual ~iNotices() = default;

    // The achievement's stored progress; 0 for kinds that are not achievements.
    virtual int getAchievementProgress(int kind) const = 0;
    // The progress has reached the completion threshold of the application settings.
    virtual bool isAchievementComplete(int kind) const = 0;
    // Raises an achievement's progress (never lowers it); reaching the threshold completes it.
    virtual void setAchievementProgress(int kind, float value) = 0;
    // Raises the notice of a kind.
    virtual void notifyKind(int kind) = 0;
    // Raises the notice of a kind whose message shows the amount (formatRewardText).
    virtual void notifyAmount(int kind, int amount) = 0;
};

// The game state's notices, or null without a game state.
iNotices* getNotices();
