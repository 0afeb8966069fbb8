// The scripted peer itself: the script features other tests rely on.

#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedPeer.h"

#include "process/ChildProcess.h"

#include <gtest/gtest.h>

using NHdl::CChildProcess;
using NHdl::support::CScriptedPeer;

namespace {

// The doubled backslashes leave escapes such as \x20 and \t in the script for the peer to decode.
// The prompt's final space has to be written that way to be seen at the end of a line.
const char* const kScript =
    "prompt shl>\\x20\n"
    "start\n  print hello\\tworld\\r\\n\nend\n"
    "on first\n  once\n  print one\\n\nend\n"
    "on first\n  print again\\n\nend\n"
    "match ^set ([a-z]+) ([0-9]+)$\n  echo\nend\n"
    "on escapes\n  print \\x41\\\\\\x7e\\n\nend\n"
    "on many\n  repeat 3 ab\nend\n"
    "on bye\n  print leaving\\n\n  exit 7\n  print never\nend\n"
    "default\n  print ?\\n\nend\n";

TEST(ScriptedPeer, AnswersByTheScript)
{
    CScriptedPeer files;
    CChildProcess child;
    ASSERT_TRUE(child.start(CScriptedPeer::program(), files.script(kScript), std::string()));
    // The start block's text comes before the first prompt. Reading both leaves the stream just
    // behind a prompt, so every later reply starts clean.
    EXPECT_EQ("hello\tworld\r\nshl> ", child.readUntil("shl> ").text);
    struct Case {
        const char* command;
        const char* reply;
    } cases[] = {
        {"first", "one\nshl> "},
        {"first", "again\nshl> "},          // once: the next block takes over
        {"set abc 12", "set abc 12\nshl> "},  // regex, whole line
        {"set abc 12x", "?\nshl> "},         // no whole-line match: default
        {"escapes", "A\\~\nshl> "},
        {"many", "abababshl> "},
        {"first ", "?\nshl> "},              // exact means exact
    };
    // All rows talk to the same child and their order matters: the second "first" gets "again"
    // only because the row before it used up the block marked once.
    for (const Case& c : cases) {
        child.write(std::string(c.command) + "\n");
        EXPECT_EQ(c.reply, child.readUntil("shl> ").text) << c.command;
    }
    child.write("bye\n");
    // No prompt comes after exit, so the read ends with the process. It also shows that the print
    // after exit is not carried out.
    EXPECT_EQ("leaving", child.readUntil("shl> ").text);
    EXPECT_FALSE(child.isRunning());
    // The transcript has one line per command received, the trailing space of "first " included,
    // and the last command is there although the peer exited on it.
    EXPECT_EQ("first\nfirst\nset abc 12\nset abc 12x\nescapes\nmany\nfirst \nbye\n", files.transcript());
}

TEST(ScriptedPeer, BadScriptsAreReportedWithTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"bogus\n", "scriptedpeer: line 1: unknown line 'bogus'"},
        {"on x\n  print a\n", "scriptedpeer: line 2: block not closed by 'end'"},
        {"\non x\n  print \\q\nend\n", "scriptedpeer: line 3: unknown escape \\q"},
        {"on x\n  repeat many a\nend\n", "scriptedpeer: line 2: repeat needs a decimal count"},
        {"match (\nend\n", "scriptedpeer: line 1: bad regular expression"},
        {"on x\n  waitfile\nend\n", "scriptedpeer: line 2: waitfile needs a path"},
    };
    for (const Case& c : cases) {
        CScriptedPeer files;
        CChildProcess child;
        // Starting succeeds even for a bad script, since the peer reports the error itself, in its
        // output.
        ASSERT_TRUE(child.start(CScriptedPeer::program(), files.script(c.script), std::string()));
        const std::string text = child.readUntil("> ").text;
        // The message must open the output; anything after it is left unchecked.
        EXPECT_EQ(0u, text.find(c.message)) << text;
        EXPECT_FALSE(child.isRunning());
    }
}

TEST(ScriptedPeer, HoldsTheRestOfItsReplyUntilTheTestCreatesTheFile)
{
    // What comes before waitfile is out at once; what follows it cannot be
    // read before the file exists, however long the reader takes.
    CScriptedPeer files;
    NHdl::support::CScratchFolder folder("trel-peer-hold");
    // The space in the file name checks that waitfile takes the rest of its line as the path, not
    // just one word.
    const std::string release = folder.file("go on");
    CChildProcess child;
    ASSERT_TRUE(child.start(CScriptedPeer::program(),
                            files.script("on go\n  print held, wait>\\x20\n  waitfile " + release
                                         + "\n  print released\\n\nend\n"),
                            std::string()));
    EXPECT_EQ("> ", child.readUntil("> ").text);
    child.write("go\n");
    EXPECT_EQ("held, wait> ", child.readUntil("wait> ").text);
    NHdl::support::writeFile(release, "");
    // The script sets no prompt, so the peer's own "> " follows the released text.
    EXPECT_EQ("released\n> ", child.readUntil("> ").text);
}

} // namespace
