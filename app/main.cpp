/*
 * Hands the arguments to programMain and returns its exit code.
 */
#include "Startup.h"
#include "StartupTrace.h"

int main(int argc, char* argv[])
{
    MORVANE_TRACE("main");
    return morvane::programMain(argc, argv);
}
