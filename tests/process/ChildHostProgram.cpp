// childhost PEER SCRIPT-ARGUMENTS: a host of our own, as small as it gets,
// for the tests that kill a host. It starts the peer as its simulator,
// prints the lines of the simulator's start-up text (process ids), sends "run",
// prints "waiting" from its idle processing once the read of the run's
// reply waits, and waits for that reply, which never comes.

#include "host/MessageLoop.h"
#include "process/ChildProcess.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: childhost PEER SCRIPT-ARGUMENTS\n");
        return 2;
    }
    NHdl::CChildProcess simulator;
    if (!simulator.start(argv[1], argv[2], std::string()))
        return 3;
    // Every line of the start-up text: the process ids the simulator (and
    // a wrapper around it) tell.
    const std::string banner = simulator.readUntil("> ").text;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = banner.find('\n', start)) != std::string::npos; start = end + 1)
        std::printf("%s\n", banner.substr(start, end - start).c_str());
    std::fflush(stdout);
    bool said = false;
    kvr::MessageLoop::setIdleHook([&said]() {
        if (!said) {
            said = true;
            std::printf("waiting\n");
            std::fflush(stdout);
        }
    });
    if (!simulator.write("run\n"))
        return 4;
    simulator.readUntil("> ");
    return 0;
}
