#pragma once
// A program started on two plain pipes, as the benchmarks' peers and
// adapters run: its standard input written through `to`, its standard
// output read through `from`. POSIX only.

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace NHdl {

// `args` are the program's arguments after its name. Throws when no pipe
// or process can be made; a program that cannot be run ends with 127.
inline pid_t startOnPipes(const char* program, std::vector<const char*> args, int& to, int& from)
{
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        throw std::runtime_error("no pipe");
    args.insert(args.begin(), program);
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("no process");
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(program, const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to = in[1];
    from = out[0];
    return pid;
}

} // namespace NHdl
