// The profiles dialog's list, its sub-dialogs and the switch to the chosen profile.
#include "mainmenu/profiles.h"

#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "logic/profile.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/profilebutton.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "xml/xml.h"

#include <list>

namespace
{
    const char* const kLayout = "mainmenu/profiles.xml";
    constexpr int kListId = 0;
    constexpr int kParticlesId = 7;
    constexpr int kConfirmTextId = 0;
    constexpr int kYes = 1;
}

std::wstring cProfiles::fillName(const std::wstring& format, const std::wstring& name)
{
    // The layout's text is never used as a format: only its first "%s" takes the name.
    const size_t at = format.find(L"%s");
    if (at == std::wstring::npos)
        return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

cProfiles::cProfiles()
{
    m_layout = findLayout(kLayout);
    if (!m_layout)
        return;
    load(m_layout);
    Engine::iXML* child = nullptr;
    if (m_layout->getChild("list", child) && child)
    {
        m_list = new guiList(kListId, child);
        m_gui->add(m_list);
    }
    m_newButton = new guiButtonEx(kNewId, m_layout, "btnnew");
    m_gui->add(m_newButton);
    m_deleteButton = new guiButtonEx(kDeleteId, m_layout, "btndelete");
    m_gui->add(m_deleteButton);
    m_okButton = new guiButtonEx(kOkId, m_layout, "btnok");
    m_gui->add(m_okButton);
    if (m_layout->getChild("particlesontop", child) && child)
        m_gui->add(new cParticleEffect(kParticlesId, child, Engine::cVector2(0.0f, 0.0f), true));
    m_gui->setOffset(m_position);
}

cProfiles::~cProfiles()
{
    m_createDialog.reset();
    m_confirmDialog.reset();
    releaseXml(m_layout);
}

void cProfiles::draw()
{
    cDialog::draw();
    if (m_createDialog)
        m_createDialog->draw();
    if (m_confirmDialog)
        m_confirmDialog->draw();
}

void cProfiles::show(bool shown)
{
    cDialog::show(shown);
    if (shown)
        fillList();
}

void cProfiles::fillList()
{
    m_names.clear();
    if (!m_list)
        return;
    m_list->clear();
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return;
    std::list<std::string> names;
    profile->getProfileNames(names);
    Engine::iXML* listNode = nullptr;
    m_layout->getChild("list", listNode);
    int selection = -1;
    int number = 1;
    for (const std::string& name : names)
    {
        auto* item = new guiButton(number, listNode, "item");
        item->setText(Engine::utf8ToWide(name), 0);
        m_list->addItem(item);
        if (selection < 0 && name == profile->getName())
            selection = number - 1;
        m_names.push_back(name);
        ++number;
    }
    m_list->setSelection(selection);
    m_list->relayout();
    m_list->scrollToSelected();
}

void cProfiles::openCreateDialog()
{
    m_createDialog = std::make_unique<cCreateProfile>(true);
    m_createDialog->show(true);
}

void cProfiles::openDeleteQuestion()
{
    const int selection = m_list ? m_list->getSelection() : -1;
    Engine::iXML* node = nullptr;
    if (selection < 0 || selection >= static_cast<int>(m_names.size()) || !m_layout->getChild("delete_confirmation", node) || !node)
        return;
    m_confirmDialog = std::make_unique<cDialog>(node);
    Engine::iXML* confirm = nullptr;
    if (node->getChild("confirm", confirm) && confirm)
    {
        auto* text = new guiText(kConfirmTextId, confirm);
        text->setText(fillName(text->getText(), Engine::utf8ToWide(m_names[selection])));
        m_confirmDialog->addObject(text);
    }
    m_confirmDialog->show(true);
}

void cProfiles::switchToSelected()
{
    const std::string& name = m_names[m_list->getSelection()];
    // The open profile chosen again stays open as it is: nothing of it is closed or read again.
    if (const Engine::cProfile* profile = Engine::cProfile::getInstance(); profile && profile->getName() == name)
        return;
    switchProfile(name);
}

void cProfiles::deleteSelected()
{
    const int selection = m_list ? m_list->getSelection() : -1;
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile || selection < 0 || selection >= static_cast<int>(m_names.size()))
        return;
    const std::string name = m_names[selection];
    if (name != profile->getName())
    {
        // Another profile goes: the open one stays open, with its holders, its queued records
        // and its banners.
        profile->deleteProfile(name.c_str());
        reportUnwrittenList();
        fillList();
        return;
    }
    // The open profile is left as a switch leaves it: its holders' queued records, banners and
    // notices go with it (into its files, deleted with it).
    saveClosingProfile();
    profile->deleteProfile(name.c_str());
    reportUnwrittenList();
    // The deleted object writes nothing more: the profile now current is opened and its progress
    // read at once, whichever way the dialog is left. With none left the create dialog follows.
    if (!profile->getName().empty())
    {
        replaceProfileObject(profile->getName());
        announceProfileOpened();
    }
    fillList();
}

bool cProfiles::processInput(float dt)
{
    if (m_shown && !m_loaded)
    {
        // Without its layout the dialog can show nothing: it reports itself finished.
        Engine::debugLog("(EE) cProfiles: no layout, the dialog closes");
        return true;
    }
    if (m_createDialog)
    {
        if (m_createDialog->processInput(dt))
        {
            fillList();
            m_createDialog.reset();
        }
        return false;
    }
    if (m_confirmDialog)
    {
        if (m_confirmDialog->processInput(dt))
        {
            if (m_confirmDialog->getResult() == kYes)
                deleteSelected();
            m_confirmDialog.reset();
        }
        return false;
    }

    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    const int selection = m_list ? m_list->getSelection() : -1;
    const bool selected = selection >= 0 && selection < static_cast<int>(m_names.size());
    if (m_deleteButton)
        m_deleteButton->setEnabled(selected);
    if (m_newButton)
        m_newButton->setEnabled(profile && profile->getProfileCount() < kMaxProfiles);

    if (!cDialog::processInput(dt))
        return false;
    if (m_result == kNewId)
    {
        openCreateDialog();
        return false;
    }
    if (m_result == kDeleteId)
    {
        openDeleteQuestion();
        return false;
    }
    if (m_result == kOkId && selected)
        switchToSelected();
    if (selected)
    {
        refreshProfileButton();
        return true;
    }
    openCreateDialog();
    return false;
}
