// corvanesim: the Corvane simulator program in command mode ("-c").
#include "substitutes/corvane/Console.h"
#include "substitutes/corvane/CorvaneShell.h"

int main(int, char**)
{
    corvane::Console console;
    corvane::CorvaneShell shell(console, corvane::programDirectory());
    return shell.run();
}
