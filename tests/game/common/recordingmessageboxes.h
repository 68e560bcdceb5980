// The shell services' message box replaced for one scope: every text shown is recorded, and the
// box is removed again when the scope ends.
#pragma once

#include "common/messagebox.h"

#include <string>
#include <vector>

namespace noticetest
{
    class cRecordingMessageBoxes
    {
    public:
        cRecordingMessageBoxes()
        {
            store().clear();
            setMessageBoxHook(&record);
        }
        ~cRecordingMessageBoxes() { setMessageBoxHook(nullptr); }
        cRecordingMessageBoxes(const cRecordingMessageBoxes&) = delete;
        cRecordingMessageBoxes& operator=(const cRecordingMessageBoxes&) = delete;

        // Every text shown since the scope began, in order.
        const std::vector<std::string>& texts() const { return store(); }

    private:
        static std::vector<std::string>& store()
        {
            static std::vector<std::string> texts;
            return texts;
        }
        static void record(const std::string& text) { store().push_back(text); }
    };
}
