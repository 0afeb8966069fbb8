// The program trel-dap on a stream of good and bad input, as a client that
// went wrong would send it: standard output holds nothing but well-formed
// DAP messages, each bad piece answered with an error. POSIX only (a shell
// command line with redirections).

#include "dap/DapFraming.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace NHdl {
namespace {

using nlohmann::json;

TEST(DapProgram, AnswersAStreamOfBadInputWithErrorsOnly)
{
    const support::CScratchFolder dir("trel-dap-stream");
    auto frame = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    std::string input;
    input += frame(R"({"seq":1,"type":"request","command":"initialize","arguments":{"adapterID":"t"}})");
    input += "Content-Type: none\r\n\r\n";                                        // no length
    input += frame(R"({"seq":2,"type":"request","command":"threads"})");
    input += "Content-Length: 12\r\n\r\n{\"seq\":3,\"type\"";                      // too short
    input += frame("{not json}");                                                // bad JSON
    input += frame(R"({"seq":4,"type":"request","command":"fly"})");              // unknown
    input += frame(R"({"seq":5,"type":"request","command":"setBreakpoints","arguments":{}})");  // no source
    input += frame(R"({"seq":6,"type":"request","command":"disconnect"})");
    dir.write("in", input);
    const std::string command = std::string("\"") + TREL_DAP_PROGRAM + "\" < \"" + dir.file("in") + "\" > \""
                                + dir.file("out") + "\" 2> \"" + dir.file("err") + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = dir.read("out");
    CDapFrameReader reader;
    reader.feed(bytes.data(), bytes.size());
    reader.finish();
    SDapIncoming item;
    std::vector<json> responses;
    while (reader.next(item)) {
        if (item.kind == SDapIncoming::End)
            break;
        ASSERT_EQ(item.kind, SDapIncoming::Message) << "not DAP on standard output: " << item.error;
        if (item.message["type"] == "response")
            responses.push_back(item.message);
        else
            EXPECT_EQ(item.message["type"], "event");
    }
    std::vector<std::string> seen;
    for (const json& r : responses)
        seen.push_back(std::to_string(r["request_seq"].get<long long>()) + (r["success"].get<bool>() ? "+" : "-"));
    // initialize, no length, threads, too short (bad JSON, then the rest
    // outside a message), bad JSON, unknown, no source, disconnect.
    EXPECT_EQ(seen, (std::vector<std::string>{"1+", "0-", "2+", "0-", "0-", "0-", "4-", "5-", "6+"}));
    EXPECT_NE(dir.read("err").find("Content-Length"), std::string::npos);
}

} // namespace
} // namespace NHdl
