#pragma once
// One call-stack frame, fixed when it was read; it keeps its values after the
// simulation moves on.

#include "managers/ICallStackManager.h"
#include "records/Records.h"

#include <string>

namespace NHdl {

class CCallStackItem : public ICallStackItem {
public:
    explicit CCallStackItem(const SBoolStrIntStr& frame);
    std::string getScope() override;
    std::string getFile() override;
    int getLine() override;
    virtual ~CCallStackItem();

private:
    const std::string m_file;
    const int m_line;
    const std::string m_scope;
};

} // namespace NHdl
