#pragma once
// Every benchmark program runs on one CPU, and so do the peers it starts
// (a child keeps its parent's CPU set): the CPU that BENCH_CPU names, else
// the last one the program may use. Unpinned, every exchange with a peer
// includes a wake-up across cores, which swamps what is measured, and the
// same figure varies severalfold from run to run. Linux only.

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace NHdl {
namespace bench {

// Pins the calling thread, before any other is started, and returns the
// CPU; -1 with `error` set when that cannot be done.
inline int pinToOneCpu(std::string& error)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        error = std::string("cannot read the CPUs this program may use: ") + std::strerror(errno);
        return -1;
    }
    int cpu = -1;
    const char* named = std::getenv("BENCH_CPU");
    if (named && *named) {
        char* end = nullptr;
        const long number = std::strtol(named, &end, 10);
        if (*end != '\0' || number < 0 || number >= CPU_SETSIZE) {
            error = std::string("BENCH_CPU is not a CPU number: ") + named;
            return -1;
        }
        cpu = static_cast<int>(number);
    } else {
        for (int c = CPU_SETSIZE - 1; c >= 0 && cpu < 0; --c)
            if (CPU_ISSET(c, &allowed))
                cpu = c;
    }
    if (cpu < 0) {
        error = "no CPU to run on";
        return -1;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0) {
        error = "cannot run on CPU " + std::to_string(cpu) + ": " + std::strerror(errno);
        return -1;
    }
    return cpu;
}

} // namespace bench
} // namespace NHdl
