/*
 * Hands the arguments to programMain and returns its exit code.
 */
#include "Startup.h"

int main(int argc, char* argv[])
{
    return morvane::programMain(argc, argv);
}
