/*
 * Turns the kind and mode words a simulator prints into enumeration values. A word's value is its
 * position in a label array, so the arrays must keep the order of the enumerations in Records.h.
 * Both public functions pass a static map of their own to one template, which fills it from the
 * array on the first call and only searches it afterwards.
 */
#include "records/Records.h"

#include <map>

namespace NHdl {

namespace {

// The labels in increasing order of value; a label seen again keeps the
// value it got first.
const char* const kObjectKindLabels[] = {
    "unknown", "library", "entity", "architecture", "package", "package body", "configuration",
    "derived range type", "integer type", "enumerated type", "physical type", "real type",
    "access type", "file type", "array type", "record type", "user process",
    "postponed user process", "VITAL primitive", "guard process", "constant", "generic",
    "variable", "shared variable", "COG-elaborated object", "port", "signal", "port",
    "partial source", "basic signal", "guard signal", "signal-valued attribute", "subsignal",
    "conversion-function signal", "signal parameter", "file", "procedure", "function", "block",
    "if-generated block", "for-generated block", "for-generated block", "component instance",
    "design entity", "enumeration literal", "physical unit", "driver", "driver (0 delay)",
    "component declaration", "object alias", "object alias (LS)", "object (signal) alias",
    "object (signal) alias (LS)", "non-object alias", "design unit reference", "record field",
    "library reference", "driver (FDU)", "driver (DUSU)", "driver (DU)", "driver (DU4SVA)",
    "driver (DUSU)", "driver (COMP FDU)", "driver (COMP FDUSU)", "driver (COMP DU)",
    "driver (COMP BASIC DU)", "driver (COMP DUSU)", "driver (COMP BASIC DUSU)", "driver (SUBDU)",
    "driver (SUBDU)", "driver (BASIC)", "driver (BASIC)", "driver (FDU)", "driver (FDUSU)",
    "driver (DU)", "driver (DUSU)", "driver (COMP FDU)", "driver (COMP FDUSU)", "driver (COMP DU)",
    "driver (COMP BASIC DU)", "driver (COMP DUSU)", "driver (COMP BASIC DUSU)", "driver (SUBDU)",
    "driver (BASIC)", "SVA GSP", "CF GSP", "CFSU GSP", "split GSP", "split GSP", "SU GSP",
    "join GSP", "RF GSP", "RFSU GSP",
};

const char* const kPortModeLabels[] = {
    "default", "in", "inout", "buffer", "out", "linkage", "read_mode", "write_mode",
    "append_mode", "deferred", "completion",
};

template <typename E, std::size_t N>
E lookUp(std::map<std::string, E>& table, const char* const (&labels)[N], const std::string& label)
{
    // insert() leaves a key that is already there alone, and that makes the lower value win:
    // "port" stands at positions 25 and 27, the second insert does nothing, and the lookup gives
    // 25. Assigning through table[...] would give 27.
    if (table.empty())
        for (std::size_t value = 0; value < N; ++value)
            table.insert(std::make_pair(std::string(labels[value]), static_cast<E>(value)));
    typename std::map<std::string, E>::const_iterator it = table.find(label);
    // The fallback is the enumerator with value 0, so a caller cannot tell an unlisted word from a
    // listed "unknown" or "default".
    return it == table.end() ? static_cast<E>(0) : it->second;
}

} // namespace

// okRfsuGsp is 92, so there must be 93 labels. Only the count is compared: two labels in the wrong
// order still compile and give wrong kinds.
static_assert(sizeof(kObjectKindLabels) / sizeof(kObjectKindLabels[0]) == okRfsuGsp + 1,
              "one label per labelled object kind");
static_assert(sizeof(kPortModeLabels) / sizeof(kPortModeLabels[0]) == pmCompletion + 1,
              "one label per port mode");

EObjectKind objectKindFromLabel(const std::string& label)
{
    static std::map<std::string, EObjectKind> table;
    return lookUp(table, kObjectKindLabels, label);
}

EPortMode portModeFromLabel(const std::string& label)
{
    static std::map<std::string, EPortMode> table;
    return lookUp(table, kPortModeLabels, label);
}

} // namespace NHdl
