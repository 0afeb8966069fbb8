#pragma once
// A parsed project file made into its contents. Every complaint names the
// line of its entry; an entry this program does not know is a typing
// mistake the user should hear about rather than a line silently ignored.

#include "apps/common/ProjectFile.h"

#include <boost/property_tree/ptree.hpp>

#include <map>
#include <string>
#include <vector>

namespace NHdl {

class CProjectReader {
public:
    typedef boost::property_tree::ptree Tree;

    // `lines` gives each entry's line in `source`, where known.
    CProjectReader(const std::string& source, const std::map<const Tree*, int>& lines, std::string& error)
        : m_source(source), m_lines(lines), m_error(error)
    {
    }

    bool read(const Tree& tree, SProjectData& data);

private:
    bool fail(const Tree* node, const std::string& text);
    bool checkKeys(const Tree& tree, const std::vector<std::string>& known, const std::string& where);
    bool readSimulator(const Tree& simulator, SProjectData& data);
    bool readEnvironment(const Tree& environment, SProjectData& data);
    bool readFiles(const Tree& files, SProjectData& data);
    bool readDesigns(const Tree& designs, SProjectData& data);
    bool readBreakpoints(const Tree& breakpoints, SProjectData& data);
    bool readWatches(const Tree& watches, SProjectData& data);
    bool readWaveforms(const Tree& waveforms, SProjectData& data);

    const std::string& m_source;
    const std::map<const Tree*, int>& m_lines;
    std::string& m_error;
};

} // namespace NHdl
