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
        entries_.push_back(entry);
    }

    void remove(I* listener)
    {
        purgeNeeded_ = true;
        for (typename std::list<SEntry>::iterator it = entries_.begin(); it != entries_.end(); ++it)
            if (it->listener == listener)
                it->active = false;
    }

    // Calls f(listener) for every entry active when reached, including
    // entries appended meanwhile.
    template <typename F>
    void forEachActive(F f)
    {
        SWalk walk(walks_);
        for (typename std::list<SEntry>::iterator it = entries_.begin(); it != entries_.end(); ++it)
            if (it->active)
                f(it->listener);
    }

    void purge()
    {
        // A handler that called processEvents is still inside an outer walk
        // of this list; erasing now would pull the entry from under it.
        if (!purgeNeeded_ || walks_ > 0)
            return;
        for (typename std::list<SEntry>::iterator it = entries_.begin(); it != entries_.end();) {
            if (it->active)
                ++it;
            else
                it = entries_.erase(it);
        }
        purgeNeeded_ = false;
    }

    bool purgeNeeded() const { return purgeNeeded_; }
    const std::list<SEntry>& entries() const { return entries_; }

private:
    // Counts walks in progress, also when a handler throws.
    struct SWalk {
        explicit SWalk(int& count) : count_(count) { ++count_; }
        ~SWalk() { --count_; }
        int& count_;
    };

    std::list<SEntry> entries_;
    bool purgeNeeded_ = false;
    int walks_ = 0;
};

template <typename I>
class CEventBase : public IEvent {
public:
    typedef decltype(&I::notify) Handler;

    CEventBase(CListenerList<I>& listeners, Handler handler) : listeners_(listeners), handler_(handler) {}
    void purgeListeners() override { listeners_.purge(); }

protected:
    CListenerList<I>& listeners_;
    Handler handler_;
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
        typename CEventBase<I>::Handler handler = this->handler_;
        this->listeners_.forEachActive([handler](I* listener) { (listener->*handler)(); });
    }
};

// One argument held by value: a text, or a pointer passed through untouched.
template <typename I, typename T>
class CEvent1ArgBase : public CEventBase<I> {
public:
    CEvent1ArgBase(CListenerList<I>& listeners, typename CEventBase<I>::Handler handler, const T& argument)
        : CEventBase<I>(listeners, handler), argument_(argument)
    {
    }

    void deliver() override
    {
        typename CEventBase<I>::Handler handler = this->handler_;
        const T& argument = argument_;
        this->listeners_.forEachActive([handler, &argument](I* listener) { (listener->*handler)(argument); });
    }

protected:
    T argument_;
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
        : CEventBase<I>(listeners, handler), first_(first), second_(second)
    {
    }

    void deliver() override
    {
        typename CEventBase<I>::Handler handler = this->handler_;
        const T1& first = first_;
        const T2& second = second_;
        this->listeners_.forEachActive(
            [handler, &first, &second](I* listener) { (listener->*handler)(first, second); });
    }

private:
    T1 first_;
    T2 second_;
};

} // namespace NHdl
