#include "apps/trelhost/EventPrinter.h"

#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"

#include <algorithm>

namespace NHdl {

CEventPrinter::CEventPrinter(const boost::shared_ptr<IEventsManager>& events, Say say, ShowPlace showPlace,
                             Display display)
    : events_(events), say_(say), showPlace_(showPlace), display_(display), subscriptions_(events)
{
    if (events_)
        registerAll();
}

CEventPrinter::~CEventPrinter() = default;

void CEventPrinter::note(bool brief, const std::string& text)
{
    ++received_;
    if (mode_ == All || (mode_ == Brief && brief))
        notes_.push_back(text);
}

void CEventPrinter::noteBreakpoint(bool enabled, const std::string& text)
{
    if (mode_ == Brief)
        breakpointNotes_.push_back(notes_.size());
    note(true, text);
    ++(enabled ? breakpointsEnabled_ : breakpointsDisabled_);
}

void CEventPrinter::place(const std::string& file, int line)
{
    ++received_;
    hasPlace_ = true;
    placeFile_ = file;
    placeLine_ = line;
    lineHidden_ = false;
    hasLastPlace_ = true;
    lastFile_ = file;
    lastLine_ = line;
    if (mode_ == All)
        notes_.push_back("IEventCurrectLineChanged " + display_(file) + ":" + std::to_string(line));
}

void CEventPrinter::time(const std::string& text)
{
    ++received_;
    hasTime_ = true;
    time_ = text;
    if (mode_ == All)
        notes_.push_back("IEventSimulationTimeChanged " + text);
}

void CEventPrinter::registerAll()
{
    auto breakpointText = [this](const char* what, const boost::shared_ptr<IBreakpoint>& b) {
        if (!b)
            return std::string(what);
        return std::string(what) + " " + display_(b->getFile()) + ":" + std::to_string(b->getLine());
    };

#define TREL_ADD0(Interface, Reg, Body) subscriptions_.add0<Interface>(&IEventsManager::Reg, [this]() { Body; });
#define TREL_ADD1(Interface, Arg, Reg, Body) \
    subscriptions_.add1<Interface, Arg>(&IEventsManager::Reg, [=](Arg a) { \
        (void)a;                                                          \
        Body;                                                             \
    });
#define TREL_ADD2(Interface, Reg, Body) \
    subscriptions_.add2<Interface>(&IEventsManager::Reg, [this](const std::string& file, int line) { Body; });

    typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;
    typedef const boost::shared_ptr<ISimulationTime>& TimeArg;
    typedef const boost::shared_ptr<IHdlFile>& FileArg;
    typedef const boost::shared_ptr<IHdlDesign>& DesignArg;
    typedef const boost::shared_ptr<IHdlItemsCollector>& CollectorArg;
    typedef const boost::shared_ptr<CHdlPropertiesProvider>& ProviderArg;
    typedef const boost::weak_ptr<IHdlPropertiesSupport>& SupportArg;
    typedef const std::string& TextArg;

    auto fileName = [this](const boost::shared_ptr<IHdlFile>& f) {
        return f ? display_(f->getPath().string()) : std::string("?");
    };
    auto designName = [](const boost::shared_ptr<IHdlDesign>& d) { return d ? d->getName() : std::string("?"); };

    TREL_ADD0(IEventSimulatorChanged, registerSimulatorChanged, note(true, "simulator changed"))
    TREL_ADD2(IEventCurrectLineChanged, registerCurrectLineChanged, place(file, line))
    TREL_ADD0(IEventCurrentLineHidden, registerCurrentLineHidden,
              (++received_, lineHidden_ = true, hasPlace_ = false, hasLastPlace_ = false,
               mode_ == All ? notes_.push_back("IEventCurrentLineHidden") : void()))
    TREL_ADD2(IEventFileLineFocus, registerFileLineFocus,
              note(true, "focus on " + display_(file) + ":" + std::to_string(line)))
    TREL_ADD2(IEventFileLineFocusWithErrorMark, registerFileLineFocusWithErrorMark,
              note(true, "error mark at " + display_(file) + ":" + std::to_string(line)))
    TREL_ADD1(IEventBreakpointSet, BreakpointArg, registerBreakpointSet,
              noteBreakpoint(true, breakpointText("breakpoint set at", a)))
    TREL_ADD1(IEventBreakpointDisabled, BreakpointArg, registerBreakpointDisabled,
              // Still enabled: the user did not disable it, the simulator
              // would not set it (a line without code, a file it does not
              // know); it stays in the list for the next start.
              noteBreakpoint(false, a && a->isEnabled()
                                        ? breakpointText("breakpoint not set by the simulator at", a)
                                              + " (no code on that line?)"
                                        : breakpointText("breakpoint disabled at", a)))
    TREL_ADD1(IEventBreakpointErased, BreakpointArg, registerBreakpointErased,
              note(true, breakpointText("breakpoint removed at", a)))
    TREL_ADD0(IEventSimulationStarted, registerSimulationStarted, (running_ = true, note(true, "simulation started")))
    // The plug-in ends "nothing" too (closing a simulator that only
    // compiled, closing after finish): only the end of a simulation that
    // ran is news.
    TREL_ADD0(IEventSimulationStopped, registerSimulationStopped,
              (hasLastPlace_ = false, running_ ? (ended_ = true, note(true, "simulation ended"))
                                               : (quietEnd_ = true, void(++received_)),
               running_ = false))
    TREL_ADD1(IEventSimulationTimeChanged, TimeArg, registerSimulationTimeChanged, time(a ? a->toString() : std::string()))
    TREL_ADD1(IHdlItemsCollectorContentsChanged, CollectorArg, registerHdlItemsCollectorContentsChanged,
              note(false, "IHdlItemsCollectorContentsChanged"))
    TREL_ADD1(IEventFileCompiled, FileArg, registerFileCompiled, note(false, "IEventFileCompiled " + fileName(a)))
    TREL_ADD0(IEventLibrariesChanged, registerLibrariesChanged, note(false, "IEventLibrariesChanged"))
    TREL_ADD1(IEventBeforeFileCompilation, FileArg, registerBeforeFileCompilation,
              note(false, "IEventBeforeFileCompilation " + fileName(a)))
    TREL_ADD0(IEventProjectChanged, registerProjectChanged, note(false, "IEventProjectChanged"))
    TREL_ADD0(IEventCurrentTimeChanged, registerCurrentTimeChanged, note(false, "IEventCurrentTimeChanged"))
    TREL_ADD0(IEventAllSignalsTraced, registerAllSignalsTraced, note(false, "IEventAllSignalsTraced"))
    TREL_ADD1(IEventDesignChanged, DesignArg, registerDesignChanged, note(false, "IEventDesignChanged " + designName(a)))
    TREL_ADD1(IEventDesignAdded, DesignArg, registerDesignAdded, note(false, "IEventDesignAdded " + designName(a)))
    TREL_ADD1(IEventDesignRemoved, DesignArg, registerDesignRemoved, note(false, "IEventDesignRemoved " + designName(a)))
    TREL_ADD1(IEventDesignToplevelChanged, DesignArg, registerDesignToplevelChanged,
              note(false, "IEventDesignToplevelChanged " + designName(a)))
    TREL_ADD1(IEventHdlSelectionChanged, ProviderArg, registerHdlSelectionChanged, note(false, "IEventHdlSelectionChanged"))
    TREL_ADD1(IEventHdlPropertiesChanged, SupportArg, registerHdlPropertiesChanged,
              note(false, "IEventHdlPropertiesChanged"))
    TREL_ADD1(IEventCreateHdlDesign, void*, registerCreateHdlDesign, note(false, "IEventCreateHdlDesign"))
    TREL_ADD1(IEventStructureSelectionChanged, TextArg, registerStructureSelectionChanged,
              note(false, "IEventStructureSelectionChanged " + a))
    TREL_ADD1(IEventHdlFileStateChanged, FileArg, registerHdlFileStateChanged,
              note(false, "IEventHdlFileStateChanged " + fileName(a)))

#undef TREL_ADD0
#undef TREL_ADD1
#undef TREL_ADD2
}

bool CEventPrinter::lastPlace(std::string& file, int& line) const
{
    if (!hasLastPlace_)
        return false;
    file = lastFile_;
    line = lastLine_;
    return true;
}

void CEventPrinter::flush()
{
    const std::string mark = "  \xc2\xbb ";
    if (mode_ == Brief && quietEnd_ && !ended_ && !breakpointNotes_.empty()) {
        // The breakpoints handed back by an end of nothing.
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < notes_.size(); ++i) {
            if (std::find(breakpointNotes_.begin(), breakpointNotes_.end(), i) == breakpointNotes_.end())
                kept.push_back(notes_[i]);
        }
        notes_.swap(kept);
        breakpointNotes_.clear();
    }
    if (mode_ == Brief && ended_ && !breakpointNotes_.empty()) {
        // The end hands every breakpoint back (still set, or disabled): say
        // so once instead of once for each.
        std::vector<std::string> kept;
        const int total = breakpointsEnabled_ + breakpointsDisabled_;
        std::string line = "breakpoints kept for the next start: " + std::to_string(total);
        if (breakpointsDisabled_ > 0)
            line += " (" + std::to_string(breakpointsDisabled_) + " disabled)";
        kept.push_back(line);
        for (std::size_t i = 0; i < notes_.size(); ++i) {
            if (std::find(breakpointNotes_.begin(), breakpointNotes_.end(), i) == breakpointNotes_.end())
                kept.push_back(notes_[i]);
        }
        notes_.swap(kept);
    }
    if (mode_ != Off) {
        for (const std::string& n : notes_)
            say_(mark + n);
        if (hasPlace_) {
            const std::string scope = scopeAtStop_ ? scopeAtStop_() : std::string();
            say_(mark + "stopped at " + display_(placeFile_) + ":" + std::to_string(placeLine_)
                 + (scope.empty() ? std::string() : " in " + scope)
                 + (hasTime_ && !time_.empty() ? ", time " + time_ : std::string()));
            showPlace_(placeFile_, placeLine_);
        } else if (hasTime_) {
            say_(mark + (lineHidden_ ? "stopped (no source line), time " : "time ")
                 + (time_.empty() ? std::string("unknown") : time_));
        }
    }
    notes_.clear();
    breakpointNotes_.clear();
    breakpointsEnabled_ = 0;
    breakpointsDisabled_ = 0;
    ended_ = false;
    quietEnd_ = false;
    hasPlace_ = false;
    hasTime_ = false;
    lineHidden_ = false;
}

} // namespace NHdl
