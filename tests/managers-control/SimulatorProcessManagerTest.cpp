// The simulator process manager: the back end made from the host project's
// settings on first demand, and replaced when the host applies new ones.
// The back-end factories are the link-time doubles of
// BackEndFactoryDoubles.cpp.

#include "BackEndFactoryDoubles.h"
#include "TestDoubles.h"

#include "host/Logging.h"
#include "managers/LibrariesManager.h"
#include "process/SimulatorProcessManager.h"
#include "apps/common/HostProject.h"

#include <gtest/gtest.h>

#include <memory>

namespace NHdl {
namespace test {
namespace {

// Checks how the simulator process manager creates, keeps, replaces and releases its back end,
// with factories that record each request and hand out fakes. The first demand reads the host
// project's settings, while applySettings works from the settings it is given. The factory script
// is state shared between tests, so the fixture resets it and installs a hook on the fakes made.
// That hook and the log double write to one journal, which gives the order of steps during a
// replacement.
SSimulatorSettings settings(int kind, const char* path, const char* directory)
{
    SSimulatorSettings s;
    s.kind = kind;
    s.executablePath = path;
    s.workingDirectory = directory;
    return s;
}

// Notes, at reopen, which back end the log would place its file beside.
class CJournalLog : public ITrelLog {
public:
    CJournalLog(IAccessor& accessor, std::vector<std::string>& journal) : m_accessor(accessor), m_journal(journal) {}
    int reopens = 0;
    ISimulatorProcess* currentAtReopen = nullptr;
    void logCommand(const std::string&) override {}
    void logReply(const std::string&) override {}
    void logUnasked(const std::string&) override {}
    void reopen() override
    {
        ++reopens;
        currentAtReopen = m_accessor.getSimulatorProcess();
        m_journal.push_back("log reopen");
    }

private:
    IAccessor& m_accessor;
    std::vector<std::string>& m_journal;
};

struct ProcessManagerFixture : ::testing::Test {
    std::vector<std::string> journal;
    CHostProject project;
    CEventLog events;
    boost::shared_ptr<CRecordingOutput> output{new CRecordingOutput};
    CTestAccessor accessor;
    boost::shared_ptr<CJournalLog> log{new CJournalLog(accessor, journal)};
    CLibrariesManager libraries{&accessor};
    // Held by pointer so that tests can replace or destroy it. Declared last, it is destroyed
    // first, while the accessor and the journal its back end may still reach are alive.
    std::unique_ptr<CSimulatorProcessManager> manager{new CSimulatorProcessManager(&accessor)};

    ProcessManagerFixture()
    {
        // The script outlives a single test; without the reset, calls or a failure flag from an
        // earlier test would carry over.
        factoryScript() = SFactoryScript();
        factoryScript().prepare = [this](CFakeSimulatorProcess& fake) {
            // One default-made mapping gives the libraries manager something to find and to cache.
            fake.mappings.reset(new std::vector<SMapping>(1));
            fake.onCall = [this](const std::string& call) {
                // The clear count is noted at the moment of the exit, so the journal text also
                // tells whether the facility was cleared before it.
                if (call == "exit")
                    journal.push_back("exit (facility cleared " +
                                      std::to_string(kvr::Logging::clearCount("HDL Simulation")) + ")");
            };
        };
        accessor.processManager = manager.get();
        accessor.project = &project;
        accessor.events = events.internal();
        accessor.libraries = &libraries;
        accessor.output = output;
        accessor.log = log;
        project.simulatorSettings()->setSimulatorKind(0);
        project.projectSettings()->setSimulatorPath("/opt/sim/trel.exe");
        project.projectSettings()->setWorkingDirectory("/work/sim");
        // Starts the counts from zero, so tests can expect absolute numbers such as 1.
        kvr::Logging::resetAll();
    }
    std::vector<SFactoryCall>& made() { return factoryScript().calls; }
};

TEST_F(ProcessManagerFixture, FirstDemandReadsTheSettingsOnce)
{
    struct Case {
        int kind;
        const char* backEnd;  // null: none is made
    } cases[] = {{0, "corvane"}, {1, "shell"}, {2, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        factoryScript().calls.clear();
        manager.reset(new CSimulatorProcessManager(&accessor));
        // The accessor holds a plain pointer to the manager that was just destroyed, so it must be
        // redirected before anything asks through it.
        accessor.processManager = manager.get();
        // Set to zero per case, because the numbers below are the total of both demands: 3 when
        // the first makes a back end and the second reuses it, 2 x 3 = 6 when neither makes one.
        accessor.projectQueries = 0;
        project.simulatorSettings()->setSimulatorKind(c.kind);

        ISimulatorProcess* first = manager->getSimulatorProcess();
        ISimulatorProcess* second = manager->getSimulatorProcess();
        EXPECT_EQ(first, second);
        if (c.backEnd) {
            ASSERT_EQ(1u, made().size());
            EXPECT_EQ(c.backEnd, made()[0].backEnd);
            EXPECT_EQ(&accessor, made()[0].accessor);
            EXPECT_EQ(c.kind, made()[0].settings.kind);
            EXPECT_EQ("/opt/sim/trel.exe", made()[0].settings.executablePath);
            EXPECT_EQ("/work/sim", made()[0].settings.workingDirectory);
            EXPECT_EQ(made()[0].made, first);
            // Kind, path and directory, each with its own look-up, once.
            EXPECT_EQ(3, accessor.projectQueries);
        } else {
            EXPECT_EQ(nullptr, first);
            EXPECT_TRUE(made().empty());
            // Nothing made: the settings are read again at every demand.
            EXPECT_EQ(6, accessor.projectQueries);
        }
    }
}

TEST_F(ProcessManagerFixture, NothingToReadTheSettingsFrom)
{
    struct Case {
        const char* what;
        bool project;
        bool withhold;
        bool factoryFails;
    } cases[] = {
        {"no project", false, false, false},
        {"project without settings objects", true, true, false},
        {"factory makes nothing", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // None of the three cases leaves a back end behind, so one manager can serve them all.
        accessor.project = c.project ? &project : nullptr;
        project.setWithholdObjects(c.withhold);
        factoryScript().fail = c.factoryFails;
        EXPECT_EQ(nullptr, manager->getSimulatorProcess());
        // The question is a demand too. With no back end to ask, the answer is no.
        EXPECT_FALSE(manager->isStartPermitted());
    }
}

TEST_F(ProcessManagerFixture, ApplySettingsReplacesTheBackEnd)
{
    ISimulatorProcess* old = manager->getSimulatorProcess();
    ASSERT_NE(nullptr, old);
    // Fills the mappings cache from the old back end, so the check at the end can tell a dropped
    // cache from one that was never filled.
    EXPECT_TRUE(libraries.libraryExists(""));
    events.take();

    manager->applySettings(settings(0, "/other/trel.exe", "/other/dir"));

    ISimulatorProcess* current = manager->getSimulatorProcess();
    ASSERT_EQ(2u, made().size());
    EXPECT_NE(old, current);
    EXPECT_EQ(made()[1].made, current);
    // Made from the settings given, not from the project's.
    EXPECT_EQ("/other/trel.exe", made()[1].settings.executablePath);
    EXPECT_EQ("/other/dir", made()[1].settings.workingDirectory);
    // The old back end was told to end its program and then let go.
    EXPECT_TRUE(made()[0].held.expired());
    // The order matters: the facility is cleared first, then the old program ends, then the log
    // reopens.
    EXPECT_EQ(std::vector<std::string>({"exit (facility cleared 1)", "log reopen"}), journal);
    // The new back end must already be current when the log reopens, or the log would place its
    // file beside the old one.
    EXPECT_EQ(current, log->currentAtReopen);
    EXPECT_EQ(1, kvr::Logging::clearCount("HDL Simulation"));
    // The mappings cache went: the next question goes to the new back end.
    EXPECT_TRUE(libraries.libraryExists(""));
    // The new fake has been asked once, so the answer did not come from the cache filled earlier.
    EXPECT_EQ(1, made()[1].made->count("getLibraryMappings"));
    EXPECT_EQ(std::vector<std::string>({"SimulatorChanged"}), events.take());
}

TEST_F(ProcessManagerFixture, ApplySettingsWithAKindThatMakesNoBackEnd)
{
    ISimulatorProcess* old = manager->getSimulatorProcess();
    ASSERT_NE(nullptr, old);
    CFakeSimulatorProcess* fake = made()[0].made;
    // First of the two mapping queries counted below; it fills the cache that applySettings must
    // drop.
    libraries.getLibraryMappings();

    manager->applySettings(settings(2, "x", "y"));

    // Still current, with its program ended.
    EXPECT_EQ(old, manager->getSimulatorProcess());
    // The weak handle is still alive because the manager keeps the old back end when the new kind
    // gives no replacement.
    EXPECT_FALSE(made()[0].held.expired());
    EXPECT_EQ(1, fake->count("exit"));
    EXPECT_FALSE(fake->running);
    EXPECT_EQ(1u, made().size());
    EXPECT_EQ(1, log->reopens);
    libraries.getLibraryMappings();
    // One query before the change and one after it. With the cache kept, the count would have
    // stayed at 1.
    EXPECT_EQ(2, fake->count("getLibraryMappings"));
    EXPECT_EQ(std::vector<std::string>({"SimulatorChanged"}), events.take());
}

TEST_F(ProcessManagerFixture, ApplySettingsOfKindOneMakesBackEndB)
{
    // Makes a kind 0 back end first, so the one made by applySettings is the second entry, index
    // 1.
    manager->getSimulatorProcess();
    manager->applySettings(settings(1, "", "/shell/dir"));
    ASSERT_EQ(2u, made().size());
    EXPECT_EQ("shell", made()[1].backEnd);
    EXPECT_EQ(made()[1].made, manager->getSimulatorProcess());
    EXPECT_EQ("/shell/dir", made()[1].settings.workingDirectory);
}

TEST_F(ProcessManagerFixture, ApplySettingsBeforeAnyBackEnd)
{
    // The log asks for the back end while reopening. With the fixture's kind 0 in the project that
    // demand would make one; kind 2 keeps the list of made back ends empty.
    project.simulatorSettings()->setSimulatorKind(2);
    manager->applySettings(settings(2, "x", "y"));
    EXPECT_TRUE(made().empty());
    EXPECT_EQ(1, kvr::Logging::clearCount("HDL Simulation"));
    EXPECT_EQ(1, log->reopens);
    EXPECT_EQ(nullptr, log->currentAtReopen);
    EXPECT_EQ(std::vector<std::string>({"SimulatorChanged"}), events.take());

    // Kind 0 makes back end A right away.
    manager->applySettings(settings(0, "p", "d"));
    ASSERT_EQ(1u, made().size());
    EXPECT_EQ("corvane", made()[0].backEnd);
    EXPECT_EQ(made()[0].made, log->currentAtReopen);
}

TEST_F(ProcessManagerFixture, ApplySettingsWithoutLogLibrariesOrEvents)
{
    manager->getSimulatorProcess();
    accessor.log.reset();
    accessor.libraries = nullptr;
    accessor.events = nullptr;
    // Completing without a crash is half of the test; the line below checks that the replacement
    // still took place.
    manager->applySettings(settings(0, "p", "d"));
    EXPECT_EQ(made()[1].made, manager->getSimulatorProcess());
}

TEST_F(ProcessManagerFixture, ResetOutputClearsAndRearms)
{
    manager->resetOutput();
    // Clearing comes before rearming. The second call, without an output, just has to return.
    EXPECT_EQ(std::vector<std::string>({"clear 1", "rearm"}), output->lines);
    accessor.output.reset();
    manager->resetOutput();
}

TEST_F(ProcessManagerFixture, MessagePumpFlagGoesToTheCurrentBackEndOnly)
{
    // No back end yet: nothing is made for it.
    manager->setMessagePumpSuspended(true);
    EXPECT_TRUE(made().empty());

    manager->getSimulatorProcess();
    manager->setMessagePumpSuspended(true);
    manager->setMessagePumpSuspended(false);
    // Exactly two calls: the flag set before the back end existed was not kept and passed on
    // later.
    EXPECT_EQ(std::vector<std::string>({"setMessagePumpSuspended true", "setMessagePumpSuspended false"}),
              made()[0].made->calls);
}

TEST_F(ProcessManagerFixture, StartPermittedIsTheBackEndsAnswer)
{
    // Replaces the fixture's hook, so this fake has neither mappings nor a journal entry on exit.
    // It runs while the fake is being made, early enough for the first question to get false.
    factoryScript().prepare = [](CFakeSimulatorProcess& fake) { fake.startPermitted = false; };
    EXPECT_FALSE(manager->isStartPermitted());
    ASSERT_EQ(1u, made().size());
    made()[0].made->startPermitted = true;
    EXPECT_TRUE(manager->isStartPermitted());
    // Asked twice, and the changed answer came through, so the manager does not remember the first
    // one.
    EXPECT_EQ(2, made()[0].made->count("isStartPermitted"));
}

TEST_F(ProcessManagerFixture, DestructionReleasesTheBackEnd)
{
    manager->getSimulatorProcess();
    ASSERT_FALSE(made()[0].held.expired());
    // Cleared first, so that nothing can reach the manager through the accessor while or after it
    // is destroyed.
    accessor.processManager = nullptr;
    manager.reset();
    // The expired handle shows that the manager held the last owning reference.
    EXPECT_TRUE(made()[0].held.expired());
}

} // namespace
} // namespace test
} // namespace NHdl
