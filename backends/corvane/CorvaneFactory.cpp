/*
 * Hands out a new CCorvaneProcess through its interface.
 */
#include "backends/corvane/CorvaneFactory.h"

#include "backends/corvane/CorvaneProcess.h"

namespace NHdl {

boost::shared_ptr<ISimulatorProcess> createCorvaneProcess(IAccessor* accessor, const SSimulatorSettings& settings)
{
    // The last shared_ptr copy to go deletes the object.
    return boost::shared_ptr<ISimulatorProcess>(new CCorvaneProcess(accessor, settings));
}

} // namespace NHdl
