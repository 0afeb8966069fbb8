#pragma once
// One source breakpoint: what the user asked for (line, file) plus what the
// simulator acknowledged (its number, -1 while it is not set there).

#include "managers/IBreakpoint.h"
#include "records/SimulatorRecords.h"

#include <string>

namespace NHdl {

class CBreakpoint : public IBreakpoint, public IBreakpointInternal {
public:
    // As requested; not set in the simulator.
    explicit CBreakpoint(const SFileLine& place);
    // As the simulator reported it after setting it; enabled.
    explicit CBreakpoint(const SBreakpointInfo& info);
    virtual ~CBreakpoint();

    int getLine() override;
    std::string getFile() override;
    bool isEnabled() override;

    void setLine(int line) override;
    void setFile(const std::string& file) override;
    void setEnabled(bool enabled) override;
    int getNumber() override;
    void setNumber(int number) override;
    SFileLine getFileLine() override;

private:
    int m_line;
    std::string m_file;          // exactly as received, not normalised
    bool m_createdEnabled;       // only handed back by getFileLine
    bool m_enabled;
    int m_number;
};

} // namespace NHdl
