// The create-profile dialog's layout, its checks on the name and the making of the profile.
#include "mainmenu/createprofile.h"

#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "gfx/gfxsprite.h"
#include "gui/guieditbox.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "logic/profile.h"
#include "mainmenu/profilebutton.h"
#include "rect.h"
#include "textencoding.h"
#include "texthelpers.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <list>

namespace
{
    const char* const kLayout = "mainmenu/profile_create.xml";
    constexpr int kNameId = 0;
    constexpr int kParticlesId = 5;
    constexpr int kNoteId = 6;
    const wchar_t* const kRefusedNote = L"NAME_CHARACTER_REFUSED";
    const wchar_t* const kBlankEndNote = L"NAME_ENDS_IN_BLANK";
}

cCreateProfile::cCreateProfile(bool withClose) : m_withClose(withClose)
{
    Engine::iXML* document = findLayout(kLayout);
    if (!document)
        return;
    load(document);

    m_okButton = new guiButtonEx(kOkId, document, "btnok");
    m_gui->add(m_okButton);
    Engine::iXML* child = nullptr;
    if (document->getChild("particlesontop", child) && child)
        m_gui->add(new cParticleEffect(kParticlesId, child, Engine::cVector2(0.0f, 0.0f), true));
    m_closeButton = new guiButtonEx(kCloseId, document, "btnclose");
    m_gui->add(m_closeButton);
    if (!withClose)
    {
        m_closeButton->setEnabled(false);
        m_closeButton->setVisible(false);
        // Alone, the OK button moves to the middle of the dialog, keeping its height.
        const Engine::cVector2 at = m_okButton->getPosition();
        float width = 0.0f;
        if (gfxSprite* layer = m_okButton->getNormalLayer())
        {
            Engine::cRect box;
            layer->getCorners(Engine::cVector2(0.0f, 0.0f), box);
            width = box.getWidth();
        }
        m_okButton->setPosition(Engine::cVector2((static_cast<float>(m_boundingBox[0]) - width) * 0.5f, at.y));
    }
    if (document->getChild("exists_message", child) && child)
        m_existsDialog = std::make_unique<cDialog>(child);

    m_nameEdit = new guiEditBox(kNameId, document, "editbox");
    m_gui->add(m_nameEdit);
    if (document->getChild("note", child) && child)
    {
        m_note = new guiText(kNoteId, child);
        m_note->setText(L"");
        m_gui->add(m_note);
    }
    m_easyBox = new guiCheckBox(kEasyId, document, "btneasy");
    m_gui->add(m_easyBox);
    m_hardBox = new guiCheckBox(kHardId, document, "btnhard");
    m_gui->add(m_hardBox);
    releaseXml(document);
    m_gui->setOffset(m_position);
    setComplexity(1);
}

cCreateProfile::~cCreateProfile() = default;

void cCreateProfile::draw()
{
    cDialog::draw();
    if (m_existsDialog && m_existsDialog->isShown())
        m_existsDialog->draw();
}

void cCreateProfile::setComplexity(int complexity)
{
    m_complexity = complexity;
    if (m_easyBox)
        m_easyBox->setState(complexity == 1 ? 1 : 0);
    if (m_hardBox)
        m_hardBox->setState(complexity == 2 ? 1 : 0);
}

bool cCreateProfile::isAcceptableName(const std::wstring& name)
{
    return !name.empty() && name.back() != L' ';
}

bool cCreateProfile::isNameTaken(const std::string& utf8Name)
{
    std::string wanted = utf8Name;
    Engine::stringToLower(wanted);
    // The placeholder's name is the game's own: a profile of that name would be taken for the
    // placeholder and deleted with its progress when the next profile is made.
    std::string placeholder = kPlaceholderProfileName;
    if (wanted == Engine::stringToLower(placeholder))
        return true;
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return false;
    std::list<std::string> names;
    profile->getProfileNames(names);
    for (std::string name : names)
        if (name != kPlaceholderProfileName && Engine::stringToLower(name) == wanted)
            return true;
    return false;
}

bool cCreateProfile::processInput(float dt)
{
    if (m_shown && !m_loaded)
    {
        // Without its layout the form can never be filled in: it reports itself finished.
        Engine::debugLog("(EE) cCreateProfile: no layout, the dialog closes");
        return true;
    }
    if (m_existsDialog && m_existsDialog->isShown())
    {
        if (m_existsDialog->processInput(dt))
            m_existsDialog->show(false);
        return false;
    }
    std::wstring name = m_nameEdit ? m_nameEdit->getTypedText() : std::wstring();
    if (name.size() > kMaxNameLength)
    {
        name.resize(kMaxNameLength);
        m_nameEdit->setText(name);
    }
    if (m_okButton)
        m_okButton->setEnabled(isAcceptableName(name));
    updateNote(name);

    // The back key is no click on a difficulty box. The normal form closes as with its close
    // button. The first-profile form cannot be left without a profile: the request stays for
    // the main menu under it, which asks whether to quit the game, and the form keeps what was
    // typed and chosen.
    const bool back = isBackPressed();
    if (back)
        clearBackPressed();
    const bool fired = cDialog::processInput(dt);
    if (back && !fired)
    {
        if (m_withClose)
            return true;
        backPressed = true;
        return false;
    }
    if (!fired)
        return false;
    switch (m_result)
    {
    case kCloseId:
        return true;
    case kOkId:
    {
        const std::string utf8 = Engine::wideToUtf8(name);
        if (isNameTaken(utf8))
        {
            if (m_existsDialog)
                m_existsDialog->show(true);
            return false;
        }
        // The placeholder goes first, so that it never outlives the first real profile. Only
        // now: the object a delete leaves behind saves nothing until the new profile replaces
        // it, which follows at once.
        if (Engine::cProfile* profile = Engine::cProfile::getInstance())
            profile->deleteProfile(kPlaceholderProfileName);
        createProfile(utf8);
        return true;
    }
    case kEasyId:
    case kHardId:
        setComplexity(m_result);
        return false;
    default:
        return false;
    }
}

void cCreateProfile::updateNote(const std::wstring& name)
{
    if (!m_nameEdit)
        return;
    if (m_nameEdit->getRefusedCount() != m_seenRefusals)
    {
        m_seenRefusals = m_nameEdit->getRefusedCount();
        m_showRefusal = true;
    }
    else if (name != m_notedName)
        m_showRefusal = false;
    m_notedName = name;
    if (!m_note)
        return;
    const std::wstring note = m_showRefusal ? kRefusedNote : (!name.empty() && !isAcceptableName(name) ? kBlankEndNote : L"");
    if (note != m_noteKey)
    {
        m_noteKey = note;
        m_note->setText(note);
    }
}

void cCreateProfile::createProfile(const std::string& utf8Name)
{
    // The profile being left keeps what it held; the new one starts from the starting values.
    saveClosingProfile();
    replaceProfileObject(utf8Name);
    cGameState* state = getGameState();
    if (state)
        state->resetProfile();
    announceProfileOpened();
    if (state)
    {
        state->setComplexityLevel(m_complexity == 1 ? 0 : 1);
        state->save();
    }
    refreshProfileButton();
}
