#pragma once
// One traced-signal name read from the host project.

#include "managers/IWaveformsManager.h"

#include <string>

namespace NHdl {

class CWaveformsItem : public IWaveformsItem {
public:
    explicit CWaveformsItem(const std::string& name);
    std::string getName() override;

private:
    const std::string m_name;
};

} // namespace NHdl
