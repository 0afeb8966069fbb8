// Library commands, listings and compilation against the scripted peer.

#include "CorvaneProcessFixture.h"
#include "FakeHdlFile.h"
#include "output/OutputConventions.h"

#include <boost/make_shared.hpp>

namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

// Runs each library operation against a fresh peer and compares two records: the commands the peer
// received and the lines the output window shows. The second is derived from the first, so a new
// case needs its command text and no separate list of output.
TEST_F(CorvaneProcessTest, LibraryCommandsAreEchoedBothWays)
{
    const struct {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer. A lambda with a capture would not compile here.
        bool (*operation)(CCorvaneProcess&);
        // What the peer must receive after the start commands, in order. Each command ends in a
        // newline, and the splitting loop below relies on that: a last command without one would
        // be left out of the expected output.
        const char* commands;
    } cases[] = {
        {"create", [](CCorvaneProcess& p) { return p.createLibrary("mylib"); }, "pelk mylib\nzund -c mylib mylib\n"},
        // \my-lib\ as the console is to read it.
        {"create escaped", [](CCorvaneProcess& p) { return p.createLibrary("my-lib"); },
         "pelk \\\\my-lib\\\\\nzund -c \\\\my-lib\\\\ \\\\my-lib\\\\\n"},
        {"delete", [](CCorvaneProcess& p) { return p.deleteLibrary("mylib"); },
         "gorf -lib \"mylib\" -all\nzund -del mylib\n"},
        {"remove", [](CCorvaneProcess& p) { return p.removeLibrary("mylib"); }, "zund -del \"mylib\"\n"},
        {"remove escaped", [](CCorvaneProcess& p) { return p.removeLibrary("2lib"); },
         "zund -del \\\\2lib\\\\\n"},
        {"delete escaped", [](CCorvaneProcess& p) { return p.deleteLibrary("my lib"); },
         "gorf -lib \\\\my\\ lib\\\\ -all\nzund -del \\\\my\\ lib\\\\\n"},
        {"map", [](CCorvaneProcess& p) { return p.mapLibrary("mylib", "/work/sim/my lib"); },
         "zund mylib {/work/sim/my lib}\n"},
        {"map, a Windows folder", [](CCorvaneProcess& p) { return p.mapLibrary("mylib", "C:\\temp\\new"); },
         "zund mylib {C:\\temp\\new}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One block answers all three command words with the echo and a single "# done" line. That
        // fixed reply is what lets the expected output be built mechanically from the commands.
        CCorvaneProcess& process = launch("match ^(pelk|zund|gorf) .*\n  echo\n  print # done\\n\nend\n");
        // The first library operation starts the program itself.
        EXPECT_TRUE(c.operation(process));
        const std::string transcript = peer().transcript();
        const std::string start = test::startCommands(workingDirectory());
        // This has to be an ASSERT: the next line cuts the transcript at the length of the start
        // commands, which means nothing unless they stand at its very beginning.
        ASSERT_EQ(0u, transcript.find(start));
        EXPECT_EQ(c.commands, transcript.substr(start.size()));

        // Each command and each reply line (no echo, no prompt) is shown.
        Lines expected;
        // A copy, because the loop consumes the text from the front.
        std::string commands = c.commands;
        // Takes one command per round and erases it with its newline until no newline is left.
        // "pelk mylib\nzund -c mylib mylib\n" takes two rounds and gives four expected lines: pelk
        // mylib, # done, zund -c mylib mylib, # done.
        for (std::string::size_type end; (end = commands.find('\n')) != std::string::npos; commands.erase(0, end + 1)) {
            expected.push_back(commands.substr(0, end));
            expected.push_back("# done");
        }
        // The comparison is exact, so it also requires that the start commands, which the
        // transcript does contain, leave no plain line in the output.
        EXPECT_EQ(expected, output().texts("plain"));
    }
}

// Separates the result of an operation from what its replies look like: create and delete send two
// commands, and an error in the first one does not make the operation fail.
TEST_F(CorvaneProcessTest, ALibraryCommandFailsWhenItsLastReplyRefuses)
{
    const struct {
        const char* name;
        bool (*operation)(CCorvaneProcess&);
        const char* script;
        // The operation's return value. In "create, first refused" the pelk reply is an error, yet
        // zund is still sent and answers without one, so the result is true. In "delete unknown"
        // both replies are errors and the result is false.
        bool result;
    } cases[] = {
        // Only the last command decides, as for a deleted breakpoint.
        {"create refused", [](CCorvaneProcess& p) { return p.createLibrary("lib"); },
         "on pelk lib\n  echo\nend\non zund -c lib lib\n  echo\n  print # ** Error: (zund) cannot map\\n\nend\n", false},
        {"create, first refused", [](CCorvaneProcess& p) { return p.createLibrary("lib"); },
         "on pelk lib\n  echo\n  print # ** Error: (pelk) exists\\n\nend\non zund -c lib lib\n  echo\nend\n", true},
        {"delete unknown", [](CCorvaneProcess& p) { return p.deleteLibrary("nosuch"); },
         "match ^gorf .*\n  echo\n  print # ** Error: (gorf) Library \"nosuch\" not found.\\n\nend\n"
         "on zund -del nosuch\n  echo\n  print # ** Error: (zund) Library \"nosuch\" is not mapped.\\n\nend\n",
         false},
        {"remove unknown", [](CCorvaneProcess& p) { return p.removeLibrary("nosuch"); },
         "match ^zund .*\n  echo\n  print # ** Error: (zund) Library \"nosuch\" is not mapped.\\n\nend\n", false},
        {"map refused", [](CCorvaneProcess& p) { return p.mapLibrary("lib", "/x"); },
         "match ^zund .*\n  echo\n  print # ** Error: (zund) no such directory\\n\nend\n", false},
        {"map with a note", [](CCorvaneProcess& p) { return p.mapLibrary("lib", "/x"); },
         "match ^zund .*\n  echo\n  print # Modifying corvane.ini\\n\nend\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCorvaneProcess& process = launch(c.script);
        EXPECT_EQ(c.result, c.operation(process));
        // The refusal was echoed as it came; nothing is added to it.
        EXPECT_TRUE(output().texts("error").empty());
    }
}

// The listing needs no explicit start: the transcript checked below holds the start commands
// followed by zund, so the query started the program itself.
TEST_F(CorvaneProcessTest, MappingsListing)
{
    // The second "Reading" line matters: the mapping after it is the one expected to be flagged as
    // standard. The closing full stop of each directory belongs to the reply and is gone from the
    // path checked below.
    CCorvaneProcess& process = launch("on zund\n  echo\n"
                                      "  print # Reading corvane.ini\\n\n"
                                      "  print # \"work\" maps to directory /work/sim/work.\\n\n"
                                      "  print # Reading /opt/corvane/corvane.ini\\n\n"
                                      "  print # \"ieee\" maps to directory $CORVANE/ieee.\\n\n"
                                      "end\n");
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    // The mappings come through a shared pointer, so it is checked with ASSERT before the lines
    // below dereference it.
    ASSERT_TRUE(mappings);
    ASSERT_EQ(2u, mappings->size());
    EXPECT_EQ("/work/sim/work", (*mappings)[0].path);
    EXPECT_TRUE((*mappings)[0].isWork);
    EXPECT_TRUE((*mappings)[1].isStandard);
    EXPECT_EQ(test::startCommands(workingDirectory()) + "zund\n", peer().transcript());
    // A listing is a query: nothing is shown.
    EXPECT_TRUE(output().lines.empty());
}

TEST_F(CorvaneProcessTest, UnitListingAndDetails)
{
    // The commands in this script are matched with their exact blanks: the detail query has two
    // blanks before the library and one after the unit name. Changing the spacing in the process
    // means changing it here and in the transcript check too.
    CCorvaneProcess& process = launch("on yast -r -lib work\n  echo\n"
                                      "  print # ENTITY cpu\\n\n  print # ARCH rtl\\n\n  print # VHDL PACKAGE p\\n\nend\n"
                                      "on yast -l -r -lib  work cpu \n  echo\n"
                                      "  print # ENTITY cpu\\n\n  print # ARCH rtl\\n\n"
                                      "  print #   Source file: /h/cpu.vhd\\n\n"
                                      "  print #   Start location: /h/cpu.vhd:14\\n\nend\n");
    // The mark is the place in the transcript where the start commands end, so that the check
    // below sees the two queries alone.
    const std::size_t mark = start(process);

    const std::vector<SLibraryUnit> units = process.getLibraryUnits("work");
    // The architecture "rtl" is not part of the command that goes out, which names the library and
    // "cpu". It comes back in the secondaryUnit field of the result.
    const SLibraryUnitInfo info = process.getLibraryUnitInfo("cpu", "rtl", "work");

    EXPECT_EQ("yast -r -lib work\nyast -l -r -lib  work cpu \n", peer().transcriptSince(mark));
    // Three reply lines make two units, because the ARCH line is attached to the entity before it
    // as a secondary unit.
    ASSERT_EQ(2u, units.size());
    EXPECT_EQ(Lines({"rtl"}), units[0].secondaryUnits);
    EXPECT_EQ(ukPackage, units[1].kind);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ("/h/cpu.vhd", info.file);
    // Taken from the number after the file in "Start location: /h/cpu.vhd:14".
    EXPECT_EQ(14, info.line);
    EXPECT_EQ("rtl", info.secondaryUnit);
}

// Looks at the commands alone and ignores the results, so the script needs no replies. The name my
// lib is sent with both enclosing backslashes doubled and one more backslash before the blank; the
// hyphen in my-unit needs nothing but the enclosing ones.
TEST_F(CorvaneProcessTest, UnitCommandsEscapeNames)
{
    CCorvaneProcess& process = launch("");
    const std::size_t mark = start(process);
    process.getLibraryUnits("my lib");
    process.getLibraryUnitInfo("my-unit", "", "my lib");
    EXPECT_EQ("yast -r -lib \\\\my\\ lib\\\\\nyast -l -r -lib  \\\\my\\ lib\\\\ \\\\my-unit\\\\ \n",
              peer().transcriptSince(mark));
}

// Both patterns match a dask command for bad.vhd, and the tests rely on the first block answering
// it, so the narrower one has to stay in front. Its pattern ends in a closing quote, so it fits a
// path sent in quotes at the end of the command. The line "dask failed" deliberately lacks the
// leading "# " of the others.
const char* const kCompileBlocks =
    "match ^dask.*bad\\.vhd\"$\n"
    "  echo\n"
    "  print # -- Compiling entity bad\\n\n"
    "  print # ** Error: ../hdl/bad.vhd(12): near \"end\": syntax error\\n\n"
    "  print dask failed\\n\n"
    "end\n"
    "match ^(dask|mirv) .*\n"
    "  echo\n"
    "  print # -- Compiling\\n\n"
    "  print # ** Warning: unused\\n\n"
    "end\n";

// Checks how the file's properties turn into a command line, and that the command and the
// compiler's reply go to different panes.
TEST_F(CorvaneProcessTest, CompileCommands)
{
    using test::CFakeHdlFile;
    const struct {
        const char* name;
        boost::shared_ptr<CFakeHdlFile> file;
        const char* command;
    } cases[] = {
        {"VHDL 93",
         boost::make_shared<CFakeHdlFile>("/h/cpu.vhd", "work"),
         "dask -93 -work \"work\" \"/h/cpu.vhd\"\n"},
        {"VHDL 2008, no option",
         boost::make_shared<CFakeHdlFile>("/h/cpu.vhd", "work"),
         "dask -work \"work\" \"/h/cpu.vhd\"\n"},
        {"Verilog with include path",
         boost::make_shared<CFakeHdlFile>("/h/top.v", "vwork"),
         "mirv +incdir+/h/include -work \"vwork\" \"/h/top.v\"\n"},
        {"Verilog without include path",
         boost::make_shared<CFakeHdlFile>("/h/top.v", "my lib"),
         "mirv -work \\\\my\\ lib\\\\ \"/h/top.v\"\n"},
        // The option and its folder are one word; a file with a dollar sign
        // is not read as a variable.
        {"Verilog, folders with blanks",
         boost::make_shared<CFakeHdlFile>("/h/my $top.v", "gates"),
         "mirv {+incdir+/h/my include} -work \"gates\" {/h/my $top.v}\n"},
    };
    // The properties are set through the shared pointers once the table exists. They are addressed
    // by position, so a case inserted in the middle shifts the indexes of those after it.
    cases[0].file->with("HDL File Language", "VHDL").with("HDL File Dialect", "VHDL93");
    cases[1].file->with("HDL File Language", "VHDL").with("HDL File Dialect", "VHDL2008");
    cases[2].file->with("HDL File Language", "Verilog").with("HDL Verilog Search Path", "/h/include");
    cases[3].file->with("HDL File Language", "Verilog");
    cases[4].file->with("HDL File Language", "Verilog").with("HDL Verilog Search Path", "/h/my include");

    // One peer and one output window serve all the cases, hence the new mark and the cleared lines
    // at the start of each round.
    CCorvaneProcess& process = launch(kCompileBlocks);
    start(process);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = peer().transcript().size();
        output().lines.clear();
        // Warnings only: compiled without errors.
        EXPECT_EQ(1, process.compileFile(c.file));
        EXPECT_EQ(c.command, peer().transcriptSince(mark));
        std::string echoed = c.command;
        // The transcript has a newline after the command, the output line has none.
        echoed.erase(echoed.size() - 1);
        // The command and the two reply lines; ASSERT, because the checks below index all three.
        ASSERT_EQ(3u, output().lines.size());
        EXPECT_EQ(paneDialogue, output().lines[0].pane);
        EXPECT_EQ(echoed, output().lines[0].text);
        EXPECT_EQ(paneCompiler, output().lines[1].pane);
        EXPECT_EQ("# -- Compiling", output().lines[1].text);
        EXPECT_EQ("# ** Warning: unused", output().lines[2].text);
    }
}

// The compiler names the file by a path of its own, relative and in another folder, while the link
// added to the message has to lead to the file that was handed in.
TEST_F(CorvaneProcessTest, CompileErrorsPointAtTheCompiledFile)
{
    CCorvaneProcess& process = launch(kCompileBlocks);
    boost::shared_ptr<test::CFakeHdlFile> file = boost::make_shared<test::CFakeHdlFile>("/h/src/bad.vhd", "work");
    file->with("HDL File Language", "VHDL");
    start(process);

    // The same number as the severity in the tag below; a reply with nothing worse than warnings
    // gives 1 in the test above.
    EXPECT_EQ(3, process.compileFile(file));

    ASSERT_EQ(4u, output().lines.size());
    EXPECT_EQ("# -- Compiling entity bad", output().lines[1].text);
    // The message stays as it came and the tag is appended to it. Its path is that of the file
    // object, /h/src/bad.vhd, not ../hdl/bad.vhd from the message; its line, 12, is the number in
    // parentheses.
    EXPECT_EQ("# ** Error: ../hdl/bad.vhd(12): near \"end\": syntax error"
              "<!#!><filepath>/h/src/bad.vhd</filepath><fileline>12</fileline><severity>3</severity>",
              output().lines[2].text);
    // The error message keeps the plain style. The line that gets the error style is "dask
    // failed", the one without "# ".
    EXPECT_EQ("plain", output().lines[2].style);
    EXPECT_EQ(paneCompiler, output().lines[2].pane);
    EXPECT_EQ("error", output().lines[3].style);
    EXPECT_EQ("dask failed", output().lines[3].text);
}

TEST_F(CorvaneProcessTest, CompileWithoutFileOrProgram)
{
    CCorvaneProcess& process = launch(kCompileBlocks);
    // A null file gives 0, distinct from the 1 and 3 above, and does so before the program is
    // started, as the next check shows.
    EXPECT_EQ(0, process.compileFile(boost::shared_ptr<IHdlFile>()));
    EXPECT_FALSE(process.isRunning());
}

} // namespace
} // namespace NHdl
