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
