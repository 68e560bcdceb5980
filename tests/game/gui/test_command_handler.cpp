// Command handlers attached to the union whose clicks they receive.
#include "ui/commandhandler.h"
#include "ui/configurableguiunion.h"

#include <gtest/gtest.h>

namespace
{
    class cCountingHandler : public cCommandHandler
    {
    public:
        explicit cCountingHandler(int* deleted) : m_deleted(deleted) {}
        ~cCountingHandler() override { ++*m_deleted; }
        void onCommand(const std::string&) override {}

    private:
        int* m_deleted;
    };

    TEST(CommandHandlerTest, AttachingReplacesAndDeletesTheUnionsPreviousHandler)
    {
        int deleted = 0;
        cConfigurableGuiUnion owner(1, nullptr, nullptr);
        auto* first = new cCountingHandler(&deleted);
        first->attach(&owner, false);
        EXPECT_EQ(owner.getCommandHandler(), first);
        EXPECT_EQ(first->getOwner(), &owner);
        auto* second = new cCountingHandler(&deleted);
        second->attach(&owner, false);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(owner.getCommandHandler(), second);
        // Already registered: only the owner is stored.
        cConfigurableGuiUnion other(2, nullptr, nullptr);
        second->attach(&other, true);
        EXPECT_EQ(other.getCommandHandler(), nullptr);
        EXPECT_EQ(owner.getCommandHandler(), second);
        // A handler handed to the union directly is attached to it.
        auto* third = new cCountingHandler(&deleted);
        other.setCommandHandler(third);
        EXPECT_EQ(third->getOwner(), &other);
        EXPECT_EQ(deleted, 1);
    }
}
