// Opening and releasing the data-folder documents read once.
#include "common/xmldocuments.h"

#include "file/filemanager.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

bool dataFileExists(const std::string& name)
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    return files && files->fileExists(name);
}

Engine::iXML* openDataXml(const std::string& name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources || !dataFileExists(name))
        return nullptr;
    return resources->getXML(name);
}

void releaseXml(Engine::iXML*& document)
{
    if (!document)
        return;
    if (auto* xml = dynamic_cast<Engine::cXML*>(document))
    {
        if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
            resources->removeResource(xml);
        delete xml;
    }
    document = nullptr;
}
