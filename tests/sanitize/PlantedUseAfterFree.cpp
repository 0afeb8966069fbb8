// Reads a heap object after it was freed; the sanitizer build must stop
// here with its report (file and line included).
#include <cstdio>

int main(int argc, char**)
{
    auto* values = new int[4]{argc, 2, 3, 4};
    delete[] values;
    std::printf("%d\n", values[argc]);
    return 0;
}
