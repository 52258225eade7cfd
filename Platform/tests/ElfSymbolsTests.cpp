// Tests of the ELF symbol tables: a made-up file, truncated and damaged files, and the loaded objects.
#include "Platform/ElfSymbols.h"
#include "Platform/StackTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/auxv.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform;

namespace {

__attribute__((noinline)) int LocalTarget(int value) {
    asm volatile("" ::: "memory");
    return value * 3 + 1;
}

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
constexpr uint16_t kMachine = EM_NONE;
#endif

constexpr uint64_t kWrapStart = 0xFFFFFFFFFFFFFFF0u;

// A small shared object image: ELF header, one program header, the section headers, then .dynsym,
// .dynstr, .symtab and .strtab. Offsets of the parts are kept so tests can damage them.
struct TImage {
    std::vector<unsigned char> bytes;
    size_t shoff = 0;
    size_t symtabHeader = 0; // offset of the .symtab section header
    size_t strtabHeader = 0;

    Elf64_Ehdr& Header() { return *reinterpret_cast<Elf64_Ehdr*>(bytes.data()); }
    Elf64_Shdr& Section(size_t offset) { return *reinterpret_cast<Elf64_Shdr*>(bytes.data() + offset); }
};

struct TSym {
    const char* name;
    unsigned char bind;
    unsigned char type;
    uint16_t shndx;
    uint64_t value;
    uint64_t size;
    uint32_t nameOverride = 0; // a made-up name offset instead of the name's own
};

void AddTable(const std::vector<TSym>& syms, std::vector<unsigned char>& table, std::vector<unsigned char>& names) {
    names.assign(1, 0);
    table.assign(sizeof(Elf64_Sym), 0); // the null symbol
    for (const TSym& s : syms) {
        Elf64_Sym e{};
        e.st_name = s.nameOverride ? s.nameOverride : static_cast<uint32_t>(names.size());
        names.insert(names.end(), s.name, s.name + std::strlen(s.name) + 1);
        e.st_info = static_cast<unsigned char>(ELF64_ST_INFO(s.bind, s.type));
        e.st_shndx = s.shndx;
        e.st_value = s.value;
        e.st_size = s.size;
        const auto* p = reinterpret_cast<const unsigned char*>(&e);
        table.insert(table.end(), p, p + sizeof e);
    }
}

const std::vector<TSym>& FullSymbols() {
    static const std::vector<TSym> syms = {
        {"alpha", STB_GLOBAL, STT_FUNC, 3, 0x1000, 0x40},
        {"alpha_alias", STB_LOCAL, STT_FUNC, 3, 0x1000, 0x40},
        {"table", STB_GLOBAL, STT_OBJECT, 3, 0x2000, 0x10},
        {"outer", STB_GLOBAL, STT_FUNC, 3, 0x3000, 0x100},
        {"label", STB_LOCAL, STT_FUNC, 3, 0x3010, 0},
        {"notype", STB_GLOBAL, STT_NOTYPE, 3, 0x5000, 0x10},
        {"imported", STB_GLOBAL, STT_FUNC, SHN_UNDEF, 0, 0},
        {"tls", STB_GLOBAL, STT_TLS, 3, 0x6000, 8},
        {"badname", STB_GLOBAL, STT_FUNC, 3, 0x7000, 0x10, 0xFFFFFF},
        {"absolute", STB_GLOBAL, STT_FUNC, SHN_ABS, 0x8000, 0x10},
        {"wrap", STB_GLOBAL, STT_FUNC, 3, kWrapStart, 0x100},
    };
    return syms;
}

TImage BuildImage(bool withFullTable = true, const std::vector<TSym>& full = FullSymbols()) {
    std::vector<unsigned char> dynsym, dynstr, symtab, strtab;
    AddTable({{"alpha", STB_GLOBAL, STT_FUNC, 3, 0x1000, 0x40}}, dynsym, dynstr);
    AddTable(full, symtab, strtab);

    constexpr size_t kSections = 6; // null, .dynsym, .dynstr, .text, .symtab, .strtab
    TImage image;
    image.shoff = sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr);
    size_t data = image.shoff + kSections * sizeof(Elf64_Shdr);
    image.bytes.assign(data, 0);

    Elf64_Ehdr& eh = image.Header();
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_DYN;
    eh.e_machine = kMachine;
    eh.e_version = EV_CURRENT;
    eh.e_phoff = sizeof(Elf64_Ehdr);
    eh.e_shoff = image.shoff;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_phentsize = sizeof(Elf64_Phdr);
    eh.e_phnum = 1;
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = kSections;

    Elf64_Phdr ph{};
    ph.p_type = PT_LOAD;
    ph.p_flags = PF_R | PF_X;
    ph.p_memsz = ph.p_filesz = 0x4000;
    std::memcpy(image.bytes.data() + eh.e_phoff, &ph, sizeof ph);

    auto place = [&](size_t index, uint32_t type, const std::vector<unsigned char>& content, uint32_t link,
                     uint64_t entsize) {
        Elf64_Shdr sh{};
        sh.sh_type = type;
        sh.sh_offset = image.bytes.size();
        sh.sh_size = content.size();
        sh.sh_link = link;
        sh.sh_entsize = entsize;
        image.bytes.insert(image.bytes.end(), content.begin(), content.end());
        std::memcpy(image.bytes.data() + image.shoff + index * sizeof(Elf64_Shdr), &sh, sizeof sh);
    };
    place(1, SHT_DYNSYM, dynsym, 2, sizeof(Elf64_Sym));
    place(2, SHT_STRTAB, dynstr, 0, 0);
    place(3, SHT_PROGBITS, {}, 0, 0);
    if (withFullTable) {
        place(4, SHT_SYMTAB, symtab, 5, sizeof(Elf64_Sym));
        place(5, SHT_STRTAB, strtab, 0, 0);
    }
    image.symtabHeader = image.shoff + 4 * sizeof(Elf64_Shdr);
    image.strtabHeader = image.shoff + 5 * sizeof(Elf64_Shdr);
    return image;
}

TElfSymbolTable Read(const TImage& image) {
    return TElfSymbolTable::ReadBytes(image.bytes.data(), image.bytes.size());
}

// The name found for an address, or "-" for none.
std::string NameAt(const TElfSymbolTable& table, uint64_t address, uint64_t* start = nullptr) {
    TElfSymbolTable::TMatch m;
    if (!table.Find(address, m))
        return "-";
    if (start)
        *start = m.start;
    return m.name;
}

std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

} // namespace

TEST(ElfSymbols, FindsTheSymbolThatHoldsAnAddress) {
    const TElfSymbolTable table = Read(BuildImage());
    EXPECT_TRUE(table.FullTable());
    EXPECT_EQ(table.Count(), 5u); // alpha, table, outer, label, wrap
    struct TCase {
        uint64_t address;
        const char* name;
        uint64_t start;
    };
    const TCase cases[] = {
        {0x0fff, "-", 0},
        {0x1000, "alpha", 0x1000}, // the global name of two at one address
        {0x103f, "alpha", 0x1000},
        {0x1040, "-", 0},          // just past its size
        {0x2008, "table", 0x2000}, // data symbols too
        {0x2010, "-", 0},
        {0x3010, "label", 0x3010}, // a symbol of size 0 holds its own address
        {0x3011, "outer", 0x3000}, // and hides nothing behind it
        {0x30ff, "outer", 0x3000},
        {0x3100, "-", 0},
        {0x5000, "-", 0}, // untyped, thread-local, badly named and absolute symbols are left out
        {0x6000, "-", 0},
        {0x7000, "-", 0},
        {0x8000, "-", 0},
        {0xFFFFFFFFFFFFFFFFu, "wrap", kWrapStart}, // a size past the end of the address space
    };
    for (const TCase& c : cases) {
        uint64_t start = 0;
        EXPECT_EQ(NameAt(table, c.address, &start), c.name) << std::hex << c.address;
        if (std::strcmp(c.name, "-") != 0) {
            EXPECT_EQ(start, c.start) << std::hex << c.address;
        }
    }
    const TElfSymbolTable empty;
    EXPECT_EQ(NameAt(empty, 0x1000), "-");
}

TEST(ElfSymbols, FallsBackToTheDynamicTable) {
    // Without a full table, and with one that holds no function or data symbol.
    const TElfSymbolTable stripped = Read(BuildImage(false));
    const TElfSymbolTable useless = Read(BuildImage(true, {{"untyped", STB_GLOBAL, STT_NOTYPE, 3, 0x2000, 8}}));
    for (const TElfSymbolTable* table : {&stripped, &useless}) {
        EXPECT_FALSE(table->FullTable());
        EXPECT_EQ(table->Count(), 1u);
        EXPECT_EQ(NameAt(*table, 0x1010), "alpha");
        EXPECT_EQ(NameAt(*table, 0x2000), "-");
    }
}

TEST(ElfSymbols, TruncatedAndDamagedImagesAreRefused) {
    const TImage good = BuildImage();
    ASSERT_NO_THROW(Read(good));
    // Every part is needed, so any cut throws.
    for (size_t n = 0; n < good.bytes.size(); ++n) {
        EXPECT_THROW(TElfSymbolTable::ReadBytes(good.bytes.data(), n), std::runtime_error) << n;
        EXPECT_FALSE(TElfImageSymbols{}.Attach(good.bytes.data(), n)) << n;
    }
    EXPECT_THROW(TElfSymbolTable::ReadBytes(nullptr, 100), std::runtime_error);
    EXPECT_FALSE(TElfImageSymbols{}.Attach(nullptr, 100));

    struct TDamage {
        const char* error; // part of the message
        std::function<void(TImage&)> damage;
    };
    const TDamage cases[] = {
        {"no ELF magic", [](TImage& i) { i.bytes[1] = 'X'; }},
        {"64-bit", [](TImage& i) { i.bytes[EI_CLASS] = ELFCLASS32; }},
        {"byte order", [](TImage& i) { i.bytes[EI_DATA] = ELFDATA2MSB; }},
        {"neither an executable", [](TImage& i) { i.Header().e_type = ET_REL; }},
        {"program header size", [](TImage& i) { i.Header().e_phentsize = 20; }},
        {"program header table lies outside", [](TImage& i) { i.Header().e_phoff = ~uint64_t{0} - 8; }},
        {"no section headers", [](TImage& i) { i.Header().e_shoff = 0; }},
        {"section header size", [](TImage& i) { i.Header().e_shentsize = 32; }},
        {"section header table lies outside", [](TImage& i) { i.Header().e_shoff = ~uint64_t{0} - 16; }},
        {"section header table lies outside", [](TImage& i) { i.Header().e_shnum = 0xFFFF; }},
        // A zero count sends the reader to section 0, whose size is 0 here.
        {"no section headers", [](TImage& i) { i.Header().e_shnum = 0; }},
        {"no symbol table",
         [](TImage& i) {
             i.Section(i.symtabHeader).sh_type = SHT_PROGBITS;
             i.Section(i.shoff + sizeof(Elf64_Shdr)).sh_type = SHT_PROGBITS;
         }},
        {"symbol entry size", [](TImage& i) { i.Section(i.symtabHeader).sh_entsize = 0; }},
        {"names no string table", [](TImage& i) { i.Section(i.symtabHeader).sh_link = 99; }},
        {"no string table", [](TImage& i) { i.Section(i.symtabHeader).sh_link = 3; }},
        {"symbol table lies outside", [](TImage& i) { i.Section(i.symtabHeader).sh_size = ~uint64_t{0}; }},
        {"symbol table lies outside", [](TImage& i) { i.Section(i.symtabHeader).sh_offset = ~uint64_t{0} - 4; }},
        {"string table lies outside", [](TImage& i) { i.Section(i.strtabHeader).sh_size += 1; }},
    };
    for (const TDamage& c : cases) {
        TImage image = BuildImage();
        c.damage(image);
        const std::string error = ErrorOf([&] { Read(image); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.error << ": " << error;
        EXPECT_EQ(error.rfind("ELF image: ", 0), 0u) << error;
        TElfImageSymbols inPlace;
        EXPECT_FALSE(inPlace.Attach(image.bytes.data(), image.bytes.size())) << c.error;
        EXPECT_FALSE(inPlace.Attached());
    }
}

TEST(ElfSymbols, RandomDamageNeverReadsOutsideTheImage) {
    // Any outcome is fine but a crash (the sanitizer builds catch a stray read).
    const TImage good = BuildImage();
    uint64_t seed = 0x9E3779B97F4A7C15u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    size_t read = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<unsigned char> bytes = good.bytes;
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[next() % bytes.size()] = static_cast<unsigned char>(next());
        try {
            const TElfSymbolTable table = TElfSymbolTable::ReadBytes(bytes.data(), bytes.size());
            ++read;
            for (uint64_t a : {uint64_t{0}, uint64_t{0x1000}, uint64_t{0x3011}, next()}) {
                TElfSymbolTable::TMatch m;
                if (table.Find(a, m)) {
                    EXPECT_LE(std::strlen(m.name), bytes.size());
                }
            }
        } catch (const std::runtime_error&) {
        }
        TElfImageSymbols inPlace;
        if (inPlace.Attach(bytes.data(), bytes.size())) {
            for (uint64_t a : {uint64_t{0x1000}, uint64_t{0x3011}, next()}) {
                TElfSymbolTable::TMatch m;
                if (inPlace.Find(a, m)) {
                    const auto* name = reinterpret_cast<const unsigned char*>(m.name);
                    EXPECT_TRUE(name >= bytes.data() && name + std::strlen(m.name) < bytes.data() + bytes.size());
                }
            }
        }
    }
    EXPECT_GT(read, 0u);
}

// The in-place search of a crash report answers what the read table answers.
TEST(ElfSymbols, AnImageSearchedInPlaceAgreesWithTheReadTable) {
    auto same = [](const TElfSymbolTable& table, const TElfImageSymbols& inPlace, uint64_t address) {
        TElfSymbolTable::TMatch a, b;
        const bool found = table.Find(address, a);
        EXPECT_EQ(inPlace.Find(address, b), found) << std::hex << address;
        if (found && inPlace.Find(address, b)) {
            EXPECT_STREQ(a.name, b.name) << std::hex << address;
            EXPECT_EQ(a.start, b.start) << std::hex << address;
            EXPECT_EQ(a.size, b.size) << std::hex << address;
        }
    };
    const TImage images[] = {BuildImage(), BuildImage(false),
                             BuildImage(true, {{"untyped", STB_GLOBAL, STT_NOTYPE, 3, 0x2000, 8}})};
    for (const TImage& image : images) {
        const TElfSymbolTable table = Read(image);
        TElfImageSymbols inPlace;
        ASSERT_TRUE(inPlace.Attach(image.bytes.data(), image.bytes.size()));
        EXPECT_EQ(inPlace.FullTable(), table.FullTable());
        for (uint64_t a : {0x0fffu, 0x1000u, 0x103fu, 0x1040u, 0x2008u, 0x3010u, 0x3011u, 0x30ffu, 0x5000u, 0x7000u})
            same(table, inPlace, a);
        same(table, inPlace, ~uint64_t{0});
    }

    // This program: addresses spread over its code, each with its neighbours.
    TLoadedObject self;
    ASSERT_TRUE(FindLoadedObject(reinterpret_cast<const void*>(&LocalTarget), self));
    const std::vector<unsigned char> bytes = ReadWholeFile(self.path);
    const TElfSymbolTable table = TElfSymbolTable::ReadBytes(bytes.data(), bytes.size());
    TElfImageSymbols inPlace;
    ASSERT_TRUE(inPlace.Attach(bytes.data(), bytes.size()));
    EXPECT_TRUE(inPlace.FullTable());
    EXPECT_TRUE(inPlace.SameProgramHeaders(self.programHeaders.data(), self.programHeaders.size()));
    EXPECT_FALSE(inPlace.SameProgramHeaders(self.programHeaders.data(), self.programHeaders.size() - 1));
    const uint64_t first = self.start - self.bias;
    const uint64_t span = self.end - self.start;
    for (uint64_t i = 0; i < 32; ++i) {
        for (uint64_t delta : {0u, 7u})
            same(table, inPlace, first + span / 32 * i + delta);
    }
    same(table, inPlace, reinterpret_cast<uintptr_t>(&LocalTarget) + 2 - self.bias);
}

TEST(ElfSymbols, ThisProgramsFileAndItsTruncations) {
    TLoadedObject self;
    ASSERT_TRUE(FindLoadedObject(reinterpret_cast<const void*>(&LocalTarget), self));
    EXPECT_EQ(self.path, "/proc/self/exe");
    const std::vector<unsigned char> bytes = ReadWholeFile(self.path);
    ASSERT_GT(bytes.size(), 4096u);

    const TElfSymbolTable table = TElfSymbolTable::ReadFile(self.path);
    EXPECT_TRUE(table.FullTable());
    EXPECT_TRUE(table.SameProgramHeaders(self.programHeaders.data(), self.programHeaders.size()));
    EXPECT_FALSE(table.SameProgramHeaders(self.programHeaders.data(), self.programHeaders.size() - 1));
    uint64_t start = 0;
    const uintptr_t target = reinterpret_cast<uintptr_t>(&LocalTarget);
    // A function of an anonymous namespace is in the full table only.
    EXPECT_NE(NameAt(table, target + 2 - self.bias, &start).find("LocalTarget"), std::string::npos);
    EXPECT_EQ(start + self.bias, target);

    const TElfSymbolTable fromBytes = TElfSymbolTable::ReadBytes(bytes.data(), bytes.size());
    EXPECT_EQ(fromBytes.Count(), table.Count());
    // Cuts in the ELF header, in the program headers, in the middle, and in the section headers at the end.
    for (size_t n :
         {size_t{0}, size_t{10}, sizeof(Elf64_Ehdr) - 1, sizeof(Elf64_Ehdr) + 20, bytes.size() / 2, bytes.size() - 1})
        EXPECT_THROW(TElfSymbolTable::ReadBytes(bytes.data(), n), std::runtime_error) << n;

    EXPECT_NE(ErrorOf([] {
                  TElfSymbolTable::ReadFile("/nonexistent/vaq-elf");
              }).find("/nonexistent/vaq-elf could not be opened"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { TElfSymbolTable::ReadFile("/"); }).find("not a regular file"), std::string::npos);
}

TEST(ElfSymbols, LoadedObjectsAndTheirCachedTables) {
    TLoadedObject main;
    ASSERT_TRUE(MainProgramObject(main));
    TLoadedObject self;
    ASSERT_TRUE(FindLoadedObject(reinterpret_cast<const void*>(&LocalTarget), self));
    EXPECT_EQ(self.bias, main.bias);
    EXPECT_LE(main.start, reinterpret_cast<uintptr_t>(&LocalTarget));
    EXPECT_GT(main.end, reinterpret_cast<uintptr_t>(&LocalTarget));
    int local = 0;
    EXPECT_FALSE(FindLoadedObject(&local, self));
    EXPECT_FALSE(FindLoadedObject(nullptr, self));

    // Read once, from any number of threads.
    std::vector<const TElfSymbolTable*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = LoadedObjectSymbols(main).get(); });
    for (std::thread& t : threads)
        t.join();
    ASSERT_NE(seen[0], nullptr);
    for (const TElfSymbolTable* t : seen)
        EXPECT_EQ(t, seen[0]);
    EXPECT_EQ(LoadedObjectSymbols(main).get(), seen[0]);

    // A shared object of the system: named from its own table.
    TLoadedObject libc;
    ASSERT_TRUE(FindLoadedObject(reinterpret_cast<const void*>(&::getpid), libc));
    EXPECT_NE(libc.path.find("libc"), std::string::npos) << libc.path;
    const auto libcTable = LoadedObjectSymbols(libc);
    ASSERT_NE(libcTable, nullptr);
    EXPECT_NE(NameAt(*libcTable, reinterpret_cast<uintptr_t>(&::getpid) - libc.bias).find("getpid"), std::string::npos);

    // A table of another file than the one loaded there is not taken.
    TLoadedObject forged = libc;
    forged.path = main.path;
    EXPECT_EQ(LoadedObjectSymbols(forged), nullptr);

    // The kernel's vDSO has no file to read.
    if (const unsigned long vdso = ::getauxval(AT_SYSINFO_EHDR)) {
        TLoadedObject v;
        if (FindLoadedObject(reinterpret_cast<const void*>(vdso), v)) {
            EXPECT_EQ(LoadedObjectSymbols(v), nullptr) << v.path;
        }
    }
}

TEST(ElfSymbols, StackSymbolsNameFunctionsThatAreNotExported) {
    TStackSymbol s;
    const void* address = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&LocalTarget) + 1);
    ASSERT_TRUE(SymbolizeAddress(address, s));
    EXPECT_EQ(s.name, "(anonymous namespace)::LocalTarget(int)");
    EXPECT_EQ(s.offset, 1u);
    EXPECT_FALSE(s.module.empty());
    // Not exported: the loader alone knows no name for it.
    Dl_info info{};
    ASSERT_NE(::dladdr(address, &info), 0);
    EXPECT_EQ(info.dli_sname, nullptr);
}
