#pragma once
// The listener list of one event kind and the event objects that are
// queued for it. An event keeps a reference to its kind's list, its own
// copies of the arguments and the listener operation to call.

#include "events/IEvent.h"

#include <list>

namespace NHdl {

// Removal only marks an entry inactive; the entry is erased by purge()
// after a delivery, so that a walk in progress never loses its place.
template <typename I>
class CListenerList {
public:
    struct SEntry {
        bool active;
        I* listener;
    };

    void add(I* listener)
    {
        // A null listener could only crash a later delivery.
        if (!listener)
            return;
        SEntry entry = {true, listener};
        m_entries.push_back(entry);
    }

    void remove(I* listener)
    {
        m_purgeNeeded = true;
        for (typename std::list<SEntry>::iterator it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->listener == listener)
                it->active = false;
    }

    // Calls f(listener) for every entry active when reached, including
    // entries appended meanwhile.
    template <typename F>
    void forEachActive(F f)
    {
        SWalk walk(m_walks);
        for (typename std::list<SEntry>::iterator it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->active)
                f(it->listener);
    }

    void purge()
    {
        // A handler that called processEvents is still inside an outer walk
        // of this list; erasing now would pull the entry from under it.
        if (!m_purgeNeeded || m_walks > 0)
            return;
        for (typename std::list<SEntry>::iterator it = m_entries.begin(); it != m_entries.end();) {
            if (it->active)
                ++it;
            else
                it = m_entries.erase(it);
        }
        m_purgeNeeded = false;
    }

    bool purgeNeeded() const { return m_purgeNeeded; }
    const std::list<SEntry>& entries() const { return m_entries; }

private:
    // Counts walks in progress, also when a handler throws.
    struct SWalk {
        explicit SWalk(int& count) : m_count(count) { ++m_count; }
        ~SWalk() { --m_count; }
        int& m_count;
    };

    std::list<SEntry> m_entries;
    bool m_purgeNeeded = false;
    int m_walks = 0;
};

template <typename I>
class CEventBase : public IEvent {
public:
    typedef decltype(&I::notify) Handler;

    CEventBase(CListenerList<I>& listeners, Handler handler) : m_listeners(listeners), m_handler(handler) {}
    void purgeListeners() override { m_listeners.purge(); }

protected:
    CListenerList<I>& m_listeners;
    Handler m_handler;
};

template <typename I>
class CEvent0Arg : public CEventBase<I> {
public:
    CEvent0Arg(CListenerList<I>& listeners, typename CEventBase<I>::Handler handler)
        : CEventBase<I>(listeners, handler)
    {
    }

    void deliver() override
    {
        typename CEventBase<I>::Handler handler = this->m_handler;
        this->m_listeners.forEachActive([handler](I* listener) { (listener->*handler)(); });
    }
};

// One argument held by value: a text, or a pointer passed through untouched.
template <typename I, typename T>
class CEvent1ArgBase : public CEventBase<I> {
public:
    CEvent1ArgBase(CListenerList<I>& listeners, typename CEventBase<I>::Handler handler, const T& argument)
        : CEventBase<I>(listeners, handler), m_argument(argument)
    {
    }

    void deliver() override
    {
        typename CEventBase<I>::Handler handler = this->m_handler;
        const T& argument = m_argument;
        this->m_listeners.forEachActive([handler, &argument](I* listener) { (listener->*handler)(argument); });
    }

protected:
    T m_argument;
};

// One shared or weak pointer; the copy keeps the object (or its control
// block) alive until the event is gone.
template <typename I, typename T>
class CEvent1Arg : public CEvent1ArgBase<I, T> {
public:
    CEvent1Arg(CListenerList<I>& listeners, typename CEventBase<I>::Handler handler, const T& argument)
        : CEvent1ArgBase<I, T>(listeners, handler, argument)
    {
    }
};

template <typename I, typename T1, typename T2>
class CEvent2Arg : public CEventBase<I> {
public:
    CEvent2Arg(CListenerList<I>& listeners, typename CEventBase<I>::Handler handler, const T1& first,
               const T2& second)
        : CEventBase<I>(listeners, handler), m_first(first), m_second(second)
    {
    }

    void deliver() override
    {
        typename CEventBase<I>::Handler handler = this->m_handler;
        const T1& first = m_first;
        const T2& second = m_second;
        this->m_listeners.forEachActive(
            [handler, &first, &second](I* listener) { (listener->*handler)(first, second); });
    }

private:
    T1 m_first;
    T2 m_second;
};

} // namespace NHdl
