#pragma once
// A host's listeners of the plug-in's events as functions: each one is
// added to the events manager here and taken off again when the
// subscriptions go. trelhost and trel-dap listen through it.

#include "events/IEventsManager.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NHdl {

class CEventSubscriptions {
public:
    explicit CEventSubscriptions(const boost::shared_ptr<IEventsManager>& events) : events_(events) {}
    // The removal is only marked by the manager; it must not outlive the
    // host's calls either.
    ~CEventSubscriptions()
    {
        if (events_) {
            for (std::unique_ptr<SListener>& l : listeners_)
                l->unregister(*events_);
        }
    }
    CEventSubscriptions(const CEventSubscriptions&) = delete;
    CEventSubscriptions& operator=(const CEventSubscriptions&) = delete;

    // A listener whose handler takes nothing, one argument, or a file and
    // a line: add0<IEventSimulationStarted>(&IEventsManager::registerSimulationStarted, f).
    template <class I>
    void add0(void (IEventsManager::*reg)(I*, bool), std::function<void()> f)
    {
        add(new CListener0<I>(reg, f), reg);
    }
    template <class I, class A>
    void add1(void (IEventsManager::*reg)(I*, bool), std::function<void(A)> f)
    {
        add(new CListener1<I, A>(reg, f), reg);
    }
    template <class I>
    void add2(void (IEventsManager::*reg)(I*, bool), std::function<void(const std::string&, int)> f)
    {
        add(new CListener2<I>(reg, f), reg);
    }

private:
    // Each listener knows how to take itself off the events manager again.
    struct SListener {
        virtual ~SListener() {}
        virtual void unregister(IEventsManager& events) = 0;
    };
    template <class I>
    struct SBase : SListener, I {
        typedef void (IEventsManager::*FRegister)(I*, bool);
        explicit SBase(FRegister reg) : reg_(reg) {}
        void unregister(IEventsManager& events) override { (events.*reg_)(this, true); }
        FRegister reg_;
    };
    template <class I>
    struct CListener0 : SBase<I> {
        CListener0(typename SBase<I>::FRegister reg, std::function<void()> f) : SBase<I>(reg), f_(f) {}
        void notify() override { f_(); }
        std::function<void()> f_;
    };
    template <class I, class A>
    struct CListener1 : SBase<I> {
        CListener1(typename SBase<I>::FRegister reg, std::function<void(A)> f) : SBase<I>(reg), f_(f) {}
        void notify(A a) override { f_(a); }
        std::function<void(A)> f_;
    };
    template <class I>
    struct CListener2 : SBase<I> {
        CListener2(typename SBase<I>::FRegister reg, std::function<void(const std::string&, int)> f)
            : SBase<I>(reg), f_(f)
        {
        }
        void notify(const std::string& file, int line) override { f_(file, line); }
        std::function<void(const std::string&, int)> f_;
    };

    template <class L, class I>
    void add(L* listener, void (IEventsManager::*reg)(I*, bool))
    {
        listeners_.emplace_back(listener);
        if (events_)
            ((*events_).*reg)(listener, false);
    }

    boost::shared_ptr<IEventsManager> events_;
    std::vector<std::unique_ptr<SListener> > listeners_;
};

} // namespace NHdl
