// Nets with several drivers (internal): each driver's own waveform and
// value, and the resolution of their values per element with the
// std_logic table. A net with one driver keeps its single waveform in
// Net::drivers and never comes here.
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstddef>

namespace hdlmodel {

// std_logic and the vectors and arrays of it; Verilog wires are told
// apart by their declaration instead.
bool resolvedType(const Type* t);
// Elements a driver may drive: of a vector, of an array, else one.
std::size_t elementCount(const Value& v);
Value resolveSources(const Net& net);
// Takes the transactions of each source due at `now`; the resolved value.
Value updateSources(Net& net, Time now);
// The source of owner on a net with several, made when a new driver shows
// up while running; null for a net with one driver. clash: that new
// driver is a second one of a net of an unresolved type.
NetSource* sourceOf(Net& net, const void* owner, bool* clash);

} // namespace hdlmodel
