// trel-dap: a Debug Adapter Protocol adapter over the plug-in, for editors.
// See README.md next to this file.

#include "apps/dap/DapAdapter.h"
#include "apps/dap/DapPlatform.h"
#include "apps/dap/DapQueue.h"
#include "apps/common/PluginLibrary.h"
#include "apps/common/PluginRoot.h"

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

    bool outputGone = false;
    NHdl::CDapAdapter adapter(options, *queue, [&outputGone](const nlohmann::json& message) {
        const std::string frame = NHdl::dapFrame(message);
        if (!outputGone && !NHdl::DapPlatform::write(frame.data(), frame.size())) {
            outputGone = true;
            std::fputs("trel-dap: the client's end of standard output is gone\n", stderr);
        }
    });
    adapter.run();
    std::fflush(stderr);
    // The reader thread may be blocked in a read of standard input.
    std::_Exit(0);
}
