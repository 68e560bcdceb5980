// Helpers of the particle library tests: capture of assertion reports and byte buffers.
#pragma once

#include "ember/emberexception.h"
#include "ember/emberfilemanager.h"

#include "debug.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace embertest
{
    // Collects the assertion reports made while it lives, instead of the default report.
    class cAssertionCapture
    {
    public:
        cAssertionCapture()
        {
            reports().clear();
            ::Engine::setAssertHandler(&capture);
        }
        ~cAssertionCapture() { ::Engine::setAssertHandler(nullptr); }
        cAssertionCapture(const cAssertionCapture&) = delete;
        cAssertionCapture& operator=(const cAssertionCapture&) = delete;

        // The failed expressions, in order.
        static std::vector<std::string>& reports()
        {
            static std::vector<std::string> list;
            return list;
        }

    private:
        static void capture(const char* expression, const char*, int) { reports().emplace_back(expression); }
    };

    // Points the library's file manager at a folder for one test and back to none afterwards.
    class cBasePath
    {
    public:
        explicit cBasePath(const std::string& path) { EmberParticles::Engine::CFileManager::Instance().SetPath(path.c_str()); }
        ~cBasePath() { EmberParticles::Engine::CFileManager::Instance().SetPath(""); }
        cBasePath(const cBasePath&) = delete;
        cBasePath& operator=(const cBasePath&) = delete;
    };

    // The message of the file layer's exception that the action throws; "(no exception)" when
    // it throws none.
    inline std::string fileErrorOf(const std::function<void()>& action)
    {
        try
        {
            action();
        }
        catch (const EmberParticles::Engine::CException& e)
        {
            return e.GetMessage();
        }
        return "(no exception)";
    }

    // Little-endian byte writers for files built in the tests.
    inline void putByte(std::vector<uint8_t>& out, unsigned value) { out.push_back(static_cast<uint8_t>(value)); }
    inline void putWord(std::vector<uint8_t>& out, unsigned value)
    {
        putByte(out, value & 0xFF);
        putByte(out, (value >> 8) & 0xFF);
    }
    inline void putDword(std::vector<uint8_t>& out, uint32_t value)
    {
        putWord(out, value & 0xFFFF);
        putWord(out, value >> 16);
    }
}
