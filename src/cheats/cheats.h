// The developer's cheats dialog: one button per cheat command on a sliding page; a click runs
// the command filed under the button's name, "close" hides the dialog.
#pragma once

#include "ui/templatedialog.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class cSlider;

class cCheats : public cTemplateDialog
{
public:
    // Loads "game/cheats.xml" and registers every developer balance command with its button.
    cCheats();
    ~cCheats() override;

    void draw() override;
    // Runs the clicked button's command ("close" hides); the dialog's id after a click, else 0.
    int update(float dt) override;
    // The template dialog's show, then the slider back on its first page.
    void show() override;

    // Rebuilds the dialog from "game/cheats.xml": its layout, the slider and one button per
    // command already registered. A missing file or one without "cheats_slider" leaves the
    // dialog empty.
    virtual void load();
    using cTemplateDialog::load;

    // A button for the command name from the "cheat_button" template, on the slider.
    void addCheatButton(const std::string& name);
    // A button, then the action filed under the name (replacing an earlier one).
    void addCommand(const std::string& name, std::function<void()> action);
    // Forgets the command and deletes its buttons; an unknown name does nothing.
    void removeCommand(const std::string& name);

    cSlider* getSlider() const { return m_slider.get(); }
    bool hasCommand(const std::string& name) const { return m_commands.count(name) != 0; }

private:
    Engine::iXML* m_layout = nullptr;
    std::unique_ptr<cSlider> m_slider;
    std::unordered_map<std::string, std::function<void()>> m_commands;
};
