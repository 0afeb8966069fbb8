#pragma once
/// @file
/// The free functions of the sibling utility library the plug-in imports.
/// The host provides the library (loaded before the plug-in); the plug-in
/// calls these functions on the host's main thread only.

#include "records/Records.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class ITrel;
class IWaveformsManager;

/// A name made safe to stand in a Corvane command: a plain identifier, or
/// one already written as an extended identifier, as it is; anything else
/// as an extended identifier. @return the escaped name; empty for an empty
/// name.
std::string escapeIdentifier(const std::string& name);
/// The cleaned form of an object name of a VHDL kind: each extended
/// identifier in it without its delimiting backslashes.
std::string removeEscapedIdentifiers(const std::string& name);
/// Whether @p kind is an object kind of VHDL (not of Verilog, nor one of
/// no language). @return false for okUnknown.
bool isVhdlObjectKind(EObjectKind kind);
/// A simulator's reply cut into its lines, in order; lines end at CR LF,
/// LF or CR. @return empty for an empty text.
std::vector<std::string> splitOutputLines(const std::string& text);
/// The same objects, in the same order, each name made a full name below
/// @p scope with @p separator between (never doubled). An empty scope
/// leaves the names as they are.
std::vector<SObject> prependObjectsWithHierarchy(std::string scope,
                                                 const std::vector<SObject>& objects,
                                                 const std::string& separator);
/// The objects a watch list offers: signals, ports, variables, constants,
/// generics and their kin, Verilog registers, nets and integers; scopes,
/// units and the like are left out. The order stays.
std::vector<SObject> filterLocalObjects(const std::vector<SObject>& objects);
/// A signal name in the full hierarchical form the waveform commands take:
/// every / and : outside an extended identifier becomes @p separator, and
/// the name starts with one.
std::string waveNameStr2FullHierPathItem(const std::string& name, char separator);
/// The name of the @p number-th numbered waveform file of @p base:
/// "_<number>" before the extension (wave.vcd, 2: wave_2.vcd).
std::string genNumeratedFileName(const std::string& base, int number);
/// Deletes the existing numbered files of @p base whose number is
/// @p from or more; files it cannot delete are left, unreported.
void removeExistingNumeratedFileNames(const std::string& base, int from);
/// Whether @p a and @p b are equal but for letter case (ASCII).
bool equalNoCase(const std::string& a, const std::string& b);
/// Whether @p text ends with @p tail, ignoring letter case, at whole
/// segments: the text is the tail, or a character of @p separator comes
/// just before it ("top:u1:clk" ends with "clk", "top:xclk" does not).
/// @return false for an empty tail.
bool endsWithNoCase(const std::string& text, const std::string& tail, const std::string& separator);
/// Whether two file paths name the same file, by the host's path rules
/// (see kvr::filesystem::path).
bool filePathsEqual(const std::string& a, const std::string& b);
/// The root's waveforms manager, found through ITrelInterfacesHelper.
/// @return empty when the root is not registered.
boost::shared_ptr<IWaveformsManager> getWaveformsManager();

/// How a sibling module reaches the plug-in's root.
class ITrelInterfacesHelper {
public:
    /// The root, found through the host's interface manager under "ITrel".
    /// @return null while the plug-in has not registered it.
    static ITrel* getTrel();
};

} // namespace NHdl
