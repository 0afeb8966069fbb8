#pragma once
/// @file
/// The host's project model as the plug-in reaches it.
// Operations the plug-in does not use are kept as reserved entries so that
// the used ones stand where the host has them.

#include "host/InterfaceManager.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>
#include <vector>

namespace NHdl {

class IHdlBreakOperation;

/// The project's choice of simulator. Implemented by the host.
class IHdlSimulatorSettings {
public:
    /// Released by the project's shared pointer.
    virtual ~IHdlSimulatorSettings() {}
    /// Which simulator the project uses: 0 the Corvane simulator, 1 the
    /// host's shell simulator; for any other value the plug-in makes no
    /// simulator back end.
    virtual int getSimulatorKind() = 0;
    /// The settings as one text, which the plug-in writes at the head of
    /// its command log.
    virtual std::string getSettingsText() = 0;
};

/// Where the project keeps its breakpoints. Implemented by the host.
class IHdlBreakpointStore {
public:
    /// Released by the project's shared pointer.
    virtual ~IHdlBreakpointStore() {}
    /// The stored breakpoints, in order; the plug-in reads them when the
    /// project changes. @return empty when none are stored.
    virtual std::list<SFileLine> read() = 0;
    /// Replaces what is stored with @p breakpoints, after every change the
    /// user makes to them.
    virtual void write(const std::list<SFileLine>& breakpoints) = 0;
};

/// An ordered list of names the project keeps: the watches, and the signals
/// recorded into waveform files. Positions count from 0. Implemented by the
/// host.
class IHdlNameStore {
public:
    /// Released by the project's shared pointer.
    virtual ~IHdlNameStore() {}
    /// Inserts @p name before the entry at @p position; the plug-in passes
    /// the list's length to append.
    virtual void insert(int position, const std::string& name) = 0;
    /// Replaces the name at @p position, which the plug-in has checked.
    virtual void replace(int position, const std::string& name) = 0;
    /// Removes the name at @p position, which the plug-in has checked.
    virtual void remove(int position) = 0;
    /// The stored names, in order. @return empty when none are stored.
    virtual std::vector<std::string> read() = 0;
};

/// The project's own settings. Implemented by the host; the reserved
/// entries hold the places of host operations the plug-in does not use.
class IHdlProjectSettings {
public:
    /// Released by the project's shared pointer.
    virtual ~IHdlProjectSettings() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved1() {}
    /// The simulator program to start (the Corvane simulator's executable).
    virtual std::string getSimulatorPath() = 0;
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved3() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved4() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved5() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved6() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved7() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved8() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved9() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved10() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved11() {}
    /// Tells the host that the project changed and needs saving; the
    /// plug-in calls it after it wrote breakpoints or watches into their
    /// stores.
    virtual void setModified() = 0;
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved13() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved14() {}
    /// The folder the simulator works in: its libraries, waveform files
    /// and the plug-in's command log go there.
    virtual std::string getWorkingDirectory() = 0;
};

/// Where whoever runs a blocking simulator call offers the host its break
/// operation. Implemented by the host.
class IHdlBreakOperationRegistry {
public:
    /// Released by the project's shared pointer.
    virtual ~IHdlBreakOperationRegistry() {}
    /// Registers @p operation (@p unregister false) for the host's break
    /// command, or removes it again (true). The plug-in registers at the
    /// start of a run, step or load and unregisters at its end, on every
    /// way out.
    virtual void registerBreakOperation(IHdlBreakOperation* operation, bool unregister) = 0;
};

/// The host's project, registered with the interface manager under
/// "IHdlProject". The plug-in looks it up anew for every use and keeps no
/// pointer to it, so the host may replace it at any time (and then calls
/// IKickEventManager::projectChanged()). Each getter fills its argument
/// with a shared pointer to one of the project's parts; an argument left
/// empty means the project has no such part, and the plug-in then goes
/// without (no simulator, nothing stored). The reserved entries hold the
/// places of host operations the plug-in does not use. Implemented by the
/// host; called on its main thread only.
class IHdlProject : public ZebD::Interface {
public:
    // getInfo and the destructor come first: those of ZebD::Interface.
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved2() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved3() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved4() {}
    /// Fills @p out with the project's choice of simulator.
    virtual void getSimulatorSettings(boost::shared_ptr<IHdlSimulatorSettings>& out) = 0;
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved6() {}
    /// Fills @p out with the project's breakpoint store.
    virtual void getBreakpointStore(boost::shared_ptr<IHdlBreakpointStore>& out) = 0;
    /// Fills @p out with the project's store of watch names.
    virtual void getWatchStore(boost::shared_ptr<IHdlNameStore>& out) = 0;
    /// Fills @p out with the project's store of signals recorded into
    /// waveform files.
    virtual void getWaveformStore(boost::shared_ptr<IHdlNameStore>& out) = 0;
    /// Fills @p out with the project's settings.
    virtual void getProjectSettings(boost::shared_ptr<IHdlProjectSettings>& out) = 0;
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved11() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved12() {}
    /// Fills @p out with the register of break operations.
    virtual void getBreakOperationRegistry(boost::shared_ptr<IHdlBreakOperationRegistry>& out) = 0;
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved14() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved15() {}
    /// Holds the place of a host operation the plug-in does not call.
    virtual void reserved16() {}
    /// Whether the plug-in may write to the host's output window; while
    /// false, it writes nothing there (the command log is kept all the
    /// same).
    virtual bool isOutputEnabled() = 0;
};

} // namespace NHdl
