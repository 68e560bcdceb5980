// iSerializable: how battle objects write their record into the mission save file and read it
// back, through an open engine file.
#pragma once

namespace Engine
{
    class iFile;
}

class iSerializable
{
public:
    virtual ~iSerializable() = default;
    // Writes the object's record; nothing without a file.
    virtual void save(Engine::iFile* file) = 0;
    // Reads the record back in the same order; nothing without a file.
    virtual void load(Engine::iFile* file) = 0;
};
