// A thousand starts and exits of the simulator program must leave no
// descriptor, no process (running or zombie) and no growing memory behind.

#include "FaultDialects.h"
#include "FaultPeer.h"

#include "host/MessageLoop.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace NHdl {
namespace test {
namespace {

int openDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
    }
    return count - 1; // the directory's own descriptor
}

// Processes whose parent is this one, and how many of them are zombies.
void children(int& all, int& zombies)
{
    all = 0;
    zombies = 0;
    const std::string self = std::to_string(::getpid());
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: comm may hold blanks, so read after ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self) {
            ++all;
            zombies += state == "Z" ? 1 : 0;
        }
    }
    ::closedir(dir);
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class ResourceCycles : public ::testing::TestWithParam<SDialect> {
protected:
    void SetUp() override
    {
        kvr::MessageLoop::clear();
        // Counting only: a log that kept a thousand transcripts would grow.
        accessor_.output->keep = false;
        accessor_.log->keep = false;
    }
    void TearDown() override { kvr::MessageLoop::clear(); }

    CFaultPeer peer_;
    CRecordingAccessor accessor_;
};

TEST_P(ResourceCycles, AThousandStartsAndExitsLeaveNothingBehind)
{
    const SDialect& d = GetParam();
    peer_.setScript(d.script(""));
    boost::shared_ptr<ISimulatorProcess> process = d.create(&accessor_, peer_);

    // One cycle: the program starts for a listing, answers, and is ended.
    auto cycle = [&]() -> bool {
        const boost::shared_ptr<std::vector<SMapping> > mappings = process->getLibraryMappings();
        const bool answered = mappings && mappings->size() == 1u;
        const bool exited = process->exit();
        return answered && exited && !process->isRunning();
    };

    // The first cycles settle what is made once (buffers, the allocator).
    const int warmUp = 20;
    for (int i = 0; i < warmUp; ++i)
        ASSERT_TRUE(cycle()) << "warm-up cycle " << i;
    const int descriptors = openDescriptors();
    const long resident = residentKiB();

    const int cycles = 1000;
    int failed = 0;
    for (int i = 0; i < cycles; ++i)
        failed += cycle() ? 0 : 1;
    EXPECT_EQ(0, failed);
    EXPECT_EQ(warmUp + cycles, peer_.starts());

    EXPECT_EQ(descriptors, openDescriptors());
    int all = 0, zombies = 0;
    children(all, zombies);
    EXPECT_EQ(0, all);
    EXPECT_EQ(0, zombies);
    errno = 0;
    EXPECT_EQ(-1, ::waitpid(-1, nullptr, WNOHANG));
    EXPECT_EQ(ECHILD, errno);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed blocks in quarantine, so the
    // resident size grows by design; its leak checker at exit stands in.
    (void)resident;
#else
    // A leak of even one small block per cycle would pass 1000 blocks; the
    // tolerance is for the allocator's own slack.
    const long tolerance = 2048;
    EXPECT_LE(residentKiB(), resident + tolerance) << "resident before: " << resident << " KiB";
#endif
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ResourceCycles, ::testing::ValuesIn(bothDialects()),
                         [](const ::testing::TestParamInfo<SDialect>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
} // namespace NHdl
