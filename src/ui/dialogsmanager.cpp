// The dialog stack: opening, closing, the deferred deletion, the top-only update and drawing.
#include "ui/dialogsmanager.h"

#include "ui/appeareffect.h"
#include "ui/templatedialog.h"

#include <algorithm>

cDialogsManager::cDialogsManager()
{
    m_layers.push_back(tLayer{nullptr});
}

cDialogsManager::~cDialogsManager()
{
    // A deleted dialog tells the manager to forget it: the queue and the layers are taken out
    // first. Dialogs left to the manager that are still open (one under another's layer that
    // closed itself stays there) go with it too.
    std::vector<cTemplateDialog*> owned;
    owned.swap(m_deleteQueue);
    for (const tLayer& layer : m_layers)
        for (cTemplateDialog* entry : layer)
            if (entry && entry->m_deleteOnClose && std::find(owned.begin(), owned.end(), entry) == owned.end())
                owned.push_back(entry);
    m_layers.clear();
    for (cTemplateDialog* dialog : owned)
        delete dialog;
}

void cDialogsManager::showDialog(cTemplateDialog* dialog)
{
    if (!dialog)
        return;
    if (isOpen(dialog))
    {
        bringToFront(dialog);
        return;
    }
    unqueue(dialog);
    m_hasFullscreen |= dialog->m_fullscreen;
    m_layers.push_back(tLayer{dialog});
    dialog->setActive(true);
}

void cDialogsManager::addToTopLayer(cTemplateDialog* dialog)
{
    if (!dialog)
        return;
    if (isInTopLayer(dialog))
    {
        bringToFront(dialog);
        return;
    }
    unqueue(dialog);
    m_hasFullscreen |= dialog->m_fullscreen;
    m_layers.back().push_back(dialog);
    dialog->setActive(true);
}

bool cDialogsManager::bringToFront(cTemplateDialog* dialog)
{
    tLayer& top = m_layers.back();
    auto it = std::find(top.begin(), top.end(), dialog);
    if (it == top.end())
        return false;
    if (it != top.begin())
    {
        top.erase(it);
        top.push_back(dialog);
    }
    return true;
}

void cDialogsManager::retire(cTemplateDialog* dialog)
{
    dialog->setActive(false);
    if (dialog->m_deleteOnClose && std::find(m_deleteQueue.begin(), m_deleteQueue.end(), dialog) == m_deleteQueue.end())
        m_deleteQueue.push_back(dialog);
}

void cDialogsManager::unqueue(const cTemplateDialog* dialog)
{
    m_deleteQueue.erase(std::remove(m_deleteQueue.begin(), m_deleteQueue.end(), dialog), m_deleteQueue.end());
}

void cDialogsManager::forgetDialog(const cTemplateDialog* dialog)
{
    if (!dialog)
        return;
    unqueue(dialog);
    for (tLayer& layer : m_layers)
        layer.erase(std::remove(layer.begin(), layer.end(), dialog), layer.end());
    // Layers left empty go; the base layer keeps its floor entry, which is never a dialog.
    for (size_t l = m_layers.size(); l-- > 1;)
        if (m_layers[l].empty())
            m_layers.erase(m_layers.begin() + static_cast<std::ptrdiff_t>(l));
    recomputeFullscreen();
}

void cDialogsManager::dropTopLayer()
{
    if (m_layers.size() > 1)
        m_layers.pop_back();
    else
        m_layers.back().assign(1, nullptr);
}

void cDialogsManager::closeDialog(cTemplateDialog* dialog)
{
    if (dialog && isInTopLayer(dialog))
    {
        for (cTemplateDialog* entry : m_layers.back())
            if (entry)
                retire(entry);
        dropTopLayer();
    }
    else if (dialog && !isOpen(dialog))
    {
        // Never shown (a damaged layout refuses to show): a dialog left to the manager still goes.
        retire(dialog);
    }
    recomputeFullscreen();
}

void cDialogsManager::removeDialog(cTemplateDialog* dialog)
{
    tLayer& top = m_layers.back();
    auto it = dialog ? std::find(top.begin(), top.end(), dialog) : top.end();
    if (it != top.end())
    {
        top.erase(it);
        retire(dialog);
        // A layer left empty goes; the base layer keeps its floor entry.
        if (top.empty())
            dropTopLayer();
    }
    recomputeFullscreen();
}

void cDialogsManager::popTopLayer()
{
    dropTopLayer();
}

bool cDialogsManager::isOpen(const cTemplateDialog* dialog) const
{
    for (const tLayer& layer : m_layers)
        if (std::find(layer.begin(), layer.end(), dialog) != layer.end())
            return true;
    return false;
}

bool cDialogsManager::isInTopLayer(const cTemplateDialog* dialog) const
{
    const tLayer& top = m_layers.back();
    return std::find(top.begin(), top.end(), dialog) != top.end();
}

bool cDialogsManager::isTopDialog(const cTemplateDialog* dialog) const
{
    const tLayer& top = m_layers.back();
    return dialog && !top.empty() && top.back() == dialog;
}

void cDialogsManager::recomputeFullscreen()
{
    m_hasFullscreen = false;
    for (const tLayer& layer : m_layers)
        for (const cTemplateDialog* entry : layer)
            if (entry && entry->m_fullscreen)
            {
                m_hasFullscreen = true;
                return;
            }
}

bool cDialogsManager::update(float dt)
{
    // Deleting here, never inside a dialog's own update, lets a dialog close itself safely.
    std::vector<cTemplateDialog*> queue;
    queue.swap(m_deleteQueue);
    for (cTemplateDialog* dialog : queue)
        delete dialog;

    if (m_layers.empty() || m_layers.back().empty())
        return false;
    cTemplateDialog* top = m_layers.back().back();
    if (!top)
        return false;
    top->update(dt);
    return true;
}

void cDialogsManager::renderDialog(cTemplateDialog* dialog)
{
    if (!dialog || !dialog->m_appearEffect)
        return;
    iAppearEffect& effect = *dialog->m_appearEffect;
    if (effect.isFinished())
    {
        dialog->draw();
        return;
    }
    effect.apply(true);
    dialog->draw();
    effect.apply(false);
}

void cDialogsManager::render()
{
    if (!m_hasFullscreen)
    {
        for (const tLayer& layer : m_layers)
            for (cTemplateDialog* entry : layer)
                renderDialog(entry);
        return;
    }

    // From the top down: the first null entry, or the first fullscreen dialog with nothing
    // above it still moving, is where drawing starts.
    size_t startLayer = 0, startEntry = 0;
    bool running = false, found = false;
    for (size_t l = m_layers.size(); l-- > 0 && !found;)
    {
        const tLayer& layer = m_layers[l];
        for (size_t e = layer.size(); e-- > 0;)
        {
            cTemplateDialog* entry = layer[e];
            if (entry && entry->m_appearEffect && !entry->m_appearEffect->isFinished())
                running = true;
            if (!entry || (entry->m_fullscreen && !running))
            {
                startLayer = l;
                startEntry = e;
                found = true;
                break;
            }
        }
    }
    for (size_t l = startLayer; l < m_layers.size(); ++l)
    {
        const tLayer& layer = m_layers[l];
        for (size_t e = l == startLayer ? startEntry : 0; e < layer.size(); ++e)
            if (layer[e])
                layer[e]->draw();
    }
}
