// The failed-save state and its notice.
#include "common/savefailures.h"

#include "common/messagebox.h"
#include "common/placeholders.h"
#include "common/textmessages.h"

#include "debug.h"
#include "file/filemanager.h"
#include "textencoding.h"

#include <algorithm>

namespace
{
    const char* const kMessages = "common/messages.xml";
    const char* const kEntry = "savefailed";
    // Without the message file's text the player is still told, in plain English.
    const wchar_t* const kFallback = L"Your progress cannot be saved into %s. The game goes on and tries again at every save.";

    // The folder on the disk that holds a user-folder file, ending in '/'.
    std::string diskFolderOf(const std::string& name)
    {
        std::string folder;
        if (Engine::iFileManager* files = Engine::iFileManager::getInstance())
            folder = Engine::wideToUtf8(files->getUserFolder());
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            folder += name.substr(0, slash + 1);
        return folder;
    }
}

void cSaveFailures::report(eFile file, bool written, const std::string& name)
{
    if (written)
    {
        forget(file);
        return;
    }
    // Told already while another file fails: one notice covers them all.
    if (!markFailing(file, name))
        return;
    m_noticeEntry = nullptr;
    m_noticeFallback = nullptr;
    m_noticePending = true;
    showPendingNotice();
}

void cSaveFailures::reportUndone(eFile file, const std::string& name, const char* entry, const wchar_t* fallback)
{
    markFailing(file, name);
    // The player asked for something that did not happen: told whatever was told before.
    m_noticeEntry = entry;
    m_noticeFallback = fallback;
    m_noticePending = true;
    showPendingNotice();
}

bool cSaveFailures::markFailing(eFile file, const std::string& name)
{
    const bool wasFailing = isFailing();
    m_failing[file] = true;
    if (wasFailing)
        return false;
    m_folder = diskFolderOf(name);
    Engine::debugLog("(EE) Progress cannot be saved into %s", m_folder.c_str());
    return true;
}

void cSaveFailures::forget(eFile file)
{
    m_failing[file] = false;
    // Written again (or gone) before the player could be told: there is nothing left to tell.
    if (!isFailing())
        m_noticePending = false;
}

void cSaveFailures::showPendingNotice()
{
    if (!m_noticePending || !hasMessageBoxHook())
        return;
    m_noticePending = false;
    showMessageBox(Engine::wideToUtf8(composeNotice()));
}

bool cSaveFailures::isFailing() const
{
    return std::any_of(std::begin(m_failing), std::end(m_failing), [](bool failing) { return failing; });
}

std::wstring cSaveFailures::composeNotice() const
{
    std::wstring text = findTextMessage(kMessages, m_noticeEntry ? m_noticeEntry : kEntry);
    if (text.empty())
        text = m_noticeFallback ? m_noticeFallback : kFallback;
    const std::wstring folder = Engine::utf8ToWide(m_folder);
    if (!replaceFirstPlaceholder(text, L"%s", folder))
        text += L"\n" + folder;
    return text;
}
