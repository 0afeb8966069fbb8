#pragma once
// A back end that only answers isBusy, as the events manager needs; every
// other operation gives its failure value.

#include "tests/support/FakeSimulatorProcess.h"

namespace test {

class CFakeSimulatorProcess : public NHdl::support::CFakeSimulatorProcess {
public:
    bool busy = false;
    int busyQueries = 0;
    bool lastReportIfBusy = true;

    bool isBusy(bool reportIfBusy) override
    {
        ++busyQueries;
        lastReportIfBusy = reportIfBusy;
        return busy;
    }
};

} // namespace test
