// The asynchronous operations: ids from the registry, the owned processor, the queue rule and
// answers that arrive for operations already gone.
#include "common/operation.h"
#include "common/operationqueue.h"
#include "common/operationsregistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    // Counts its runs and its deletion.
    class cCountingProcessor : public iDataProcessor
    {
    public:
        // Stores bare pointers to counters the test owns, so those ints must outlive the
        // processor: its destructor still writes through m_deletions.
        cCountingProcessor(int* runs, int* deletions) : m_runs(runs), m_deletions(deletions) {}
        ~cCountingProcessor() override { ++*m_deletions; }
        void process(iOperation*) override { ++*m_runs; }

    private:
        int* m_runs;
        int* m_deletions;
    };

    // An operation whose status and queue flags the test sets; an answer sets the status as the
    // social network's answers do (error 0 finishes, any other fails).
    class cTestOperation : public cOperation
    {
    public:
        // By default an operation keeps running, lets later ones run beside it and is itself held
        // back by a blocker.
        cTestOperation(int status = OPERATION_RUNNING, bool allowsNext = true, bool whileBlocked = false)
            : m_status(status), m_allowsNext(allowsNext), m_whileBlocked(whileBlocked)
        {
        }
        // Returns the status unchanged, so an operation ends only through its constructor argument
        // or onAnswer(), however many frames pass.
        int update(float) override
        {
            ++m_updates;
            return m_status;
        }
        bool allowsNextOperations() override { return m_allowsNext; }
        bool runsWhileBlocked() override { return m_whileBlocked; }
        // Only records the outcome. The queue acts on it when the next runOperationQueue() polls
        // update().
        void onAnswer(int error) { m_status = error == 0 ? OPERATION_FINISHED : OPERATION_FAILED; }

        int m_status;
        bool m_allowsNext;
        bool m_whileBlocked;
        // Counts polls. A skipped operation stays at 0, which is how the queue test tells it from
        // one that was polled and still runs.
        int m_updates = 0;
    };

    // An answer as the social network's delegate passes it: by request id, through the registry.
    void deliverAnswer(int requestId, int error)
    {
        // Looking the operation up afresh by id is what makes late answers harmless: a deleted or
        // unknown id gives null and the answer is dropped. The static_cast holds because the
        // operations made here are all cTestOperation.
        if (iOperation* operation = getOperationsRegistry()->findPendingOperation(requestId))
            static_cast<cTestOperation*>(operation)->onAnswer(error);
    }

    // The registry is a global, so each test gets a new one and its ids start again from 1.
    class OperationsTest : public ::testing::Test
    {
    protected:
        OperationsTest() { setOperationsRegistry(new cOperationsRegistry()); }
        ~OperationsTest() override
        {
            // Operations made as locals of a test body are destroyed before this runs, so they
            // leave a registry that still exists. The global is then cleared so it does not dangle
            // into the next test.
            delete getOperationsRegistry();
            setOperationsRegistry(nullptr);
        }
    };

    TEST_F(OperationsTest, IdsAreConsecutiveFromOneAndNeverGivenTwice)
    {
        cOperationsRegistry& registry = *getOperationsRegistry();
        auto first = std::make_unique<cTestOperation>();
        auto second = std::make_unique<cTestOperation>();
        EXPECT_EQ(first->getId(), 1);
        EXPECT_EQ(second->getId(), 2);
        EXPECT_EQ(registry.findPendingOperation(1), first.get());
        EXPECT_EQ(registry.findPendingOperation(0), nullptr) << "id 0 is no operation";

        // Deleting the operation is enough to take it out of the registry. Id 1 is then free, yet
        // the next operation gets 3, so an answer meant for the first can never reach a newer one.
        first.reset();
        EXPECT_EQ(registry.findPendingOperation(1), nullptr);
        cTestOperation third;
        EXPECT_EQ(third.getId(), 3);
        EXPECT_EQ(registry.findPendingOperation(2), second.get());
        second.reset();
        EXPECT_EQ(registry.getOperationCount(), 1u);
    }

    TEST_F(OperationsTest, WithoutARegistryAnOperationHasNoIdAndIsNeverFound)
    {
        // Drops the fixture's registry. The one set further down takes its place and is deleted by
        // the fixture's destructor.
        delete getOperationsRegistry();
        setOperationsRegistry(nullptr);
        {
            cTestOperation orphan;
            EXPECT_EQ(orphan.getId(), 0);
        }
        // The registry made later still starts at 1.
        setOperationsRegistry(new cOperationsRegistry());
        cTestOperation operation;
        EXPECT_EQ(operation.getId(), 1);
    }

    TEST_F(OperationsTest, TheOperationOwnsItsProcessorAndRunsItOnRequest)
    {
        int runs = 0, deletions = 0;
        {
            cTestOperation operation;
            // No processor is set yet: the call must do nothing, and runs is still 0 before the
            // counted call below.
            operation.processResult();
            auto* processor = new cCountingProcessor(&runs, &deletions);
            operation.setDataProcessor(processor);
            // Replacing a processor deletes the old one, so setting the same pointer again must be
            // recognised; otherwise the operation would hold a deleted object.
            operation.setDataProcessor(processor);
            EXPECT_EQ(deletions, 0) << "the same processor again is kept";
            EXPECT_EQ(operation.getDataProcessor(), processor);
            operation.processResult();
            EXPECT_EQ(runs, 1);

            operation.setDataProcessor(new cCountingProcessor(&runs, &deletions));
            EXPECT_EQ(deletions, 1) << "another one replaces it";
            // Running the processor does not end the operation: its status is still the default
            // OPERATION_RUNNING.
            EXPECT_FALSE(operation.isFinished());
        }
        // One deletion for the replaced processor and one for the processor held at the end, which
        // was never asked to run.
        EXPECT_EQ(deletions, 2) << "the operation deletes the one it holds";
        EXPECT_EQ(runs, 1);
    }

    // One frame of a queue: each row lists its operations (status, allows next, runs while
    // blocked) and what that frame does to each: polled, processed, still queued.
    struct sQueueEntry
    {
        int status;
        bool allowsNext;
        bool whileBlocked;
        // Compared only for operations that stay, because the poll count of a deleted one can no
        // longer be read.
        bool polled;
        bool processed;
        bool stays;
    };

    TEST_F(OperationsTest, AQueueFrameFollowsTheBlockingRule)
    {
        // Short names for the table, whose rows read {status, allowsNext, whileBlocked, polled,
        // processed, stays}.
        constexpr int R = OPERATION_RUNNING, F = OPERATION_FINISHED, X = OPERATION_FAILED;
        const std::vector<std::pair<std::string, std::vector<sQueueEntry>>> cases = {
            {"a running blocker holds a later one and lets one that runs while blocked",
             {{R, false, false, true, false, true}, {R, true, false, false, false, true}, {R, true, true, true, false, true}}},
            {"a skipped blocker keeps the block for the rest",
             {{R, false, false, true, false, true}, {R, false, false, false, false, true}, {F, true, false, false, false, true},
              {F, true, true, true, true, false}}},
            {"one that runs while blocked is polled and the block stays for the rest",
             {{R, false, false, true, false, true}, {R, false, true, true, false, true}, {R, true, false, false, false, true}}},
            {"finished runs its processor once and leaves, failed leaves without it",
             {{F, true, false, true, true, false}, {X, true, false, true, false, false}, {R, true, false, true, false, true}}},
            {"a blocker that finishes leaves and blocks nothing",
             {{F, false, false, true, true, false}, {R, true, false, true, false, true}}},
            {"a blocker that fails leaves and blocks nothing",
             {{X, false, false, true, false, false}, {F, true, false, true, true, false}}},
        };
        // Each case gets a new queue and one frame. In the second case the first operation blocks,
        // the second and third are skipped (the third stays although its status is finished), and
        // the fourth is polled, processed and removed: runs and deletions are both {0, 0, 0, 1}
        // and three operations are left.
        for (const auto& [name, entries] : cases)
        {
            // The counters outlive the queue, whose operations count their deletion into them.
            std::vector<int> runs(entries.size(), 0), deletions(entries.size(), 0);
            OperationQueue queue;
            // Bare pointers beside the queue's owning ones, valid only until the frame removes an
            // operation.
            std::vector<cTestOperation*> operations;
            for (size_t i = 0; i < entries.size(); ++i)
            {
                // This owner ends with the loop pass, leaving the queue's copy as the last one, so
                // that removal from the queue shows as a deletion.
                auto operation = std::make_shared<cTestOperation>(entries[i].status, entries[i].allowsNext, entries[i].whileBlocked);
                operation->setDataProcessor(new cCountingProcessor(&runs[i], &deletions[i]));
                operations.push_back(operation.get());
                queue.push_back(operation);
            }
            runOperationQueue(queue, 0.016f);
            size_t left = 0;
            for (size_t i = 0; i < entries.size(); ++i)
            {
                // An operation that left the queue was deleted with it (the queue held the only owner).
                const bool stays = deletions[i] == 0;
                EXPECT_EQ(stays, entries[i].stays) << name << ", operation " << i;
                EXPECT_EQ(runs[i], entries[i].processed ? 1 : 0) << name << ", operation " << i;
                if (stays)
                {
                    // Read only after the deletion count has shown that the operation is still
                    // alive.
                    EXPECT_EQ(operations[i]->m_updates, entries[i].polled ? 1 : 0) << name << ", operation " << i;
                    ++left;
                }
            }
            EXPECT_EQ(queue.size(), left) << name;
        }
    }

    TEST_F(OperationsTest, AnAnswerFinishesItsOperationAndOneForADeletedOperationChangesNothing)
    {
        int runs = 0, deletions = 0;
        OperationQueue queue;
        auto waiting = std::make_shared<cTestOperation>();
        waiting->setDataProcessor(new cCountingProcessor(&runs, &deletions));
        // The ids are copied while both operations live, since answers are delivered by id alone.
        const int waitingId = waiting->getId();
        auto gone = std::make_shared<cTestOperation>();
        const int goneId = gone->getId();
        queue.push_back(waiting);
        queue.push_back(gone);
        runOperationQueue(queue, 0.0f);
        EXPECT_EQ(queue.size(), 2u);

        // The second one is dropped before its answer comes.
        queue.pop_back();
        // The test and the queue each held an owner. Only when both are gone is the operation
        // deleted and its id no longer found.
        gone.reset();
        deliverAnswer(goneId, 0);
        // An id that was never given out is ignored in the same way.
        deliverAnswer(12345, 0);
        runOperationQueue(queue, 0.0f);
        EXPECT_EQ(queue.size(), 1u);
        EXPECT_EQ(runs, 0);

        deliverAnswer(waitingId, 0);
        // Gives up the test's owner so that leaving the queue deletes the operation; otherwise
        // deletions would stay 0 and the registry would still count it.
        waiting.reset();
        runOperationQueue(queue, 0.0f);
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(getOperationsRegistry()->getOperationCount(), 0u);

        // An answer with an error fails the operation: its processor never runs.
        auto failing = std::make_shared<cTestOperation>();
        failing->setDataProcessor(new cCountingProcessor(&runs, &deletions));
        queue.push_back(failing);
        deliverAnswer(failing->getId(), 7);
        failing.reset();
        runOperationQueue(queue, 0.0f);
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(runs, 1);
        // The failed operation still deletes its processor, the second deletion, while runs stays
        // at 1 from the operation that finished.
        EXPECT_EQ(deletions, 2);
    }
}
