#pragma once
/// @file
/// IWatchManager: watches, simulation objects, values and the hierarchy.

#include "managers/IStructureNode.h"
#include "records/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

/// One watch: the name of an object whose value the host shows. Fixed when
/// it was made; replaceWatch() puts a new item in its place. Threads: the
/// host's main thread only.
class IWatchItem {
public:
    /// Released by its shared pointer.
    virtual ~IWatchItem() {}
    /// The watched object's name, as the user gave it.
    virtual std::string getName() = 0;
};

/// The watch list, stored in the host project after every change, and the
/// host's questions about simulation objects, passed to the simulator
/// afresh on every call: nothing is kept, so ask again after each stop (the
/// simulation events say when). Positions count from 0; a position out of
/// range (negative included) appends for insertWatch() and changes nothing
/// for replaceWatch() and removeWatch().
///
/// Failure values: an empty text or list, or an invalid record, when there
/// is no simulation, no simulator, or the simulator does not know the name.
///
/// Threads: the host's main thread only; the questions wait for the
/// simulator, with the host's message loop turning.
class IWatchManager {
public:
    /// The watches, in display order. @return a copy of the list.
    virtual std::vector<boost::shared_ptr<IWatchItem> > getWatches() = 0;
    /// Inserts a watch of @p name before the one at @p position, or appends
    /// it when @p position is out of range, and stores it in the project.
    virtual void insertWatch(int position, const std::string& name) = 0;
    /// Replaces the watch at @p position by one of @p name and stores it;
    /// an item fetched before keeps its old name.
    virtual void replaceWatch(int position, const std::string& name) = 0;
    /// Removes the watch at @p position, from the project too.
    virtual void removeWatch(int position) = 0;
    /// The full hierarchical name of @p name, which may be short (seen from
    /// where the simulation stands). @return @p name as it is when it
    ///         cannot be resolved.
    virtual std::string resolveObjectName(const std::string& name) = 0;
    /// The objects a watch list offers (signals, ports, variables,
    /// constants, ...) of the scope where the simulation stands, or of the
    /// scopes around it when it has none. @return empty with no simulation.
    virtual std::vector<SObject> getLocalObjects() = 0;
    /// The same objects of the scope @p scope. @return empty when it has
    ///         none or is unknown.
    virtual std::vector<SObject> getScopeObjects(const std::string& scope) = 0;
    /// The current value of the object @p name, as the simulator prints it.
    /// @return empty when the simulator cannot tell (never an error text).
    virtual std::string getObjectValue(const std::string& name) = 0;
    /// The type of the object @p name. @return empty when the simulator
    ///         cannot tell.
    virtual std::string getObjectType(const std::string& name) = 0;
    /// Where the object @p name is declared. @return invalid when the
    ///         simulator cannot tell (the Corvane simulator never can).
    virtual SLibraryUnitInfo getObjectDeclaration(const std::string& name) = 0;
    /// The design hierarchy one level at a time: with an empty @p scope the
    /// root scope alone, otherwise the scopes directly below @p scope.
    /// @return empty with no simulation, or when @p scope has none below.
    virtual std::vector<boost::shared_ptr<IStructureNode> > getStructureNodes(const std::string& scope) = 0;
protected:
    /// Owned by the root; never deleted through this interface.
    ~IWatchManager() {}
};

/// @cond TREL_INTERNAL
/// Inside the plug-in: the host project changed, the list is read again.
class IWatchManagerInternal {
public:
    virtual void loadWatches() = 0;
protected:
    ~IWatchManagerInternal() {}
};
/// @endcond

} // namespace NHdl
