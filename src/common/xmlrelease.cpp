// Asking for an existing document, and dropping a document from the resource manager's cache and deleting it.
#include "common/xmlrelease.h"

#include "common/xmldocuments.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

void releaseXml(Engine::iXML*& document)
{
    if (!document)
        return;
    auto* resource = dynamic_cast<Engine::iResource*>(document);
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance(); resources && resource)
        resources->removeResource(resource);
    delete document;
    document = nullptr;
}

Engine::iXML* getExistingXml(const char* name)
{
    return name ? openDataXml(name) : nullptr;
}
