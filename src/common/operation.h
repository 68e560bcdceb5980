// Asynchronous operations: the interface their owners poll once a frame, the common base that
// registers each operation under its own id (the request id of every call it makes to the social
// network), and the data processor that merges a finished operation's result.
#pragma once

// What update answers; every operation starts running.
enum eOperationStatus : int
{
    OPERATION_FAILED = 0,
    OPERATION_RUNNING = 1,
    OPERATION_FINISHED = 2
};

class iOperation;

// Turns a finished operation's result into changes of the game's stores. Owned by its operation,
// which deletes it through this interface (hence the virtual destructor).
class iDataProcessor
{
public:
    virtual ~iDataProcessor() = default;
    virtual void process(iOperation* operation) = 0;
};

class iOperation
{
public:
    virtual ~iOperation() = default;
    // One poll with the frame time in seconds; answers an eOperationStatus value.
    virtual int update(float dt) = 0;
    virtual void restart() = 0;
    // Hands the finished operation to its processor.
    virtual void processResult() = 0;
    // The operation owns the processor from then on.
    virtual void setDataProcessor(iDataProcessor* processor) = 0;
    // False holds back the later operations of a queue that do not run while blocked.
    virtual bool allowsNextOperations() = 0;
    virtual bool runsWhileBlocked() = 0;
    virtual bool isFinished() = 0;
};

class cOperation : public iOperation
{
public:
    // Registers the operation under the registry's next id. Without a registry the operation
    // gets id 0, which no answer carries: it is traced and never found.
    cOperation();
    // Leaves the registry, then deletes the processor.
    ~cOperation() override;
    cOperation(const cOperation&) = delete;
    cOperation& operator=(const cOperation&) = delete;

    void restart() override {}
    // Runs the processor once with this operation; nothing without one.
    void processResult() override;
    // The same processor again keeps it; another one replaces (and deletes) the old.
    void setDataProcessor(iDataProcessor* processor) override;
    bool allowsNextOperations() override { return true; }
    bool runsWhileBlocked() override { return false; }
    bool isFinished() override { return m_isFinished; }

    int getId() const { return m_id; }
    iDataProcessor* getDataProcessor() const { return m_processor; }

protected:
    bool m_isFinished = false;
    iDataProcessor* m_processor = nullptr;
    int m_id = 0;
};
