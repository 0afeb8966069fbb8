#pragma once
/// @file
/// ITrelFactory: the plug-in's one exported entry point.

#include "host/InterfaceManager.h"
#include "plugin/Export.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

/// The factory the plug-in registers with the host's interface manager
/// under the name "ITrel"; its createInterface() gives the root, ITrel.
///
/// A host loads the plug-in, calls create() (exported under the mangled
/// name of NHdl::ITrelFactory::create()), and from then on fetches the root
/// by name: ZebD::InterfaceManager::instance().getFactory("ITrel"), then
/// createInterface(). The factory keeps owning the root; releaseInterface()
/// does nothing. Dropping the last pointer to the factory (the plug-in keeps
/// one itself until it is unloaded) unregisters "ITrel" and then destroys
/// the root and its managers.
///
/// Threads: the plug-in is single-threaded; call create() and every
/// operation reached from it on the host's main thread only.
class TREL_EXPORT ITrelFactory : public ZebD::InterfaceFactory {
public:
    /// Made by create() only; a host never builds one itself.
    ITrelFactory();
    /// Copies the base part; there is nothing else to copy.
    ITrelFactory(const ITrelFactory& other);
    /// Assigns the base part; there is nothing else to assign.
    ITrelFactory& operator=(const ITrelFactory& other);
    /// Destroys the factory; see the class description for what goes with it.
    virtual ~ITrelFactory();

    /// The plug-in's single factory. The first call builds it, which builds
    /// the root with all its managers and registers the factory as "ITrel";
    /// every later call returns the same factory and registers nothing.
    /// @return the factory, never empty. When building it throws (out of
    ///         memory), the exception passes on to the caller, nothing is
    ///         registered, and the next call tries again.
    /// Main thread only: the factory is kept in an unlocked static.
    static boost::shared_ptr<ITrelFactory> create();
};

} // namespace NHdl
