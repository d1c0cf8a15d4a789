// Module files as a damaged install, a careless copy or a stalled folder leaves them, each built
// from the program's own print module with one thing changed, against what the check says of it.
#include "HangGuard.h"
#include "ModuleFile.h"
#include "Modules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <functional>
#include <link.h>
#include <sys/stat.h>

using namespace morvane;

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// Path of the built print module, set at compile time. The tests only read, copy or link to it;
// each change goes to bytes in memory or to a copy in a temporary folder.
const QString intact = QStringLiteral(MORVANE_PRINT_MODULE);

// Gives an empty array when the module cannot be opened; initTestCase turns that into a failure
// through its size check, before any edit indexes into the bytes.
QByteArray intactBytes()
{
    QFile module(intact);
    return module.open(QIODevice::ReadOnly) ? module.readAll() : QByteArray();
}

// Overwrites sizeof(Field) bytes at a file offset, so the type of the value decides the width
// written; this is why callers cast to the exact ELF field type. The range must lie inside the
// array. The copy through memcpy also works at offsets not aligned for Field.
template <typename Field> void put(QByteArray& bytes, std::size_t offset, Field value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename Field> Field get(const QByteArray& bytes, std::size_t offset)
{
    Field value {};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// Needs at least sizeof(Header) bytes, so an edit that uses header fields has to read them before
// it truncates.
Header headerOf(const QByteArray& bytes)
{
    return get<Header>(bytes, 0);
}

// The offset of the first loadable segment's program header.
std::size_t firstLoad(const QByteArray& bytes)
{
    // Walks the program header table entry by entry: with 64-bit headers at e_phoff 64, entry 2 is
    // at 64 + 2 * 56 = 176. A result of 0 means none was found, as offset 0 holds the ELF header
    // itself.
    const Header header = headerOf(bytes);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::size_t at = header.e_phoff + i * sizeof(ProgramHeader);
        if (get<ProgramHeader>(bytes, at).p_type == PT_LOAD)
            return at;
    }
    return 0;
}

// Changes the intact module's bytes.
using Edit = std::function<void(QByteArray& bytes)>;

} // namespace

// Lets QtTest store an Edit in a data column and fetch it again. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class ModuleFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Preconditions of the cases below. A file of 5000 bytes or fewer would not be shortened
        // by the cuts to 5000, a firstLoad of 0 would make the segment edits overwrite the ELF
        // header, and the extended counts need a first section header to be stored in.
        const QByteArray bytes = intactBytes();
        QVERIFY2(bytes.size() > 5000, qPrintable(intact));
        QVERIFY(firstLoad(bytes) != 0);
        QVERIFY(headerOf(bytes).e_shnum > 0);
    }

    void changedHeaders_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("problem"); // empty: handed to the loader

        // The ELF header starts the file, so an offsetof within Header is also the file offset.
        // Offset and value are captured by copy because the edit runs after this function has
        // returned.
        const auto field = [](std::size_t offset, auto value) {
            return Edit([offset, value](QByteArray& bytes) { put(bytes, offset, value); });
        };
        const auto cutTo = [](qsizetype size) {
            return Edit([size](QByteArray& bytes) { bytes.truncate(size); });
        };
        const QString notModule = QStringLiteral(" is not an ELF module for this system.");
        const QString cutShort = QStringLiteral(" is cut short: its headers reach past its end.");

        QTest::newRow("intact") << Edit([](QByteArray&) {}) << QString();
        QTest::newRow("empty") << cutTo(0) << notModule;
        QTest::newRow("text") << Edit([](QByteArray& bytes) { bytes = "not a module\n"; })
                              << notModule;
        QTest::newRow("other magic") << field(EI_MAG1, 'e') << notModule;
        // Picks whichever class this build does not have: ELFCLASS32 where pointers take 8 bytes,
        // ELFCLASS64 otherwise.
        QTest::newRow("the other class") << field(
            EI_CLASS, static_cast<unsigned char>(sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64))
                                         << notModule;
        QTest::newRow("no class") << field(EI_CLASS, static_cast<unsigned char>(ELFCLASSNONE))
                                  << notModule;
        // Flips the byte order the module really has, so the row holds on little-endian and
        // big-endian systems alike.
        QTest::newRow("other byte order") << Edit([](QByteArray& bytes) {
            bytes[EI_DATA] = bytes[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
        }) << notModule;
        QTest::newRow("other ELF version")
            << field(EI_VERSION, static_cast<unsigned char>(EV_CURRENT + 1)) << notModule;
        QTest::newRow("an executable")
            << field(offsetof(Header, e_type), static_cast<ElfW(Half)>(ET_EXEC)) << notModule;
        QTest::newRow("an object file")
            << field(offsetof(Header, e_type), static_cast<ElfW(Half)>(ET_REL)) << notModule;
        // A 64-bit program header takes 56 bytes, so a stated entry size of 32 does not match the
        // structure the table would be read with.
        QTest::newRow("program header of another size")
            << field(offsetof(Header, e_phentsize), static_cast<ElfW(Half)>(32)) << notModule;
        QTest::newRow("no program header")
            << field(offsetof(Header, e_phnum), static_cast<ElfW(Half)>(0)) << notModule;
        QTest::newRow("section header of another size")
            << field(offsetof(Header, e_shentsize), static_cast<ElfW(Half)>(40)) << notModule;

        QTest::newRow("cut to 5000 bytes") << cutTo(5000) << cutShort;
        // With 15 of the 16 identification bytes the file cannot even be recognised as ELF. The
        // next row has them all and lacks only the header's last byte, so there the answer changes
        // to cut short.
        QTest::newRow("cut inside the identification") << cutTo(EI_NIDENT - 1) << notModule;
        QTest::newRow("cut inside the ELF header") << cutTo(sizeof(Header) - 1) << cutShort;
        QTest::newRow("cut inside the program headers") << Edit([](QByteArray& bytes) {
            // The offset is read from the header before the cut. Ten bytes of the table remain,
            // less than one entry.
            bytes.truncate(static_cast<qsizetype>(headerOf(bytes).e_phoff + 10));
        }) << cutShort;
        QTest::newRow("cut before the section headers") << Edit([](QByteArray& bytes) {
            bytes.truncate(static_cast<qsizetype>(headerOf(bytes).e_shoff + 1));
        }) << cutShort;
        QTest::newRow("program headers past the end") << Edit([](QByteArray& bytes) {
            // Places the table so that its first entry already ends one byte too far: in a file of
            // 20000 bytes with 56-byte entries it starts at 19945 and ends at 20001.
            put(bytes, offsetof(Header, e_phoff),
                static_cast<ElfW(Off)>(bytes.size() - sizeof(ProgramHeader) + 1));
        }) << cutShort;
        // 0xfff0 is below PN_XNUM (0xffff), so it counts as a plain number of entries: 65520 of 56
        // bytes are about 3.7 MB.
        QTest::newRow("more program headers than the file holds")
            << field(offsetof(Header, e_phnum), static_cast<ElfW(Half)>(0xfff0)) << cutShort;
        // The offset is 9 below the top of the range. Adding one 56-byte entry to a 64-bit offset
        // wraps to 47, which would seem to lie inside the file, so comparing a plain sum with the
        // file size would miss it.
        QTest::newRow("program header offset that overflows")
            << field(offsetof(Header, e_phoff), ~ElfW(Off) { 0 } - 8) << cutShort;
        QTest::newRow("section headers past the end") << Edit([](QByteArray& bytes) {
            put(bytes, offsetof(Header, e_shoff), static_cast<ElfW(Off)>(bytes.size()));
        }) << cutShort;
        QTest::newRow("more sections than the file holds")
            << field(offsetof(Header, e_shnum), static_cast<ElfW(Half)>(0xfeff)) << cutShort;
        QTest::newRow("section header offset that overflows")
            << field(offsetof(Header, e_shoff), ~ElfW(Off) { 0 } - 8) << cutShort;
        QTest::newRow("a segment past the end") << Edit([](QByteArray& bytes) {
            const std::size_t load = firstLoad(bytes);
            const auto segment = get<ProgramHeader>(bytes, load);
            // Makes offset plus size come to exactly one byte more than the file, the smallest
            // overrun there is.
            put(bytes, load + offsetof(ProgramHeader, p_filesz),
                static_cast<ElfW(Xword)>(bytes.size() - segment.p_offset + 1));
        }) << cutShort;
        QTest::newRow("a segment offset past the end") << Edit([](QByteArray& bytes) {
            put(bytes, firstLoad(bytes) + offsetof(ProgramHeader, p_offset),
                static_cast<ElfW(Off)>(bytes.size() + 1));
        }) << cutShort;
        QTest::newRow("a segment size that overflows with its offset") << Edit(
            [](QByteArray& bytes) {
                const std::size_t load = firstLoad(bytes);
                // 16 plus a size 9 below the top of the range wraps to 7, so the segment's end
                // would look as if it were within the file.
                put(bytes, load + offsetof(ProgramHeader, p_offset), ElfW(Off) { 16 });
                put(bytes, load + offsetof(ProgramHeader, p_filesz), ~ElfW(Xword) { 0 } - 8);
            }) << cutShort;

        // More headers than 16 bits count: the count is in the first section header.
        const auto firstSection = [](const QByteArray& bytes) {
            // Section header 0 describes no section; ELF uses its sh_info and sh_size for counts
            // that do not fit the 16-bit header fields.
            return static_cast<std::size_t>(headerOf(bytes).e_shoff);
        };
        QTest::newRow("program header count in the first section header") << Edit(
            [firstSection](QByteArray& bytes) {
                // The real count is read before PN_XNUM replaces it; read afterwards, 0xffff would
                // be stored as the count. The table itself is unchanged, so the module is still
                // accepted.
                const ElfW(Half) count = headerOf(bytes).e_phnum;
                put(bytes, offsetof(Header, e_phnum), static_cast<ElfW(Half)>(PN_XNUM));
                put(bytes, firstSection(bytes) + offsetof(SectionHeader, sh_info),
                    static_cast<ElfW(Word)>(count));
            }) << QString();
        QTest::newRow("program header count in the first section header, past the end") << Edit(
            [firstSection](QByteArray& bytes) {
                put(bytes, offsetof(Header, e_phnum), static_cast<ElfW(Half)>(PN_XNUM));
                put(bytes, firstSection(bytes) + offsetof(SectionHeader, sh_info),
                    static_cast<ElfW(Word)>(0x7fffffff));
            }) << cutShort;
        QTest::newRow("section count in the first section header") << Edit(
            [firstSection](QByteArray& bytes) {
                // A count of zero with a section header offset still set means that the real count
                // is in sh_size. It too has to be saved before the field is cleared.
                const ElfW(Half) count = headerOf(bytes).e_shnum;
                put(bytes, offsetof(Header, e_shnum), ElfW(Half) { 0 });
                put(bytes, firstSection(bytes) + offsetof(SectionHeader, sh_size),
                    static_cast<ElfW(Xword)>(count));
            }) << QString();
        QTest::newRow("section count in the first section header, past the end") << Edit(
            [firstSection](QByteArray& bytes) {
                put(bytes, offsetof(Header, e_shnum), ElfW(Half) { 0 });
                // Uses the file's size in bytes as the number of entries; as an entry takes more
                // than one byte, the table cannot fit.
                put(bytes, firstSection(bytes) + offsetof(SectionHeader, sh_size),
                    static_cast<ElfW(Xword)>(bytes.size()));
            }) << cutShort;
        // Here the offset is zero as well, which means there is no section table, not a count kept
        // elsewhere. Loading works from the program headers, so this is no problem.
        QTest::newRow("no section headers at all") << Edit([](QByteArray& bytes) {
            put(bytes, offsetof(Header, e_shoff), ElfW(Off) { 0 });
            put(bytes, offsetof(Header, e_shnum), ElfW(Half) { 0 });
        }) << QString();
    }

    void changedHeaders()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, problem);
        QByteArray bytes = intactBytes();
        edit(bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("morvane_print.so"));
        QFile module(path);
        QVERIFY(module.open(QIODevice::WriteOnly));
        QCOMPARE(module.write(bytes), bytes.size());
        // Closing flushes QFile's buffer; without it the check could see a shorter file than the
        // one the row describes.
        module.close();
        // The rows hold only the end of the message, since the path differs with each temporary
        // folder. An empty one stands for no problem and must not get the path in front.
        QCOMPARE(moduleFileProblem(path), problem.isEmpty() ? QString() : path + problem);
    }

    void thingsInItsPlace_data()
    {
        // The words in this column select a branch in thingsInItsPlace. One that matches no branch
        // creates nothing, which is how the first row gets its missing file.
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QString() << QStringLiteral(" is missing.");
        QTest::newRow("a link to the module") << QStringLiteral("link") << QString();
        QTest::newRow("a dangling link")
            << QStringLiteral("dangling") << QStringLiteral(" is missing.");
        // The system reports a path that goes through a regular file as ENOTDIR, not ENOENT; both
        // are to read as missing.
        QTest::newRow("below a file")
            << QStringLiteral("below a file") << QStringLiteral(" is missing.");
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral(" is not a regular file.");
        // Opened as the loader opens it, a pipe would wait for a writer for ever.
        QTest::newRow("a named pipe")
            << QStringLiteral("pipe") << QStringLiteral(" is not a regular file.");
        QTest::newRow("a device") << QStringLiteral("device")
                                  << QStringLiteral(" is not a regular file.");
    }

    void thingsInItsPlace()
    {
        QFETCH(QString, make);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("morvane_print.so"));
        // mkfifo takes the name as the file system's own bytes, not as a QString.
        const QByteArray name = QFile::encodeName(path);
        if (make == QLatin1String("link")) {
            QVERIFY(QFile::link(intact, path));
        } else if (make == QLatin1String("dangling")) {
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere.so")), path));
        } else if (make == QLatin1String("below a file")) {
            // The module becomes a regular file at the first path, then the path checked is moved
            // to a name beneath it.
            QVERIFY(QFile::copy(intact, path));
            path += QStringLiteral("/morvane_print.so");
        } else if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (make == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        } else if (make == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        // Made once the setup is done and kept to the end of the function, so that it spans the
        // check, which must not block on the pipe or read the endless device.
        const test::HangGuard guard("moduleFileProblem", std::chrono::seconds(10));
        QCOMPARE(moduleFileProblem(path), problem.isEmpty() ? QString() : path + problem);
    }

    // The print path: a damaged module is refused before the loader sees it, in the words of
    // the check.
    void refusedBeforeLoading()
    {
        QTemporaryDir folder;
        // Set before modulePath is asked, so that the damaged copy lands where moduleFunction will
        // look for it.
        setModuleFolder(folder.path());
        const QString path = modulePath(QStringLiteral("morvane_print"));
        QVERIFY(QFile::copy(intact, path));
        // Shortens the copy, as initTestCase has made sure that the module is larger than this.
        QVERIFY(QFile::resize(path, 5000));
        QString error;
        QVERIFY(!moduleFunction(QStringLiteral("morvane_print"), "morvane_print", &error));
        QCOMPARE(error, path + QStringLiteral(" is cut short: its headers reach past its end."));
        // The module folder is set for the whole program, while the temporary one is deleted when
        // this function returns.
        setModuleFolder(QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ModuleFileTest)
#include "module_file_test.moc"
