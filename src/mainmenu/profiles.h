// The profiles dialog: lists the player profiles with the current one selected, opens the
// create-profile dialog, asks before deleting a profile, and on OK makes the selected profile
// current and reloads the player's progress from it.
#pragma once

#include "controls/dialog.h"

#include <memory>
#include <string>
#include <vector>

class cCreateProfile;
class guiList;

namespace Engine
{
    class iXML;
}

class cProfiles : public cDialog
{
public:
    // Loads "mainmenu/profiles.xml" (kept for the templates) with its list and buttons; the list
    // is filled when the dialog is shown.
    cProfiles();
    ~cProfiles() override;

    // The dialog, then the create dialog and the delete question when open.
    void draw() override;
    // True when the dialog is finished.
    bool processInput(float dt) override;
    // Shows the dialog and fills the list.
    void show(bool shown) override;

    // One item per profile name, in the store's order; the current profile's exact name selected.
    void fillList();

    guiList* getList() const { return m_list; }
    const std::vector<std::string>& getNames() const { return m_names; }
    guiButtonEx* getNewButton() const { return m_newButton; }
    guiButtonEx* getDeleteButton() const { return m_deleteButton; }
    cCreateProfile* getCreateDialog() const { return m_createDialog.get(); }
    cDialog* getConfirmDialog() const { return m_confirmDialog.get(); }

    // The template with its first "%s" replaced by the name as text; every other '%' stays.
    static std::wstring fillName(const std::wstring& format, const std::wstring& name);

    // At most this many profiles may exist.
    static constexpr size_t kMaxProfiles = 11;
    static constexpr int kNewId = 4;
    static constexpr int kDeleteId = 5;
    static constexpr int kOkId = 6;

private:
    void openCreateDialog();
    void openDeleteQuestion();
    // Makes the selected profile current and reloads the progress from it.
    void switchToSelected();
    // Deletes the selected profile and opens the one that has become current, if any.
    void deleteSelected();

    Engine::iXML* m_layout = nullptr;
    guiList* m_list = nullptr;
    std::vector<std::string> m_names;
    guiButtonEx* m_newButton = nullptr;
    guiButtonEx* m_deleteButton = nullptr;
    guiButtonEx* m_okButton = nullptr;
    std::unique_ptr<cCreateProfile> m_createDialog;
    std::unique_ptr<cDialog> m_confirmDialog;
};
