// A desktop for tests that records every URL handed to the browser instead of opening it and
// answers a pending quit as told; the other platform calls do nothing. It is the platform in use
// while it lives.
#pragma once

#include "platform/platform.h"

#include <string>
#include <vector>

namespace qmtest
{
    class cRecordingDesktop : public Engine::platform::iPlatform
    {
    public:
        cRecordingDesktop() { Engine::platform::setPlatform(this); }
        ~cRecordingDesktop() override { Engine::platform::setPlatform(nullptr); }

        void showMessageBox(const std::string&, const std::string&) override {}
        void setClipboardText(const std::string&) override {}
        void setCursorVisible(bool) override {}
        bool getCursorPosition(int&, int&) override { return false; }
        void postQuit() override {}
        bool isQuitPending() override { return quitPending; }
        bool launchBrowser(const std::string& url) override
        {
            opened.push_back(url);
            return true;
        }
        bool getDesktopSize(int&, int&) override { return false; }
        bool getWorkArea(int&, int&) override { return false; }

        // The URLs in the order they reached the browser.
        std::vector<std::string> opened;
        // What isQuitPending answers.
        bool quitPending = false;
    };
}
