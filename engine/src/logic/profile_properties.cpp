// The property file of the open profile: the typed tables composed as one text and written with
// the previous file kept as its backup; the same text for the debug trace.
#include "logic/profile.h"

#include "debug.h"
#include "file/filenames.h"
#include "logic/properties.h"
#include "profilefiles.h"

#include <locale>
#include <sstream>

namespace Engine
{
    std::string cProfile::composeProperties(int precision) const
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
        cProperties::writeAllValues(out);
        out << "</props>";
        return out.str();
    }

    bool cProfile::saveProperties()
    {
        if (!isWritable())
        {
            refuseUnwritable();
            return false;
        }
        if (m_profiles.empty())
        {
            reportAssertion("!m_headers.empty()", __FILE__, __LINE__);
            getErrorString() = "Profile not saved: the profile list is empty.";
            return false;
        }
        const std::string text = composeProperties(32);
        const std::string path = lowerAscii(getProfilesFolder() + getProfileId() + ".xml");
        // The file and its backup already hold this text: a save would write what is there.
        const bool unchanged = m_propertiesSound && m_writtenProperties.path == path && m_writtenProperties.text == text;
        if (unchanged && m_writtenProperties.backedUp)
            return true;
        m_writtenProperties = sWrittenText();
        // Only a file known whole replaces the backup. The new file is written even when the
        // backup fails: it is replaced whole either way.
        const bool backedUp = !m_propertiesSound || copyUserFile(path, path + kBackupSuffix);
        const std::string backupError = getErrorString();
        m_propertiesSound = false;
        if (!replaceWithText(path, text))
            return false;
        if (!readsBackAs(path, text))
        {
            getErrorString() = "\"" + path + "\" did not read back as written.";
            return false;
        }
        m_propertiesSound = true;
        // The backup copied from a file that held this same text holds it too.
        m_writtenProperties = sWrittenText{path, text, unchanged && backedUp};
        // The file itself is whole and saved: only its backup still holds the file before the
        // last one, and the next save tries the copy again.
        if (!backedUp)
            debugLog("(WW) Profile file written, but its backup was not refreshed: %s", backupError.c_str());
        return true;
    }

    void cProfile::dumpProperties() const
    {
        debugLog("Profile: ----------");
        debugLogString(composeProperties(6));
        debugLog("----------");
    }
}
