// The base protocol of trel-dap: whole messages out of bytes that come in
// pieces of any size, and one error item for each thing it cannot take,
// after which it reads on.

#include "apps/dap/DapFraming.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace NHdl {
namespace {

std::string frame(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

const std::string kOne = R"({"seq":1,"type":"request","command":"threads"})";
const std::string kTwo = R"({"seq":2,"type":"request","command":"threads"})";

// What came out: "m<seq>" for a message, "e:<text>" for an error, "end".
std::vector<std::string> readAll(const std::string& input, std::size_t piece)
{
    CDapFrameReader reader;
    std::vector<std::string> out;
    auto drain = [&]() {
        SDapIncoming item;
        while (reader.next(item)) {
            if (item.kind == SDapIncoming::Message)
                out.push_back("m" + item.message.value("seq", nlohmann::json(-1)).dump());
            else if (item.kind == SDapIncoming::Error)
                out.push_back("e:" + item.error);
            else
                out.push_back("end");
        }
    };
    for (std::size_t at = 0; at < input.size(); at += piece) {
        reader.feed(input.data() + at, std::min(piece, input.size() - at));
        drain();
    }
    reader.finish();
    drain();
    return out;
}

struct SCase {
    const char* name;
    std::string input;
    // Each expected item: "m<seq>", "end", or "e:" and a part of the error text.
    std::vector<std::string> expected;
    friend void PrintTo(const SCase& c, std::ostream* os) { *os << c.name; }
};

class DapFraming : public testing::TestWithParam<SCase> {};

TEST_P(DapFraming, ReadsWholeMessagesAndReportsEachBadOne)
{
    const SCase& c = GetParam();
    // Whole, and in pieces of several sizes (around the header limit too):
    // where the pieces end must not matter.
    const std::size_t limit = CDapFrameReader::kMaxHeader;
    for (std::size_t piece : {c.input.size() + 1, std::size_t(1), std::size_t(2), std::size_t(7), limit - 1, limit,
                              limit + 3}) {
        const std::vector<std::string> got = readAll(c.input, piece);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name << " in pieces of " << piece << ": "
                                                 << testing::PrintToString(got);
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.expected[i].compare(0, 2, "e:") == 0)
                EXPECT_NE(got[i].find(c.expected[i].substr(2)), std::string::npos)
                    << c.name << " item " << i << ": " << got[i];
            else
                EXPECT_EQ(got[i], c.expected[i]) << c.name << " item " << i;
        }
    }
}

// A request whose arguments nest `depth` levels below the message itself.
std::string nested(std::size_t depth)
{
    return R"({"seq":1,"type":"request","command":"threads","arguments":)" + std::string(depth, '[') + std::string(depth, ']')
           + "}";
}

// A header block of exactly `size` bytes, blank line included, for kOne.
std::string headerOf(std::size_t size)
{
    std::string head = "Content-Length: " + std::to_string(kOne.size()) + "\r\nX-Padding: ";
    head += std::string(size - head.size() - 4, 'p');
    return head + "\r\n\r\n";
}

const std::string kUmlaut = "{\"seq\":3,\"type\":\"request\",\"command\":\"evaluate\",\"arguments\":{\"expression\":\"\xc3\xbc\"}}";

INSTANTIATE_TEST_SUITE_P(
    Cases, DapFraming,
    testing::Values(
        SCase{"one message", frame(kOne), {"m1", "end"}},
        SCase{"two in a row", frame(kOne) + frame(kTwo), {"m1", "m2", "end"}},
        // The length counts bytes: a two-byte character is two.
        SCase{"multibyte body", frame(kUmlaut) + frame(kTwo), {"m3", "m2", "end"}},
        SCase{"other headers, any case", "content-type: application/json\r\nCONTENT-LENGTH:  " +
                                             std::to_string(kOne.size()) + "\r\n\r\n" + kOne,
              {"m1", "end"}},
        SCase{"blank lines between", frame(kOne) + "\r\n\r\n" + frame(kTwo), {"m1", "m2", "end"}},
        SCase{"no header", "Content-Type: text/plain\r\n\r\n" + frame(kTwo),
              {"e:without a Content-Length", "m2", "end"}},
        SCase{"header line without colon", "garbage\r\n\r\n" + frame(kTwo), {"e:without a colon", "m2", "end"}},
        SCase{"length no number", "Content-Length: ten\r\n\r\n" + frame(kTwo), {"e:no number", "m2", "end"}},
        SCase{"length negative", "Content-Length: -5\r\n\r\n" + frame(kTwo), {"e:no number", "m2", "end"}},
        // Refused by its header; its body is skipped unread, and the next
        // message is read.
        SCase{"length beyond the limit", "Content-Length: " + std::to_string(CDapFrameReader::kMaxRequest + 1) +
                                             "\r\n\r\n" + std::string(CDapFrameReader::kMaxRequest + 1, 'x') +
                                             frame(kTwo),
              {"e:larger than the 1048576 bytes", "m2", "end"}},
        SCase{"length past any size", "Content-Length: 99999999999999999999999999\r\n\r\n" + frame(kTwo),
              {"e:larger than", "end"}},
        // 100 000 levels: refused before it is parsed or copied.
        SCase{"nested far too deep", frame(nested(100000)) + frame(kTwo), {"e:nested deeper than 100", "m2", "end"}},
        SCase{"nested one level too deep", frame(nested(CDapFrameReader::kMaxDepth)) + frame(kTwo),
              {"e:nested deeper", "m2", "end"}},
        SCase{"nested to the limit", frame(nested(CDapFrameReader::kMaxDepth - 1)), {"m1", "end"}},
        SCase{"brackets inside strings", frame(R"({"seq":1,"x":"[[[[\"{{{{)" + std::string(500, '[') + "\"}"),
              {"m1", "end"}},
        SCase{"header block at the limit", headerOf(CDapFrameReader::kMaxHeader) + kOne + frame(kTwo),
              {"m1", "m2", "end"}},
        // Refused up to its blank line; the body left behind is no header.
        SCase{"header block one byte over", headerOf(CDapFrameReader::kMaxHeader + 1) + kOne + frame(kTwo),
              {"e:longer than", "e:outside any message", "m2", "end"}},
        // Too short: the cut body is no JSON, its rest is reported, and the
        // next message is read as it should be.
        SCase{"length too short", "Content-Length: 10\r\n\r\n" + kOne + frame(kTwo),
              {"e:no valid JSON", "e:outside any message", "m2", "end"}},
        // Too long at the end of the input: the message was cut short.
        SCase{"length too long", "Content-Length: 500\r\n\r\n" + kOne, {"e:ended inside a message", "end"}},
        SCase{"header cut short", "Content-Len", {"e:ended inside a header", "end"}},
        SCase{"bad JSON", frame("{\"seq\":1,") + frame(kTwo), {"e:no valid JSON", "m2", "end"}},
        SCase{"JSON but no object", frame("[1,2]") + frame(kTwo), {"e:a JSON object", "m2", "end"}},
        SCase{"invalid UTF-8 in a string", frame("{\"seq\":1,\"x\":\"\xff\xfe\"}") + frame(kTwo),
              {"e:no valid JSON", "m2", "end"}},
        SCase{"endless header", std::string(CDapFrameReader::kMaxHeader + 1, 'x'), {"e:longer than", "end"}},
        SCase{"endless header, then a message", std::string(3 * CDapFrameReader::kMaxHeader, 'x') + "\r\n\r\n" +
                                                     frame(kTwo),
              {"e:longer than", "m2", "end"}},
        SCase{"nothing", "", {"end"}}),
    [](const testing::TestParamInfo<SCase>& info) { return test::caseName(info.param.name); });

TEST(DapFrame, CountsBytesAndReplacesInvalidUtf8)
{
    // A simulator's text in Latin-1 and a cut multibyte sequence.
    const nlohmann::json message = {{"output", std::string("M\xfcller \xe2\x82 ok \xc3\xbc")}};
    const std::string out = dapFrame(message);
    const std::size_t split = out.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    const std::string body = out.substr(split + 4);
    EXPECT_EQ(out.substr(0, split), "Content-Length: " + std::to_string(body.size()));
    const std::string text = nlohmann::json::parse(body)["output"].get<std::string>();
    EXPECT_EQ(text, "M\xef\xbf\xbdller \xef\xbf\xbd ok \xc3\xbc");
    EXPECT_EQ(dapValidUtf8("a\xc0\xafz"), "a\xef\xbf\xbd\xef\xbf\xbdz");
    EXPECT_EQ(dapValidUtf8("plain"), "plain");
}

TEST(DapFrame, WhatGoesOutIsReadBackWhole)
{
    CDapFrameReader reader;
    const std::string out = dapFrame({{"seq", 7}, {"type", "event"}, {"event", "output"},
                                      {"body", {{"output", "line\r\nwith Content-Length: 3\r\n\r\n{}"}}}});
    reader.feed(out.data(), out.size());
    SDapIncoming item;
    ASSERT_TRUE(reader.next(item));
    ASSERT_EQ(item.kind, SDapIncoming::Message);
    EXPECT_EQ(item.message["seq"], 7);
    EXPECT_EQ(item.message["body"]["output"], "line\r\nwith Content-Length: 3\r\n\r\n{}");
    EXPECT_FALSE(reader.next(item));
}

TEST(DapQuoted, CutsALongTextWhereACharacterStartsAndSaysHowLongItWas)
{
    EXPECT_EQ(dapQuoted("short"), "short");
    EXPECT_EQ(dapQuoted(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(dapQuoted(std::string(81, 'a')), std::string(80, 'a') + "... (81 bytes)");
    // "\xc3\xbc" across the cut: the whole character goes.
    EXPECT_EQ(dapQuoted("abc\xc3\xbc" + std::string(10, 'z'), 4), "abc... (15 bytes)");
    EXPECT_EQ(dapQuoted(std::string(1 << 20, 'q')).size(), 80 + std::string("... (1048576 bytes)").size());
}

} // namespace
} // namespace NHdl
