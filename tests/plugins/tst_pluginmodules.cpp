/*
 * Takes each built plugin file, checks that it lies in the plugins folder and loads, then reads
 * its dynamic symbol table straight from the file's bytes. Each name found there must be in the
 * list of entries given for that module and must resolve through the loaded library. Reading the
 * table is what shows a symbol exported by accident, since QLibrary can only look up names already
 * known.
 */
#include "pluginmodules_paths.h"

#include <QtTest>

#include <elf.h>

#include <cstring>

// The modules as the host meets them: loadable by QLibrary from the plugins folder, exporting
// nothing but their C entries.

namespace {

// Names of the defined global and weak symbols of an ELF64 shared object's dynamic table.
bool exportedSymbols(const QString &fileName, QStringList &names, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray image = file.readAll();
    const char *base = image.constData();
    const auto size = size_t(image.size());
    // The size is tested first, so that the magic and class bytes are read only from a file long
    // enough to hold the header.
    if (size < sizeof(Elf64_Ehdr) || std::memcmp(base, ELFMAG, SELFMAG) != 0 || base[EI_CLASS] != ELFCLASS64) {
        error = QStringLiteral("not an ELF64 file");
        return false;
    }
    Elf64_Ehdr eh;
    // Copied out rather than cast in place: the byte buffer promises no alignment for the ELF
    // structures.
    std::memcpy(&eh, base, sizeof eh);
    // Fetches section header i; false if the header or the contents it describes would run past
    // the end of the file.
    auto section = [&](int i, Elf64_Shdr &sh) {
        const size_t at = size_t(eh.e_shoff) + size_t(i) * eh.e_shentsize;
        if (i < 0 || i >= eh.e_shnum || at + sizeof sh > size)
            return false;
        std::memcpy(&sh, base + at, sizeof sh);
        return sh.sh_offset + sh.sh_size <= size;
    };
    for (int i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh, strings;
        if (!section(i, sh) || sh.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol table sh_link is the index of its string table. The entry size must
        // match because the loop below steps by sizeof(Elf64_Sym).
        if (!section(int(sh.sh_link), strings) || sh.sh_entsize != sizeof(Elf64_Sym)) {
            error = QStringLiteral("bad dynamic symbol table");
            return false;
        }
        for (size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, base + sh.sh_offset + k * sizeof sym, sizeof sym);
            const int bind = ELF64_ST_BIND(sym.st_info);
            // Undefined symbols are the module's imports, and local ones cannot be linked to from
            // outside; neither counts as exported.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK) || sym.st_name >= strings.sh_size)
                continue;
            names << QString::fromLatin1(base + strings.sh_offset + sym.st_name);
        }
        return true;
    }
    error = QStringLiteral("no dynamic symbol table");
    return false;
}

} // namespace

class TstPluginModules : public QObject
{
    Q_OBJECT
private slots:
    void modules_data();
    void modules();
};

void TstPluginModules::modules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");
    // Split at bare commas: a space after one would become part of the name, and the lookup in
    // entries would miss it.
    QTest::newRow("Embedded") << QStringLiteral(TELV_PLUGIN_EMBEDDED)
                              << QStringLiteral(TELV_PLUGIN_ENTRIES_EMBEDDED).split(QLatin1Char(','));
    QTest::newRow("Accuracy") << QStringLiteral(TELV_PLUGIN_ACCURACY)
                              << QStringLiteral(TELV_PLUGIN_ENTRIES_ACCURACY).split(QLatin1Char(','));
}

void TstPluginModules::modules()
{
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    const QFileInfo info(file);
    QCOMPARE(info.dir().dirName(), QStringLiteral("plugins"));
    // The host names a module by its folder and base name, without prefix or suffix.
    QLibrary library(info.absolutePath() + QLatin1Char('/') + info.completeBaseName());
    QVERIFY2(library.load(), qPrintable(library.errorString()));

    QStringList exported;
    QString error;
    QVERIFY2(exportedSymbols(file, exported, error), qPrintable(error));
    for (const QString &name : std::as_const(exported))
        QVERIFY2(entries.contains(name), qPrintable(name + QStringLiteral(" is exported")));
    for (const QString &name : std::as_const(exported))
        QVERIFY(library.resolve(name.toLatin1().constData()));
}

QTEST_GUILESS_MAIN(TstPluginModules)
#include "tst_pluginmodules.moc"
