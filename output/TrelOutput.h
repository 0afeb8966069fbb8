#pragma once

#include "output/ITrelOutput.h"

#include <string>

namespace NHdl {

class IAccessor;

// Writes to the host facility "HDL Simulation" while the project enables
// output, appending the markup the output window understands.
class CTrelOutput : public ITrelOutput {
public:
    explicit CTrelOutput(IAccessor* accessor);
    ~CTrelOutput() override;

    void write(int pane, const std::string& text) override;
    void writeGreen(int pane, const std::string& text) override;
    void writeBlue(int pane, const std::string& text) override;
    void writeError(int pane, const std::string& text) override;
    void clear(int pane) override;
    void writeErrorOnce(int pane, const std::string& text) override;
    void rearmErrorOnce() override;

private:
    bool isEnabled();
    void send(const std::string& line);

    bool m_errorOnceArmed;
    IAccessor* m_accessor;
};

} // namespace NHdl
