// trel-dap against clients that misbehave during a run, with the Corvane
// stand-in, on every platform: a client that stops reading and then closes
// only the adapter's input, one that lets the output pile up past the
// bound, and terminate, disconnect and the end of the input during an
// endless run. After each, the adapter and the simulator are gone; where
// the break cannot reach the simulator (a console without a window under
// Wine) the adapter ends it after asking.

#include "AdapterClient.h"

#include "tests/support/Environment.h"
#include "tests/support/ScratchFolder.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace NHdl {
namespace {

using nlohmann::json;

// The example's sources in a scratch project whose simulator is the
// Corvane stand-in; its design top runs for ever.
class CFaultProject {
public:
    CFaultProject() : m_folder("trel-dap-faults")
    {
        m_folder.copyFilesFrom(EXAMPLE_HDL, "hdl");
        m_folder.write("work/.keep", "");
        m_project = m_folder.write(
            "faults.info",
            "files\n{\n"
            "    file hdl/util_pkg.vhd\n    file hdl/counter.vhd\n    file hdl/blink.v\n    file hdl/top.vhd\n}\n"
            "designs\n{\n    design\n    {\n        name top\n        unit top\n    }\n}\n"
            "simulator\n{\n    kind 0\n    executable \"" CORVANE_SIM "\"\n    workdir work\n}\n");
    }
    const std::string& project() const { return m_project; }
    std::string workdir() const { return m_folder.file("work"); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

private:
    support::CScratchFolder m_folder;
    std::string m_project;
};

bool isResponse(const json& m, long long seq)
{
    return m.value("type", "") == "response" && m.value("request_seq", 0LL) == seq;
}

bool isEvent(const json& m, const char* name) { return m.value("type", "") == "event" && m.value("event", "") == name; }

// A client launched into the endless run of top: the configuration
// answered, nothing stopped.
void launchIntoARun(test::CAdapterClient& client, const CFaultProject& project)
{
    const std::string design = "top";
    const long long init = client.request("initialize", {{"adapterID", "faults"}});
    ASSERT_TRUE(client.responseTo(init));
    const long long launch = client.request(
        "launch", {{"project", project.project()}, {"design", design}, {"compile", true}, {"workdir", project.workdir()}});
    ASSERT_TRUE(client.responseTo(launch));
    ASSERT_TRUE(client.messages().back().value("success", false)) << client.messages().back().dump();
    const long long done = client.request("configurationDone");
    ASSERT_TRUE(client.responseTo(done));
}

// Requests answered during the run, nothing read of them.
void askForThreads(test::CAdapterClient& client, int times)
{
    for (int i = 0; i < times; ++i)
        client.request("threads");
}

// The adapter ends, and with it every process of its session: waited
// for, with a deadline only as a safety net.
void expectAllGone(test::CAdapterClient& client, const CFaultProject& project)
{
    int code = -1;
    ASSERT_TRUE(client.waitForExit(std::chrono::seconds(60), code)) << "trel-dap is still there";
    EXPECT_EQ(code, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<long> left = client.sessionProcesses(project.workdir());
    while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = client.sessionProcesses(project.workdir());
    }
    EXPECT_TRUE(left.empty()) << left.size() << " processes of the session outlived it";
}

TEST(DapSessionFaults, AClientThatStopsReadingAndClosesTheInputEndsTheSessionAndTheSimulator)
{
    const CFaultProject project;
    test::CAdapterClient client(project.file("err"));
    launchIntoARun(client, project);
    // From here nothing is read. The answers to threads, which come while
    // the run goes on, fill the pipe; the adapter must not block in a
    // write, or it would never see the end of its input.
    askForThreads(client, 2000);
    ASSERT_TRUE(client.waitForUnread(32 * 1024, std::chrono::seconds(60)))
        << "the output did not pile up; trel-dap said: " << support::readText(project.file("err"))
        << "; last message: " << (client.messages().empty() ? std::string() : client.messages().back().dump());
    client.closeInput();
    expectAllGone(client, project);
}

TEST(DapSessionFaults, OutputPastTheBoundEndsTheSessionAsIfTheClientHadGone)
{
    const CFaultProject project;
    // A bound the answers pass soon; the input stays open.
    const support::CEnvironmentGuard bound("TREL_DAP_MAX_QUEUED", "1048576");
    test::CAdapterClient client(project.file("err"));
    launchIntoARun(client, project);
    askForThreads(client, 20000);
    expectAllGone(client, project);
    EXPECT_NE(support::readText(project.file("err")).find("has not read"), std::string::npos)
        << support::readText(project.file("err"));
}

// What ends an endless run from the client's side.
struct SEnd {
    const char* name;
    const char* command;  // a request, or "" for the end of the input
    friend void PrintTo(const SEnd& e, std::ostream* os) { *os << e.name; }
};

class DapEndDuringARun : public testing::TestWithParam<SEnd> {};

TEST_P(DapEndDuringARun, EndsTheSimulatorAndTheAdapter)
{
    const SEnd& e = GetParam();
    const CFaultProject project;
    test::CAdapterClient client(project.file("err"));
    launchIntoARun(client, project);
    ASSERT_FALSE(client.sessionProcesses(project.workdir()).empty()) << "no simulator while the session runs";
    if (*e.command != '\0') {
        const long long seq = client.request(e.command);
        ASSERT_TRUE(client.responseTo(seq, std::chrono::seconds(60))) << "no answer to " << e.command;
        EXPECT_TRUE(client.readUntil([](const json& m) { return isEvent(m, "terminated"); }));
        if (std::string(e.command) == "terminate")
            client.request("disconnect");
    }
    client.closeInput();
    expectAllGone(client, project);
}

INSTANTIATE_TEST_SUITE_P(Requests, DapEndDuringARun,
                         testing::Values(SEnd{"terminate", "terminate"}, SEnd{"disconnect", "disconnect"},
                                         SEnd{"the end of the input", ""}),
                         [](const testing::TestParamInfo<SEnd>& info) { return test::caseName(info.param.name); });

TEST(DapSessionFaults, APauseIsAnsweredByWhetherTheRunStopped)
{
    const CFaultProject project;
    test::CAdapterClient client(project.file("err"));
    launchIntoARun(client, project);
    const long long pause = client.request("pause", {{"threadId", 1}});
    ASSERT_TRUE(client.responseTo(pause, std::chrono::seconds(60)));
    json answer;
    for (const json& m : client.messages()) {
        if (isResponse(m, pause))
            answer = m;
    }
    if (answer.value("success", false)) {
        // The break reached the simulator: the run stands, paused.
        ASSERT_TRUE(client.readUntil([](const json& m) { return isEvent(m, "stopped"); }));
        for (const json& m : client.messages()) {
            if (isEvent(m, "stopped")) {
                EXPECT_EQ(m["body"]["reason"], "pause") << m.dump();
            }
        }
    } else {
        // Only where a break cannot reach the simulator, and with why.
        EXPECT_TRUE(test::CAdapterClient::breakMayNotReach()) << answer.dump();
        EXPECT_NE(answer.value("message", std::string()).find("did not stop"), std::string::npos) << answer.dump();
    }
    const long long end = client.request("disconnect");
    ASSERT_TRUE(client.responseTo(end, std::chrono::seconds(60)));
    client.closeInput();
    expectAllGone(client, project);
}

} // namespace
} // namespace NHdl
