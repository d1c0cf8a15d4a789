// A shared object in the print module's place that lacks its entry point.
extern "C" int morvane_not_the_entry_point()
{
    return 0;
}
