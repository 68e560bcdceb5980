// The screens' texture precaching and release, and the shared loading bar's pointer.
#include "common/loader/resourceloader.h"

#include "debug.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/progressbar.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    cProgressBar* s_loadingBar = nullptr;

    // The resource manager refuses a name registered as another kind (a precache list naming a
    // document as a texture, say), and the mesh and animation readers refuse a missing or damaged
    // file with their text: the name is skipped.
    template <typename tGet>
    auto getOfKind(const std::string& name, tGet get) -> decltype(get())
    {
        try
        {
            return get();
        }
        catch (const Engine::cString<char>& error)
        {
            Engine::debugLog("(WW) Precache: '%s' not loaded (%s); skipped", name.c_str(), error.c_str());
        }
        catch (const char* error)
        {
            Engine::debugLog("(WW) Precache: '%s' not loaded (%s); skipped", name.c_str(), error);
        }
        return nullptr;
    }
}

cProgressBar* getLoadingProgressBar()
{
    return s_loadingBar;
}

void setLoadingProgressBar(cProgressBar* bar)
{
    s_loadingBar = bar;
}

cResourceLoader::cResourceLoader() : m_progressBar(s_loadingBar)
{
}

void cResourceLoader::readPrecacheDirs(Engine::iXML* node)
{
    Engine::iXML* dirs = nullptr;
    if (!node || !node->getChild("precache_dirs", dirs) || !dirs)
        return;
    m_precache.clear();
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; dirs->getChildAt(i, child, nullptr); ++i)
        m_precache.push_back(Engine::wideToUtf8(child->getAttribute("path")));
}

void cResourceLoader::readPrecacheDirsFrom(Engine::iXML* document, const std::string& section)
{
    Engine::iXML* child = nullptr;
    if (document && !section.empty() && document->getChild(section, child) && child)
        readPrecacheDirs(child);
}

bool cResourceLoader::isPending(const std::string& name) const
{
    return std::find(m_pending.begin(), m_pending.end(), name) != m_pending.end();
}

void cResourceLoader::collectTextures(Engine::iXML* node)
{
    const std::string texture = Engine::wideToUtf8(node->getAttribute("texture"));
    const std::string file = Engine::wideToUtf8(node->getAttribute("filename"));
    if (!texture.empty() && !isPending(texture) && !isPending(file))
    {
        m_pending.push_back(texture);
        if (!file.empty())
            m_pending.push_back(file);
    }
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; node->getChildAt(i, child, nullptr); ++i)
        collectTextures(child);
}

void cResourceLoader::startPrecache()
{
    m_pending.clear();
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    {
        // The documents stay cached in the resource manager; the screens read them again.
        for (const std::string& path : m_precache)
        {
            Engine::iXML* document = path.empty() ? nullptr : getOfKind(path, [&] { return resources->getXML(path); });
            if (document)
                collectTextures(document);
        }
    }
    m_total = static_cast<int>(m_pending.size());
    if (m_progressBar)
    {
        m_progressBar->setVisible(m_showProgress);
        m_progressBar->showRandomTip();
    }
}

bool cResourceLoader::loadPending()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    const Engine::cResourceManager* registry = Engine::cResourceManager::getInstance();
    while (!m_pending.empty())
    {
        // The last collected name first.
        // A texture-table name is made resident through its file, and the file is what the
        // release gives back (the table name itself is no resource key).
        std::string file = m_pending.back();
        m_pending.pop_back();
        bool resident = false;
        if (resources)
        {
            resources->getTextureFile(file);
            // A name that is resident already costs no loading: the next one follows in the same
            // step, so that a screen whose pictures are all held is built at once rather than
            // one frame per name.
            resident = registry && registry->findResource(Engine::cResourceManager::makeKey(file));
            // What was refused holds no use of this loader's to give back.
            if (getOfKind(file, [&] { return resources->getResource(file); }))
                m_loaded.push_back(file);
        }
        else
            m_loaded.push_back(file);
        if (m_showProgress)
        {
            if (m_progressBar && m_total > 0)
                m_progressBar->setProgress(1.0f - static_cast<float>(m_pending.size()) / static_cast<float>(m_total));
            if (!resident)
                break;
        }
    }
    return m_pending.empty();
}

void cResourceLoader::unloadAll()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    while (!m_loaded.empty())
    {
        if (resources)
            resources->releaseResource(m_loaded.front());
        m_loaded.pop_front();
    }
}
