#pragma once
// Everything the plug-in shows as text goes to the host facility
// "HDL Simulation". The pane says who writes (EOutputPane in
// OutputConventions.h); every pane lands in the same facility.

#include <string>

namespace NHdl {

class ITrelOutput {
public:
    virtual ~ITrelOutput() {}                                           // 0
    virtual void write(int pane, const std::string& text) = 0;          // 1
    virtual void writeGreen(int pane, const std::string& text) = 0;     // 2
    virtual void writeBlue(int pane, const std::string& text) = 0;      // 3
    virtual void writeError(int pane, const std::string& text) = 0;     // 4
    virtual void clear(int pane) = 0;                                   // 5
    virtual void writeErrorOnce(int pane, const std::string& text) = 0; // 6
    virtual void rearmErrorOnce() = 0;                                  // 7
};

} // namespace NHdl
