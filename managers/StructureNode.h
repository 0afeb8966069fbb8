#pragma once
// One scope of the design hierarchy as handed to the host, one level at a
// time; nothing of the tree is kept here.

#include "managers/IStructureNode.h"

#include <string>

namespace NHdl {

class CStructureNode : public IStructureNode {
public:
    CStructureNode(const std::string& name, const std::string& declaredType);
    std::string getName() override;
    std::string getDeclaredType() override;

private:
    const std::string m_name;
    const std::string m_declaredType;
};

// The root instance's name taken from the first entry of a top-level scope
// query: cut before the first separator character found from index 1 on,
// so that a leading separator stays part of the name. Every character of
// `separators` counts as a separator.
std::string rootScopeName(const std::string& entry, const std::string& separators);

} // namespace NHdl
