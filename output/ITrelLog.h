#pragma once
// The transcript of the dialogue with the simulator.

#include <string>

namespace NHdl {

class ITrelLog {
public:
    virtual ~ITrelLog() {}                                 // 0
    virtual void logCommand(const std::string& text) = 0;  // 1
    virtual void logReply(const std::string& reply) = 0;   // 2
    virtual void reopen() = 0;                             // 3
    // What the simulator printed that answered no command.
    virtual void logUnasked(const std::string& text) = 0;  // 4
};

} // namespace NHdl
