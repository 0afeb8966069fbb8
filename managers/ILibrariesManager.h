#pragma once
/// @file
/// ILibrariesManager: the simulator's libraries and their design units.

#include "records/Records.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

/// One primary design unit of a library, fixed when it was read. Threads:
/// the host's main thread only.
class ILibraryUnit {
public:
    /// Released by its shared pointer.
    virtual ~ILibraryUnit() {}
    /// The unit's name.
    virtual std::string getName() = 0;
    /// Entity, package, configuration or module.
    virtual EUnitKind getKind() = 0;
    /// An entity's architectures, a package's body. @return empty when the
    ///         unit has none.
    virtual std::vector<std::string> getSecondaryUnits() = 0;
};

/// The current simulator's HDL libraries: which exist and where they are
/// mapped, the current (work) library, the design units of a library and
/// where they are declared. The list of mappings is kept between calls and
/// asked again after every change made here and whenever the simulator is
/// replaced; changes made to the libraries in other ways (a compilation
/// that creates one) are seen only then.
///
/// Failure values: false, an empty text or list, or an invalid record when
/// there is no simulator, it is busy, or it refuses; the simulator's own
/// message is shown in the output window.
///
/// Threads: the host's main thread only; the operations wait for the
/// simulator, with the host's message loop turning.
class ILibrariesManager {
public:
    /// Owned by the root; released with it.
    virtual ~ILibrariesManager() {}
    /// Whether a library of exactly this name (letter case counts) is
    /// mapped. @return false also when the mappings cannot be read.
    virtual bool libraryExists(const std::string& library) = 0;
    /// Creates @p library and maps it. @return false when refused.
    virtual bool createLibrary(const std::string& library) = 0;
    /// Deletes @p library with its contents and its mapping.
    /// @return false when refused.
    virtual bool deleteLibrary(const std::string& library) = 0;
    /// Removes @p library from the simulator's view; the Corvane simulator
    /// keeps its folder and forgets the mapping. @return false when refused.
    virtual bool removeLibrary(const std::string& library) = 0;
    /// Maps @p library to @p directory. @return false when refused.
    virtual bool mapLibrary(const std::string& library, const std::string& directory) = 0;
    /// Keeps a text for the host; the plug-in never reads it.
    /// @return true when @p text differs from the text kept before (and is
    ///         kept now); false when it is the same.
    virtual bool setStoredText(const std::string& text) = 0;
    /// The text setStoredText() kept. @return empty before the first.
    virtual std::string getStoredText() = 0;
    /// Makes @p library the current one, which the shell simulator
    /// compiles into. @return false when refused.
    virtual bool setCurrentLibrary(const std::string& library) = 0;
    /// The current library. @return empty when there is none.
    virtual std::string getCurrentLibrary() = 0;
    /// The primary design units of @p library, in the simulator's order.
    /// @return empty when there are none or the simulator cannot tell.
    virtual std::vector<boost::shared_ptr<ILibraryUnit> > getLibraryUnits(const std::string& library) = 0;
    /// Where a design unit is declared: @p unit of @p library, with
    /// @p secondaryUnit (an architecture, a body) where one is meant.
    /// @return invalid when the simulator cannot tell.
    virtual SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit,
                                                const std::string& secondaryUnit,
                                                const std::string& library) = 0;
    /// What the current library offers to simulate: "entity(architecture)"
    /// for each architecture of each entity, and each configuration and
    /// Verilog module by its name. @return a reference that stays valid,
    /// and unchanged, until the next call; empty when there is nothing.
    virtual const std::vector<std::string>& getCurrentLibraryUnitNames() = 0;
    /// Every library mapping the simulator knows, asked once and kept
    /// until the next library change made here or the next simulator.
    /// @return the kept list, shared with every caller (empty when the
    ///         simulator could not tell); null when there is no simulator,
    ///         which is then asked again next time.
    virtual boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() = 0;
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: the simulator changed, the kept mappings are stale.
class ILibrariesManagerInternal {
public:
    virtual void invalidateMappings() = 0;
protected:
    ~ILibrariesManagerInternal() {}
};
/// @endcond

} // namespace NHdl
