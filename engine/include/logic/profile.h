// The open player profile: the list of the user's profiles ("profiles.xml"), and one property
// file per profile (named by its ID) that fills and saves the typed property tables, each with a backup.
#pragma once

#include "signals.h"
#include "singleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Engine
{
    class iXML;

    class cProfile : public cSingleton<cProfile>
    {
    public:
        // A function the profile calls at fixed moments; it takes and gives nothing.
        using Hook = void (*)();

        // Opens and loads the profile of a name, listing it first when new; characters the list
        // file cannot hold are left out of the name.
        explicit cProfile(const std::wstring& name);
        // The same for a UTF-8 name.
        explicit cProfile(const char* name);
        // Saves unless deleted, read-only or nameless; always empties the typed tables.
        ~cProfile() override;

        // The narrow constructor under its own name; the caller owns the object.
        static cProfile* cProfileFromName(const char* name) { return new cProfile(name); }

        // True when destruction writes nothing.
        virtual bool isReadOnly() const { return m_readOnly; }
        // Makes destruction write nothing (true) or write again (false); save still writes.
        virtual void setReadOnly(const bool& readOnly) { m_readOnly = readOnly; }

        // Writes the list and the property file, each old file kept as its backup, then emits the
        // save signal. False (last-error text) when a file could not be replaced whole: that file
        // then stays as it was; false too, writing nothing, when deleted or nameless. A backup that
        // could not be refreshed is traced and counts for nothing: the file itself was saved, and
        // the next save tries the copy again.
        bool save();
        // Writes the list file when marked dirty, or deletes it when no profile is left; false as for save.
        bool saveProfileList();
        // Writes the list file now, even when it already holds the list: whether the list can be
        // written at all, found before anything depends on it. False as for save (and then
        // hasUnwrittenList).
        bool rewriteProfileList();
        // Writes the typed tables into the property file, the old one backed up; false as for save
        // (deleted or nameless included).
        bool saveProperties();
        // Unlists a profile and deletes its ID's files. The open profile's delete makes the
        // smallest name left current; the object then writes nothing more (its saves fail): the
        // caller opens the current profile anew. Another profile's delete leaves the open one open
        // and writable; when the list cannot record it, that profile stays listed and its files
        // stay (hasUnwrittenList). Nothing for an unknown name.
        void deleteProfile(const char* name);
        // Appends every profile name in ascending byte order.
        void getProfileNames(std::list<std::string>& out) const;
        // The ID text of the open profile; throws cString<char>("ProfileID error.") when it is not listed.
        std::string getProfileId() const;
        // The open profile's property file: profiles folder + ID text + ".xml".
        std::string getProfileFilePath() const;
        // Writes the property text (six significant digits) to the debug trace.
        void dumpProperties() const;

        // The open profile's name (UTF-8).
        const std::string& getName() const { return m_name; }
        // True when the values were read from the profile's property file or its backup; false
        // for a new profile and for one whose files both failed to read.
        bool hasReadStoredValues() const { return m_readStoredValues; }
        // How many profiles the list holds.
        size_t getProfileCount() const { return m_profiles.size(); }
        // True when the list could not be written when this object opened its profile or deleted
        // one (the last-error text said why): the list on the disk may still name the profile
        // left, or the one deleted. A later write of the list clears it.
        bool hasUnwrittenList() const { return m_listUnwritten; }
        // Emitted at the end of every save.
        cSignal0& getSaveSignal() { return m_saveSignal; }

        // The profiles folder: the constant "profiles" of section "game", with a '/' appended
        // when missing, lower-cased; empty when the constant is.
        static std::string getProfilesFolder();
        // True when the list file, respectively its backup, is known to the file manager.
        static bool profilesFileExists();
        static bool profilesBackupExists();
        // The CurrentUser of the list (or its backup), empty when missing. A CurrentUser that no
        // profile can be named (blank, or only characters the list cannot hold) makes the list
        // damaged and gives the profile that opens in its place instead: the smallest name of
        // those a load of the list keeps, by the load's own rules (empty when none). Reports whether
        // the file parsed cleanly as the writer writes it, and whether that profile has stored
        // values for a load to read: its property file, or the backup that stands in for a
        // missing or damaged one, or a thing in the file's place that the load refuses as damaged
        // (both untouched when missing).
        static std::string& readCurrentUser(std::string& out, bool* clean, bool* userFileExists, const bool& fromBackup);
        // Reads the list's backup, and copies it over the list when it parsed without error.
        // A list damaged only in its CurrentUser stays when the backup cannot stand in, and a
        // backup damaged only so still replaces a list that cannot be read: the profiles are
        // kept, and clean stays false.
        static void restoreProfileListFromBackup(bool* clean, bool* userFileExists);
        // True when the last restoreProfileListFromBackup had a backup to give back but could not
        // copy it over the list: the list stays as it was (clean was false), and so does the
        // backup, whose entries a load then reads in place of the damaged or missing list's,
        // until a list is written whole.
        static bool isListRestoreFailed();
        // True when the list file lists its profiles soundly but names none as current.
        static bool isListWithoutCurrentUser();
        // The parsed document of a file, still registered with the resource manager (the caller
        // forgets and deletes it); null when the file is missing or does not parse.
        static iXML* openXml(const std::string& name);
        // The ID in decimal, padded with '0' to at least eight digits.
        static std::string formatProfileId(uint32_t id);
        // Called before every load and after a new profile entry has emptied the tables; null removes it.
        static void setStartingValuesHook(Hook hook);
        // True only while that hook runs for a profile that the list has just gained: the
        // starting values are then the new profile's own, not a base for stored ones.
        static bool isAddingProfile();
        // Called when a property file and its backup both fail to read, or are both missing for
        // a profile the list named already; null removes it.
        static void setDamagedProfileHook(Hook hook);

    private:
        // What both constructors do once m_name is set.
        void open();
        void load();
        // Reads NextID, CurrentUser, NowPlaying and the entries of a list document.
        void readProfileList(iXML& document);
        // Lists m_name with the next free ID and resets the tables to the starting values.
        void addProfileEntry();
        // Reads the records of the open profile's property file (its backup when it is damaged).
        // listed: the list named the profile before this load, so its files were written once;
        // both missing is then lost progress and runs the damaged-profile hook.
        void loadProperties(bool listed);
        std::string composeList() const;
        // What saveProfileList does, which also keeps whether it wrote.
        bool writeProfileList();
        std::string composeProperties(int precision) const;
        // True when writes are allowed at all: a named profile that was not deleted.
        bool isWritable() const { return !m_name.empty() && !m_deleted; }
        // Why a save of an object that may not write fails, as the last-error text and a trace line.
        void refuseUnwritable() const;

        cSignal0 m_saveSignal;
        bool m_nowPlaying = false;
        std::string m_currentUser;
        std::string m_name;
        uint32_t m_nextId = 1;
        std::map<std::string, uint32_t> m_profiles;
        bool m_listDirty = false;
        // True while the file on the disk is known whole (read cleanly, or written and read back):
        // only then may a save copy it over its backup.
        bool m_listSound = false;
        bool m_propertiesSound = false;
        bool m_readStoredValues = false;
        // A file's text as the last save wrote it and read it back, and whether its backup
        // holds that text too (a save of the same text copied the file over it). A save of that
        // text again then has nothing to change on the disk. Forgotten when the file is read.
        struct sWrittenText
        {
            std::string path;
            std::string text;
            bool backedUp = false;
        };
        sWrittenText m_writtenList;
        sWrittenText m_writtenProperties;
        bool m_deleted = false;
        bool m_readOnly = false;
        bool m_listUnwritten = false;
    };
}
