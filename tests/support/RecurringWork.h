#pragma once
// Host work that comes back every dispatch round of a wait until stopped:
// it counts the rounds it was served in and acts at the rounds it is
// given. How tests see that the host is served while the plug-in waits.

#include "host/MessageLoop.h"

#include <functional>
#include <utility>
#include <vector>

namespace NHdl {
namespace support {

class CRecurringWork {
public:
    CRecurringWork() { post(); }
    ~CRecurringWork() { stop(); }
    CRecurringWork(const CRecurringWork&) = delete;
    CRecurringWork& operator=(const CRecurringWork&) = delete;

    void at(int round, std::function<void()> act) { acts_.push_back(std::make_pair(round, act)); }
    // No further round; whatever else is pending goes too.
    void stop()
    {
        stopped_ = true;
        kvr::MessageLoop::clear();
    }
    int served() const { return served_; }

private:
    void post()
    {
        kvr::MessageLoop::post([this]() {
            if (stopped_)
                return;
            ++served_;
            for (const auto& act : acts_) {
                if (act.first == served_)
                    act.second();
            }
            post();
        });
    }
    std::vector<std::pair<int, std::function<void()> > > acts_;
    int served_ = 0;
    bool stopped_ = false;
};

} // namespace support
} // namespace NHdl
