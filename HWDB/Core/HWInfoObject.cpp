// THWInfo, THWDBObjectVector, the string hash of hardware names and the process-wide database pointer.
#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Core/CastMemo.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQSync.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Hwinfo_ns {

namespace {
std::atomic<IHWInfoDB*> ProcessHWInfoDB{nullptr};
std::atomic<uint64_t> HWDefinitionsGeneration{1};
} // namespace

uint64_t GetHWDefinitionsGeneration() noexcept {
    return HWDefinitionsGeneration.load(std::memory_order_acquire);
}

void NoteHWDefinitionsChanged() noexcept {
    HWDefinitionsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

IHWInfoDB* GetHWInfoDBPtr() noexcept {
    return ProcessHWInfoDB.load(std::memory_order_acquire);
}
void SetHWInfoDBPtr(IHWInfoDB* Database) noexcept {
    ProcessHWInfoDB.store(Database, std::memory_order_release);
}

UnicodeString NormaliseHWName(std::u16string_view Name) {
    return UnicodeString(StripDollars(Name)).UpperCase();
}

uint32_t HashNormalisedName(std::u16string_view Normalised) {
    if (Normalised.empty()) {
        const uint8_t Zero = 0;
        return Vaqutil_ns::Crc32Buffer(&Zero, 1);
    }
    std::vector<uint8_t> Bytes(Normalised.size() * 2);
    for (size_t I = 0; I < Normalised.size(); ++I) {
        Bytes[2 * I] = static_cast<uint8_t>(Normalised[I] & 0xFF);
        Bytes[2 * I + 1] = static_cast<uint8_t>(Normalised[I] >> 8);
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// ---------------------------------------------------------------------------------------------
// THWInfo

THWInfo::THWInfo(IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags)
    : IVAQClass(&Bo_ns::EmptyClassID), TBlockObject(Parent, ID, false, BlockFlags), TVAQPropertyManager(Parent) {}

THWInfo::~THWInfo() = default;

UnicodeString THWInfo::GetDisplayName() {
    const char* Mangled = typeid(*this).name();
    int Status = 0;
    std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                     std::free);
    return UnicodeString::FromUtf8(Status == 0 && Demangled ? Demangled.get() : Mangled);
}

UnicodeString THWInfo::GetLangString(const UnicodeString& Key) {
    const UnicodeString Upper = Key.UpperCase();
    IHWInfoDB* Database = GetHWInfoDB();
    return Database != nullptr ? Database->GetLangString(Upper) : Upper;
}

TKindedValue THWInfo::GetDefineByHash(const uint32_t& Hash) {
    IHWInfoRoot* Root = GetDSRoot();
    return Root != nullptr ? Root->GetConstByHash(Hash) : TKindedValue{};
}

TKindedValue THWInfo::GetDefineByName(const UnicodeString& Name) {
    IHWInfoDB* Database = GetHWInfoDB();
    const uint32_t Hash = Database != nullptr ? Database->StrToHash(Name) : HWStringHash(Name);
    return GetDefineByHash(Hash);
}

int32_t THWInfo::GetDefineValue(const char16_t* Name) {
    return GetDefineByName(Name != nullptr ? UnicodeString(std::u16string_view(Name)) : UnicodeString()).Value;
}

bool THWInfo::IsDefined(const UnicodeString& Name) {
    IHWInfoRoot* Root = GetDSRoot();
    return Root != nullptr && Root->HasConst(Name);
}

UnicodeString THWInfo::GetValueName(const UnicodeString& Namespace, uint32_t Value) {
    IHWInfoRoot* Root = GetDSRoot();
    IHWDefines* Defines = Root != nullptr ? Root->GetDefines() : nullptr;
    return Defines != nullptr ? Defines->GetValueName(Namespace, Value) : UnicodeString(u"ID_UNDEFINED");
}

IHWInfoRoot* THWInfo::GetDSRoot() {
    if (IHWInfoRoot* Cached = FCachedRoot.load(std::memory_order_acquire))
        return Cached;
    IHWInfoRoot* Found = nullptr;
    for (IBlockObject* Ancestor = GetParent(); Ancestor != nullptr && Found == nullptr;
         Ancestor = Ancestor->GetParent())
        Found = Bo_ns::MemoCast<IHWInfoRoot>(Ancestor);
    if (Found == nullptr) {
        if (IHWInfoDB* Database = GetHWInfoDB()) {
            const uint32_t Active = Database->GetActiveVersion();
            Found = Database->GetDataSet(&Active);
        }
    }
    if (Found == nullptr)
        return nullptr;
    // Two threads may look at once; the first root stored wins and both answer it.
    IHWInfoRoot* Expected = nullptr;
    if (!FCachedRoot.compare_exchange_strong(Expected, Found, std::memory_order_acq_rel))
        return Expected;
    return Found;
}

namespace {

// Equal names, case included.
inline bool SameExactName(const UnicodeString& Name, std::u16string_view Wanted) noexcept {
    return std::u16string_view(Name) == Wanted;
}

} // namespace

void THWInfo::FindNamedValues(const std::u16string_view* Names, size_t Count, bool FromStart,
                              Bo_ns::IVAQPropertyIntern** Found) {
    // A record declares its values in the order in which it streams them, so the list is walked
    // alongside the names. A step is taken only while every property before it is one matched on
    // the way to a name that differs from this one (without regard to case), so the first
    // property of the name, which the lookup by name answers, is never passed over. After the
    // first name out of step, each name is looked up.
    const Bo_ns::TPropertyList& Listed = GetPropertyList();
    bool InStep = FromStart;
    for (size_t Index = 0; Index < Count; ++Index) {
        if (InStep && Index < Listed.size() && SameExactName(Listed[Index]->GetDescription().GetName(), Names[Index])) {
            for (size_t Before = 0; Before < Index && InStep; ++Before)
                InStep = Names[Before].size() != Names[Index].size() ||
                         !Platform::SameTextInvariant(Names[Before], Names[Index]);
            if (InStep) {
                Found[Index] = Listed[Index];
                continue;
            }
        }
        InStep = false;
        Found[Index] = FindPropertyIntern(Names[Index], false);
    }
}

int16_t THWInfo::StreamNamedValues(TBlockFilter* Filter, std::initializer_list<std::u16string_view> Names,
                                   const char* /*Context*/) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    // Properties stream through the filter's one property path.
    Bo_ns::IPropertyIOFilter* PropertyFilter = Filter->GetPropertyIO();
    if (PropertyFilter == nullptr)
        throw Platform::Exception(u"THWInfo: the block filter does not stream properties");
    // Looked up in runs, each under one hold of the manager's shared lock; streamed outside it.
    constexpr size_t Run = 16;
    Bo_ns::IVAQPropertyIntern* Found[Run];
    const std::u16string_view* Next = Names.begin();
    for (size_t Left = Names.size(); Left > 0;) {
        const size_t Count = Left < Run ? Left : Run;
        {
            Vaqutil_ns::TBAutoLock Lock(&GetPropertyLock(), 0, "THWInfo::StreamNamedValues");
            FindNamedValues(Next, Count, Next == Names.begin(), Found);
        }
        for (size_t Index = 0; Index < Count; ++Index)
            if (Found[Index] != nullptr)
                PropertyFilter->DoIOProperty(Found[Index]);
        Next += Count;
        Left -= Count;
    }
    FinishIOJob(Filter);
    return Filter->GetResult();
}

// ---------------------------------------------------------------------------------------------
// THWDBObjectVector

THWDBObjectVector::THWDBObjectVector(const TVAQClassID* ElementClassID, IBlockObject* Parent, uint32_t ID,
                                     const char16_t* Name, uint16_t BlockFlags)
    : Bo_ns::TBaseObjectVector<IHWInfo>(ElementClassID, Parent, ID, Name, static_cast<uint16_t>(BlockFlags | 0x400)) {}

namespace {
Bo_ns::TListObject EntryOf(IBlockObject* Element) {
    auto* Record = dynamic_cast<IHWInfo*>(Element);
    return Bo_ns::TListObject(Record, Element->GetID(), Element->GetUniqueName(nullptr, nullptr), 0);
}
} // namespace

void THWDBObjectVector::ListObjects(TObjectsList* List) {
    if (List == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(this, 0, "THWDBObjectVector::ListObjects");
    for (IBlockObject* Element : FElements)
        List->push_back(EntryOf(Element));
}

bool THWDBObjectVector::ListObject(TObjectsList* List, uint32_t Index) {
    if (List == nullptr)
        return false;
    IBlockObject* Element = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "THWDBObjectVector::ListObject");
        if (Index >= FElements.size())
            return false;
        Element = FElements[Index];
    }
    List->push_back(EntryOf(Element));
    return true;
}

IHWInfo* THWDBObjectVector::GetRecord(uint32_t ID) {
    return Bo_ns::MemoCast<IHWInfo>(GetByIDFast(ID));
}

} // namespace Hwinfo_ns
