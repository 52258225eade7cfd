// Reading ELF64 symbol tables with bounds checks, and the per-object table cache of this process.
#include "Platform/ElfSymbols.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <limits>
#include <link.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

// A symbol of size 0 or nested symbols can hide the one that holds an address; a look-up steps
// back over at most this many symbols.
constexpr size_t kLookBack = 16;

// Bytes of a file, read with every range checked against its size.
class TSource {
public:
    TSource(uint64_t size, std::string label) : size_(size), label_(std::move(label)) {}
    virtual ~TSource() = default;
    uint64_t Size() const { return size_; }

    bool Holds(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }

    [[noreturn]] void Fail(const std::string& why) const { throw std::runtime_error(label_ + ": " + why); }

    void Read(uint64_t offset, void* out, uint64_t length, const char* what) const {
        if (!Holds(offset, length))
            Fail(std::string(what) + " lies outside the file");
        if (length > 0)
            ReadRaw(offset, out, static_cast<size_t>(length), what);
    }

protected:
    virtual void ReadRaw(uint64_t offset, void* out, size_t length, const char* what) const = 0;

private:
    uint64_t size_;
    std::string label_;
};

class TMemorySource final : public TSource {
public:
    TMemorySource(const void* data, size_t size)
        : TSource(data ? size : 0, "ELF image"), data_(static_cast<const unsigned char*>(data)) {}

protected:
    void ReadRaw(uint64_t offset, void* out, size_t length, const char*) const override {
        std::memcpy(out, data_ + offset, length);
    }

private:
    const unsigned char* data_;
};

class TFileSource final : public TSource {
public:
    TFileSource(int fd, uint64_t size, const std::string& path) : TSource(size, "ELF file " + path), fd_(fd) {}

protected:
    void ReadRaw(uint64_t offset, void* out, size_t length, const char* what) const override {
        unsigned char* p = static_cast<unsigned char*>(out);
        while (length > 0) {
            const ssize_t n = ::pread(fd_, p, length, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Fail(std::string(what) + " could not be read (" + std::strerror(errno) + ")");
            if (n == 0)
                Fail(std::string(what) + " could not be read (the file shrank)");
            p += n;
            offset += static_cast<uint64_t>(n);
            length -= static_cast<size_t>(n);
        }
    }

private:
    int fd_;
};

// Closes a descriptor at the end of a scope.
struct TFd {
    int fd;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

#if defined(__x86_64__)
constexpr uint16_t kHostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kHostMachine = EM_AARCH64;
#else
constexpr uint16_t kHostMachine = EM_NONE; // any machine is taken
#endif

// A symbol while the table is built: the binding and the type decide which of several symbols at
// one address keeps its name.
struct TCandidate {
    uint64_t start;
    uint64_t size;
    size_t name;
    int rank; // lower is preferred
};

int RankOf(const Elf64_Sym& s) {
    const unsigned bind = ELF64_ST_BIND(s.st_info);
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    int rank = s.st_size > 0 ? 0 : 8;
    rank += bind == STB_GLOBAL ? 0 : bind == STB_WEAK ? 2 : 4;
    rank += type == STT_OBJECT ? 1 : 0;
    return rank;
}

bool KeptSymbol(const Elf64_Sym& s) {
    const unsigned type = ELF64_ST_TYPE(s.st_info);
    if (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC)
        return false;
    if (s.st_shndx == SHN_UNDEF)
        return false;
    if (s.st_shndx >= SHN_LORESERVE && s.st_shndx != SHN_XINDEX)
        return false; // absolute, common
    return s.st_name != 0;
}

} // namespace

// Everything the table is built from is read here, so both sources share the checks.
struct TElfReader {
    static TElfSymbolTable Read(const TSource& src) {
        Elf64_Ehdr eh;
        src.Read(0, &eh, sizeof eh, "the ELF header");
        if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
            src.Fail("no ELF magic number");
        if (eh.e_ident[EI_CLASS] != ELFCLASS64)
            src.Fail("not a 64-bit ELF file");
        const unsigned char order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
        if (eh.e_ident[EI_DATA] != order)
            src.Fail("byte order is not this machine's");
        if (eh.e_type != ET_EXEC && eh.e_type != ET_DYN)
            src.Fail("neither an executable nor a shared object");
        if (kHostMachine != EM_NONE && eh.e_machine != kHostMachine)
            src.Fail("made for another machine");

        TElfSymbolTable table;
        if (eh.e_phnum != 0) {
            if (eh.e_phentsize != sizeof(Elf64_Phdr))
                src.Fail("unknown program header size");
            if (eh.e_phnum == PN_XNUM)
                src.Fail("too many program headers");
            table.programHeaders_.resize(size_t{eh.e_phnum} * sizeof(Elf64_Phdr));
            src.Read(eh.e_phoff, table.programHeaders_.data(), table.programHeaders_.size(),
                     "the program header table");
        }

        if (eh.e_shoff == 0)
            src.Fail("no section headers");
        if (eh.e_shentsize != sizeof(Elf64_Shdr))
            src.Fail("unknown section header size");
        uint64_t count = eh.e_shnum;
        if (count == 0) {
            // More sections than the header can count: section 0 holds the number.
            Elf64_Shdr first;
            src.Read(eh.e_shoff, &first, sizeof first, "the first section header");
            count = first.sh_size;
        }
        if (count == 0)
            src.Fail("no section headers");
        if (!src.Holds(eh.e_shoff, 0) || count > (src.Size() - eh.e_shoff) / sizeof(Elf64_Shdr))
            src.Fail("the section header table lies outside the file");
        std::vector<Elf64_Shdr> sections(static_cast<size_t>(count));
        src.Read(eh.e_shoff, sections.data(), count * sizeof(Elf64_Shdr), "the section header table");

        const Elf64_Shdr* full = nullptr;
        const Elf64_Shdr* dynamic = nullptr;
        for (const Elf64_Shdr& s : sections) {
            if (s.sh_type == SHT_SYMTAB && !full)
                full = &s;
            if (s.sh_type == SHT_DYNSYM && !dynamic)
                dynamic = &s;
        }
        if (!full && !dynamic)
            src.Fail("no symbol table");
        if (full) {
            ReadSymbols(src, sections, *full, table);
            table.fullTable_ = true;
        }
        if (table.symbols_.empty() && dynamic) {
            ReadSymbols(src, sections, *dynamic, table);
            table.fullTable_ = false;
        }
        return table;
    }

    static void ReadSymbols(const TSource& src, const std::vector<Elf64_Shdr>& sections, const Elf64_Shdr& symbols,
                            TElfSymbolTable& table) {
        if (symbols.sh_entsize != sizeof(Elf64_Sym))
            src.Fail("unknown symbol entry size");
        if (symbols.sh_link == 0 || symbols.sh_link >= sections.size())
            src.Fail("the symbol table names no string table");
        const Elf64_Shdr& strings = sections[symbols.sh_link];
        if (strings.sh_type != SHT_STRTAB)
            src.Fail("the symbol table's link is no string table");
        if (!src.Holds(symbols.sh_offset, symbols.sh_size))
            src.Fail("the symbol table lies outside the file");
        if (!src.Holds(strings.sh_offset, strings.sh_size))
            src.Fail("the string table lies outside the file");

        // The string table with a closing zero of its own, so every name within it ends.
        std::vector<char> names(static_cast<size_t>(strings.sh_size) + 1, '\0');
        src.Read(strings.sh_offset, names.data(), strings.sh_size, "the string table");
        const uint64_t nameSpace = strings.sh_size;

        const size_t entries = static_cast<size_t>(symbols.sh_size / sizeof(Elf64_Sym));
        std::vector<Elf64_Sym> raw(entries);
        src.Read(symbols.sh_offset, raw.data(), entries * sizeof(Elf64_Sym), "the symbol table");

        std::vector<TCandidate> kept;
        kept.reserve(entries);
        for (const Elf64_Sym& s : raw) {
            if (!KeptSymbol(s) || s.st_name >= nameSpace || names[s.st_name] == '\0')
                continue;
            kept.push_back({s.st_value, s.st_size, s.st_name, RankOf(s)});
        }
        std::sort(kept.begin(), kept.end(), [](const TCandidate& a, const TCandidate& b) {
            if (a.start != b.start)
                return a.start < b.start;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return a.name < b.name;
        });
        table.symbols_.clear();
        table.symbols_.reserve(kept.size());
        for (const TCandidate& c : kept) {
            if (!table.symbols_.empty() && table.symbols_.back().start == c.start)
                continue;
            table.symbols_.push_back({c.start, c.size, c.name});
        }
        table.symbols_.shrink_to_fit();
        table.names_ = std::move(names);
    }
};

TElfSymbolTable TElfSymbolTable::ReadBytes(const void* data, size_t size) {
    return TElfReader::Read(TMemorySource(data, size));
}

TElfSymbolTable TElfSymbolTable::ReadFile(const std::string& path) {
    TFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.fd < 0)
        throw std::runtime_error("ELF file " + path + " could not be opened (" + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0)
        throw std::runtime_error("ELF file " + path + " could not be examined (" + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("ELF file " + path + " is not a regular file");
    return TElfReader::Read(TFileSource(fd.fd, static_cast<uint64_t>(st.st_size), path));
}

bool TElfSymbolTable::Find(uint64_t address, TMatch& match) const noexcept {
    auto it = std::upper_bound(symbols_.begin(), symbols_.end(), address,
                               [](uint64_t a, const TSymbol& s) { return a < s.start; });
    for (size_t steps = 0; it != symbols_.begin() && steps < kLookBack; ++steps) {
        --it;
        const uint64_t distance = address - it->start; // no overflow: start <= address
        if (distance == 0 || distance < it->size) {
            match.name = names_.data() + it->name;
            match.start = it->start;
            match.size = it->size;
            return true;
        }
    }
    return false;
}

bool TElfSymbolTable::SameProgramHeaders(const void* headers, size_t size) const noexcept {
    return headers && size != 0 && size == programHeaders_.size() &&
           std::memcmp(headers, programHeaders_.data(), size) == 0;
}

// ---- A file image searched in place ------------------------------------------------------------

namespace {

// Whether [offset, offset + length) lies within size bytes.
bool Within(uint64_t size, uint64_t offset, uint64_t length) noexcept {
    return offset <= size && length <= size - offset;
}

template <typename T>
T ReadAt(const unsigned char* data, uint64_t offset) noexcept {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// The checks of TElfReader::ReadSymbols for one table; false where the reader would throw.
bool LocateTable(const unsigned char* data, uint64_t size, uint64_t sectionTable, uint64_t sectionCount,
                 const Elf64_Shdr& symbols, const unsigned char*& entries, size_t& count, const char*& names,
                 size_t& namesSize) noexcept {
    if (symbols.sh_entsize != sizeof(Elf64_Sym) || symbols.sh_link == 0 || symbols.sh_link >= sectionCount)
        return false;
    const auto strings = ReadAt<Elf64_Shdr>(data, sectionTable + uint64_t{symbols.sh_link} * sizeof(Elf64_Shdr));
    if (strings.sh_type != SHT_STRTAB || !Within(size, symbols.sh_offset, symbols.sh_size) ||
        !Within(size, strings.sh_offset, strings.sh_size))
        return false;
    entries = data + symbols.sh_offset;
    count = static_cast<size_t>(symbols.sh_size / sizeof(Elf64_Sym));
    names = reinterpret_cast<const char*>(data + strings.sh_offset);
    // Names are read up to their zero: only the part of the table a zero closes holds names.
    namesSize = static_cast<size_t>(strings.sh_size);
    while (namesSize > 0 && names[namesSize - 1] != '\0')
        --namesSize;
    return true;
}

bool KeptInImage(const Elf64_Sym& s, const char* names, size_t namesSize) noexcept {
    return KeptSymbol(s) && s.st_name < namesSize && names[s.st_name] != '\0';
}

bool AnyKept(const unsigned char* entries, size_t count, const char* names, size_t namesSize) noexcept {
    for (size_t i = 0; i < count; ++i) {
        if (KeptInImage(ReadAt<Elf64_Sym>(entries, i * sizeof(Elf64_Sym)), names, namesSize))
            return true;
    }
    return false;
}

} // namespace

bool TElfImageSymbols::Attach(const void* data, size_t size) noexcept {
    *this = TElfImageSymbols{};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < sizeof(Elf64_Ehdr))
        return false;
    const auto eh = ReadAt<Elf64_Ehdr>(bytes, 0);
    const unsigned char order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != order || (eh.e_type != ET_EXEC && eh.e_type != ET_DYN) ||
        (kHostMachine != EM_NONE && eh.e_machine != kHostMachine))
        return false;

    TElfImageSymbols found;
    if (eh.e_phnum != 0) {
        const uint64_t length = uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr);
        if (eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == PN_XNUM || !Within(size, eh.e_phoff, length))
            return false;
        found.programHeaders_ = bytes + eh.e_phoff;
        found.programHeadersSize_ = static_cast<size_t>(length);
    }

    if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr))
        return false;
    uint64_t count = eh.e_shnum;
    if (count == 0) {
        if (!Within(size, eh.e_shoff, sizeof(Elf64_Shdr)))
            return false;
        count = ReadAt<Elf64_Shdr>(bytes, eh.e_shoff).sh_size;
    }
    if (count == 0 || !Within(size, eh.e_shoff, 0) || count > (size - eh.e_shoff) / sizeof(Elf64_Shdr))
        return false;

    uint64_t full = count;
    uint64_t dynamic = count;
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t type = ReadAt<Elf64_Shdr>(bytes, eh.e_shoff + i * sizeof(Elf64_Shdr)).sh_type;
        if (type == SHT_SYMTAB && full == count)
            full = i;
        if (type == SHT_DYNSYM && dynamic == count)
            dynamic = i;
    }
    if (full == count && dynamic == count)
        return false;
    auto locate = [&](uint64_t index) {
        const auto header = ReadAt<Elf64_Shdr>(bytes, eh.e_shoff + index * sizeof(Elf64_Shdr));
        return LocateTable(bytes, size, eh.e_shoff, count, header, found.symbols_, found.symbolCount_, found.names_,
                           found.namesSize_);
    };
    if (full != count) {
        if (!locate(full))
            return false;
        found.fullTable_ = true;
    }
    if ((full == count || !AnyKept(found.symbols_, found.symbolCount_, found.names_, found.namesSize_)) &&
        dynamic != count) {
        if (!locate(dynamic))
            return false;
        found.fullTable_ = false;
    }
    found.data_ = bytes;
    *this = found;
    return true;
}

bool TElfImageSymbols::SameProgramHeaders(const void* headers, size_t size) const noexcept {
    return data_ && headers && size != 0 && size == programHeadersSize_ &&
           std::memcmp(headers, programHeaders_, size) == 0;
}

bool TElfImageSymbols::Find(uint64_t address, TElfSymbolTable::TMatch& match) const noexcept {
    if (!data_)
        return false;
    // Each scan finds the nearest address at or below the last one tried and the symbol preferred
    // there, as the sorted table keeps it; the steps back are bounded as its look-up's are.
    uint64_t below = 0;
    for (size_t step = 0; step < kLookBack; ++step) {
        bool any = false;
        uint64_t start = 0;
        uint64_t size = 0;
        uint32_t name = 0;
        int rank = 0;
        for (size_t i = 0; i < symbolCount_; ++i) {
            const auto s = ReadAt<Elf64_Sym>(symbols_, i * sizeof(Elf64_Sym));
            if (s.st_value > address || (step > 0 && s.st_value >= below) || !KeptInImage(s, names_, namesSize_))
                continue;
            const int r = RankOf(s);
            if (any && (s.st_value < start || (s.st_value == start && (r > rank || (r == rank && s.st_name >= name)))))
                continue;
            any = true;
            start = s.st_value;
            size = s.st_size;
            name = s.st_name;
            rank = r;
        }
        if (!any)
            return false;
        const uint64_t distance = address - start;
        if (distance == 0 || distance < size) {
            match.name = names_ + name;
            match.start = start;
            match.size = size;
            return true;
        }
        below = start;
    }
    return false;
}

// ---- Loaded objects -----------------------------------------------------------------------------

namespace {

struct TFindRequest {
    uintptr_t address = 0;
    bool main = false;
    size_t index = 0;
    TLoadedObject* object = nullptr;
    bool found = false;
};

int FindObjectCallback(dl_phdr_info* info, size_t, void* data) {
    TFindRequest& r = *static_cast<TFindRequest*>(data);
    const bool isMain = r.index++ == 0;
    uintptr_t start = std::numeric_limits<uintptr_t>::max();
    uintptr_t end = 0;
    bool holds = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD)
            continue;
        const uintptr_t s = info->dlpi_addr + p.p_vaddr;
        const uintptr_t e = s + p.p_memsz;
        start = std::min(start, s);
        end = std::max(end, e);
        if (r.address >= s && r.address < e)
            holds = true;
    }
    if (r.main ? !isMain : !holds)
        return 0;
    TLoadedObject& o = *r.object;
    o.path = isMain ? std::string("/proc/self/exe") : std::string(info->dlpi_name ? info->dlpi_name : "");
    o.bias = info->dlpi_addr;
    o.start = end > start ? start : 0;
    o.end = end;
    const auto* headers = reinterpret_cast<const unsigned char*>(info->dlpi_phdr);
    o.programHeaders.assign(headers, headers + size_t{info->dlpi_phnum} * sizeof(ElfW(Phdr)));
    r.found = true;
    return 1;
}

bool FindObject(TFindRequest request, TLoadedObject& object) {
    object = TLoadedObject{};
    request.object = &object;
    ::dl_iterate_phdr(&FindObjectCallback, &request);
    return request.found;
}

// Tables read so far, one per object; an object is known by its file, its bias and its program
// headers, so another file loaded at the same place later gets a table of its own.
struct TTableCache {
    struct TEntry {
        std::string path;
        uintptr_t bias;
        std::vector<unsigned char> programHeaders;
        std::shared_ptr<const TElfSymbolTable> table; // null when it could not be read
    };
    std::mutex lock;
    std::vector<TEntry> entries;
};

TTableCache& TableCache() {
    // Never destroyed: a crash handler may still use a table while the process ends.
    static TTableCache* cache = new TTableCache;
    return *cache;
}

std::shared_ptr<const TElfSymbolTable> ReadObjectTable(const TLoadedObject& object) {
    // A name without a slash is no file (the vDSO is named so).
    if (object.path.find('/') == std::string::npos || object.programHeaders.empty())
        return nullptr;
    try {
        auto table = std::make_shared<TElfSymbolTable>(TElfSymbolTable::ReadFile(object.path));
        if (!table->SameProgramHeaders(object.programHeaders.data(), object.programHeaders.size()))
            return nullptr;
        return table;
    } catch (const std::runtime_error&) {
        // The object stays without names: the caller falls back to what the loader knows.
        return nullptr;
    }
}

} // namespace

bool FindLoadedObject(const void* address, TLoadedObject& object) {
    TFindRequest r;
    r.address = reinterpret_cast<uintptr_t>(address);
    return address && FindObject(r, object);
}

bool MainProgramObject(TLoadedObject& object) {
    TFindRequest r;
    r.main = true;
    return FindObject(r, object);
}

std::shared_ptr<const TElfSymbolTable> LoadedObjectSymbols(const TLoadedObject& object) {
    TTableCache& cache = TableCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    TTableCache::TEntry* slot = nullptr;
    for (TTableCache::TEntry& e : cache.entries) {
        if (e.path != object.path || e.bias != object.bias)
            continue;
        if (e.programHeaders == object.programHeaders)
            return e.table;
        slot = &e; // another object now lies where this one was
    }
    std::shared_ptr<const TElfSymbolTable> table = ReadObjectTable(object);
    if (slot) {
        slot->programHeaders = object.programHeaders;
        slot->table = table;
    } else {
        cache.entries.push_back({object.path, object.bias, object.programHeaders, table});
    }
    return table;
}

} // namespace Platform
