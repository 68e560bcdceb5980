// The create-profile dialog: the player types a name and chooses easy or hard. Opened by the main
// menu in its first-profile form (no close button, it cannot be dismissed) and by the profiles
// dialog in its normal form. Creating the profile makes it current, starts its progress from
// scratch with the chosen difficulty and rebuilds the per-profile tables.
#pragma once

#include "controls/dialog.h"

#include <memory>
#include <string>

class guiCheckBox;
class guiEditBox;
class guiText;

class cCreateProfile : public cDialog
{
public:
    // Loads "mainmenu/profile_create.xml"; withClose false gives the first-profile form.
    explicit cCreateProfile(bool withClose);
    ~cCreateProfile() override;

    // The dialog, then the exists message while it is shown.
    void draw() override;
    // True when the dialog is finished (closed, also by the back key in the normal form, or the
    // profile was created). The back key never changes the difficulty; the first-profile form
    // leaves it to the main menu.
    bool processInput(float dt) override;
    // 1 easy, 2 hard; the boxes follow.
    void setComplexity(int complexity);

    int getComplexity() const { return m_complexity; }
    guiEditBox* getNameEdit() const { return m_nameEdit; }
    guiButtonEx* getOkButton() const { return m_okButton; }
    guiButtonEx* getCloseButton() const { return m_closeButton; }
    cDialog* getExistsDialog() const { return m_existsDialog.get(); }
    // The line under the name that says why typing was refused or OK is greyed; may be null.
    guiText* getNote() const { return m_note; }

    // True when the name may be confirmed: not empty and not ending in a space.
    static bool isAcceptableName(const std::wstring& name);
    // True when a listed profile has the name, ignoring ASCII case, and for the placeholder's
    // own name; the placeholder profile itself does not count (it goes when a profile is made).
    static bool isNameTaken(const std::string& utf8Name);

    static constexpr int kEasyId = 1;
    static constexpr int kHardId = 2;
    static constexpr int kOkId = 3;
    static constexpr int kCloseId = 4;
    // The longest name the form takes.
    static constexpr size_t kMaxNameLength = 16;

private:
    // Makes the profile of the entered name current and starts its progress.
    void createProfile(const std::string& utf8Name);
    // The note for the name as typed: a refused character until the name changes, else a name
    // that ends in a blank, else none.
    void updateNote(const std::wstring& name);

    guiButtonEx* m_okButton = nullptr;
    guiButtonEx* m_closeButton = nullptr;
    guiEditBox* m_nameEdit = nullptr;
    guiText* m_note = nullptr;
    int m_seenRefusals = 0;
    bool m_showRefusal = false;
    std::wstring m_notedName;
    std::wstring m_noteKey;
    guiCheckBox* m_easyBox = nullptr;
    guiCheckBox* m_hardBox = nullptr;
    std::unique_ptr<cDialog> m_existsDialog;
    int m_complexity = 1;
    // The normal form (with its close button); false for the first-profile form.
    bool m_withClose = true;
};
