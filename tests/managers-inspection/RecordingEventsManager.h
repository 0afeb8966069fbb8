/*
 * Each override boils its arguments down to a name, a text, a line number or an address and hands
 * them to one of the two private record overloads. The pointer overload forwards to the full one,
 * which appends an SRaise to raises and then mirrors the name into the journal if one is attached.
 * No listener is called and no return value goes back, so a test learns what happened only by
 * reading the two vectors. Entries are not cleared here; they pile up for the life of the object.
 */
#pragma once
// An events manager that queues nothing: it records every raise, with the
// arguments it was given, into a journal the test reads.

#include "events/IEventsManager.h"

#include <string>
#include <vector>

namespace NHdl {
namespace test {

// Fields that a raise has no argument for keep their defaults, so a null pointer can mean either
// no pointer argument or a null one. The address serves only for comparison: it owns nothing and
// may dangle once the object is gone.
struct SRaise {
    std::string event;         // the raise operation's name without "raise"
    std::string text;          // file or scope name
    int line = 0;
    const void* pointer = nullptr; // the shared, weak or raw pointer passed
};

class CRecordingEventsManager : public IEventsManagerInternal {
public:
    // Every raise, in order; `journal`, when set, gets "raise <event>" too.
    std::vector<SRaise> raises;
    // Not owned: the vector must outlive this object or be reset to null before it goes. Sharing
    // one vector with other recorders shows the order of calls across them.
    std::vector<std::string>* journal = nullptr;

    // The event object itself is dropped, and the journal line reads "raise postEvent".
    void postEvent(const boost::shared_ptr<IEvent>&) override { record("postEvent"); }
    void raiseSimulatorChanged() override { record("SimulatorChanged"); }
    void raiseCurrectLineChanged(const SSourceLocation& l) override { record("CurrectLineChanged", l.file, l.line); }
    void raiseCurrentLineHidden() override { record("CurrentLineHidden"); }
    void raiseFileLineFocus(const std::string& file, int line) override { record("FileLineFocus", file, line); }
    void raiseFileLineFocusWithErrorMark(const std::string& file, int line) override
    {
        record("FileLineFocusWithErrorMark", file, line);
    }
    void raiseBreakpointSet(const boost::shared_ptr<IBreakpoint>& b) override { record("BreakpointSet", b.get()); }
    void raiseBreakpointDisabled(const boost::shared_ptr<IBreakpoint>& b) override
    {
        record("BreakpointDisabled", b.get());
    }
    void raiseBreakpointErased(const boost::shared_ptr<IBreakpoint>& b) override { record("BreakpointErased", b.get()); }
    void raiseSimulationStarted() override { record("SimulationStarted"); }
    void raiseSimulationStopped() override { record("SimulationStopped"); }
    void raiseSimulationTimeChanged(const boost::shared_ptr<ISimulationTime>& t) override
    {
        record("SimulationTimeChanged", t.get());
    }
    void raiseHdlItemsCollectorContentsChanged(const boost::shared_ptr<IHdlItemsCollector>& c) override
    {
        record("HdlItemsCollectorContentsChanged", c.get());
    }
    void raiseFileCompiled(const boost::shared_ptr<IHdlFile>& f) override { record("FileCompiled", f.get()); }
    void raiseLibrariesChanged() override { record("LibrariesChanged"); }
    void raiseBeforeFileCompilation(const boost::shared_ptr<IHdlFile>& f) override
    {
        record("BeforeFileCompilation", f.get());
    }
    void raiseProjectChanged() override { record("ProjectChanged"); }
    void raiseCurrentTimeChanged() override { record("CurrentTimeChanged"); }
    void raiseAllSignalsTraced() override { record("AllSignalsTraced"); }
    void raiseDesignChanged(const boost::shared_ptr<IHdlDesign>& d) override { record("DesignChanged", d.get()); }
    void raiseDesignAdded(const boost::shared_ptr<IHdlDesign>& d) override { record("DesignAdded", d.get()); }
    void raiseDesignRemoved(const boost::shared_ptr<IHdlDesign>& d) override { record("DesignRemoved", d.get()); }
    void raiseDesignToplevelChanged(const boost::shared_ptr<IHdlDesign>& d) override
    {
        record("DesignToplevelChanged", d.get());
    }
    void raiseHdlSelectionChanged(const boost::shared_ptr<CHdlPropertiesProvider>& p) override
    {
        record("HdlSelectionChanged", p.get());
    }
    void raiseHdlPropertiesChanged(const boost::weak_ptr<IHdlPropertiesSupport>& s) override
    {
        // An expired weak pointer is recorded as null. The temporary from lock() keeps the object
        // alive only until this call ends.
        record("HdlPropertiesChanged", s.lock().get());
    }
    void raiseCreateHdlDesign(void* data) override { record("CreateHdlDesign", data); }
    void raiseStructureSelectionChanged(const std::string& scope) override
    {
        record("StructureSelectionChanged", scope, 0);
    }
    void raiseHdlFileStateChanged(const boost::shared_ptr<IHdlFile>& f) override
    {
        record("HdlFileStateChanged", f.get());
    }

private:
    void record(const char* event, const std::string& text = std::string(), int line = 0,
                const void* pointer = nullptr)
    {
        SRaise r;
        r.event = event;
        r.text = text;
        r.line = line;
        r.pointer = pointer;
        raises.push_back(r);
        // The journal line comes after the full record and carries no arguments; those must be
        // read from raises.
        if (journal)
            journal->push_back(std::string("raise ") + event);
    }
    // Typed object pointers land here because they convert to const void*. A plain const char*
    // would land here too rather than become a std::string, so text has to be passed as
    // std::string.
    void record(const char* event, const void* pointer) { record(event, std::string(), 0, pointer); }
};

} // namespace test
} // namespace NHdl
