#pragma once
// The one current-time object of a simulation manager. Holders keep the
// shared pointer; every time refresh rewrites the texts in place.

#include "managers/ISimulationTime.h"

#include <string>

namespace NHdl {

class CSimulationTime : public ISimulationTime, public ISimulationTimeInternal {
public:
    CSimulationTime();
    ~CSimulationTime() override;

    std::string toString() override;
    std::string getValue() override;
    std::string getUnit() override;
    std::string getDelta() override;

    void assign(const SCurrentTime& time) override;

private:
    // Kept as the simulator printed them; never parsed.
    std::string m_value;
    std::string m_unit;
    std::string m_delta;
};

} // namespace NHdl
