#pragma once

#include <string>

namespace NHdl {

// One scope of the design hierarchy.
class IStructureNode {
public:
    virtual ~IStructureNode() {}               // 0
    virtual std::string getName() = 0;         // 1
    virtual std::string getDeclaredType() = 0; // 2
};

} // namespace NHdl
