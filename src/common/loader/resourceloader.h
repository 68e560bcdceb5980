// The base of every screen of the shell: collects the texture names of the screen's XML
// descriptions, makes them resident one per step behind the shared loading bar (or all at once
// with the bar off), and gives them back when the screen is left. Also the loading bar itself.
#pragma once

#include <list>
#include <string>
#include <vector>

class cProgressBar;

namespace Engine
{
    class iXML;
}

// The shared loading bar, or null before the shell creates it.
cProgressBar* getLoadingProgressBar();
// Installs the loading bar (null when it is deleted); the shell owns it.
void setLoadingProgressBar(cProgressBar* bar);

class cResourceLoader
{
public:
    // Takes the loading bar that exists now (none: loading never drives a bar); progress shown.
    cResourceLoader();
    virtual ~cResourceLoader() = default;

    cResourceLoader(const cResourceLoader&) = delete;
    cResourceLoader& operator=(const cResourceLoader&) = delete;

    // Entering the screen: nothing here; screens start precaching.
    virtual void enter() {}
    // Gives back every loaded name, first loaded first.
    virtual void unloadAll();
    // One loading step (one name with progress shown, all of them without); true when nothing
    // is pending.
    virtual bool loadPending();
    // The "path" attributes of the node's "precache_dirs" children become the precache list;
    // without that child the list stays.
    virtual void readPrecacheDirs(Engine::iXML* node);
    // readPrecacheDirs of the document's child of that name, when both exist.
    virtual void readPrecacheDirsFrom(Engine::iXML* document, const std::string& section);

    // Collects the pending names from the precache list's documents and shows or hides the bar.
    void startPrecache();
    void setShowProgress(bool show) { m_showProgress = show; }

    const std::list<std::string>& getPendingNames() const { return m_pending; }
    const std::list<std::string>& getLoadedNames() const { return m_loaded; }
    const std::vector<std::string>& getPrecacheList() const { return m_precache; }

protected:
    // Appends the textures of the node and its descendants (depth first).
    void collectTextures(Engine::iXML* node);
    bool isPending(const std::string& name) const;

    cProgressBar* m_progressBar = nullptr;
    int m_total = 0;
    bool m_showProgress = true;
    std::list<std::string> m_pending;
    std::list<std::string> m_loaded;
    std::vector<std::string> m_precache;
};
