/*
 * Prints a fixed status line and exits with code 0.
 */
#include <cstdio>

int main() {
    std::puts("crowdrun: engine not assembled yet");
    return 0;
}
