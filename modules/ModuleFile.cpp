#include "ModuleFile.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane {

namespace {

// The program's own kind of ELF object: the loader takes no other.
using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);
#if __BYTE_ORDER == __LITTLE_ENDIAN
constexpr unsigned char nativeData = ELFDATA2LSB;
#else
constexpr unsigned char nativeData = ELFDATA2MSB;
#endif
#if __ELF_NATIVE_CLASS == 64
constexpr unsigned char nativeClass = ELFCLASS64;
#else
constexpr unsigned char nativeClass = ELFCLASS32;
#endif

// The loader's words for the user, in its translation context.
class Modules {
    Q_DECLARE_TR_FUNCTIONS(Modules)
};

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Whether `count` entries of `size` bytes from `offset` lie inside `fileSize` bytes, without
// overflowing on the numbers a damaged header holds.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize)
{
    if (offset > fileSize)
        return false;
    return count == 0 || size <= (fileSize - offset) / count;
}

// Reads exactly `size` bytes at `offset`; errno is 0 when the file ended first.
bool readAt(int descriptor, void* into, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = 0;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Opens without waiting for a writer, as a named pipe would have the open do. An open that would
// wait for a lease (a file another program holds) waits: it ends once the holder lets go, and
// the callers that must not wait call from a thread of their own.
int openForReading(const QByteArray& name)
{
    int descriptor;
    do {
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == EWOULDBLOCK) {
        do {
            descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        } while (descriptor < 0 && errno == EINTR);
    }
    return descriptor;
}

} // namespace

QString moduleFileProblem(const QString& path)
{
    const Descriptor file(openForReading(QFile::encodeName(path)));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Modules::tr("%1 is missing.").arg(path);
        return Modules::tr("%1 cannot be opened: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status { };
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Modules::tr("%1 is not a regular file.").arg(path);
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    const QString notModule = Modules::tr("%1 is not an ELF module for this system.").arg(path);
    const QString cutShort
        = Modules::tr("%1 is cut short: its headers reach past its end.").arg(path);
    // After a read that failed: an error said, or a file that ended before the headers did.
    const auto readProblem = [&path, &cutShort] {
        const int error = errno;
        return error == 0 ? cutShort
                          : Modules::tr("%1 cannot be read: %2")
                                .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    };

    Header header {};
    if (fileSize < EI_NIDENT)
        return notModule;
    if (!readAt(file.get(), &header, EI_NIDENT, 0))
        return readProblem();
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != nativeClass
        || header.e_ident[EI_DATA] != nativeData || header.e_ident[EI_VERSION] != EV_CURRENT)
        return notModule;
    if (fileSize < sizeof header)
        return cutShort;
    if (!readAt(file.get(), &header, sizeof header, 0))
        return readProblem();
    if (header.e_type != ET_DYN || header.e_phentsize != sizeof(ProgramHeader)
        || header.e_phnum == 0)
        return notModule;
    const bool hasSections = header.e_shoff != 0 || header.e_shnum != 0;
    if (hasSections && header.e_shentsize != sizeof(SectionHeader))
        return notModule;

    // More headers than a 16-bit count holds are counted in the first section header.
    std::uint64_t programHeaders = header.e_phnum;
    std::uint64_t sections = header.e_shnum;
    if (hasSections && (header.e_phnum == PN_XNUM || header.e_shnum == 0)) {
        SectionHeader first {};
        if (!inside(header.e_shoff, 1, sizeof first, fileSize))
            return cutShort;
        if (!readAt(file.get(), &first, sizeof first, header.e_shoff))
            return readProblem();
        if (header.e_phnum == PN_XNUM)
            programHeaders = first.sh_info;
        if (header.e_shnum == 0)
            sections = first.sh_size;
    }
    if (!inside(header.e_phoff, programHeaders, sizeof(ProgramHeader), fileSize))
        return cutShort;
    if (hasSections && !inside(header.e_shoff, sections, sizeof(SectionHeader), fileSize))
        return cutShort;

    std::vector<ProgramHeader> segments(programHeaders);
    if (!readAt(
            file.get(), segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff))
        return readProblem();
    for (const ProgramHeader& segment : segments) {
        if (!inside(segment.p_offset, 1, segment.p_filesz, fileSize))
            return cutShort;
    }
    return {};
}

} // namespace morvane
