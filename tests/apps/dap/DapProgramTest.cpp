// The program trel-dap on a stream of good and bad input, as a client that
// went wrong would send it: standard output holds nothing but well-formed
// DAP messages, each bad piece answered with an error, before a launch and
// in a session with a simulator. POSIX only (a shell command line with
// redirections).

#include "apps/dap/DapFraming.h"
#include "tests/support/ScratchFolder.h"

#include "AdapterClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using nlohmann::json;

std::string frame(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

std::string request(long long seq, const std::string& command, const json& arguments = json::object())
{
    return frame(json({{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", arguments}}).dump());
}

// trel-dap run on a file as its input; its messages, and what it wrote on
// standard error.
std::vector<json> runAdapter(const support::CScratchFolder& dir, const std::string& input, std::string& errors)
{
    dir.write("in", input);
    const std::string command = std::string("\"") + TREL_DAP_PROGRAM + "\" < \"" + dir.file("in") + "\" > \""
                                + dir.file("out") + "\" 2> \"" + dir.file("err") + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    errors = dir.read("err");
    const std::string bytes = dir.read("out");
    // What trel-dap sends may be larger than what it takes.
    CDapFrameReader reader(std::size_t(1) << 30);
    reader.feed(bytes.data(), bytes.size());
    reader.finish();
    SDapIncoming item;
    std::vector<json> messages;
    while (reader.next(item) && item.kind != SDapIncoming::End) {
        EXPECT_EQ(item.kind, SDapIncoming::Message) << "not DAP on standard output: " << item.error;
        if (item.kind == SDapIncoming::Message)
            messages.push_back(item.message);
    }
    return messages;
}

TEST(DapProgram, AnswersAStreamOfBadInputWithErrorsOnly)
{
    const support::CScratchFolder dir("trel-dap-stream");
    std::string input;
    input += frame(R"({"seq":1,"type":"request","command":"initialize","arguments":{"adapterID":"t"}})");
    input += "Content-Type: none\r\n\r\n";                                        // no length
    input += frame(R"({"seq":2,"type":"request","command":"threads"})");
    input += "Content-Length: 12\r\n\r\n{\"seq\":3,\"type\"";                      // too short
    input += frame("{not json}");                                                // bad JSON
    input += frame(R"({"seq":4,"type":"request","command":"fly"})");              // unknown
    input += frame(R"({"seq":5,"type":"request","command":"setBreakpoints","arguments":{}})");  // no source
    input += frame(R"({"seq":6,"type":"request","command":"disconnect"})");
    std::string errors;
    std::vector<std::string> seen;
    for (const json& m : runAdapter(dir, input, errors)) {
        if (m["type"] == "response")
            seen.push_back(std::to_string(m["request_seq"].get<long long>()) + (m["success"].get<bool>() ? "+" : "-"));
        else
            EXPECT_EQ(m["type"], "event");
    }
    // initialize, no length, threads, too short (bad JSON, then the rest
    // outside a message), bad JSON, unknown, no source, disconnect.
    EXPECT_EQ(seen, (std::vector<std::string>{"1+", "0-", "2+", "0-", "0-", "0-", "4-", "5-", "6+"}));
    EXPECT_NE(errors.find("Content-Length"), std::string::npos);
}

// A message nested 100 000 levels deep (200 KB).
std::string deeplyNested(long long seq)
{
    return frame(R"({"seq":)" + std::to_string(seq) + R"(,"type":"request","command":"evaluate","arguments":{"expression":)"
                 + std::string(100000, '[') + std::string(100000, ']') + "}}");
}

// A header that announces far more than a request may hold, and the bytes.
std::string oversized()
{
    const std::size_t size = CDapFrameReader::kMaxRequest * 3;
    return "Content-Length: " + std::to_string(size) + "\r\n\r\n" + std::string(size, ' ');
}

// One hostile piece of a session: its bytes, and the answer it gets (a
// framing error names no request: seq 0).
struct SHostile {
    const char* name;
    std::string bytes;
    long long requestSeq;
    bool success;
    const char* says;
};

const json kProject = TREL_SOURCE_DIR "/examples/project/example.info";
const json kCounter = TREL_SOURCE_DIR "/examples/hdl/counter.vhd";

// Before the launch, the session is set up to stop at the counter's call;
// each later piece comes while that run goes on or after its stop.
std::vector<SHostile> hostileSession(const std::string& workdir)
{
    return {
        {"initialize", request(1, "initialize", {{"adapterID", "t"}}), 1, true, ""},
        {"nested too deep before launch", deeplyNested(100), 0, false, "nested deeper than 100 levels"},
        {"too large before launch", oversized(), 0, false, "larger than the 1048576 bytes"},
        {"launch", request(2, "launch", {{"project", kProject}, {"design", "top"}, {"compile", true},
                                         {"simulator", "corvane"}, {"workdir", workdir}}),
         2, true, ""},
        {"setBreakpoints", request(3, "setBreakpoints", {{"source", {{"path", kCounter}}}, {"breakpoints", {{{"line", 27}}}}}),
         3, true, ""},
        {"configurationDone", request(4, "configurationDone"), 4, true, ""},
        {"nested too deep in the session", deeplyNested(101), 0, false, "nested deeper than 100 levels"},
        {"too large in the session", oversized(), 0, false, "larger than the 1048576 bytes"},
        {"stackTrace of an unknown thread", request(5, "stackTrace", {{"threadId", 7}}), 5, false, "no thread 7"},
        {"stackTrace of a thread named by a text", request(6, "stackTrace", {{"threadId", "1"}}), 6, false,
         "no thread \"1\""},
        {"next of an unknown thread", request(7, "next", {{"threadId", 2}}), 7, false, "no thread 2"},
        {"stepIn of an unknown thread", request(8, "stepIn", {{"threadId", 3}}), 8, false, "no thread 3"},
        {"stepOut of an unknown thread", request(9, "stepOut", {{"threadId", -1}}), 9, false, "no thread -1"},
        {"continue of an unknown thread", request(10, "continue", {{"threadId", 4}}), 10, false, "no thread 4"},
        {"pause of an unknown thread", request(11, "pause", {{"threadId", 5}}), 11, false, "no thread 5"},
        {"scopes of an unknown frame", request(12, "scopes", {{"frameId", 42}}), 12, false, "no frame 42"},
        {"evaluate in an unknown frame", request(13, "evaluate", {{"expression", "value"}, {"frameId", 42}}), 13, false,
         "no frame 42"},
        {"evaluate in frame 0", request(14, "evaluate", {{"expression", "value"}, {"frameId", 0}}), 14, false,
         "no frame 0"},
        // Still serving, and the stop is where it was.
        {"stackTrace of the thread", request(15, "stackTrace", {{"threadId", 1}}), 15, true, ""},
        {"scopes of its frame", request(16, "scopes", {{"frameId", 1}}), 16, true, ""},
        {"disconnect", request(17, "disconnect"), 17, true, ""},
    };
}

TEST(DapProgram, AnswersHostilePiecesBeforeALaunchAndInASessionAndServesOn)
{
    const support::CScratchFolder dir("trel-dap-hostile");
    const std::vector<SHostile> pieces = hostileSession(dir.path());
    // The input stays open, and the disconnect waits, until the rest is
    // answered: either would end the session at once.
    test::CAdapterClient client(dir.file("err"));
    std::size_t framingErrors = 0;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        ASSERT_TRUE(client.write(pieces[i].bytes)) << pieces[i].name;
        if (pieces[i].requestSeq == 0)
            ++framingErrors;
    }
    ASSERT_TRUE(client.responseTo(pieces[pieces.size() - 2].requestSeq)) << "no answer to the last request";
    ASSERT_TRUE(client.write(pieces.back().bytes));
    ASSERT_TRUE(client.responseTo(pieces.back().requestSeq)) << "no answer to disconnect";
    client.closeInput();
    int code = -1;
    ASSERT_TRUE(client.waitForExit(std::chrono::seconds(60), code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(client.garbage().empty()) << "not DAP on standard output: " << client.garbage().front();

    // Requests are answered by seq; framing errors, which name none, in
    // the order of their pieces.
    std::map<long long, json> answers;
    std::vector<json> framing;
    bool stopped = false;
    for (const json& m : client.messages()) {
        if (m["type"] == "event" && m["event"] == "stopped")
            stopped = m["body"]["reason"] == "breakpoint";
        if (m["type"] != "response")
            continue;
        const long long seq = m["request_seq"].get<long long>();
        if (seq == 0)
            framing.push_back(m);
        else
            EXPECT_TRUE(answers.emplace(seq, m).second) << "two answers to " << seq;
    }
    EXPECT_TRUE(stopped) << "the run did not stop at the breakpoint";
    ASSERT_EQ(framing.size(), framingErrors);
    std::size_t nextFraming = 0;
    for (const SHostile& p : pieces) {
        const json answer = p.requestSeq == 0 ? framing[nextFraming++] : answers[p.requestSeq];
        ASSERT_TRUE(answer.is_object()) << p.name << ": no response";
        EXPECT_EQ(answer["success"].get<bool>(), p.success) << p.name << ": " << answer.dump();
        if (!p.success) {
            EXPECT_NE(answer["message"].get<std::string>().find(p.says), std::string::npos)
                << p.name << ": " << answer.dump();
            EXPECT_LT(answer.dump().size(), 1000u) << p.name;
        }
    }
    // The frame asked for after the refusals is the stop's own.
    const json& frames = answers[15]["body"]["stackFrames"];
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0]["line"], 27);
}

} // namespace
} // namespace NHdl
