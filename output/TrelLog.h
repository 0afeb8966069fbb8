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

private:
    // A write that did not reach the file is told once in the output
    // window, until the next reopen: from there on the transcript has gaps.
    void reportFailedWrite();

    IAccessor* m_accessor;
    std::ofstream m_file;
    std::string m_name;
    bool m_failureTold = false;
};

} // namespace NHdl
