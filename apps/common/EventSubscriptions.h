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
    explicit CEventSubscriptions(const boost::shared_ptr<IEventsManager>& events) : m_events(events) {}
    // The removal is only marked by the manager; it must not outlive the
    // host's calls either.
    ~CEventSubscriptions()
    {
        if (m_events) {
            for (std::unique_ptr<SListener>& l : m_listeners)
                l->unregister(*m_events);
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
        explicit SBase(FRegister reg) : m_reg(reg) {}
        void unregister(IEventsManager& events) override { (events.*m_reg)(this, true); }
        FRegister m_reg;
    };
    template <class I>
    struct CListener0 : SBase<I> {
        CListener0(typename SBase<I>::FRegister reg, std::function<void()> f) : SBase<I>(reg), m_f(f) {}
        void notify() override { m_f(); }
        std::function<void()> m_f;
    };
    template <class I, class A>
    struct CListener1 : SBase<I> {
        CListener1(typename SBase<I>::FRegister reg, std::function<void(A)> f) : SBase<I>(reg), m_f(f) {}
        void notify(A a) override { m_f(a); }
        std::function<void(A)> m_f;
    };
    template <class I>
    struct CListener2 : SBase<I> {
        CListener2(typename SBase<I>::FRegister reg, std::function<void(const std::string&, int)> f)
            : SBase<I>(reg), m_f(f)
        {
        }
        void notify(const std::string& file, int line) override { m_f(file, line); }
        std::function<void(const std::string&, int)> m_f;
    };

    template <class L, class I>
    void add(L* listener, void (IEventsManager::*reg)(I*, bool))
    {
        m_listeners.emplace_back(listener);
        if (m_events)
            ((*m_events).*reg)(listener, false);
    }

    boost::shared_ptr<IEventsManager> m_events;
    std::vector<std::unique_ptr<SListener> > m_listeners;
};

} // namespace NHdl
