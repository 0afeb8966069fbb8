#pragma once

#include "host/HdlDesign.h"
#include "managers/ISimulationTime.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

class ISimulationManager {
public:
    virtual bool initialize(const boost::shared_ptr<IHdlDesign>& design) = 0;    // 0
    virtual bool canInitialize(const boost::shared_ptr<IHdlDesign>& design) = 0; // 1
    virtual boost::shared_ptr<IHdlDesign> getDesign() = 0;                      // 2
    virtual bool isInitialized() = 0;                                           // 3
    virtual bool setWorkingDirectory(const std::string& directory) = 0;         // 4
    virtual bool finish() = 0;                                                  // 5
    virtual bool close() = 0;                                                   // 6
    virtual bool run() = 0;                                                     // 7
    virtual bool runFor(const std::string& time) = 0;                           // 8
    virtual bool stepInto() = 0;                                                // 9
    virtual bool stepOut() = 0;                                                 // 10
    virtual bool stepOver() = 0;                                                // 11
    virtual boost::shared_ptr<ISimulationTime> getTime() = 0;                   // 12
    virtual std::string getPathSeparator() = 0;                                 // 13
    virtual bool instanceExists(const std::string& path) = 0;                   // 14
    virtual std::string getTopInstanceName() = 0;                               // 15
protected:
    ~ISimulationManager() {}
};

} // namespace NHdl
