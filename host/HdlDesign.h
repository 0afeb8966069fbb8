#pragma once
/// @file
/// A design of the host project and its top-level unit.

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

/// The top-level design unit of a design. Implemented by the host.
class IHdlDesignUnit {
public:
    /// Released by its shared pointer.
    virtual ~IHdlDesignUnit() {}
    /// The library that holds the unit, as the simulator knows it.
    virtual std::string getLibraryName() = 0;
    /// The unit's name: an entity, a configuration or a Verilog module.
    virtual std::string getName() = 0;
};

/// A design of the host project: what ISimulationManager::initialize()
/// loads. Implemented by the host.
class IHdlDesign {
public:
    /// Released by its shared pointer.
    virtual ~IHdlDesign() {}
    /// The design's name in the host project.
    virtual std::string getName() = 0;
    /// The design's top-level unit. @return empty when none is chosen; the
    /// plug-in then refuses to load the design.
    virtual boost::shared_ptr<IHdlDesignUnit> getTopLevelUnit() = 0;
};

} // namespace NHdl
