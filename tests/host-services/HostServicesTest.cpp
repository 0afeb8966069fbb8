// The host's services as our stand-ins give them: the interface manager,
// paths by the host's Windows rules, the in-memory log facilities and the
// message loop.

#include "host/Filesystem.h"
#include "host/InterfaceManager.h"
#include "host/Logging.h"
#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class CNamedFactory : public ZebD::InterfaceFactory {
public:
    ZebD::Interface* createInterface() override { return &object; }
    void releaseInterface(ZebD::Interface*) override {}
    ZebD::Interface object;
};

TEST(InterfaceManager, FactoriesAreFoundByExactNameUntilUnregistered)
{
    ZebD::InterfaceManager& manager = ZebD::InterfaceManager::instance();
    EXPECT_EQ(&manager, &ZebD::InterfaceManager::instance());
    CNamedFactory a, b;
    manager.registerInterface("ITestA", &a);
    manager.registerInterface("ITestB", &b);
    EXPECT_EQ(&a, manager.getFactory("ITestA"));
    EXPECT_EQ(&b, manager.getFactory("ITestB"));
    EXPECT_EQ(nullptr, manager.getFactory("itesta"));
    EXPECT_EQ(nullptr, manager.getFactory(""));

    manager.registerInterface("ITestA", &b);
    EXPECT_EQ(&b, manager.getFactory("ITestA")) << "registering again replaces";

    manager.unRegisterInterface("ITestA");
    manager.unRegisterInterface("ITestA");
    manager.unRegisterInterface("never registered");
    EXPECT_EQ(nullptr, manager.getFactory("ITestA"));
    EXPECT_EQ(&b, manager.getFactory("ITestB"));
    manager.unRegisterInterface("ITestB");
}

TEST(InterfaceManager, InterfaceBaseHasAnEmptyInfo)
{
    CNamedFactory factory;
    EXPECT_EQ("", factory.createInterface()->getInfo());
}

TEST(Path, SameFileByTheHostRules)
{
    struct SCase {
        const char* a;
        const char* b;
        bool same;
    };
    const SCase cases[] = {
        {"C:/Work/top.vhd", "c:/work/TOP.VHD", true},           // letter case
        {"C:\\work\\top.vhd", "C:/work/top.vhd", true},         // \ against /
        {"C:\\work/src\\top.vhd", "C:/work/src/top.vhd", true}, // mixed
        {"C://work///top.vhd", "C:/work/top.vhd", true},        // doubled separators
        {"C:/work/./src/./top.vhd", "C:/work/src/top.vhd", true}, // "." segments
        {"./top.vhd", "top.vhd", true},
        {"C:/work/", "C:/work", true},                          // trailing separator
        {"C:\\work\\\\", "c:/work", true},
        {"\\\\server\\share\\top.vhd", "//SERVER/share/top.vhd", true}, // network share
        {"//server/share", "/server/share", false},             // a share is not a root folder
        {"/work/top.vhd", "work/top.vhd", false},               // rooted against relative
        {"C:/work/top.vhd", "C:/work/top.v", false},            // different files
        {"C:/work/top.vhd", "D:/work/top.vhd", false},
        {"C:/work/a/top.vhd", "C:/work/top.vhd", false},
        {"C:/work/top.vhd ", "C:/work/top.vhd", false},         // a blank is part of the name
        {"C:/work/../top.vhd", "C:/top.vhd", false},            // ".." is left as written
        {"", "", true},
        {"", "/", false},
    };
    for (const SCase& c : cases) {
        const kvr::filesystem::path a(c.a), b(c.b);
        EXPECT_EQ(c.same, a == b) << "'" << c.a << "' against '" << c.b << "'";
        EXPECT_EQ(!c.same, a != b) << c.a;
        // The ordering agrees: same paths order neither way; different ones exactly one way.
        EXPECT_EQ(c.same, !(a < b) && !(b < a)) << c.a;
        if (!c.same) {
            EXPECT_NE(a < b, b < a) << c.a;
        }
    }
}

TEST(Path, OrderingServesAsAMapKey)
{
    std::map<kvr::filesystem::path, int> seen;
    seen[kvr::filesystem::path("C:/a/b.vhd")] = 1;
    seen[kvr::filesystem::path("c:\\A\\B.VHD")] = 2;
    seen[kvr::filesystem::path("C:/a/c.vhd")] = 3;
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(2, seen[kvr::filesystem::path("C:/a/./b.vhd")]);
}

TEST(Path, TextIsKeptAsGiven)
{
    const kvr::filesystem::path p("C:\\Work\\Top.vhd");
    EXPECT_EQ("C:\\Work\\Top.vhd", p.string());
    const std::string& converted = p;
    EXPECT_EQ("C:\\Work\\Top.vhd", converted);
    EXPECT_TRUE(kvr::filesystem::path().empty());
    EXPECT_TRUE(kvr::filesystem::path(static_cast<const char*>(nullptr)).empty());
    kvr::filesystem::path q;
    q = std::string("x");
    EXPECT_EQ("x", q.string());
}

TEST(Path, AppendingPutsOneSeparatorBetween)
{
    struct SCase {
        const char* base;
        const char* name;
        const char* expected;
    };
    const SCase cases[] = {
        {"C:/work", "log", "C:/work/log"},
        {"C:/work/", "log", "C:/work/log"},
        {"C:\\work\\", "log", "C:\\work\\log"},
        {"C:/work", "/log", "C:/work/log"},
        {"", "log", "log"},
        {"C:/work", "", "C:/work/"},
    };
    for (const SCase& c : cases) {
        kvr::filesystem::path p(c.base);
        p /= c.name;
        EXPECT_EQ(c.expected, p.string()) << c.base << " / " << c.name;
        EXPECT_EQ(c.expected, (kvr::filesystem::path(c.base) / c.name).string());
    }
}

TEST(Path, CreateDirectoryAcceptsAnExistingOneOnly)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path()
        / ("found-" + std::to_string(std::random_device()()));
    const std::string dir = root.string();
    EXPECT_TRUE(kvr::filesystem::create_directory(dir, false, false));
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_TRUE(kvr::filesystem::create_directory(dir, true, true)) << "existing is fine";

    const std::string file = (root / "plain").string();
    { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(nullptr, f); std::fclose(f); }
    EXPECT_FALSE(kvr::filesystem::create_directory(file, false, false)) << "a file is not a directory";
    EXPECT_FALSE(kvr::filesystem::create_directory((root / "no" / "parent").string(), false, false));
    EXPECT_FALSE(kvr::filesystem::create_directory(kvr::filesystem::path(), false, false));
    std::filesystem::remove_all(root);
}

TEST(Logging, MessagesStayInTheirFacilityUntilCleared)
{
    kvr::Logging::resetAll();
    std::vector<std::string> sunk;
    kvr::Logging::setSink([&sunk](const std::string& facility, const std::string& message) {
        sunk.push_back(facility + "|" + message);
    });
    kvr::Logging::CustomMsg("one", "A");
    kvr::Logging::CustomMsg("two", "B");
    kvr::Logging::CustomMsg("three", "A");
    EXPECT_EQ((std::vector<std::string>{"one", "three"}), kvr::Logging::messages("A"));
    EXPECT_EQ((std::vector<std::string>{"A|one", "B|two", "A|three"}), sunk);
    EXPECT_TRUE(kvr::Logging::messages("nobody").empty());

    EXPECT_EQ(0, kvr::Logging::clearCount("A"));
    kvr::Logging::ClearFacility("A", false);
    EXPECT_TRUE(kvr::Logging::messages("A").empty());
    EXPECT_EQ(std::vector<std::string>{"two"}, kvr::Logging::messages("B"));
    EXPECT_EQ(1, kvr::Logging::clearCount("A"));
    kvr::Logging::setSink(kvr::Logging::Sink());
    kvr::Logging::CustomMsg("four", "A");
    EXPECT_EQ(3u, sunk.size());
    kvr::Logging::resetAll();
    EXPECT_TRUE(kvr::Logging::messages("A").empty());
}

TEST(Logging, AFacilityKeepsABoundedScrollback)
{
    kvr::Logging::resetAll();
    std::size_t sunk = 0;
    kvr::Logging::setSink([&sunk](const std::string&, const std::string&) { ++sunk; });
    // More messages than it keeps: the oldest go, every one reaches the sink.
    const std::size_t many = kvr::Logging::kScrollbackMessages + 5;
    for (std::size_t i = 0; i < many; ++i)
        kvr::Logging::CustomMsg(std::to_string(i), "A");
    std::vector<std::string> kept = kvr::Logging::messages("A");
    ASSERT_EQ(kvr::Logging::kScrollbackMessages, kept.size());
    EXPECT_EQ("5", kept.front());
    EXPECT_EQ(std::to_string(many - 1), kept.back());
    EXPECT_EQ(many, sunk);
    // More bytes than it keeps: a few long messages push out the rest; the
    // newest stays, also when it alone is longer.
    const std::string quarter(kvr::Logging::kScrollbackBytes / 4, 'q');
    for (int i = 0; i < 5; ++i)
        kvr::Logging::CustomMsg(quarter, "A");
    kept = kvr::Logging::messages("A");
    EXPECT_EQ(4u, kept.size());
    kvr::Logging::CustomMsg(std::string(kvr::Logging::kScrollbackBytes + 1, 'x'), "A");
    kept = kvr::Logging::messages("A");
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(kvr::Logging::kScrollbackBytes + 1, kept.front().size());
    kvr::Logging::setSink(kvr::Logging::Sink());
    kvr::Logging::resetAll();
}

class MessageLoop : public ::testing::Test {
protected:
    MessageLoop() { reset(); }
    ~MessageLoop() override { reset(); }
    static void reset()
    {
        kvr::MessageLoop::clear();
        kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    }
    std::vector<std::string> ran;
};

TEST_F(MessageLoop, ItemsPostedDuringADispatchRunInTheNextRound)
{
    kvr::MessageLoop::post([this]() {
        ran.push_back("first");
        kvr::MessageLoop::post([this]() { ran.push_back("posted by first"); });
    });
    kvr::MessageLoop::post([this]() { ran.push_back("second"); });
    EXPECT_TRUE(kvr::MessageLoop::hasPending());

    EXPECT_EQ(2, kvr::MessageLoop::dispatchPending());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), ran);
    EXPECT_TRUE(kvr::MessageLoop::hasPending());

    EXPECT_EQ(1, kvr::MessageLoop::dispatchPending());
    EXPECT_EQ("posted by first", ran.back());
    EXPECT_FALSE(kvr::MessageLoop::hasPending());
    EXPECT_EQ(0, kvr::MessageLoop::dispatchPending());
}

TEST_F(MessageLoop, AnItemThatAlwaysRepostsDoesNotHoldTheRound)
{
    std::function<void()> again;
    int runs = 0;
    again = [&]() {
        ++runs;
        kvr::MessageLoop::post(again);
    };
    kvr::MessageLoop::post(again);
    EXPECT_EQ(1, kvr::MessageLoop::dispatchPending());
    EXPECT_EQ(1, kvr::MessageLoop::dispatchPending());
    EXPECT_EQ(2, runs);
}

TEST_F(MessageLoop, ThrowingItemKeepsTheRestOfItsRoundQueued)
{
    kvr::MessageLoop::post([this]() { ran.push_back("a"); });
    kvr::MessageLoop::post([]() { throw std::runtime_error("item failed"); });
    kvr::MessageLoop::post([this]() {
        ran.push_back("c");
    });
    EXPECT_THROW(kvr::MessageLoop::dispatchPending(), std::runtime_error);
    EXPECT_EQ(std::vector<std::string>{"a"}, ran);
    EXPECT_EQ(1, kvr::MessageLoop::dispatchPending());
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), ran);
}

TEST_F(MessageLoop, EmptyItemCountsButDoesNothing)
{
    kvr::MessageLoop::post(kvr::MessageLoop::WorkItem());
    EXPECT_EQ(1, kvr::MessageLoop::dispatchPending());
}

TEST_F(MessageLoop, ClearDropsPendingItems)
{
    kvr::MessageLoop::post([this]() { ran.push_back("dropped"); });
    kvr::MessageLoop::clear();
    EXPECT_FALSE(kvr::MessageLoop::hasPending());
    EXPECT_EQ(0, kvr::MessageLoop::dispatchPending());
    EXPECT_TRUE(ran.empty());
}

TEST_F(MessageLoop, IdleHookRunsOnRequestAndMayReplaceItself)
{
    kvr::MessageLoop::runIdle(); // no hook: nothing happens
    int idles = 0;
    kvr::MessageLoop::setIdleHook([&]() {
        ++idles;
        kvr::MessageLoop::setIdleHook([&]() { idles += 10; });
    });
    kvr::MessageLoop::runIdle();
    kvr::MessageLoop::runIdle();
    EXPECT_EQ(11, idles);
    kvr::MessageLoop::setIdleHook(kvr::MessageLoop::WorkItem());
    kvr::MessageLoop::runIdle();
    EXPECT_EQ(11, idles);
}

TEST_F(MessageLoop, PluginIdleWorkRunsAfterTheHostsHookUntilRemoved)
{
    std::vector<std::string> order;
    kvr::MessageLoop::setIdleHook([&]() { order.push_back("host"); });
    int second = 0;
    const int first = kvr::MessageLoop::addIdleWork([&]() {
        order.push_back("first");
        // Work that removes the next one (its owner gone) keeps it from
        // running in this round already.
        kvr::MessageLoop::removeIdleWork(second);
    });
    second = kvr::MessageLoop::addIdleWork([&]() { order.push_back("second"); });
    kvr::MessageLoop::runIdle();
    EXPECT_EQ((std::vector<std::string>{"host", "first"}), order);
    kvr::MessageLoop::removeIdleWork(first);
    kvr::MessageLoop::removeIdleWork(12345); // unknown: nothing happens
    kvr::MessageLoop::runIdle();
    EXPECT_EQ((std::vector<std::string>{"host", "first", "host"}), order);
}

} // namespace
