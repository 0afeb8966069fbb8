// A command log whose writes fail says so once. The file may not grow past
// a few KiB (RLIMIT_FSIZE), so a write past that fails as on a full disk.

#include "output/TrelLog.h"
#include "output/OutputConventions.h"
#include "process/ISimulatorProcess.h"
#include "tests/support/FakeAccessor.h"
#include "tests/support/FakeSimulatorProcess.h"
#include "tests/support/ScratchFolder.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

using NHdl::CTrelLog;
using NHdl::support::CRecordingOutput;
using NHdl::support::EWrite;

namespace {

class CDirectoryProcess : public NHdl::support::CFakeSimulatorProcess {
public:
    std::string directory;
    std::string getWorkingDirectory() override { return directory; }
};

// The file size limit of this process while it lives; SIGXFSZ ignored, so
// that a write past it fails with EFBIG instead of ending the test.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    struct rlimit before_;
    void (*signal_)(int);
};

TEST(TrelLogWriteFailure, IsToldOnceUntilTheNextReopen)
{
    const NHdl::support::CScratchFolder scratch("trel-log-full");
    CDirectoryProcess process;
    process.directory = scratch.path();
    NHdl::support::CFakeAccessor accessor;
    accessor.process = &process;
    boost::shared_ptr<CRecordingOutput> output = boost::make_shared<CRecordingOutput>();
    accessor.output = output;

    CTrelLog log(&accessor);
    log.reopen();
    log.logCommand("pwd");
    EXPECT_TRUE(output->writes.empty());
    {
        CFileSizeLimit limit(4096);
        log.logReply(std::string(10000, 'x'));
        log.logCommand("run -all");
        log.logReply("# Stopped\n> ");
    }
    ASSERT_EQ(1u, output->writes.size()) << output->all();
    EXPECT_EQ(EWrite::Error, output->writes[0].kind);
    EXPECT_EQ(NHdl::paneDialogue, output->writes[0].pane);
    EXPECT_NE(std::string::npos, output->writes[0].text.find(scratch.file("log/ZebShellCommands")))
        << output->writes[0].text;

    // A new file is written again; a later failure would be told again.
    log.reopen();
    log.logCommand("pwd");
    EXPECT_EQ(1u, output->writes.size());
}

} // namespace
