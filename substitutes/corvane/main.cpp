// corvanesim: the Corvane simulator program in command mode ("-c").
#include "substitutes/corvane/Console.h"
#include "substitutes/corvane/CorvaneSim.h"

int main(int, char**)
{
    corvanesim::Console console;
    corvanesim::CorvaneSim simulator(console, corvanesim::programDirectory());
    return simulator.run();
}
