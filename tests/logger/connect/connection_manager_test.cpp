// The manager's bookkeeping: handles, sharing by reference count, the standard serial connection and
// the queries without an active connection. Nothing here opens a transport.

#include "logger/connect/connect_fixture.h"
#include "logger/connect/host_lookup.h"

namespace connecttest {
namespace {

// Handles come from one counter for the whole process, so other tests running earlier in the same
// binary would shift the numbers. The "threadsafe" style starts the binary anew for the child,
// where the count is still untouched.
TEST(ConnectionHandles, StartAtOneInAFreshProgramAndAreNeverReused) {
    // The counter is program-wide: a fresh process shows where it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations inside the child would not reach the parent's result, so the verdict travels as
    // the exit code. Serial takes 1 and TCP takes 2; after TCP is deleted, the same entry gets 3,
    // so a stale handle can't come to mean a newer connection.
    EXPECT_EXIT(
        {
            testsupport::coreApp();
            TConnectionManager manager;
            bool created = false;
            const std::int32_t serial = manager.AddStandardSerial(created);
            const std::int32_t tcp = manager.AddTcpIp("127.0.0.1,1", created);
            bool removed = false;
            manager.DeleteMe(tcp, removed);
            const std::int32_t again = manager.AddTcpIp("127.0.0.1,1", created);
            std::exit(serial == 1 && tcp == 2 && removed && again == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ConnectTest, EntriesNamingOneServerShareOneConnection) {
    bool created = false;
    const std::int32_t first = manager_->AddTcpIp("localhost,8000", created);
    EXPECT_TRUE(created);
    const std::int32_t second = manager_->AddTcpIp("127.0.0.1,", created);
    EXPECT_FALSE(created) << "same address after resolution, empty port is 8000";
    ASSERT_EQ(first, second);
    const std::shared_ptr<TBasisConnection> shared = manager_->GetConnectionClass(first);
    EXPECT_EQ(shared->GetReferenceCount(), 2);

    const std::int32_t other = manager_->AddTcpIp("127.0.0.1,8001", created);
    EXPECT_TRUE(created);
    EXPECT_NE(other, first);

    // Starts as true so that the first call has to write false. The count goes 2, 1, 0: the first
    // delete only drops a reference and the handle still finds the same object, the second takes
    // the connection out of the manager.
    bool removed = true;
    EXPECT_TRUE(manager_->DeleteMe(first, removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(manager_->GetConnectionClass(first), shared);
    EXPECT_TRUE(manager_->DeleteMe(first, removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(manager_->GetConnectionClass(first), nullptr);
    EXPECT_FALSE(manager_->DeleteMe(first, removed)) << "an unknown handle";
    // The connection to port 8001 is the one left; deleting the shared one did not touch it.
    EXPECT_EQ(manager_->GetConnectionCount(), 1);
}

TEST_F(ConnectTest, EveryNetworkGetsTheOneSerialConnection) {
    bool created = false;
    manager_->AddTcpIp("127.0.0.1,8000", created);
    const std::int32_t serial = manager_->AddStandardSerial(created);
    EXPECT_TRUE(created);
    // The flag is still true from the first call, so the check below shows that a repeated add
    // writes false and raises the count to 2.
    EXPECT_EQ(manager_->AddStandardSerial(created), serial);
    EXPECT_FALSE(created);
    EXPECT_EQ(manager_->GetConnectionClass(serial)->GetReferenceCount(), 2);
    EXPECT_TRUE(manager_->GetConnectionClass(serial)->isSerial());
}

// An empty manager counts as closed, but one whose connections are all marked as not needed counts
// as open, although nothing is connected.
TEST_F(ConnectTest, OpenMeansEveryNeededConnectionIsConnected) {
    EXPECT_FALSE(manager_->getOpen()) << "no connections";
    bool created = false;
    const std::int32_t handle = manager_->AddTcpIp("127.0.0.1,8000", created);
    EXPECT_FALSE(manager_->getOpen());
    manager_->SetIsReallyNeeded(handle, false);
    EXPECT_TRUE(manager_->getOpen()) << "only connections that are not needed";
}

TEST_F(ConnectTest, QueriesWithoutActiveConnectionAnswerNothing) {
    EXPECT_EQ(manager_->GetActiveConnection(), -1);
    EXPECT_EQ(manager_->GetLastAufweckzeit(), foundation::time::kInvalidTime);
    EXPECT_EQ(manager_->PutBlock(asBytes(QByteArray("x"))), 0);
    EXPECT_EQ(manager_->GetCRTrig(), 0);
    EXPECT_FALSE(manager_->ConnectionUseTCPIP());
    // This manager holds no connections, so 42 is unknown however far the program-wide counter has
    // got.
    manager_->Attach(42, false);
    EXPECT_EQ(manager_->GetActiveConnection(), -1) << "an unknown handle leaves no active connection";
}

TEST_F(ConnectTest, ClosedConnectionWritesNothingAndReadsZero) {
    bool created = false;
    const std::int32_t handle = manager_->AddStandardSerial(created);
    manager_->Attach(handle, false);
    EXPECT_EQ(manager_->GetActiveConnection(), handle);
    EXPECT_EQ(manager_->PutBlock(asBytes(QByteArray("abc"))), 0);
    // The 0 returned for "nothing to read" looks the same as a received zero byte, so the value
    // alone can't tell them apart.
    EXPECT_EQ(manager_->GetConnectionClass(handle)->GetChar(), 0);
    manager_->SetLastAufweckzeit(1234);
    EXPECT_EQ(manager_->GetLastAufweckzeit(), 1234);
}

TEST(HostLookup, EntriesSplitAtTheFirstComma) {
    struct Case {
        const char* entry;
        const char* host;
        const char* port;
    };
    for (const Case& c : {Case{"server,8001", "server", "8001"},
                          {"server,", "server", "8000"},
                          {"server", "server", "8000"},
                          {"a,b,c", "a", "b,c"},
                          {"", "", "8000"}}) {
        // Fresh strings for each case, so a result left over from the case before can't pass for
        // this one.
        QString host;
        QString port;
        SplitIpEntryInHostAndPortPart(c.entry, host, port);
        EXPECT_EQ(host, c.host) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
}

TEST(HostLookup, NamesResolveToTheirFirstIPv4Address) {
    EXPECT_EQ(HostNameToIP("localhost"), "127.0.0.1");
    EXPECT_EQ(HostNameToIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(HostNameToIP(""), "");
    // The ending .invalid is reserved and never resolves; a failed lookup hands the name back
    // unchanged rather than an empty text.
    EXPECT_EQ(HostNameToIP("no-such-host.invalid"), "no-such-host.invalid");
}

}  // namespace
}  // namespace connecttest
