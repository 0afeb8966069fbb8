#pragma once
// The 27 listener interfaces the host implements. The handler is each
// interface's first virtual operation; its result is not used.

#include "host/HdlDesign.h"
#include "host/HdlEventTypes.h"
#include "host/HdlFile.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

namespace NHdl {

class IBreakpoint;
class ISimulationTime;

#define TREL_LISTENER0(Name)                                  \
    class Name {                                              \
    public:                                                   \
        virtual void notify() = 0;                            \
        virtual ~Name() {}                                    \
    };
#define TREL_LISTENER1(Name, Arg)                             \
    class Name {                                              \
    public:                                                   \
        virtual void notify(Arg) = 0;                         \
        virtual ~Name() {}                                    \
    };
#define TREL_LISTENER2(Name, Arg1, Arg2)                      \
    class Name {                                              \
    public:                                                   \
        virtual void notify(Arg1, Arg2) = 0;                  \
        virtual ~Name() {}                                    \
    };

TREL_LISTENER0(IEventSimulatorChanged)
TREL_LISTENER2(IEventCurrectLineChanged, const std::string& file, int line)
TREL_LISTENER0(IEventCurrentLineHidden)
TREL_LISTENER2(IEventFileLineFocus, const std::string& file, int line)
TREL_LISTENER2(IEventFileLineFocusWithErrorMark, const std::string& file, int line)
TREL_LISTENER1(IEventBreakpointSet, const boost::shared_ptr<IBreakpoint>& breakpoint)
TREL_LISTENER1(IEventBreakpointDisabled, const boost::shared_ptr<IBreakpoint>& breakpoint)
TREL_LISTENER1(IEventBreakpointErased, const boost::shared_ptr<IBreakpoint>& breakpoint)
TREL_LISTENER0(IEventSimulationStarted)
TREL_LISTENER0(IEventSimulationStopped)
TREL_LISTENER1(IEventSimulationTimeChanged, const boost::shared_ptr<ISimulationTime>& time)
TREL_LISTENER1(IHdlItemsCollectorContentsChanged, const boost::shared_ptr<IHdlItemsCollector>& collector)
TREL_LISTENER1(IEventFileCompiled, const boost::shared_ptr<IHdlFile>& file)
TREL_LISTENER0(IEventLibrariesChanged)
TREL_LISTENER1(IEventBeforeFileCompilation, const boost::shared_ptr<IHdlFile>& file)
TREL_LISTENER0(IEventProjectChanged)
TREL_LISTENER0(IEventCurrentTimeChanged)
TREL_LISTENER0(IEventAllSignalsTraced)
TREL_LISTENER1(IEventDesignChanged, const boost::shared_ptr<IHdlDesign>& design)
TREL_LISTENER1(IEventDesignAdded, const boost::shared_ptr<IHdlDesign>& design)
TREL_LISTENER1(IEventDesignRemoved, const boost::shared_ptr<IHdlDesign>& design)
TREL_LISTENER1(IEventDesignToplevelChanged, const boost::shared_ptr<IHdlDesign>& design)
TREL_LISTENER1(IEventHdlSelectionChanged, const boost::shared_ptr<CHdlPropertiesProvider>& provider)
TREL_LISTENER1(IEventHdlPropertiesChanged, const boost::weak_ptr<IHdlPropertiesSupport>& support)
TREL_LISTENER1(IEventCreateHdlDesign, void* data)
TREL_LISTENER1(IEventStructureSelectionChanged, const std::string& scope)
TREL_LISTENER1(IEventHdlFileStateChanged, const boost::shared_ptr<IHdlFile>& file)

#undef TREL_LISTENER0
#undef TREL_LISTENER1
#undef TREL_LISTENER2

} // namespace NHdl
