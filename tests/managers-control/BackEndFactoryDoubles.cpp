/*
 * Replaces the two back-end factories so that a call yields a CFakeSimulatorProcess and leaves a
 * record. Both factories pass through one helper and differ in the label they give it. They share
 * one script: a test sets its failure flag or preparation hook before the code under test calls a
 * factory, and reads the recorded calls afterwards.
 */
#include "BackEndFactoryDoubles.h"

#include "backends/corvane/CorvaneFactory.h"
#include "backends/shell/ShellFactory.h"

namespace NHdl {

namespace test {

SFactoryScript& factoryScript()
{
    // Lives as long as the program, so calls and settings left by one test are still there for the
    // next unless it resets them.
    static SFactoryScript script;
    return script;
}

namespace {

boost::shared_ptr<ISimulatorProcess> make(const char* which, IAccessor* accessor, const SSimulatorSettings& settings)
{
    SFactoryScript& script = factoryScript();
    SFactoryCall call;
    call.backEnd = which;
    call.accessor = accessor;
    call.settings = settings;
    call.made = nullptr;
    boost::shared_ptr<ISimulatorProcess> result;
    if (!script.fail) {
        CFakeSimulatorProcess* fake = new CFakeSimulatorProcess;
        result.reset(fake);
        if (script.prepare)
            script.prepare(*fake);
        call.made = fake;
        // A weak pointer lets a test see whether the fake is still alive without keeping it alive;
        // the raw pointer beside it must not be used once this has expired.
        call.held = result;
    }
    // Recorded after the hook has run, and also when the script makes the factory fail; made is
    // then null.
    script.calls.push_back(call);
    return result;
}

} // namespace
} // namespace test

boost::shared_ptr<ISimulatorProcess> createCorvaneProcess(IAccessor* accessor, const SSimulatorSettings& settings)
{
    return test::make("corvane", accessor, settings);
}

boost::shared_ptr<ISimulatorProcess> createShellProcess(IAccessor* accessor, const SSimulatorSettings& settings)
{
    return test::make("shell", accessor, settings);
}

} // namespace NHdl
