// The value vectors' messages and type names, and the instances of the value vectors and sets.
#include "VAQData/Values/BVVector.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace Bo_ns {

namespace {

constexpr uint32_t LogCritMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_CRIT;

} // namespace

AnsiString ValueElementTypeName(const std::type_info& Type) {
    int Status = 0;
    std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status),
                                                     std::free);
    return AnsiString(Status == 0 && Demangled ? Demangled.get() : Type.name());
}

void LogValueAccessOutOfRange(TBlockObject* Container, const UnicodeString& ClassName) {
    Vaqinfo_ns::InfoFormatter().Print(LogCritMsgGen, u"Index out of range while accessing %s (Class: %s)",
                                      Container->GetFullUniqueName(nullptr, nullptr), ClassName);
}

void LogValueIndexOutOfRange(TBlockObject* Container, const UnicodeString& ClassName, const char16_t* Operation,
                             uint32_t Index, uint32_t Size) {
    Vaqinfo_ns::InfoFormatter().Print(LogCritMsgGen, u"Index %u out of range while %s %s (Class: %s, Size: %u)", Index,
                                      Operation, Container->GetFullUniqueName(nullptr, nullptr), ClassName, Size);
}

void ThrowValueIndexOutOfRange(const UnicodeString& ClassName, uint32_t Index, uint32_t Size) {
    throw std::out_of_range(
        Platform::Format(u"Index %u out of range in %s (Size: %u)", Index, ClassName, Size).ToUtf8());
}

template class TBVVector<unsigned char>;
template class TBVVector<unsigned short>;
template class TBVVector<unsigned int>;
template class TBVVector<THexNum<unsigned int>>;
template class TBVSet<unsigned int>;

} // namespace Bo_ns
