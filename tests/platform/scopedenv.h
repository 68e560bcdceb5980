// Sets or clears an environment variable for one scope and puts the old value back after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace windowtest
{
    class cScopedEnv
    {
    public:
        // A null value clears the variable.
        cScopedEnv(const char* name, const char* value) : m_name(name)
        {
            if (const char* old = std::getenv(name))
                m_old = old;
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        ~cScopedEnv()
        {
            if (m_old)
                setenv(m_name.c_str(), m_old->c_str(), 1);
            else
                unsetenv(m_name.c_str());
        }
        cScopedEnv(const cScopedEnv&) = delete;
        cScopedEnv& operator=(const cScopedEnv&) = delete;

    private:
        std::string m_name;
        std::optional<std::string> m_old;
    };
}
