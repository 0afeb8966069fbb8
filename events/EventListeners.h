#pragma once
/// @file
/// The listener interfaces of the events, which the host implements.
// The handler is each interface's first virtual operation; its result is
// not used.

#include "host/HdlDesign.h"
#include "host/HdlEventTypes.h"
#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

class IBreakpoint;
class ISimulationTime;

/// Declares a listener interface whose handler takes no argument.
#define TREL_LISTENER0(Name)                                  \
    class Name {                                              \
    public:                                                   \
        /** Called by IEventsManager::processEvents(), on the host's main thread, for each event of this kind. */ \
        virtual void notify() = 0;                            \
        /** The host owns its listeners: unregister one before it goes. */ \
        virtual ~Name() {}                                    \
    };
/// Declares a listener interface whose handler takes one argument.
#define TREL_LISTENER1(Name, Arg)                             \
    class Name {                                              \
    public:                                                   \
        /** Called by IEventsManager::processEvents(), on the host's main thread, for each event of this kind, with its argument. */ \
        virtual void notify(Arg) = 0;                         \
        /** The host owns its listeners: unregister one before it goes. */ \
        virtual ~Name() {}                                    \
    };
/// Declares a listener interface whose handler takes two arguments.
#define TREL_LISTENER2(Name, Arg1, Arg2)                      \
    class Name {                                              \
    public:                                                   \
        /** Called by IEventsManager::processEvents(), on the host's main thread, for each event of this kind, with its arguments. */ \
        virtual void notify(Arg1, Arg2) = 0;                  \
        /** The host owns its listeners: unregister one before it goes. */ \
        virtual ~Name() {}                                    \
    };

/// The simulator was replaced: new simulator settings were applied.
TREL_LISTENER0(IEventSimulatorChanged)
/// The simulation stopped at a source line, after a run or a step:
/// @p file and @p line as the simulator named them (the name is spelled so).
TREL_LISTENER2(IEventCurrectLineChanged, const std::string& file, int line)
/// The simulation stands at no source line: a run stopped elsewhere, or
/// the simulation ended.
TREL_LISTENER0(IEventCurrentLineHidden)
/// The host asked to show @p file at @p line (IKickEventManager).
TREL_LISTENER2(IEventFileLineFocus, const std::string& file, int line)
/// The host asked to show @p file at @p line marked as an error
/// (IKickEventManager).
TREL_LISTENER2(IEventFileLineFocusWithErrorMark, const std::string& file, int line)
/// A breakpoint was made or enabled, set in the simulator at a start, or
/// kept enabled when a simulation ended.
TREL_LISTENER1(IEventBreakpointSet, const boost::shared_ptr<IBreakpoint>& breakpoint)
/// A breakpoint was disabled, is disabled at a start or end, or the
/// simulator refused it at a start (it stays enabled in the list then).
TREL_LISTENER1(IEventBreakpointDisabled, const boost::shared_ptr<IBreakpoint>& breakpoint)
/// A breakpoint was erased; it is no longer in the list.
TREL_LISTENER1(IEventBreakpointErased, const boost::shared_ptr<IBreakpoint>& breakpoint)
/// A simulation was started.
TREL_LISTENER0(IEventSimulationStarted)
/// The simulation was ended.
TREL_LISTENER0(IEventSimulationStopped)
/// The simulation time was read anew, after a run, a step or a break:
/// @p time is the shared time object (ISimulationManager::getTime()).
TREL_LISTENER1(IEventSimulationTimeChanged, const boost::shared_ptr<ISimulationTime>& time)
/// The contents of the host's @p collector changed (IKickEventManager).
TREL_LISTENER1(IHdlItemsCollectorContentsChanged, const boost::shared_ptr<IHdlItemsCollector>& collector)
/// The host compiled @p file (IKickEventManager).
TREL_LISTENER1(IEventFileCompiled, const boost::shared_ptr<IHdlFile>& file)
/// The simulator's libraries changed (IKickEventManager).
TREL_LISTENER0(IEventLibrariesChanged)
/// The host is about to compile @p file (IKickEventManager).
TREL_LISTENER1(IEventBeforeFileCompilation, const boost::shared_ptr<IHdlFile>& file)
/// The host project changed; watches, recorded signals and breakpoints
/// were already read from it again (IKickEventManager::projectChanged()).
TREL_LISTENER0(IEventProjectChanged)
/// The time changed without a stop at a source line: a run that stopped
/// elsewhere, or the host's announcement (IKickEventManager).
TREL_LISTENER0(IEventCurrentTimeChanged)
/// Every signal is being recorded; nothing raises it today.
TREL_LISTENER0(IEventAllSignalsTraced)
/// The host's @p design changed (IKickEventManager).
TREL_LISTENER1(IEventDesignChanged, const boost::shared_ptr<IHdlDesign>& design)
/// A @p design was added to the host project (IKickEventManager).
TREL_LISTENER1(IEventDesignAdded, const boost::shared_ptr<IHdlDesign>& design)
/// A @p design was removed from the host project (IKickEventManager).
TREL_LISTENER1(IEventDesignRemoved, const boost::shared_ptr<IHdlDesign>& design)
/// The top-level unit of @p design changed (IKickEventManager).
TREL_LISTENER1(IEventDesignToplevelChanged, const boost::shared_ptr<IHdlDesign>& design)
/// The host's selection changed; @p provider describes it
/// (IKickEventManager).
TREL_LISTENER1(IEventHdlSelectionChanged, const boost::shared_ptr<CHdlPropertiesProvider>& provider)
/// Properties of the host's @p support changed (IKickEventManager).
TREL_LISTENER1(IEventHdlPropertiesChanged, const boost::weak_ptr<IHdlPropertiesSupport>& support)
/// The host asked for a new design; @p data is its own, passed on
/// untouched (IKickEventManager).
TREL_LISTENER1(IEventCreateHdlDesign, void* data)
/// The user selected the scope @p scope of the design hierarchy
/// (IKickEventManager).
TREL_LISTENER1(IEventStructureSelectionChanged, const std::string& scope)
/// The state of the host's @p file changed (IKickEventManager).
TREL_LISTENER1(IEventHdlFileStateChanged, const boost::shared_ptr<IHdlFile>& file)

#undef TREL_LISTENER0
#undef TREL_LISTENER1
#undef TREL_LISTENER2

} // namespace NHdl
