// Writing the settings file: one UTF-16LE line behind a byte-order mark, values escaped, put in
// place whole through the file manager so a failed save leaves the old file as it was.
#include "config/settings.h"

#include "debug.h"
#include "file/textfiles.h"
#include "textencoding.h"
#include "xml/xmlsafetext.h"

namespace Engine
{
    std::wstring cSettings::buildText() const
    {
        std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
        for (const auto& [section, keys] : m_sections)
        {
            const std::wstring sectionName = utf8ToWide(section);
            // A name XML cannot hold would make the whole file unreadable: that entry is dropped.
            if (!isXmlName(sectionName))
            {
                debugLog("(WW) Settings: section '%s' is no XML name and is not saved.", section.c_str());
                continue;
            }
            std::wstring attributes;
            for (const auto& [key, value] : keys)
            {
                const std::wstring keyName = utf8ToWide(key);
                if (!isXmlName(keyName))
                {
                    debugLog("(WW) Settings: key '%s' of '%s' is no XML name and is not saved.", key.c_str(),
                             section.c_str());
                    continue;
                }
                attributes += keyName + L"=\"" + xmlSafeText(value) + L"\" ";
            }
            if (!attributes.empty())
                text += L"<" + sectionName + L" " + attributes + L"/>";
        }
        text += L"</main>";
        return text;
    }

    bool cSettings::save()
    {
        const std::wstring text = buildText();
        const auto expected = static_cast<uint32_t>(2 + wideToUtf16le(text).size()); // the mark, then the units
        return replaceUserFile(m_fileName, expected, [&] { return writeUtf16File(m_fileName, text); });
    }
}
