#pragma once
// The simulator program as a hidden child process with two pipes. There is
// no reader thread: a read polls the output pipe and keeps the host's
// message loop turning while it waits. The platform state lives in a
// private record defined by each platform's implementation file.

#include <string>

namespace NHdl {

class CChildProcess {
public:
    // secondStopMarker: a text that ends a readUntil as the marker does;
    // empty means none.
    explicit CChildProcess(const std::string& secondStopMarker);
    ~CChildProcess();

    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Command line: program, one blank, arguments, split by the Windows
    // command-line rules. environment: a Windows environment block (entries
    // ended by NUL, a final NUL); empty means inherit.
    bool start(const std::string& program, const std::string& arguments,
               const std::string& environment);
    bool terminate();
    bool isRunning();
    bool isBusy() const;
    void setMessagePumpSuspended(bool suspended);
    void write(const std::string& text);
    std::string readUntil(const std::string& marker);
    // Ctrl+C to the program.
    bool sendInterrupt();

private:
    bool readAvailable(std::string& out);

    struct SPrivate;
    SPrivate* d_;
};

} // namespace NHdl
