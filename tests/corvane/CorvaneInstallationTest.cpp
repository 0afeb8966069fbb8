// The installation's own copy, $QTA_HOME/hdl/win32/sim/win32xk_stu/trel,
// gets a small environment of its own, and its start-up notice is kept out
// of the output window.

#include "CorvaneProcessFixture.h"

#include "backends/corvane/CorvaneParsers.h"


namespace NHdl {
namespace {

using Lines = std::vector<std::string>;

// The notice as a print action of the peer's script.
std::string printNotice()
{
    std::string text;
    for (const char* c = corvane::kStartNotice; *c; ++c) {
        if (*c == '\r')
            text += "\\r";
        else if (*c == '\n')
            text += "\\n";
        else
            text += *c;
    }
    return "  print " + text + "\n";
}

std::string loadBlocks()
{
    return "on trel -noquib -t 1ns work.top\n  echo\n" + printNotice() + "  print # Loading work.top\\n\nend\n";
}

SDesignTop top()
{
    SDesignTop design;
    design.library = "work";
    design.topLevel = "top";
    return design;
}

const char* const kCopy = "hdl/win32/sim/win32xk_stu/trel";

bool hasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(CorvaneProcessTest, InstallationCopyGetsItsOwnEnvironmentAndLosesTheNotice)
{
    launch(loadBlocks(), kCopy);
    support::CEnvironmentGuard variables;
    variables.set("QTA_HOME", peer().folder()).set("SYSTEMROOT", "/sysroot-of-test").set("TMP", peer().folder());
    EXPECT_TRUE(CCorvaneProcess::isInstallationCopy(peer().executable()));
    // A spelling that names the same file still counts.
    CCorvaneProcess& process = relaunchWith(peer().folder() + "/hdl//win32/./sim/win32xk_stu/trel");

    EXPECT_TRUE(process.startSimulation(top()));

    const std::string environment = peer().environment();
    EXPECT_TRUE(hasLine(environment, "PATH=")) << environment;
    EXPECT_TRUE(hasLine(environment, "SYSTEMROOT=/sysroot-of-test")) << environment;
    EXPECT_TRUE(hasLine(environment, "TMP=" + peer().folder())) << environment;
    EXPECT_EQ(std::string::npos, environment.find("QTA_HOME=")) << environment;

    // Output: the command and the reply without the notice; the log keeps
    // the whole reply.
    EXPECT_EQ(Lines({"trel -noquib -t 1ns work.top", "# Loading work.top"}), output().texts("plain"));
    bool logged = false;
    for (const std::string& reply : log().replies)
        logged = logged || reply.find(corvane::kStartNotice) != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(CorvaneProcessTest, OtherProgramsInheritAndShowEverything)
{
    const struct {
        const char* name;
        bool setHome;
    } cases[] = {{"QTA_HOME unset", false}, {"QTA_HOME elsewhere", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCorvaneProcess& process = launch(loadBlocks(), kCopy);
        support::CEnvironmentGuard home;
        if (c.setHome)
            home.set("QTA_HOME", "/nonexistent/qta");
        else
            home.unset("QTA_HOME");
        EXPECT_FALSE(CCorvaneProcess::isInstallationCopy(peer().executable()));

        EXPECT_TRUE(process.startSimulation(top()));

        EXPECT_FALSE(hasLine(peer().environment(), "PATH="));
        EXPECT_NE(std::string::npos, peer().environment().find("PATH=/"));
        EXPECT_EQ(5u, output().texts("plain").size()); // command, three notice lines, loading line
    }
}

TEST_F(CorvaneProcessTest, EnvironmentBlockLayout)
{
    const support::CEnvironmentGuard root("SYSTEMROOT", "C:\\Windows");
    const std::string tmpValue = std::getenv("TMP") ? std::getenv("TMP") : "";
    EXPECT_EQ(std::string("SYSTEMROOT=C:\\Windows") + '\0' + "TMP=" + tmpValue + '\0' + "PATH=" + '\0' + '\0',
              CCorvaneProcess::startEnvironment());
}

} // namespace
} // namespace NHdl
