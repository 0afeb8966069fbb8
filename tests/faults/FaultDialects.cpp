/*
 * Writes the scripts by which one peer plays either simulator, and builds the matching back end. A
 * test makes its own blocks with on and print and hands them to script, which adds the prompt, the
 * start block and the standard answers. expectHealthyAnswers reads some of those answers back
 * through the process, so its expected values and the replies in script must change together.
 */
#include "FaultDialects.h"

#include "backends/corvane/CorvaneFactory.h"
#include "backends/shell/ShellFactory.h"
#include "process/SimulatorSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace NHdl {
namespace test {

const char* const kDirectory = "/work/sim";

std::string print(const std::string& text)
{
    std::string out = "  print ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a negative char would reach %02x sign-extended: byte 0xe9 must give
        // \xe9, not \xffffffe9.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\0')
            out += "\\0";
        else if (c < 0x20 || c >= 0x7f || (c == ' ' && i + 1 == text.size())) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    // This newline ends the script line; those inside the text have already become escapes, so one
    // call gives one line.
    return out + "\n";
}

int SDialect::processId() const
{
    // Unique to this test program, so that parallel tests never share an
    // event name.
    return static_cast<int>(::getpid());
}

boost::shared_ptr<ISimulatorProcess> SDialect::create(IAccessor* accessor, const CFaultPeer& peer) const
{
    SSimulatorSettings settings;
    settings.workingDirectory = kDirectory;
    if (backEnd == EBackEnd::corvane) {
        settings.executablePath = peer.corvaneExecutable();
        return createCorvaneProcess(accessor, settings);
    }
    settings.kind = 1;
    // Set before the process is made: the shell back end gets no executable path and finds its
    // program through the environment.
    peer.pointShellHere();
    return createShellProcess(accessor, settings);
}

std::string SDialect::banner() const
{
    return backEnd == EBackEnd::corvane ? "Corvane fault peer\r\n" : "zebshell fault peer\n";
}

std::string SDialect::on(const std::string& command, const std::string& actions) const
{
    // actions must end in a newline, since end follows directly. For pwd the shell block is three
    // lines: on pwd, the print line, end. The Corvane block has an echo line before the print.
    return "on " + command + "\n" + (backEnd == EBackEnd::corvane ? "  echo\n" : "") + actions + "end\n";
}

std::string SDialect::directoryLine(const std::string& directory) const
{
    return backEnd == EBackEnd::corvane ? "# " + directory + "\r\n" : directory + "\n";
}

std::string SDialect::stopLine() const
{
    return backEnd == EBackEnd::corvane ? "# Stopped at /w/top.vhd line 12\r\n"
                                        : "Hit breakpoint at line 12 of /w/top.vhd, process p1\n";
}

std::string SDialect::script(const std::string& startActions, const std::string& blocks) const
{
    // The prompt's final blank is written as \x20, as print does for a final blank.
    std::string text = backEnd == EBackEnd::corvane ? "prompt >\\x20\n" : "prompt shl>\\x20\n";
    text += "start\n" + startActions + "end\n";
    text += blocks;
    text += on("pwd", print(directoryLine(kDirectory)));
    if (backEnd == EBackEnd::corvane) {
        text += on("echo $PathSeparator", print("# / \r\n"));
        text += on("zund", print("# \"work\" maps to directory /w/work.\r\n"));
        text += on("echo $Now $delta", print("# 100 ns 2\r\n"));
        text += "default\n  echo\nend\n";
    } else {
        // Two lines but one library: WORK only names mylib, hence the single mapping, marked as
        // work, that expectHealthyAnswers wants.
        text += on("showlibraries", print("mylib, /w/mylib\nWORK, mylib\n"));
        text += on("kivhdl_proc_id", print(std::to_string(processId()) + "\n"));
        text += on("currenttime", print("Current Simulation Time is 100 ns. Current Simulation Cycle is {3}.\n"));
        text += "default\nend\n";
    }
    return text;
}

const SDialect& corvaneDialect()
{
    static const SDialect dialect = {EBackEnd::corvane, "corvane", "zund", "run -all"};
    return dialect;
}

const SDialect& shellDialect()
{
    static const SDialect dialect = {EBackEnd::shell, "shell", "showlibraries", "run"};
    return dialect;
}

std::vector<SDialect> bothDialects() { return {corvaneDialect(), shellDialect()}; }

// Google Test prints a test parameter with this operator.
std::ostream& operator<<(std::ostream& out, const SDialect& dialect) { return out << dialect.name; }

void expectHealthyAnswers(const SDialect& dialect, ISimulatorProcess& process)
{
    const boost::shared_ptr<std::vector<SMapping> > mappings = process.getLibraryMappings();
    // A null or empty list ends the check here, as front() below needs an element.
    ASSERT_TRUE(mappings);
    ASSERT_EQ(1u, mappings->size());
    EXPECT_EQ(dialect.backEnd == EBackEnd::corvane ? "work" : "mylib", mappings->front().name);
    EXPECT_TRUE(mappings->front().isWork);
    EXPECT_EQ(kDirectory, process.getWorkingDirectory());
    EXPECT_TRUE(process.isRunning());
}

} // namespace test
} // namespace NHdl
