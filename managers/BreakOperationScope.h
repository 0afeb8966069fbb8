#pragma once
// Offers a break operation to the host's break command for as long as a
// blocking simulator call runs: registered on entry, unregistered on every
// way out, exceptions included.

namespace NHdl {

class IAccessor;
class IHdlBreakOperation;

class CBreakOperationScope {
public:
    CBreakOperationScope(IAccessor* accessor, IHdlBreakOperation* operation);
    ~CBreakOperationScope();

    CBreakOperationScope(const CBreakOperationScope&) = delete;
    CBreakOperationScope& operator=(const CBreakOperationScope&) = delete;

private:
    IAccessor* m_accessor;
    IHdlBreakOperation* m_operation;
    // Only a registration that took place is undone.
    bool m_registered;
};

} // namespace NHdl
