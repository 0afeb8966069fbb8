// Where a reply begins and ends in what the program printed, and what of
// it is kept: the reader fed chunk by chunk, as the pipe splits them.

#include "process/ReplyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NHdl::CReplyReader;
using NHdl::EReplyEnd;
using NHdl::SReadRules;

// Feeds a CReplyReader with chosen chunks and compares its state, the text it keeps and what its
// listener was told. No process or clock takes part, so a reply that would need a settle time is
// seen as the state doneIfQuiet instead of being waited for. Most tests go through readAll, which
// takes the chunks, notes the state and then finishes the reply; those that look at the state
// between chunks or report the program's end drive the reader themselves.
class CListener : public NHdl::IReplyListener {
public:
    // Joined over all calls, so the tests compare the bytes and not how the reader split them.
    // lines, in contrast, gets one entry per call.
    std::string unaskedText;
    std::vector<std::string> lines;
    std::string end;
    int chunks = 0;
    void unasked(std::string_view text) override { unaskedText.append(text); }
    void replyLine(std::string_view line) override { lines.emplace_back(line); }
    void chunkDone() override { ++chunks; }
    void replyEnd(std::string_view rest) override { end = std::string(rest); }
};

SReadRules rules(const std::string& echo = std::string())
{
    SReadRules r;
    r.prompt = "> ";
    r.echo = echo;
    return r;
}

struct SRead {
    CReplyReader::EState state;
    NHdl::SReply reply;
};

SRead readAll(const SReadRules& r, const std::vector<std::string>& chunks, CListener& listener,
              std::size_t limit = 1 << 20)
{
    CReplyReader reader(r, limit, &listener);
    for (const std::string& chunk : chunks)
        reader.take(chunk.data(), chunk.size());
    // Read before finish, which closes the reply whatever the state is. Rows that stop at more or
    // doneIfQuiet therefore still show the text kept so far. The false says that the program is
    // still running.
    const CReplyReader::EState state = reader.state();
    return SRead{state, reader.finish(false)};
}

TEST(ReplyReader, ThePromptEndsAReplyAtOnceOnlyAloneAtALineStartAsTheLastBytes)
{
    const struct Case {
        const char* name;
        std::vector<std::string> chunks;
        CReplyReader::EState state;
        std::string text;
    } cases[] = {
        {"at a line's start", {"abc\r\n> "}, CReplyReader::done, "abc\r\n> "},
        {"the reply is only the prompt", {"> "}, CReplyReader::done, "> "},
        {"split before its last character", {"abc\n>", " "}, CReplyReader::done, "abc\n> "},
        {"after a lone CR", {"50%\r> "}, CReplyReader::done, "50%\r> "},
        // The forms a design's output line can end with too.
        {"after other text on its line", {"done> "}, CReplyReader::doneIfQuiet, "done> "},
        {"followed by a line break", {"# ** Note: level > \r\n"}, CReplyReader::doneIfQuiet, "# ** Note: level > "},
        {"alone, followed by line breaks", {"x\n> \r\n\r\n"}, CReplyReader::doneIfQuiet, "x\n> \r\n"},
        // And when more comes, it was output.
        {"a lookalike, then the reply's end", {"# level > \r\n", "# done\r\n> "}, CReplyReader::done,
         "# level > \r\n# done\r\n> "},
        {"inside a chunk", {"a > b\n"}, CReplyReader::more, "a > b"},
        {"not yet", {"abc\r\n>"}, CReplyReader::more, "abc\r\n>"},
        {"more than 64 line breaks after it", {"x> " + std::string(65, '\n')}, CReplyReader::more,
         "x> " + std::string(64, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListener listener;
        const SRead read = readAll(rules(), c.chunks, listener);
        EXPECT_EQ(c.state, read.state);
        // finish takes one line break off the end and no more: the row with 65 of them keeps 64,
        // and "> \r\n\r\n" keeps one CR LF. A reply that ends with the prompt loses nothing.
        EXPECT_EQ(c.text, read.reply.text);
        // Holds for the rows in state more as well: the end does not tell whether a prompt was
        // seen, so the state has to be asked first.
        EXPECT_EQ(EReplyEnd::prompt, read.reply.end);
        EXPECT_EQ("", listener.unaskedText);
    }
}

TEST(ReplyReader, WhatComesBeforeTheEchoIsUnasked)
{
    const struct Case {
        const char* name;
        std::string echo;
        std::vector<std::string> chunks;
        CReplyReader::EState state;
        std::string unasked;
        std::string text;
    } cases[] = {
        {"nothing before it", "pwd", {"pwd\r\n# /w\r\n> "}, CReplyReader::done, "", "pwd\r\n# /w\r\n> "},
        {"a late line", "pwd", {"# late\r\npwd\r\n# /w\r\n> "}, CReplyReader::done, "# late\r\n", "pwd\r\n# /w\r\n> "},
        // The late prompt has no line break, so the echo follows it on its
        // line.
        {"a late line and a second prompt", "pwd", {"# late\r\n> pwd\r\n# /w\r\n> "}, CReplyReader::done,
         "# late\r\n> ", "pwd\r\n# /w\r\n> "},
        {"prompts and blanks before the echo", "bd 1", {"> > \tbd 1 \r\n> "}, CReplyReader::done, "> > \t",
         "bd 1 \r\n> "},
        {"the echo split over chunks", "echo $Now", {"# la", "te\r\nech", "o $Now\r\n# 5 ns 0\r\n", "> "},
         CReplyReader::done, "# late\r\n", "echo $Now\r\n# 5 ns 0\r\n> "},
        // A prompt before the echo is a late one when the echo follows...
        {"a second prompt, then the echo", "pwd", {"# late\r\n> ", "pwd\r\n# /w\r\n> "}, CReplyReader::done,
         "# late\r\n> ", "pwd\r\n# /w\r\n> "},
        // ...and when nothing follows, no echo came: the reply is what was
        // read (after the settle time), and nothing hangs.
        {"no echo at all", "pwd", {"# /w\r\n> "}, CReplyReader::doneIfQuiet, "", "# /w\r\n> "},
        {"a line that only holds the command", "pwd", {"xpwd\r\npwd\r\n> "}, CReplyReader::done, "xpwd\r\n",
         "pwd\r\n> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListener listener;
        const SRead read = readAll(rules(c.echo), c.chunks, listener);
        EXPECT_EQ(c.state, read.state);
        // In each row the unasked part and the reply together are exactly the bytes fed, so
        // nothing is lost or told twice where the two are split.
        EXPECT_EQ(c.unasked, listener.unaskedText);
        EXPECT_EQ(c.text, read.reply.text);
    }
}

TEST(ReplyReader, MoreThanTheHoldBeforeTheEchoGoesOutAsUnasked)
{
    CListener listener;
    const std::string line(1000, 'n');
    std::vector<std::string> chunks;
    std::string all;
    // The bound is inclusive and each line has 1001 bytes with its break, so the total passes the
    // hold whatever its value. A hold of 5000 would give 6 lines, 6006 bytes.
    for (std::size_t i = 0; i <= CReplyReader::kPreEchoHoldBytes / 1000; ++i) {
        chunks.push_back(line + "\n");
        all += line + "\n";
    }
    chunks.push_back("pwd\n# /w\n> ");
    const SRead read = readAll(rules("pwd"), chunks, listener);
    EXPECT_EQ(all, listener.unaskedText);
    // Giving up held bytes does not end the search for the echo: the reply still starts at it.
    EXPECT_EQ("pwd\n# /w\n> ", read.reply.text);
}

TEST(ReplyReader, AStreamedReplyGoesOutLineByLineAndKeepsWhatItsParserReads)
{
    SReadRules r = rules("run");
    r.stream = true;
    // The kept head reaches to the line that holds these texts. The "Stopped at" line below has
    // both, while flood lines such as "# 17" have neither.
    r.keepMarkers = {"# Stopped at ", " line "};
    CListener listener;
    std::vector<std::string> chunks = {"run\r\n# a\r\n# Breakpoint 1 hit\r\n# Stopped at /w/t.vhd line 3\r\n"};
    std::string flood;
    for (int i = 0; i < 20000; ++i)
        flood += "# " + std::to_string(i) + "\r\n";
    // In pieces that split lines and CR LF.
    for (std::size_t at = 0; at < flood.size(); at += 4093)
        chunks.push_back(flood.substr(at, 4093));
    // The CR and its LF come in different chunks; the line must still arrive once and without the
    // CR.
    chunks.push_back("# last\r");
    chunks.push_back("\n> ");
    const SRead read = readAll(r, chunks, listener);
    EXPECT_EQ(CReplyReader::done, read.state);
    ASSERT_EQ(4u + 20000u + 1u, listener.lines.size());
    EXPECT_EQ("run", listener.lines[0]);
    EXPECT_EQ("# Stopped at /w/t.vhd line 3", listener.lines[3]);
    EXPECT_EQ("# 19999", listener.lines[4 + 19999]);
    EXPECT_EQ("# last", listener.lines.back());
    // The prompt is no line of output, so it comes through replyEnd and not through replyLine.
    EXPECT_EQ("> ", listener.end);
    // The echo, the lines up to the report, and the tail.
    const std::string& kept = read.reply.text;
    EXPECT_EQ(0u, kept.find("run\r\n# a\r\n# Breakpoint 1 hit\r\n# Stopped at /w/t.vhd line 3\r\n"));
    // The kept text is bounded by the tail size, not by the length of the run. The 200 spare bytes
    // leave room for the head, which has 60 bytes with its line breaks.
    EXPECT_GE(CReplyReader::kStreamTailBytes * 2 + 200, kept.size());
    EXPECT_EQ(std::string::npos, kept.find("\r\n# 10\r\n"));
    // Found exactly its own length before the end, so the kept text ends with it.
    EXPECT_EQ(kept.size() - std::string("# 19999\r\n# last\r\n> ").size(), kept.find("# 19999\r\n# last\r\n> "));
}

TEST(ReplyReader, AStreamedLineThatMayBeThePromptWaitsForWhatFollows)
{
    SReadRules r = rules();
    r.stream = true;
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        CReplyReader::EState state;
        std::vector<std::string> lines;
        std::string end;
    } cases[] = {
        {"output after it", {"running\r\n# level > \r\n", "# more\r\n> "}, CReplyReader::done,
         {"running", "# level > ", "# more"}, "> "},
        {"nothing after it", {"running\r\n# level > \r\n"}, CReplyReader::doneIfQuiet, {"running"},
         "# level > \r\n"},
        {"a line without end, in pieces", {std::string(CReplyReader::kStreamLineBytes + 10, 'y'), "\n> "},
         CReplyReader::done, {std::string(CReplyReader::kStreamLineBytes, 'y'), std::string(10, 'y')}, "> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListener listener;
        const SRead read = readAll(r, c.chunks, listener);
        EXPECT_EQ(c.state, read.state);
        // A line that ends like a prompt is held back. Output after it releases it as a line;
        // otherwise it is left for replyEnd, line break included. A line without a break goes out
        // in pieces of at most kStreamLineBytes, so ten bytes too many make a second entry.
        EXPECT_EQ(c.lines, listener.lines);
        EXPECT_EQ(c.end, listener.end);
    }
}

TEST(ReplyReader, TheSecondStopMarkerEndsTheReplyAtTheEndOfItsLine)
{
    SReadRules r = rules();
    r.secondStopMarker = "Error loading design";
    CListener listener;
    CReplyReader reader(r, 1 << 20, &listener);
    // The marker is split between the first two chunks and the CR LF after its line between the
    // last two, so neither can be found within one chunk.
    const std::string chunks[] = {"# ** Error: Error load", "ing design, see above\r", "\n# later\r\n"};
    for (const std::string& chunk : chunks)
        reader.take(chunk.data(), chunk.size());
    // The marker alone does not give done: the prompt is still to come, and bytes left unread
    // would run into the next reply.
    EXPECT_EQ(CReplyReader::doneIfQuiet, reader.state());
    reader.take("> ", 2);
    EXPECT_EQ(CReplyReader::done, reader.state());
    const NHdl::SReply reply = reader.finish(false);
    EXPECT_EQ(EReplyEnd::secondMarker, reply.end);
    EXPECT_EQ("# ** Error: Error loading design, see above", reply.text);
    // What followed is kept apart from the text, prompt included. The line break after the
    // marker's line is in neither of the two.
    EXPECT_EQ("# later\r\n> ", reply.trailing);

    // Without the marker asked for, the words are output like any other.
    CListener other;
    const SRead read = readAll(rules(), {"# Error loading design\r\n# more\r\n> "}, other);
    EXPECT_EQ(EReplyEnd::prompt, read.reply.end);
    EXPECT_EQ("# Error loading design\r\n# more\r\n> ", read.reply.text);
}

TEST(ReplyReader, NulBytesAreDroppedAndTheProgramsEndIsTold)
{
    CListener listener;
    CReplyReader reader(rules("pwd"), 1 << 20, &listener);
    // The length is given because the literal holds NULs. Two of the 11 bytes go, one of them
    // inside the echo, which must still be recognised as pwd.
    const std::string chunk("pw\0d\r\n# /\0w", 11);
    reader.take(chunk.data(), chunk.size());
    EXPECT_EQ(CReplyReader::more, reader.state());
    // The true reports that the program has ended, so what was read so far becomes the reply
    // although no prompt came.
    const NHdl::SReply reply = reader.finish(true);
    EXPECT_EQ(EReplyEnd::programEnded, reply.end);
    EXPECT_EQ("pwd\r\n# /w", reply.text);
}

} // namespace
