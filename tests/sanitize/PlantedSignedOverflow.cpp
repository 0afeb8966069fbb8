// Adds past the largest int, with operands the compiler cannot know; the
// sanitizer build must stop here with its report.
#include <climits>
#include <cstdio>

int main(int argc, char**)
{
    int value = INT_MAX - 1;
    value += argc + 1;
    std::printf("%d\n", value);
    return 0;
}
