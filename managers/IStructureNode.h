#pragma once
/// @file
/// IStructureNode: one scope of the design hierarchy.

#include <string>

namespace NHdl {

/// One scope of the loaded design's hierarchy (an instance, a block, a
/// process), as IWatchManager::getStructureNodes() hands the tree out one
/// level at a time. Fixed when it was read. Threads: the host's main thread
/// only.
class IStructureNode {
public:
    /// Released by its shared pointer.
    virtual ~IStructureNode() {}
    /// The scope's hierarchical name, as the simulator reports it; ask
    /// getStructureNodes() with it for the scopes below.
    virtual std::string getName() = 0;
    /// What the scope is declared as. @return the name again when the
    ///         simulator does not say.
    virtual std::string getDeclaredType() = 0;
};

} // namespace NHdl
