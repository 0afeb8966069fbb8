#pragma once
/// @file
/// Host objects that only pass through events as arguments.

namespace NHdl {

/// A collection of items in the host's user interface. The plug-in only
/// passes it on, from IKickEventManager to the listeners.
class IHdlItemsCollector {
public:
    /// Released by its shared pointer.
    virtual ~IHdlItemsCollector() {}
};

/// Something of the host whose properties can change. The plug-in only
/// passes it on, from IKickEventManager to the listeners.
class IHdlPropertiesSupport {
public:
    /// Released by its owner.
    virtual ~IHdlPropertiesSupport() {}
};

/// What the host's property view shows for its selection. The plug-in
/// only passes it on, from IKickEventManager to the listeners.
class CHdlPropertiesProvider {
public:
    /// Released by its shared pointer.
    virtual ~CHdlPropertiesProvider() {}
};

} // namespace NHdl
