// A library left in the folder the program is started in, under the name of one the program loads
// (libsndfile.so.1, libpulse.so.0, libQt6PrintSupport.so.6). It leaves a line in
// "planted-library-ran" in the current folder as soon as the dynamic loader relocates it, which
// comes before the load can fail for the symbols it lacks, and again from its constructor should
// the load go through.
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void leaveMarker(const char* when)
{
    Dl_info self {};
    std::string line = dladdr(reinterpret_cast<void*>(&leaveMarker), &self) != 0 && self.dli_fname
        ? self.dli_fname
        : "?";
    line += std::string(" ") + when + "\n";
    const int marker
        = ::open("planted-library-ran", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (marker < 0)
        return;
    static_cast<void>(::write(marker, line.data(), line.size()));
    ::close(marker);
}

__attribute__((constructor)) void atLoad()
{
    leaveMarker("constructed");
}

} // namespace

extern "C" {

static void plantedNothing() { }

// An indirect function's resolver runs while the loader relocates the library that holds it.
static void (*plantedResolve())()
{
    leaveMarker("relocated");
    return plantedNothing;
}

__attribute__((visibility("hidden"))) void plantedProbe() __attribute__((ifunc("plantedResolve")));

} // extern "C"

// A relocation of the library's own that names the indirect function.
void (*volatile plantedProbeAddress)() = plantedProbe;
