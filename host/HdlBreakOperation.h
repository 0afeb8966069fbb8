#pragma once
// How the host's break command reaches whoever runs a blocking simulator
// call: the caller registers one of these with the host project for the
// duration of the call.

namespace NHdl {

class IHdlBreakOperation {
public:
    virtual ~IHdlBreakOperation() {}   // slot 0
    virtual bool canBreak() = 0;       // slot 1
    virtual void doBreak() = 0;        // slot 2
};

} // namespace NHdl
