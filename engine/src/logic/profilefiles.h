// Helpers shared by the profile's source files: the names of the list file, its attributes, the
// hooks' calls, and reading a whole user file.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    class iXML;

    inline const char* const kProfileListName = "profiles.xml";
    inline const char* const kBackupSuffix = ".backup";
    // Appended without a dot: the salvage copy of a damaged property file.
    inline const char* const kSalvageSuffix = "1.7";

    // The largest list and property files that can be a player's: a list of a few hundred
    // names, a profile of some thousands of records. A larger file is damage and is never parsed
    // or copied into a backup.
    constexpr uint32_t kMaxListBytes = 1u << 20;
    constexpr uint32_t kMaxPropertyBytes = 4u << 20;

    // Run the hook when one is set; addingProfile: the list has just gained the profile.
    void runStartingValuesHook(bool addingProfile);
    void runDamagedProfileHook();

    // A profile name as it stands in an attribute of the list file: the whole text, UTF-8.
    std::string readNameAttribute(iXML& element, const char* attribute);

    // The name escaped for an attribute of the list file, so that it reads back as storableName.
    std::string nameAttributeText(const std::string& name);

    // The name as the list file gives it back: characters XML cannot hold (controls other than
    // tab and line breaks, U+FFFE, lone surrogates) are left out, bytes that are not UTF-8 replaced.
    std::string storableName(const std::string& name);

    // True when a name as storableName gives it back can be a profile's: not empty and not only
    // blanks (the create form refuses both). A list naming anything else is damaged.
    bool isProfileName(const std::string& storable);

    // The whole unmasked content of an indexed file; false when it does not open or reads short.
    bool readIndexedFile(const std::string& name, std::string& content);

    // Forgets the document of a name in the resource manager and deletes it.
    void dropDocument(iXML* document, const std::string& name);

    // Replaces a user file whole with the text (written aside, renamed into place). False, with
    // the cause in the last-error text, when the old file had to stay.
    bool replaceWithText(const std::string& name, const std::string& text);

    // Copies a file (masked, replaced whole) over another; true when done or when the source does
    // not exist yet. False, with the cause in the last-error text, when the source could not be
    // read whole or the copy was not written: the destination is then as it was.
    bool copyUserFile(const std::string& source, const std::string& destination);

    // Keeps a damaged file aside once, moved to the name + "1.7"; a file kept before is never
    // replaced, and nothing is ever deleted. True when it was moved now.
    bool keepAside(const std::string& name);
    // Moves the file kept aside now back to its name (a replacement for it did not land).
    void putBack(const std::string& name);

    // True when a property file has something for a load to read or to refuse as damaged: the
    // file, its backup (which stands in for a missing or damaged file), or something that is not
    // a regular file in the file's place. Nothing is opened.
    bool hasStoredProperties(const std::string& path);

    // True when the indexed file reads back whole as exactly the text.
    bool readsBackAs(const std::string& name, const std::string& text);

    // A profile ID as the list writes it: decimal digits only, below the largest 32-bit value.
    bool readProfileIdText(const std::wstring& text, uint32_t& id);

    // True when a parsed list has a readable NextID and every entry a readable ID: the list's
    // profiles can be read from it.
    bool hasSoundIds(iXML& document);

    // True when a parsed list is what the list writer always writes: sound IDs and a CurrentUser
    // that can be a profile's name. Anything else (an empty file, an ID of 1e20, a CurrentUser
    // of blanks) is a damaged list.
    bool isSoundList(iXML& document);
}
