#pragma once
/// @file
/// The host's interface manager: factories registered by name.
// Provided by the host library; the plug-in only registers "ITrel" and
// looks up "IHdlProject".

#include <memory>
#include <string>

/// The host's interface manager and the bases of what it hands out.
namespace ZebD {

/// The base of every interface the interface manager hands out (ITrel,
/// IHdlProject). Declared and implemented by the host library.
class Interface {
public:
    /// A text about the object, for the host's own use.
    /// @return the text; the plug-in's root gives an empty one.
    virtual std::string getInfo();
    /// Interfaces are destroyed by whoever owns them, never by a user.
    virtual ~Interface();
};

/// What is registered with the interface manager under a name: it makes,
/// or hands out, the interface the name stands for. Declared and
/// implemented by the host library.
class InterfaceFactory {
public:
    /// A factory with nothing registered yet.
    InterfaceFactory();
    /// Copying a factory copies no registration.
    InterfaceFactory(const InterfaceFactory&);
    /// Assigning a factory assigns no registration.
    InterfaceFactory& operator=(const InterfaceFactory&);
    /// A registered factory must be unregistered before it goes.
    virtual ~InterfaceFactory();
    /// The interface the factory stands for.
    /// @return the interface; null when the factory has none to give.
    virtual Interface* createInterface() = 0;
    /// Gives back an interface createInterface() gave; what that means is
    /// the factory's business (the plug-in's keeps its root and does
    /// nothing). @p object may be null.
    virtual void releaseInterface(Interface* object) = 0;
};

/// The host's one registry of factories by name. The plug-in registers
/// its factory as "ITrel" and asks for "IHdlProject" whenever it needs the
/// host's project. Main thread only: nothing here is locked.
class InterfaceManager {
public:
    /// The single interface manager of the process.
    static InterfaceManager& instance();

    /// Registers @p factory under @p name, replacing any factory registered
    /// under it before. The manager does not own the factory.
    void registerInterface(const std::string& name, InterfaceFactory* factory);
    /// Removes the registration of @p name; nothing happens when there is
    /// none.
    void unRegisterInterface(const std::string& name);
    /// The factory registered under @p name.
    /// @return the factory; null when nobody registered the name.
    InterfaceFactory* getFactory(const std::string& name) const;

    /// There is one manager only.
    InterfaceManager(const InterfaceManager&) = delete;
    /// There is one manager only.
    InterfaceManager& operator=(const InterfaceManager&) = delete;

private:
    InterfaceManager();
    ~InterfaceManager();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ZebD
