// Base of every file-backed object the resource manager shares: a name and a use count.
// Deleting a resource, by whoever, takes it out of the manager's registry.
#pragma once

#include <string>

namespace Engine
{
    // Resource type numbers; the log of the registry writes them as they stand.
    enum eResourceType : int
    {
        kResourceTexture = 0,
        kResourceXML = 1,
        kResourceFont = 2,
        kResourceShader = 3,
        kResourceSound = 4,
        kResourceMesh = 5,
        kResourceAnimation = 6,
        kResourceNone = 8,
    };

    class iResource
    {
    public:
        virtual ~iResource() = default;
        // The kind's type number (eResourceType).
        virtual int getType() const = 0;
        // Frees the graphics-device objects the resource holds; nothing for most kinds.
        virtual void invalidate() = 0;
        // Recreates them after invalidate.
        virtual void restore() = 0;
        // One more use; returns the resource itself.
        virtual iResource* addRef() = 0;
        // One use less; true when the resource is no longer in use (nothing is deleted).
        virtual bool release() = 0;
        // True while the use count is above 0.
        virtual bool isUsed() const = 0;
        // The name the resource was made from (the registry key, or a web address as given).
        virtual const std::string& getName() const = 0;
    };

    class cResource : public iResource
    {
    public:
        explicit cResource(const std::string& name) : m_name(name) {}
        // Unregisters the resource from the manager when one exists.
        ~cResource() override;

        cResource(const cResource&) = delete;
        cResource& operator=(const cResource&) = delete;

        void invalidate() override {}
        void restore() override {}
        iResource* addRef() override;
        bool release() override;
        bool isUsed() const override { return m_useCount > 0; }
        const std::string& getName() const override { return m_name; }

        // The raw count (may be below 0 after too many releases).
        int getUseCount() const { return m_useCount; }

    protected:
        void setName(const std::string& name) { m_name = name; }

    private:
        int m_useCount = 1; // the creator's use
        std::string m_name;
    };
}
