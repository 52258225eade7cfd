// Symbol tables of ELF64 files and of the objects loaded into this process, for naming code addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The function and data symbols of one ELF64 executable or shared object, sorted by address. The
// full symbol table (.symtab) is read where the file has one with such symbols, else the dynamic
// one (.dynsym). Addresses are the file's own; a loaded object's run-time addresses are these plus
// its load bias.
class TElfSymbolTable {
public:
    // A symbol found for an address. The name is spelled as in the table (C++ names mangled) and
    // lives as long as the table.
    struct TMatch {
        const char* name = nullptr;
        uint64_t start = 0;
        uint64_t size = 0;
    };

    TElfSymbolTable() = default;

    // Read the table of the file at path, or of the bytes of a whole file. They throw
    // std::runtime_error naming the fault when the file cannot be read, is no ELF64 executable or
    // shared object of this machine, has no symbol table, or when a header, section or table lies
    // outside the file. Single symbols whose name lies outside the string table are left out.
    static TElfSymbolTable ReadFile(const std::string& path);
    static TElfSymbolTable ReadBytes(const void* data, size_t size);

    // The symbol that holds the address: the nearest one at or below it whose size reaches over it
    // (a symbol of size 0 holds its own address only). Of symbols that share an address, a global
    // one with a size is preferred. Allocates nothing and takes no lock, so a signal handler may
    // call it.
    bool Find(uint64_t address, TMatch& match) const noexcept;

    size_t Count() const noexcept { return symbols_.size(); }
    // Whether the symbols come from the full table rather than the dynamic one.
    bool FullTable() const noexcept { return fullTable_; }
    // Whether the given bytes are this file's program header table, as the loader maps it: that
    // tells that a loaded object was loaded from this file.
    bool SameProgramHeaders(const void* headers, size_t size) const noexcept;

private:
    friend struct TElfReader;
    struct TSymbol {
        uint64_t start;
        uint64_t size;
        size_t name; // offset into names_
    };
    std::vector<TSymbol> symbols_;
    std::vector<char> names_;
    std::vector<unsigned char> programHeaders_;
    bool fullTable_ = false;
};

// The symbol table of a whole ELF64 file whose bytes are already in memory (a mapped file),
// searched where it lies: nothing is copied, sorted or allocated, so a signal handler may use it.
// Attach checks the headers and the tables as TElfSymbolTable's reader does and picks the same
// table; Find answers as TElfSymbolTable::Find does, by linear scans of the table (one, and one
// more per step back over symbols that do not reach the address). A name that does not end
// inside its string table is left out. The bytes must outlive the object.
class TElfImageSymbols {
public:
    // False, and nothing attached, when the bytes are no ELF64 executable or shared object of
    // this machine or a header or table lies outside them.
    bool Attach(const void* data, size_t size) noexcept;
    bool Attached() const noexcept { return data_ != nullptr; }
    bool FullTable() const noexcept { return fullTable_; }
    bool SameProgramHeaders(const void* headers, size_t size) const noexcept;
    bool Find(uint64_t address, TElfSymbolTable::TMatch& match) const noexcept;

private:
    const unsigned char* data_ = nullptr;
    const unsigned char* programHeaders_ = nullptr;
    size_t programHeadersSize_ = 0;
    const unsigned char* symbols_ = nullptr;
    size_t symbolCount_ = 0;
    const char* names_ = nullptr;
    size_t namesSize_ = 0; // up to and with the table's last zero
    bool fullTable_ = false;
};

// An object mapped into this process: the main program or a shared object.
struct TLoadedObject {
    std::string path;    // its file; "/proc/self/exe" for the main program
    uintptr_t bias = 0;  // run-time address minus the file's own address
    uintptr_t start = 0; // the span of its loaded segments
    uintptr_t end = 0;
    std::vector<unsigned char> programHeaders; // its program header table as mapped
};

// The object whose loaded segments hold the address; false when none does.
bool FindLoadedObject(const void* address, TLoadedObject& object);
// The main program.
bool MainProgramObject(TLoadedObject& object);
// The symbol table of a loaded object, read at the first request for that object and kept for the
// life of the process; safe to call from several threads. Null when the object has no file of its
// own (the kernel's vDSO), or its file cannot be read, is malformed or is not the file the object
// was loaded from.
std::shared_ptr<const TElfSymbolTable> LoadedObjectSymbols(const TLoadedObject& object);

} // namespace Platform
