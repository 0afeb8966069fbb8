// trel-dap: a Debug Adapter Protocol adapter over the plug-in, for editors.
// See README.md next to this file.

#include "apps/dap/DapAdapter.h"
#include "apps/dap/DapOutput.h"
#include "apps/dap/DapPlatform.h"
#include "apps/dap/DapQueue.h"
#include "apps/common/PluginLibrary.h"
#include "apps/common/PluginRoot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#ifndef TREL_DAP_BUILD_DIR
#define TREL_DAP_BUILD_DIR ""
#endif
// The installed plug-in's folder, relative to the installed trel-dap's.
#ifndef TREL_DAP_TOOLS_DIR
#define TREL_DAP_TOOLS_DIR ""
#endif

namespace {

const char kUsage[] =
    "usage: trel-dap [--stdio] [--help]\n"
    "\n"
    "A debug adapter for editors that speak the Debug Adapter Protocol: it reads\n"
    "requests on standard input and writes responses and events on standard\n"
    "output (Content-Length framing); diagnostics go to standard error. The\n"
    "editor starts it; the launch request names the project file, the design\n"
    "and whether to compile first (see apps/dap/README.md).\n"
    "\n"
    "The plug-in is taken from $TREL_PLUGIN, the launch argument \"plugin\", or\n"
    "found next to trel-dap or in its build folder. In the project file,\n"
    "${TREL_BUILD} is the build folder (" TREL_DAP_BUILD_DIR ") unless\n"
    "TREL_BUILD says otherwise.\n";

// How much output may wait for the client: the bound, or another one a test
// sets in TREL_DAP_MAX_QUEUED (bytes).
std::size_t maxQueued()
{
    const char* given = std::getenv("TREL_DAP_MAX_QUEUED");
    if (!given || !*given || std::strspn(given, "0123456789") != std::strlen(given) || std::strlen(given) > 12)
        return NHdl::CDapOutput::kMaxQueued;
    return static_cast<std::size_t>(std::strtoull(given, nullptr, 10));
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // What clients that start adapters as "PROGRAM --stdio" pass; the
        // only way trel-dap talks anyway.
        if (std::strcmp(argv[i], "--stdio") == 0)
            continue;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stderr);
            return 0;
        }
        std::fprintf(stderr, "trel-dap: unknown option '%s' (see trel-dap --help)\n", argv[i]);
        return 2;
    }
    NHdl::DapPlatform::prepare();

    NHdl::SDapOptions options;
    options.programDir = NHdl::CPluginLibrary::programFolder(argv[0]);
    // Installed, the plug-in's folder holds the stand-in simulators laid
    // out as the build folder does.
    options.buildDir = NHdl::CPluginRoot::toolsDir(options.programDir, TREL_DAP_BUILD_DIR, TREL_DAP_TOOLS_DIR);

    // The reader may still wait in a read when main returns: what it
    // touches is shared with it, never destroyed under it.
    std::shared_ptr<NHdl::CDapQueue> queue = std::make_shared<NHdl::CDapQueue>();
    std::thread reader([queue]() {
        NHdl::CDapFrameReader frames;
        char buffer[64 * 1024];
        for (;;) {
            const long n = NHdl::DapPlatform::read(buffer, sizeof buffer);
            if (n <= 0)
                frames.finish();
            else
                frames.feed(buffer, static_cast<std::size_t>(n));
            NHdl::SDapIncoming item;
            while (frames.next(item))
                queue->push(std::move(item));
            if (n <= 0)
                return;
        }
    });
    reader.detach();

    NHdl::CDapOutput output([](const char* data, std::size_t size) { return NHdl::DapPlatform::writeSome(data, size); },
                            maxQueued());
    NHdl::SDapOutlet outlet;
    outlet.drain = [&output]() { return output.drain(); };
    outlet.pending = [&output]() { return output.pending(); };
    outlet.whyGone = [&output]() { return output.whyGone(); };
    NHdl::CDapAdapter adapter(
        options, *queue, [&output](const nlohmann::json& message) { output.send(NHdl::dapFrame(message)); }, outlet);
    adapter.run();
    // The last answers (disconnect's) reach a client that reads; one that
    // does not is not waited for long.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.pending() && output.drain() && std::chrono::steady_clock::now() < until)
        NHdl::DapPlatform::waitForRoom(10);
    std::fflush(stderr);
    // The reader thread may be blocked in a read of standard input.
    std::_Exit(0);
}
