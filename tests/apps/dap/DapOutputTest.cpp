// trel-dap's way out: frames written as far as the client takes them, in
// order and whole, never waiting; a client that lets the bound pass or
// whose end is closed is gone.

#include "apps/dap/DapOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace NHdl {
namespace {

// A client that takes up to `room` bytes, then nothing until it reads.
struct SClient {
    std::string taken;
    std::size_t room = 0;
    bool closed = false;
    long take(const char* data, std::size_t size)
    {
        if (closed)
            return -1;
        const std::size_t n = std::min(size, room);
        taken.append(data, n);
        room -= n;
        return static_cast<long>(n);
    }
};

TEST(DapOutput, WritesWhatTheClientTakesAndKeepsTheRestInOrder)
{
    SClient client;
    client.room = 5;
    CDapOutput out([&](const char* d, std::size_t n) { return client.take(d, n); }, 100);
    out.send("first-");
    out.send("second");
    EXPECT_EQ(client.taken, "first");
    EXPECT_TRUE(out.pending());
    EXPECT_EQ(out.queued(), 7u);
    // Nothing taken: nothing lost, nothing waited for.
    EXPECT_TRUE(out.drain());
    EXPECT_EQ(out.queued(), 7u);
    client.room = 3;
    EXPECT_TRUE(out.drain());
    EXPECT_EQ(client.taken, "first-se");
    client.room = 100;
    EXPECT_TRUE(out.drain());
    EXPECT_EQ(client.taken, "first-second");
    EXPECT_FALSE(out.pending());
    EXPECT_FALSE(out.gone());
}

TEST(DapOutput, AClientThatLetsTheBoundPassIsGone)
{
    SClient client;
    CDapOutput out([&](const char* d, std::size_t n) { return client.take(d, n); }, 10);
    out.send("0123456789");
    EXPECT_FALSE(out.gone());
    out.send("x");
    EXPECT_TRUE(out.gone());
    EXPECT_FALSE(out.drain());
    EXPECT_NE(out.whyGone().find("has not read 11 bytes"), std::string::npos) << out.whyGone();
    // Gone stays gone; nothing more is kept or written.
    client.room = 100;
    out.send("more");
    EXPECT_FALSE(out.pending());
    EXPECT_EQ(client.taken, "");
}

TEST(DapOutput, AClosedOutputIsGone)
{
    SClient client;
    client.room = 2;
    CDapOutput out([&](const char* d, std::size_t n) { return client.take(d, n); }, 100);
    out.send("abcd");
    client.closed = true;
    EXPECT_FALSE(out.drain());
    EXPECT_TRUE(out.gone());
    EXPECT_NE(out.whyGone().find("is gone"), std::string::npos);
    EXPECT_FALSE(out.pending());
}

} // namespace
} // namespace NHdl
