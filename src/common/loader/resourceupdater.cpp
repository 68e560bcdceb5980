// Restoring the resource manager's resources one per frame after a device reset.
#include "common/loader/resourceupdater.h"

#include "common/loader/resourceloader.h"
#include "ui/progressbar.h"
#include "common/shellaccess.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "file/resource.h"
#include "resource/resourcemanager.h"

namespace
{
    // Owned by this file: createResourceUpdater replaces and deletes it, deleteResourceUpdater
    // deletes and clears it.
    cResourceUpdater* s_updater = nullptr;
}

cResourceUpdater::cResourceUpdater()
{
    m_progressBar = getLoadingProgressBar();
    if (!m_progressBar)
    {
        m_progressBar = new cProgressBar();
        // Installed as the shared bar, so screens made later pick up the same one; the updater
        // does not delete it.
        setLoadingProgressBar(m_progressBar);
    }
    m_progressBar->setVisible(true);
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
        resources->getResourceNames(m_remaining);
    m_progressBar->setProgress(0.0f);
    // Fixed once the names are listed: update() compares against it to recognise its first step
    // and divides by it for the progress.
    m_total = static_cast<int>(m_remaining.size());
}

bool cResourceUpdater::update()
{
    if (!m_progressBar)
        return true;
    // The sizes match until the first name is erased. With nothing listed both are 0, so the
    // reloads still run and the call returns true.
    if (static_cast<int>(m_remaining.size()) == m_total)
    {
        // The hint bubbles' restore hook does nothing.
        if (cExplodingManager* exploding = getExplodingManager())
            exploding->reloadTextures();
        m_progressBar->reload();
    }
    if (!m_remaining.empty())
    {
        // A copy, because the erase destroys the set's own string before the lookup needs it.
        const std::string name = *m_remaining.begin();
        m_remaining.erase(m_remaining.begin());
        // A resource that vanished meanwhile is skipped; the lookup takes no use.
        Engine::cResourceManager* resources = Engine::cResourceManager::getInstance();
        if (Engine::iResource* resource = resources ? resources->findResource(name) : nullptr)
            resource->restore();
        // With 4 names listed, the first step leaves 3 and shows 1 - 3/4 = 0.25; the last shows
        // 1.0. A skipped name counts too.
        if (m_total > 0)
            m_progressBar->setProgress(1.0f - static_cast<float>(m_remaining.size()) / static_cast<float>(m_total));
    }
    return m_remaining.empty();
}

void cResourceUpdater::draw()
{
    if (m_progressBar)
        m_progressBar->render();
}

cResourceUpdater* getResourceUpdater()
{
    return s_updater;
}

void deleteResourceUpdater()
{
    delete s_updater;
    s_updater = nullptr;
}

void createResourceUpdater()
{
    cResourceUpdater* updater = new cResourceUpdater();
    if (s_updater != updater)
        delete s_updater;
    s_updater = updater;
}
