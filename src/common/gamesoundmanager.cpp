// Named game sounds: loading the table, choosing a file, the timeout and instance-cap rules, the
// pruning of ended instances, and the menu-music switch.
#include "common/gamesoundmanager.h"

#include "common/xmldocuments.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Plays sounds by name. The manager builds one cGameSound for each name in the table, and each
    // of these picks a file and applies its own timeout and cap. Capped sounds keep the instances
    // they start, and update has to run regularly to count the timeout down and free the places of
    // ended ones. The menu music is separate: a name and a playing flag shared by the functions at
    // the end, independent of the table.
    cGameSoundManager* s_manager = nullptr;
    std::string s_menuMusicName = "music_menu.m4a";
    bool s_menuMusicPlaying = false;

    // Only sound files: a name the resource manager already holds as another kind would make
    // it refuse the request with an exception.
    bool isSoundFileName(const std::string& name)
    {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            return false;
        std::string extension = name.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return extension == "ogg" || extension == "wav";
    }

    // Stopped before it is deleted, so that the sound manager is not left playing a dead instance.
    // Without a sound manager it is still deleted.
    void stopAndDelete(Engine::cSound* instance)
    {
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
            sounds->stop(instance);
        delete instance;
    }
}

// --- cGameSound ---

cGameSound::cGameSound(Engine::iXML* element)
{
    // A sound without an element has no files, and play answers null for it.
    if (!element)
        return;
    wstringToBool(m_random, element->getAttribute("random"));
    // Seconds between two plays, and the instances playing at once.
    wstringToFloatWithin(m_timeout, element->getAttribute("timeout"), 0.0f, 3600.0f);
    unsigned int maxCount = 0;
    wstringToUIntWithin(maxCount, element->getAttribute("max_count"), 0, 1000);
    m_maxCount = maxCount;
    // The element's own file comes before its children's, which fixes the order of play when the
    // choice is not random.
    if (!element->getAttribute("filename").empty())
        addFile(element);
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; element->getChildAt(i, child, nullptr); ++i)
        if (child)
            addFile(child);
}

cGameSound::~cGameSound()
{
    // Instances go before the files they play from.
    for (Engine::cSound* instance : m_instances)
        stopAndDelete(instance);
    for (Engine::cSoundResource* file : m_files)
        if (file->release())
            delete file;
}

void cGameSound::addFile(Engine::iXML* node)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return;
    const std::string name = Engine::wideToUtf8(node->getAttribute("filename"));
    Engine::cSoundResource* file = nullptr;
    if (isSoundFileName(name) && dataFileExists(name))
        file = resources->getSound(name);
    // A file that fails is left out, so m_files holds no null and play needs no check for one.
    if (!file)
    {
        Engine::debugLog("(WW) Sound '%s' can't be loaded.", name.c_str());
        return;
    }
    m_files.push_back(file);
}

Engine::cSound* cGameSound::play(bool loop)
{
    if (m_files.empty())
        return nullptr;
    // The turn moves on before the rules are checked, so a refused play still advances it.
    size_t index = 0;
    if (m_random)
        index = static_cast<size_t>(Engine::randomInt(0, static_cast<int>(m_files.size())));
    else
    {
        // Three files are taken in the order 0, 1, 2, 0.
        index = m_nextIndex;
        m_nextIndex = static_cast<uint32_t>((m_nextIndex + 1) % m_files.size());
    }
    // Keeps the index valid even if the random number equals the upper bound: with 3 files, 3
    // becomes 2.
    index = std::min(index, m_files.size() - 1);

    if (m_timeLeft > 0.0f)
        return nullptr;
    // An ended instance counts against the cap until the next update removes it.
    if (m_maxCount != 0 && m_instances.size() >= m_maxCount)
        return nullptr;
    // The timeout starts here, even if no sound comes of the call below.
    m_timeLeft = m_timeout;

    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    if (!sounds)
        return nullptr;
    // An uncapped sound is not tracked: null is returned although it was handed over for playing,
    // and loop is not passed on.
    if (m_maxCount == 0)
    {
        sounds->playSoundResource(m_files[index]);
        return nullptr;
    }
    // A sound that could not be made takes none of the cap's places.
    Engine::cSound* instance = sounds->createAndPlay(m_files[index], loop, true);
    if (instance)
        m_instances.push_back(instance);
    // The instance stays owned by this object. The caller gives it back through
    // releaseSoundInstance and must not use it once update has found it ended.
    return instance;
}

void cGameSound::update(float dt)
{
    // May end below zero, which play treats as expired: 0.5 seconds with steps of 0.2 leaves 0.3,
    // 0.1, then -0.1, and the third update allows the next play.
    if (m_timeLeft > 0.0f)
        m_timeLeft -= dt;
    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    for (auto it = m_instances.begin(); it != m_instances.end();)
    {
        // Without a sound manager, every instance counts as ended and is deleted.
        if (sounds && sounds->isPlaying(*it))
        {
            ++it;
            continue;
        }
        stopAndDelete(*it);
        it = m_instances.erase(it);
    }
}

bool cGameSound::removeInstance(Engine::cSound* instance)
{
    // Only the pointer is compared, so one that update has already deleted is not touched, just
    // not found.
    auto it = std::find(m_instances.begin(), m_instances.end(), instance);
    if (it == m_instances.end())
        return false;
    stopAndDelete(instance);
    m_instances.erase(it);
    return true;
}

// --- cGameSoundManager ---

cGameSoundManager::cGameSoundManager()
{
    Engine::iXML* document = openDataXml("sounds/soundmanager.xml");
    if (!document)
    {
        Engine::debugLog("(WW) sounds/soundmanager.xml is missing: no game sounds");
        return;
    }
    Engine::iXML* sounds = nullptr;
    if (document->getChild("sounds", sounds) && sounds)
    {
        Engine::iXML* element = nullptr;
        for (unsigned i = 0; sounds->getChildAt(i, element, nullptr); ++i)
        {
            if (!element)
                continue;
            const std::string name = Engine::wideToUtf8(element->getAttribute("name"));
            // The first entry of a name wins; replacing it would lose the object already stored
            // there.
            if (m_sounds.count(name))
            {
                Engine::debugLog("(WW) Sound name '%s' already loaded.", name.c_str());
                continue;
            }
            m_sounds[name] = new cGameSound(element);
        }
    }
    releaseXml(document);
}

cGameSoundManager::~cGameSoundManager()
{
    for (auto& [name, sound] : m_sounds)
        delete sound;
    // Another manager may have been installed since; that one must stay.
    if (s_manager == this)
        s_manager = nullptr;
}

Engine::cSound* cGameSoundManager::play(const std::string& name, bool loop)
{
    auto it = m_sounds.find(name);
    if (it == m_sounds.end())
    {
        Engine::debugLog("(WW) Sound name '%s' not found.", name.c_str());
        return nullptr;
    }
    // Told of each request for a known name before the timeout and the cap are checked, so also of
    // plays that are then refused.
    if (m_playObserver)
        m_playObserver(m_playObserverContext, name, loop);
    return it->second->play(loop);
}

void cGameSoundManager::setPlayObserver(tPlayObserver observer, void* context)
{
    m_playObserver = observer;
    m_playObserverContext = context;
}

bool cGameSoundManager::hasSound(const std::string& name) const
{
    return m_sounds.count(name) != 0;
}

void cGameSoundManager::releaseSoundInstance(Engine::cSound* instance)
{
    for (auto& [name, sound] : m_sounds)
        if (sound->removeInstance(instance))
            return;
    Engine::debugLog("(WW) Kill sound failed: sound not found.");
}

void cGameSoundManager::update(float dt)
{
    for (auto& [name, sound] : m_sounds)
        sound->update(dt);
}

cGameSoundManager* getGameSoundManager()
{
    return s_manager;
}

void setGameSoundManager(cGameSoundManager* manager)
{
    // The manager is not owned here: the previous one is neither deleted nor told.
    s_manager = manager;
}

// --- menu music ---

void playMenuMusic(bool play)
{
    // Repeated requests stop here, so music already playing is not started over.
    if (play == s_menuMusicPlaying)
        return;
    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    if (play)
    {
        if (sounds)
            sounds->playMusic(s_menuMusicName);
    }
    else if (sounds)
        sounds->stopMusic();
    s_menuMusicPlaying = play;
}

void setMenuMusicName(const std::string& name)
{
    // Takes effect at the next start; music already playing goes on until it is switched off and
    // on again.
    s_menuMusicName = name;
}

const std::string& getMenuMusicName()
{
    return s_menuMusicName;
}

void musicHook(bool)
{
}
