/*
 * Hands control to the demo library and returns its exit code.
 */
#include "app/kivo_entry.h"

int main(int argc, char** argv) {
    return kivoHallaDemoMain(argc, argv);
}
