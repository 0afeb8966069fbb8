#pragma once
// Free functions of the sibling utility library.

#include "plugin/Records.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class ITrel;
class IWaveformsManager;

// A name made safe to stand in a Corvane command.
std::string escapeIdentifier(const std::string& name);
// A cleaned form of an object name of a VHDL kind.
std::string removeEscapedIdentifiers(const std::string& name);
bool isVhdlObjectKind(EObjectKind kind);
// The reply cut into its lines, in order.
std::vector<std::string> splitOutputLines(const std::string& text);
// The same objects with each name made a full name below the scope.
std::vector<SObject> prependObjectsWithHierarchy(std::string scope,
                                                 const std::vector<SObject>& objects,
                                                 const std::string& separator);
// The objects the watch manager passes on.
std::vector<SObject> filterLocalObjects(const std::vector<SObject>& objects);
// A signal name in the full hierarchical form the waveform commands take.
std::string waveNameStr2FullHierPathItem(const std::string& name, char separator);
// The n-th numbered waveform file of a base name.
std::string genNumeratedFileName(const std::string& base, int number);
// Deletes the numbered files of a base name from the given number on.
void removeExistingNumeratedFileNames(const std::string& base, int from);
bool equalNoCase(const std::string& a, const std::string& b);
bool endsWithNoCase(const std::string& text, const std::string& tail, const std::string& separator);
// Whether two file paths name the same file, by the host's path rules.
bool filePathsEqual(const std::string& a, const std::string& b);
boost::shared_ptr<IWaveformsManager> getWaveformsManager();

class ITrelInterfacesHelper {
public:
    // The root, found through the host's interface manager under "ITrel".
    static ITrel* getTrel();
};

} // namespace NHdl
