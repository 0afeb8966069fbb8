#pragma once
// The host's project model as the plug-in reaches it. Slot positions are
// the host's: operations the plug-in does not use are kept as reserved
// entries so that the used ones stand where the host has them.

#include "host/InterfaceManager.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>
#include <vector>

namespace NHdl {

class IHdlBreakOperation;

class IHdlSimulatorSettings {
public:
    virtual ~IHdlSimulatorSettings() {}                 // slot 0
    virtual int getSimulatorKind() = 0;                 // slot 1: 0 selects back end A
    virtual std::string getSettingsText() = 0;          // slot 2
};

class IHdlBreakpointStore {
public:
    virtual ~IHdlBreakpointStore() {}                              // slot 0
    virtual std::list<SFileLine> read() = 0;                       // slot 1
    virtual void write(const std::list<SFileLine>& breakpoints) = 0; // slot 2
};

// The watch store and the waveform store: an ordered list of names.
class IHdlNameStore {
public:
    virtual ~IHdlNameStore() {}                                        // slot 0
    virtual void insert(int position, const std::string& name) = 0;    // slot 1
    virtual void replace(int position, const std::string& name) = 0;   // slot 2
    virtual void remove(int position) = 0;                             // slot 3
    virtual std::vector<std::string> read() = 0;                       // slot 4
};

class IHdlProjectSettings {
public:
    virtual ~IHdlProjectSettings() {}                   // slot 0
    virtual void reserved1() {}                         // slot 1
    virtual std::string getSimulatorPath() = 0;         // slot 2
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual void reserved5() {}
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual void reserved10() {}
    virtual void reserved11() {}
    virtual void setModified() = 0;                     // slot 12: the change notification
    virtual void reserved13() {}
    virtual void reserved14() {}
    virtual std::string getWorkingDirectory() = 0;      // slot 15
};

class IHdlBreakOperationRegistry {
public:
    virtual ~IHdlBreakOperationRegistry() {}            // slot 0
    // slot 1: false registers, true unregisters.
    virtual void registerBreakOperation(IHdlBreakOperation* operation, bool unregister) = 0;
};

// Registered with the interface manager under "IHdlProject".
class IHdlProject : public ZebD::Interface {
public:
    // slot 0 getInfo, slot 1 destructor: those of ZebD::Interface.
    virtual void reserved2() {}
    virtual void reserved3() {}
    virtual void reserved4() {}
    virtual void getSimulatorSettings(boost::shared_ptr<IHdlSimulatorSettings>& out) = 0;        // slot 5
    virtual void reserved6() {}
    virtual void getBreakpointStore(boost::shared_ptr<IHdlBreakpointStore>& out) = 0;            // slot 7
    virtual void getWatchStore(boost::shared_ptr<IHdlNameStore>& out) = 0;                       // slot 8
    virtual void getWaveformStore(boost::shared_ptr<IHdlNameStore>& out) = 0;                    // slot 9
    virtual void getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out) = 0;            // slot 10
    virtual void reserved11() {}
    virtual void reserved12() {}
    virtual void getBreakOperationRegistry(boost::shared_ptr<IHdlBreakOperationRegistry>& out) = 0; // slot 13
    virtual void reserved14() {}
    virtual void reserved15() {}
    virtual void reserved16() {}
    virtual bool isOutputEnabled() = 0;                                                          // slot 17
};

} // namespace NHdl
