/*
 * Gathers the plug-in's notifications between two flushes and turns them into a few lines of text.
 * The listeners registered here only append notes or set fields; flush() condenses these, hands
 * the lines to m_say and resets what belongs to the batch. The mode counts twice: when a note
 * arrives, to keep or drop it, and in flush(), to print or stay silent. Whether a simulation runs,
 * where it last stopped and how many events came outlive a flush.
 */
#include "apps/trelhost/EventPrinter.h"

#include "managers/IBreakpoint.h"
#include "managers/ISimulationTime.h"

#include <algorithm>

namespace NHdl {

// Without an events manager nothing is registered, so flush() finds nothing to show and received()
// stays 0.
CEventPrinter::CEventPrinter(const boost::shared_ptr<IEventsManager>& events, Say say, ShowPlace showPlace,
                             Display display)
    : m_events(events), m_say(say), m_showPlace(showPlace), m_display(display), m_subscriptions(events)
{
    if (m_events)
        registerAll();
}

// m_subscriptions is declared last and so destroyed first, while the fields its callbacks write to
// still exist. Keep it the last member.
CEventPrinter::~CEventPrinter() = default;

void CEventPrinter::note(bool brief, const std::string& text)
{
    // Counted before the mode is looked at, so received() grows even when the text is dropped. A
    // dropped note is gone: a later setMode() does not bring it back.
    ++m_received;
    if (m_mode == All || (m_mode == Brief && brief))
        m_notes.push_back(text);
}

void CEventPrinter::noteBreakpoint(bool enabled, const std::string& text)
{
    // The index is taken before note() appends, so it is the place the text is about to get: with
    // two notes waiting, it is 2. This holds in Brief because note(true, ...) does append there;
    // in Off it would point at nothing.
    if (m_mode == Brief)
        m_breakpointNotes.push_back(m_notes.size());
    note(true, text);
    ++(enabled ? m_breakpointsEnabled : m_breakpointsDisabled);
}

// A later place overwrites an earlier one, so several line changes in one batch end as a single
// stop line. The position is stored twice: the first copy lasts until flush(), the second serves
// lastPlace() afterwards.
void CEventPrinter::place(const std::string& file, int line)
{
    ++m_received;
    m_hasPlace = true;
    m_placeFile = file;
    m_placeLine = line;
    m_lineHidden = false;
    m_hasLastPlace = true;
    m_lastFile = file;
    m_lastLine = line;
    if (m_mode == All)
        m_notes.push_back("IEventCurrectLineChanged " + m_display(file) + ":" + std::to_string(line));
}

// An empty text still counts as a time that arrived; flush() decides how to word it.
void CEventPrinter::time(const std::string& text)
{
    ++m_received;
    m_hasTime = true;
    m_time = text;
    if (m_mode == All)
        m_notes.push_back("IEventSimulationTimeChanged " + text);
}

// Each listener as one table line: the interface, its register operation
// and what a notification does.
#define TREL_ADD0(Interface, Reg, Body) m_subscriptions.add0<Interface>(&IEventsManager::Reg, [this]() { Body; });
// The body runs long after the registering function has returned, so [=] copies the local helpers
// it uses, such as breakpointText, along with this. The cast keeps bodies that ignore their
// argument free of warnings. Bodies refer to the argument as a, and to file and line in the macro
// below, so these names must stay.
#define TREL_ADD1(Interface, Arg, Reg, Body) \
    m_subscriptions.add1<Interface, Arg>(&IEventsManager::Reg, [=](Arg a) { \
        (void)a;                                                          \
        Body;                                                             \
    });
#define TREL_ADD2(Interface, Reg, Body) \
    m_subscriptions.add2<Interface>(&IEventsManager::Reg, [this](const std::string& file, int line) { Body; });

namespace {

typedef const boost::shared_ptr<IBreakpoint>& BreakpointArg;
typedef const boost::shared_ptr<ISimulationTime>& TimeArg;
typedef const boost::shared_ptr<IHdlFile>& FileArg;
typedef const boost::shared_ptr<IHdlDesign>& DesignArg;
typedef const boost::shared_ptr<IHdlItemsCollector>& CollectorArg;
typedef const boost::shared_ptr<CHdlPropertiesProvider>& ProviderArg;
typedef const boost::weak_ptr<IHdlPropertiesSupport>& SupportArg;
typedef const std::string& TextArg;

} // namespace

void CEventPrinter::registerAll()
{
    registerSimulationListeners();
    registerProjectListeners();
}

// Where the simulation stands, its breakpoints, its start and end.
void CEventPrinter::registerSimulationListeners()
{
    // A null breakpoint yields the bare phrase; otherwise the place follows, as in "breakpoint set
    // at top.vhd:12".
    auto breakpointText = [this](const char* what, const boost::shared_ptr<IBreakpoint>& b) {
        if (!b)
            return std::string(what);
        return std::string(what) + " " + m_display(b->getFile()) + ":" + std::to_string(b->getLine());
    };
    // Bodies with several steps stand in parentheses, so that their commas do not split the
    // macro's arguments. A hidden line cancels a place noted earlier in the batch, and a later
    // place cancels the hidden mark: the last one wins. In the stop entry m_running is tested
    // first and cleared last; cleared earlier, a real end would be taken for a quiet one.
    TREL_ADD0(IEventSimulatorChanged, registerSimulatorChanged, note(true, "simulator changed"))
    TREL_ADD2(IEventCurrectLineChanged, registerCurrectLineChanged, place(file, line))
    TREL_ADD0(IEventCurrentLineHidden, registerCurrentLineHidden,
              (++m_received, m_lineHidden = true, m_hasPlace = false, m_hasLastPlace = false,
               m_mode == All ? m_notes.push_back("IEventCurrentLineHidden") : void()))
    TREL_ADD2(IEventFileLineFocus, registerFileLineFocus,
              note(true, "focus on " + m_display(file) + ":" + std::to_string(line)))
    TREL_ADD2(IEventFileLineFocusWithErrorMark, registerFileLineFocusWithErrorMark,
              note(true, "error mark at " + m_display(file) + ":" + std::to_string(line)))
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
    TREL_ADD0(IEventSimulationStarted, registerSimulationStarted, (m_running = true, note(true, "simulation started")))
    // The plug-in ends "nothing" too (closing a simulator that only
    // compiled, closing after finish): only the end of a simulation that
    // ran is news.
    TREL_ADD0(IEventSimulationStopped, registerSimulationStopped,
              (m_hasLastPlace = false, m_running ? (m_ended = true, note(true, "simulation ended"))
                                               : (m_quietEnd = true, void(++m_received)),
               m_running = false))
    TREL_ADD1(IEventSimulationTimeChanged, TimeArg, registerSimulationTimeChanged, time(a ? a->toString() : std::string()))
}

// What the host's project and its compiles announce: shown only when all
// events are asked for.
void CEventPrinter::registerProjectListeners()
{
    // A null file or design becomes "?", so the helpers can be called on whatever the event
    // brings.
    auto fileName = [this](const boost::shared_ptr<IHdlFile>& f) {
        return f ? m_display(f->getPath().string()) : std::string("?");
    };
    auto designName = [](const boost::shared_ptr<IHdlDesign>& d) { return d ? d->getName() : std::string("?"); };

    // Passing false keeps these out of Brief, but they still add to received().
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
}

#undef TREL_ADD0
#undef TREL_ADD1
#undef TREL_ADD2

// On false, file and line are left as the caller had them.
bool CEventPrinter::lastPlace(std::string& file, int& line) const
{
    if (!m_hasLastPlace)
        return false;
    file = m_lastFile;
    line = m_lastLine;
    return true;
}

// Works in a fixed order: thin out the breakpoint notes, print what remains, add one line for the
// stop or the time, then reset.
void CEventPrinter::flush()
{
    const std::string mark = "  \xc2\xbb ";
    if (m_mode == Brief && m_quietEnd && !m_ended && !m_breakpointNotes.empty()) {
        // The breakpoints handed back by an end of nothing.
        std::vector<std::string> kept;
        // The indexes refer to m_notes as it was filled, so the survivors go into a second list;
        // erasing in place would shift them. With notes 0 to 2 and indexes 1 and 2, only note 0 is
        // kept.
        for (std::size_t i = 0; i < m_notes.size(); ++i) {
            if (std::find(m_breakpointNotes.begin(), m_breakpointNotes.end(), i) == m_breakpointNotes.end())
                kept.push_back(m_notes[i]);
        }
        m_notes.swap(kept);
        m_breakpointNotes.clear();
    }
    if (m_mode == Brief && m_ended && !m_breakpointNotes.empty()) {
        // The end hands every breakpoint back (still set, or disabled): say
        // so once instead of once for each.
        std::vector<std::string> kept;
        // Two enabled and one disabled give "breakpoints kept for the next start: 3 (1 disabled)".
        // This line goes ahead of the other notes.
        const int total = m_breakpointsEnabled + m_breakpointsDisabled;
        std::string line = "breakpoints kept for the next start: " + std::to_string(total);
        if (m_breakpointsDisabled > 0)
            line += " (" + std::to_string(m_breakpointsDisabled) + " disabled)";
        kept.push_back(line);
        for (std::size_t i = 0; i < m_notes.size(); ++i) {
            if (std::find(m_breakpointNotes.begin(), m_breakpointNotes.end(), i) == m_breakpointNotes.end())
                kept.push_back(m_notes[i]);
        }
        m_notes.swap(kept);
    }
    // In Off nothing is said, yet the reset below still runs, so old events do not show up once
    // the mode changes.
    if (m_mode != Off) {
        for (const std::string& n : m_notes)
            m_say(mark + n);
        if (m_hasPlace) {
            // The scope is asked for only when there is a place to report, and the callback may be
            // unset. With all parts known the line reads like "stopped at top.vhd:12 in tb, time
            // 10 ns"; an empty scope or time is left out.
            const std::string scope = m_scopeAtStop ? m_scopeAtStop() : std::string();
            m_say(mark + "stopped at " + m_display(m_placeFile) + ":" + std::to_string(m_placeLine)
                 + (scope.empty() ? std::string() : " in " + scope)
                 + (m_hasTime && !m_time.empty() ? ", time " + m_time : std::string()));
            // Gets the path as the event gave it, not the form m_display makes for the reader.
            m_showPlace(m_placeFile, m_placeLine);
        } else if (m_hasTime) {
            // Reached when a time came without a place. An empty time reads "unknown" here, since
            // the line would otherwise say nothing.
            m_say(mark + (m_lineHidden ? "stopped (no source line), time " : "time ")
                 + (m_time.empty() ? std::string("unknown") : m_time));
        }
    }
    // m_running is left alone on purpose: a simulation may start in one batch and end in a later
    // one, and clearing it here would make that end look like an end of nothing.
    m_notes.clear();
    m_breakpointNotes.clear();
    m_breakpointsEnabled = 0;
    m_breakpointsDisabled = 0;
    m_ended = false;
    m_quietEnd = false;
    m_hasPlace = false;
    m_hasTime = false;
    m_lineHidden = false;
}

} // namespace NHdl
