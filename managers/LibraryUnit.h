#pragma once
// One primary design unit of a library as handed to the host.

#include "managers/ILibrariesManager.h"

#include <string>
#include <vector>

namespace NHdl {

class CLibraryUnit : public ILibraryUnit {
public:
    explicit CLibraryUnit(const SLibraryUnit& unit);
    ~CLibraryUnit() override;

    std::string getName() override;
    EUnitKind getKind() override;
    // For an entity its architectures, for a package its bodies.
    std::vector<std::string> getSecondaryUnits() override;

private:
    EUnitKind m_kind;
    std::string m_name;
    std::vector<std::string> m_secondaryUnits;
};

} // namespace NHdl
