#pragma once
// The host's listeners: one for each of the plug-in's 27 events. They only
// note what arrived; after each processEvents the notes are shown in a few
// short lines (where the simulation stopped, the new time, breakpoint and
// simulation changes).

#include "events/IEventsManager.h"
#include "apps/common/EventSubscriptions.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class CEventPrinter {
public:
    enum EMode { Off, Brief, All };
    typedef std::function<void(const std::string& line)> Say;
    typedef std::function<void(const std::string& file, int line)> ShowPlace;
    typedef std::function<std::string(const std::string& path)> Display;

    CEventPrinter(const boost::shared_ptr<IEventsManager>& events, Say say, ShowPlace showPlace, Display display);
    // Unregisters every listener.
    ~CEventPrinter();
    CEventPrinter(const CEventPrinter&) = delete;
    CEventPrinter& operator=(const CEventPrinter&) = delete;

    // Shows what arrived since the last call and forgets it.
    void flush();

    void setMode(EMode mode) { m_mode = mode; }
    // Names the scope the simulation stopped in, for the stop line; empty
    // when the simulator does not tell.
    void setScopeAtStop(std::function<std::string()> scope) { m_scopeAtStop = scope; }
    EMode mode() const { return m_mode; }

    // How many events of any kind arrived so far (for the status of a run).
    int received() const { return m_received; }

    // The source line the simulation last stopped at (after a run or a
    // step); false once the line was hidden or the simulation ended.
    bool lastPlace(std::string& file, int& line) const;

private:
    void note(bool brief, const std::string& text);
    void noteBreakpoint(bool enabled, const std::string& text);
    void place(const std::string& file, int line);
    void time(const std::string& text);
    void registerAll();
    void registerSimulationListeners();
    void registerProjectListeners();

    boost::shared_ptr<IEventsManager> m_events;
    Say m_say;
    ShowPlace m_showPlace;
    Display m_display;
    std::function<std::string()> m_scopeAtStop;
    EMode m_mode = Brief;
    int m_received = 0;

    std::vector<std::string> m_notes;
    // The breakpoint notes among them, and whether the simulation ended:
    // at its end the plug-in announces every breakpoint once more, which
    // is one line's worth of news.
    std::vector<std::size_t> m_breakpointNotes;
    int m_breakpointsEnabled = 0;
    int m_breakpointsDisabled = 0;
    bool m_ended = false;
    bool m_running = false;   // a simulation started and did not end yet
    bool m_quietEnd = false;  // an end without a simulation
    bool m_hasPlace = false;
    std::string m_placeFile;
    int m_placeLine = 0;
    bool m_hasTime = false;
    std::string m_time;
    bool m_lineHidden = false;
    bool m_hasLastPlace = false;
    std::string m_lastFile;
    int m_lastLine = 0;

    CEventSubscriptions m_subscriptions;
};

} // namespace NHdl
