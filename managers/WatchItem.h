#pragma once
// One entry of the user's watch list: only the name; its value is read
// afresh from the simulator whenever it is asked for.

#include "managers/IWatchManager.h"

#include <string>

namespace NHdl {

class CWatchItem : public IWatchItem {
public:
    explicit CWatchItem(const std::string& name);
    std::string getName() override;

private:
    const std::string m_name;
};

} // namespace NHdl
