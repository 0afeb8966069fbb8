// trel-dap's request handling before and without a simulator: every
// malformed or unanswerable message gets an error response naming its
// request, and the adapter goes on answering.

#include "apps/dap/DapAdapter.h"
#include "apps/dap/DapQueue.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NHdl {
namespace {

using nlohmann::json;

// Feeds items straight into the adapter's handle() on the test's thread and keeps what it sends,
// in order. run() is not called, so a test can look at `sent` as soon as request() or error()
// returns.
class CRecordingAdapter {
public:
    // The callback writes into `sent` through `this`, so the object must stay where it was built
    // while the adapter can send.
    CRecordingAdapter() : adapter_(options(), queue_, [this](const json& m) { sent.push_back(m); }) {}

    void request(const json& message)
    {
        // The kind keeps its default, which stands for a message; error() has to set it.
        SDapIncoming item;
        item.message = message;
        adapter_.handle(item);
    }
    // Stands in for the frame reader when it met bytes it could not take: the item carries a text
    // and no message.
    void error(const std::string& text)
    {
        SDapIncoming item;
        item.kind = SDapIncoming::Error;
        item.error = text;
        adapter_.handle(item);
    }
    // Leaves out events such as console output, so tests can count answers alone. The result is a
    // copy and does not grow with later requests.
    std::vector<json> responses() const
    {
        std::vector<json> out;
        for (const json& m : sent) {
            // On a const json, operator[] requires the key to exist, so this relies on every sent
            // message having a "type".
            if (m["type"] == "response")
                out.push_back(m);
        }
        return out;
    }
    CDapAdapter& adapter() { return adapter_; }

    // Declared ahead of the adapter, so it is built before the adapter and destroyed after it, and
    // the callback has a live vector throughout.
    std::vector<json> sent;

private:
    // What ${TREL_BUILD} of the example project stands for; nothing is
    // started from it here.
    static SDapOptions options()
    {
        SDapOptions o;
        o.buildDir = "/nonexistent/build";
        return o;
    }

    // Must stay above adapter_: members are built in the order of declaration, and the adapter's
    // constructor is given this queue.
    CDapQueue queue_;
    CDapAdapter adapter_;
};

struct SBadRequest {
    const char* name;
    json message;
    // 0 where the request has no usable number, be it missing or a text such as "4".
    long long requestSeq;  // the seq the error response is to name
    // Empty where the request has no command text; a long one is expected in its shortened form.
    std::string command;   // and its command
    std::string says;      // a part of its message
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
    // contents, which reach a megabyte in some rows.
    friend void PrintTo(const SBadRequest& c, std::ostream* os) { *os << c.name; }
};

class DapBadRequest : public testing::TestWithParam<SBadRequest> {};

// Each row gets a fresh adapter, sends its one bad message and then a good initialize. The second
// answer shows that the first message neither ended the adapter nor left it unable to answer.
TEST_P(DapBadRequest, IsAnsweredWithAnErrorAndTheAdapterGoesOn)
{
    const SBadRequest& c = GetParam();
    CRecordingAdapter a;
    a.request(c.message);
    std::vector<json> responses = a.responses();
    // ASSERT and not EXPECT, because the next line indexes the vector and must not run when it is
    // empty.
    ASSERT_EQ(responses.size(), 1u) << c.name;
    const json& r = responses[0];
    EXPECT_FALSE(r["success"].get<bool>()) << c.name;
    EXPECT_EQ(r["request_seq"].get<long long>(), c.requestSeq) << c.name;
    EXPECT_EQ(r["command"].get<std::string>(), c.command) << c.name;
    // Only a part of the text is compared, so the rest of the wording may change without touching
    // the table.
    EXPECT_NE(r["message"].get<std::string>().find(c.says), std::string::npos) << c.name << ": " << r.dump();
    EXPECT_TRUE(r.contains("seq"));
    // Whatever the client sent, what is echoed stays short.
    EXPECT_LT(r.dump().size(), 2500u) << c.name;

    // Still answering.
    a.request({{"seq", 100}, {"type", "request"}, {"command", "initialize"}, {"arguments", {{"adapterID", "t"}}}});
    // This replaces the elements that `r` refers to, so `r` must not be used from here on.
    responses = a.responses();
    // The count includes the first answer: the bad message got exactly one, and so did initialize.
    ASSERT_EQ(responses.size(), 2u) << c.name;
    EXPECT_TRUE(responses[1]["success"].get<bool>()) << c.name;
    EXPECT_EQ(responses[1]["request_seq"], 100);
    EXPECT_FALSE(a.adapter().done());
}

// Leaves "arguments" out when none are given, since a default json is null. An empty object is not
// null and is sent: request(13, "scopes") has no arguments at all, while request(12, "variables",
// json::object()) has empty ones.
json request(long long seq, const std::string& command, const json& arguments = json())
{
    json m = {{"seq", seq}, {"type", "request"}, {"command", command}};
    if (!arguments.is_null())
        m["arguments"] = arguments;
    return m;
}

// The rows run from broken envelopes over wrong arguments to requests that need a launch, and end
// mostly with oversized texts. For those, 1 << 20 characters must come back as the first 80 and
// "... (1048576 bytes)". A row's name becomes its test name through caseName(), so "no type" runs
// as no_type, and two names must not become equal that way, as GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, DapBadRequest,
    testing::Values(
        SBadRequest{"no type", {{"seq", 4}, {"command", "threads"}}, 4, "threads", "\"type\""},
        SBadRequest{"unknown type", {{"seq", 4}, {"type", "chat"}}, 4, "", "unknown message type"},
        SBadRequest{"no seq", {{"type", "request"}, {"command", "threads"}}, 0, "threads", "\"seq\""},
        SBadRequest{"seq a text", {{"seq", "4"}, {"type", "request"}, {"command", "threads"}}, 0, "threads", "\"seq\""},
        SBadRequest{"no command", {{"seq", 5}, {"type", "request"}}, 5, "", "\"command\""},
        SBadRequest{"command no text", {{"seq", 5}, {"type", "request"}, {"command", 17}}, 5, "", "\"command\""},
        SBadRequest{"unknown command", request(6, "reverseTime"), 6, "reverseTime", "unknown request 'reverseTime'"},
        SBadRequest{"arguments no object", request(7, "launch", json::array({1})), 7, "launch", "no JSON object"},
        SBadRequest{"launch without project", request(8, "launch", json::object()), 8, "launch", "\"project\""},
        SBadRequest{"launch project a number", request(8, "launch", {{"project", 5}}), 8, "launch", "\"project\""},
        SBadRequest{"launch missing project file", request(8, "launch", {{"project", "/nonexistent/p.info"}}), 8,
                    "launch", "/nonexistent/p.info"},
        SBadRequest{"launch unknown design",
                    request(8, "launch", {{"project", TREL_SOURCE_DIR "/examples/project/example.info"}, {"design", "nope"}}),
                    8, "launch", "no design 'nope' in the project (designs: top, tb_blink)"},
        SBadRequest{"launch unknown simulator",
                    request(8, "launch", {{"project", TREL_SOURCE_DIR "/examples/project/example.info"}, {"simulator", "vcs"}}),
                    8, "launch", "\"simulator\" is \"corvane\" (0) or \"shell\" (1), not \"vcs\""},
        SBadRequest{"launch workdir a number",
                    request(8, "launch", {{"project", TREL_SOURCE_DIR "/examples/project/example.info"}, {"workdir", 3}}),
                    8, "launch", "bad arguments"},
        SBadRequest{"setBreakpoints line missing",
                    request(9, "setBreakpoints", {{"source", {{"path", "/x.vhd"}}}, {"breakpoints", json::array({json::object()})}}),
                    9, "setBreakpoints", "bad arguments"},
        SBadRequest{"setBreakpoints without source", request(9, "setBreakpoints", {{"breakpoints", json::array()}}), 9,
                    "setBreakpoints", "source.path"},
        SBadRequest{"setBreakpoints path a number", request(9, "setBreakpoints", {{"source", {{"path", 3}}}}), 9,
                    "setBreakpoints", "source.path"},
        SBadRequest{"evaluate without expression", request(10, "evaluate", {{"context", "watch"}}), 10, "evaluate",
                    "expression"},
        SBadRequest{"runFor without time", request(11, "runFor", json::object()), 11, "runFor", "time"},
        SBadRequest{"runFor time a number", request(11, "runFor", {{"time", 20}}), 11, "runFor", "time"},
        SBadRequest{"variables without reference", request(12, "variables", json::object()), 12, "variables",
                    "variablesReference"},
        SBadRequest{"scopes without frame", request(13, "scopes"), 13, "scopes", "frameId"},
        SBadRequest{"stackTrace before launch", request(14, "stackTrace", {{"threadId", 1}}), 14, "stackTrace",
                    "launch first"},
        SBadRequest{"next before launch", request(15, "next", {{"threadId", 1}}), 15, "next", "launch first"},
        SBadRequest{"configurationDone before launch", request(16, "configurationDone"), 16, "configurationDone",
                    "launch first"},
        SBadRequest{"repl command before launch", request(17, "evaluate", {{"expression", ":run 20 ns"}}), 17,
                    "evaluate", "launch first"},
        // A client's texts are quoted cut short.
        SBadRequest{"unknown command of a megabyte", request(19, std::string(1 << 20, 'x')), 19,
                    std::string(80, 'x') + "... (1048576 bytes)", "unknown request '" + std::string(80, 'x') + "... (1048576 bytes)'"},
        SBadRequest{"arguments no object, long command", request(19, std::string(5000, 'y'), json::array()), 19,
                    std::string(80, 'y') + "... (5000 bytes)", "are no JSON object"},
        SBadRequest{"unknown type of a megabyte", {{"seq", 20}, {"type", std::string(1 << 20, 't')}}, 20, "",
                    "unknown message type \"ttt"},
        SBadRequest{"launch unknown design of a megabyte",
                    request(21, "launch", {{"project", TREL_SOURCE_DIR "/examples/project/example.info"},
                                           {"design", std::string(1 << 20, 'd')}}),
                    21, "launch", "no design '" + std::string(80, 'd') + "... (1048576 bytes)' in the project"},
        SBadRequest{"launch simulator a long list",
                    request(22, "launch", {{"project", TREL_SOURCE_DIR "/examples/project/example.info"},
                                           {"simulator", json(std::vector<int>(100000, 7))}}),
                    22, "launch", "not [7,7,7"},
        SBadRequest{"initialize arguments of the wrong type",
                    request(18, "initialize", {{"supportsProgressReporting", "yes"}}), 18, "initialize",
                    "bad arguments"}),
    [](const testing::TestParamInfo<SBadRequest>& info) { return test::caseName(info.param.name); });

// One framing error gives two messages in a fixed order: first an output event for the console,
// then a failed response. Both are looked up by index, so the size is asserted first.
TEST(DapAdapter, AFramingErrorIsAnsweredAndSaidOnTheConsole)
{
    CRecordingAdapter a;
    a.error("a message without a Content-Length header: 'x'");
    ASSERT_EQ(a.sent.size(), 2u);
    EXPECT_EQ(a.sent[0]["event"], "output");
    EXPECT_EQ(a.sent[0]["body"]["category"], "stderr");
    EXPECT_EQ(a.sent[1]["type"], "response");
    EXPECT_FALSE(a.sent[1]["success"].get<bool>());
    EXPECT_NE(a.sent[1]["message"].get<std::string>().find("Content-Length"), std::string::npos);
}

// Looks at `sent` and not at responses(), so an event sent in reply would fail the test too. A
// type that is neither of these nor a request does get an error, as the row "unknown type" shows.
TEST(DapAdapter, AnswersOfTheClientAndEventsNeedNoAnswer)
{
    CRecordingAdapter a;
    a.request({{"seq", 3}, {"type", "response"}, {"request_seq", 1}, {"success", true}, {"command", "runInTerminal"}});
    a.request({{"seq", 4}, {"type", "event"}, {"event", "x"}});
    EXPECT_TRUE(a.sent.empty());
}

TEST(DapAdapter, InitializeTellsWhatItOffersAndNumbersItsMessages)
{
    CRecordingAdapter a;
    a.request(request(1, "initialize", {{"adapterID", "trel"}, {"supportsProgressReporting", true}}));
    a.request(request(2, "threads"));
    // Two messages for two requests: initialize brings no event of its own at this point, before
    // any launch.
    ASSERT_EQ(a.sent.size(), 2u);
    const json& caps = a.sent[0]["body"];
    EXPECT_TRUE(caps["supportsConfigurationDoneRequest"].get<bool>());
    EXPECT_TRUE(caps["supportsTerminateRequest"].get<bool>());
    EXPECT_TRUE(caps["supportsEvaluateForHovers"].get<bool>());
    // What is not offered must be present as false and not left out, since the const lookup needs
    // the key.
    EXPECT_FALSE(caps["supportsSetVariable"].get<bool>());
    EXPECT_FALSE(caps["supportsConditionalBreakpoints"].get<bool>());
    // Numbers must rise from message to message; the test does not fix where they start or how far
    // apart they are.
    EXPECT_LT(a.sent[0]["seq"].get<long long>(), a.sent[1]["seq"].get<long long>());
    // The list of threads is answered even without a launch, and holds one thread.
    EXPECT_EQ(a.sent[1]["body"]["threads"].size(), 1u);
}

TEST(DapAdapter, AClientThatIsGoneEndsTheLoopAsTheEndOfItsInputWould)
{
    // The outlet says the client is gone (it stopped reading, or closed
    // its end): the loop ends without an item from the client.
    CDapQueue queue;
    std::vector<json> sent;
    SDapOutlet outlet;
    // False is the sign that the client is gone. Nothing is put into the queue and no other thread
    // runs, so this is what lets run() return; if the adapter ignored it, the test would hang
    // instead of failing.
    outlet.drain = [] { return false; };
    outlet.whyGone = [] { return std::string("the client has not read 33554433 bytes of its output"); };
    CDapAdapter adapter(SDapOptions(), queue, [&](const json& m) { sent.push_back(m); }, outlet);
    adapter.run();
    EXPECT_TRUE(adapter.done());
    // The state is checked beside done(), so the loop must end as a disconnect and not just stop.
    EXPECT_EQ(adapter.state(), EDapState::Disconnected);
}

// Nothing was launched, so there is no simulator to end: the request is answered with success, and
// done() is true as soon as handle() returns.
TEST(DapAdapter, DisconnectWithoutASessionEndsTheLoop)
{
    CRecordingAdapter a;
    a.request(request(1, "disconnect"));
    ASSERT_EQ(a.responses().size(), 1u);
    EXPECT_TRUE(a.responses()[0]["success"].get<bool>());
    EXPECT_TRUE(a.adapter().done());
}


} // namespace
} // namespace NHdl
