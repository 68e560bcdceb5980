// Notices that keep achievement progress in a map and record every notice raised, installed as
// the shell services' notices for one case.
#pragma once

#include "common/notices.h"
#include "common/shellaccess.h"

#include <map>
#include <utility>
#include <vector>

namespace progresstest
{
    class cRecordingNotices : public iNotices
    {
    public:
        cRecordingNotices() { setNotificationObjects(nullptr, this); }
        ~cRecordingNotices() override { setNotificationObjects(nullptr, nullptr); }

        int getAchievementProgress(int kind) const override
        {
            auto it = m_progress.find(kind);
            return it != m_progress.end() ? it->second : 0;
        }
        bool isAchievementComplete(int kind) const override { return getAchievementProgress(kind) >= m_threshold; }
        // Raises only; reaching the threshold completes the kind and raises its notice.
        void setAchievementProgress(int kind, float value) override
        {
            m_reported.emplace_back(kind, value);
            if (static_cast<float>(getAchievementProgress(kind)) >= value)
                return;
            if (value >= static_cast<float>(m_threshold))
            {
                if (!isAchievementComplete(kind))
                    m_notified.emplace_back(kind, 0);
                m_progress[kind] = m_threshold;
                return;
            }
            m_progress[kind] = static_cast<int>(value);
        }
        void notifyKind(int kind) override { m_notified.emplace_back(kind, 0); }
        void notifyAmount(int kind, int amount) override { m_notified.emplace_back(kind, amount); }

        int m_threshold = 100;
        std::map<int, int> m_progress;
        // Every value handed to setAchievementProgress, and every notice raised (kind, amount).
        std::vector<std::pair<int, float>> m_reported;
        std::vector<std::pair<int, int>> m_notified;
    };
}
