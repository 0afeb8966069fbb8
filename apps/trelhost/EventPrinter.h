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

    void setMode(EMode mode) { mode_ = mode; }
    // Names the scope the simulation stopped in, for the stop line; empty
    // when the simulator does not tell.
    void setScopeAtStop(std::function<std::string()> scope) { scopeAtStop_ = scope; }
    EMode mode() const { return mode_; }

    // How many events of any kind arrived so far (for the status of a run).
    int received() const { return received_; }

    // The source line the simulation last stopped at (after a run or a
    // step); false once the line was hidden or the simulation ended.
    bool lastPlace(std::string& file, int& line) const;

private:
    void note(bool brief, const std::string& text);
    void noteBreakpoint(bool enabled, const std::string& text);
    void place(const std::string& file, int line);
    void time(const std::string& text);
    void registerAll();

    boost::shared_ptr<IEventsManager> events_;
    Say say_;
    ShowPlace showPlace_;
    Display display_;
    std::function<std::string()> scopeAtStop_;
    EMode mode_ = Brief;
    int received_ = 0;

    std::vector<std::string> notes_;
    // The breakpoint notes among them, and whether the simulation ended:
    // at its end the plug-in announces every breakpoint once more, which
    // is one line's worth of news.
    std::vector<std::size_t> breakpointNotes_;
    int breakpointsEnabled_ = 0;
    int breakpointsDisabled_ = 0;
    bool ended_ = false;
    bool running_ = false;   // a simulation started and did not end yet
    bool quietEnd_ = false;  // an end without a simulation
    bool hasPlace_ = false;
    std::string placeFile_;
    int placeLine_ = 0;
    bool hasTime_ = false;
    std::string time_;
    bool lineHidden_ = false;
    bool hasLastPlace_ = false;
    std::string lastFile_;
    int lastLine_ = 0;

    CEventSubscriptions subscriptions_;
};

} // namespace NHdl
