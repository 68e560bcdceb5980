// Saves of the player's progress that could not be written (a full disk, a folder that cannot
// be written into): the player is told once through the game's message box, with the folder,
// while the game goes on and every later save tries again. Once each file that failed has been
// written again the state is clear, and a later failure is told anew.
#pragma once

#include <string>

class cSaveFailures
{
public:
    // The files a save writes, each told apart so that one written file cannot clear another's failure.
    enum eFile
    {
        kProfileFiles, // the profile list and the profile's property file
        kMissionSave,
        kEventsFile, // the profile's message-centre events
        kFileCount
    };

    // The outcome of one save of the file; name is its user-folder name, whose folder on the
    // disk the notice names. A failure when nothing was failing makes the notice due; it is
    // shown at once when the message box exists, else it waits for it.
    void report(eFile file, bool written, const std::string& name);
    // A failed write that left the player's request undone (Restart Game could not record the
    // profile made anew, so the profile was kept as it was): a failure of the file as above,
    // told at once (or when the message box exists) with the message file's entry, whatever was
    // told before; fallback stands in for a missing entry. Both texts hold "%s" for the folder.
    void reportUndone(eFile file, const std::string& name, const char* entry, const wchar_t* fallback);
    // The file is gone (a mission save deleted at the mission's end): nothing of it is owed any
    // longer, as if it had been written.
    void forget(eFile file);
    // Shows the notice that waited for the message box (the main menu calls it once it is built).
    void showPendingNotice();
    // True while a file's last save failed.
    bool isFailing() const;
    // True while the notice waits for the message box.
    bool isNoticePending() const { return m_noticePending; }

private:
    // The notice's text: the message file's, with the folder in place of its "%s".
    std::wstring composeNotice() const;
    // Marks the file failing; true when nothing was failing before (the folder is then its).
    bool markFailing(eFile file, const std::string& name);

    bool m_failing[kFileCount] = {};
    bool m_noticePending = false;
    // The disk folder of the first file that failed since the state was last clear.
    std::string m_folder;
    // The text of the notice due: the failed-save one (null) unless an undone request's.
    const char* m_noticeEntry = nullptr;
    const wchar_t* m_noticeFallback = nullptr;
};
