#pragma once

#include "output/ITrelLog.h"

#include <fstream>
#include <string>

namespace NHdl {

class IAccessor;

// The transcript of the simulator dialogue: commands as they were sent,
// replies marked as comments, in "log/ZebShellCommands<seconds>.log" below
// the simulator's working directory. Closed until the first reopen.
class CTrelLog : public ITrelLog {
public:
    explicit CTrelLog(IAccessor* accessor);
    ~CTrelLog() override;

    void logCommand(const std::string& text) override;
    void logReply(const std::string& reply) override;
    void reopen() override;
    // Each line as a record of its own kind: "# (unasked output) " and the
    // line, so that it is never read as part of a reply.
    void logUnasked(const std::string& text) override;

private:
    // Each line of the text with the prefix before it; unlessMarked: not
    // before a line that begins with "#" already.
    void writeLines(const std::string& text, const char* prefix, bool unlessMarked);
    // A write that did not reach the file is told once in the output
    // window, until the next reopen: from there on the transcript has gaps.
    void reportFailedWrite();

    IAccessor* m_accessor;
    std::ofstream m_file;
    std::string m_name;
    bool m_failureTold = false;
};

} // namespace NHdl
