// A print module whose entry point needs a function nothing provides: loaded lazily, it would
// fail only when called, ending the program.
extern "C" void morvane_nowhere();

extern "C" __attribute__((visibility("default"))) bool morvane_print(const void*)
{
    morvane_nowhere();
    return false;
}
