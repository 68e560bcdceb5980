// Translation of the game's display texts through "sys/strings.xml", and the translator's dump
// "strdubp.xml" of the keys that had no translation.
#pragma once

#include "singleton.h"

#include <map>
#include <set>
#include <string>

namespace Engine
{
    class iStringManager : public cSingleton<iStringManager>
    {
    public:
        ~iStringManager() override = default;

        // The translation of a key, or the key itself when there is none (marked with seven
        // exclamation marks while the dump is on). An empty key comes back empty.
        virtual std::wstring getString(const std::wstring& key) = 0;
        // True while untranslated keys are recorded for the dump.
        virtual bool isDumpEnabled() const = 0;
        // Switches recording, and the dump at destruction, on or off.
        virtual void setDumpEnabled(bool enabled) = 0;
    };

    class cStringManager : public iStringManager
    {
    public:
        // Reads the translations when "sys/strings.xml" exists; the dump switch comes from the
        // constant "DumpStrings" of section "game" (off without constants).
        cStringManager();
        // Writes the dump when it is on; a failure is traced, never thrown.
        ~cStringManager() override;

        // The operations of iStringManager.
        std::wstring getString(const std::wstring& key) override;
        bool isDumpEnabled() const override { return m_dumpEnabled; }
        void setDumpEnabled(bool enabled) override { m_dumpEnabled = enabled; }

    private:
        void load();
        // Replaces "strdubp.xml" in the user folder with the recorded keys; false on failure.
        bool writeDump() const;

        std::map<std::wstring, std::wstring> m_strings;
        std::set<std::wstring> m_missing;
        bool m_dumpEnabled = false;
    };
}
