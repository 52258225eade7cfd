// Id paths: streaming of id vectors, TUID comparison and text forms, automatic references and the path sorter.
#include "VAQData/Identifiers/UID.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Bo_ns {

namespace {

constexpr uint32_t LogWarnIDWidth = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint16_t PathBlockFlags = 0x400;

int CompareIDs(const std::deque<unsigned int>& A, const std::deque<unsigned int>& B) {
    const size_t Common = std::min(A.size(), B.size());
    for (size_t I = 0; I < Common; ++I) {
        if (A[I] < B[I])
            return -1;
        if (A[I] > B[I])
            return 1;
    }
    if (A.size() == B.size())
        return 0;
    return A.size() < B.size() ? -1 : 1;
}

bool IsPrefix(const std::deque<unsigned int>& Short, const std::deque<unsigned int>& Long) {
    return Short.size() <= Long.size() && std::equal(Short.begin(), Short.end(), Long.begin());
}

TVAQVarParam PathClassParams() {
    return TVAQVarParam(TVAQPropertyData(0u), TVAQPropertyData(0), TVAQPropertyData(u"UID"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TIDsVector

TIDsVector::TIDsVector(IBlockObject* Parent, uint32_t ID, const char16_t* ElementName, uint16_t BlockFlags)
    : TBVVector<unsigned int>(Parent, ID, ElementName, BlockFlags), FPathName(ElementName) {}

TIDsVector::TIDsVector(IBlockObject* Parent, TVAQClassInfo*& ClassInfo, const char16_t* ElementName)
    : TBVVector<unsigned int>(Parent, ClassInfo), FPathName(ElementName) {}

std::deque<unsigned int> TIDsVector::Snapshot() const {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TIDsVector::Snapshot");
    return FElements;
}

int16_t TIDsVector::DoIOObject(TBlockFilter* Filter) {
    const char16_t* Name = FPathName != nullptr ? FPathName : u"";
    if (Filter->GetState() == bfsWriting) {
        TBVVector<unsigned short> Narrow(nullptr, 0, Name, 0);
        for (unsigned int ID : Snapshot()) {
            if (ID > 0xFFFF)
                Vaqinfo_ns::InfoFormatter().Print(
                    LogWarnIDWidth, u"TIDsVector: id %u does not fit the 16-bit stream form and is written as %u", ID,
                    ID & 0xFFFFu);
            Narrow.Insert(InvalidIndex, static_cast<unsigned short>(ID));
        }
        return Narrow.DoIOObject(Filter);
    }
    // Read under the name the path is written under, so that the named text formats find the ids.
    TBVVector<unsigned short> Narrow(nullptr, 0, Name, 0x200);
    const int16_t Result = Narrow.DoIOObject(Filter);
    if (Narrow.Size() > MaxIDs) {
        // No tree is that deep: a path this long is refused whole and the held one stays.
        Filter->SetResult(bfrFirstError, Name);
        return Filter->GetResult();
    }
    std::deque<unsigned int> IDs;
    for (uint32_t I = 0, Count = Narrow.Size(); I < Count; ++I)
        IDs.push_back(Narrow.At(I));
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TIDsVector::DoIOObject");
    FElements = std::move(IDs);
    return Result;
}

// ---------------------------------------------------------------------------------------------
// TUID

TUID::TUID(IBlockObject* Parent, uint32_t ID) : TIDsVector(Parent, ID, PathName, PathBlockFlags), FEdit(this) {
    SetOwnClassInfo();
}

TUID::TUID(IBlockObject* Parent, uint32_t ID, IBlockObject* Object) : TUID(Parent, ID) {
    if (Object != nullptr)
        Object->FillUID(this);
}

TUID::TUID(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) : TIDsVector(Parent, ClassInfo, PathName), FEdit(this) {
    SetBlockFlags(PathBlockFlags);
    SetOwnClassInfo();
}

void TUID::SetOwnClassInfo() {
    const TVAQClassID* Current = GetClassInfo()->GetClassID();
    if (Current == nullptr || !IsSameClassID(*Current, ClassID))
        SetClassInfo(&ClassID, PathClassParams());
}

IVAQClass* TUID::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    return new TUID(Parent, ClassInfo);
}

uint32_t TUID::GetHash() {
    const UnicodeString Name = ToUniqueName();
    return Vaqutil_ns::Crc32Buffer(Name.data(), Name.size() * sizeof(char16_t));
}

UnicodeString TUID::ToString() {
    UnicodeString Text = u"<";
    for (unsigned int ID : Snapshot())
        Text += Platform::Format(u"%5d ", static_cast<int32_t>(ID));
    Text += u">";
    return Text;
}

bool TUID::FromString(std::u16string_view Text) {
    // Each field is "%5d " of an int32: blanks up to a width of five, an optional minus, the digits, one blank.
    if (Text.size() < 2 || Text.front() != u'<' || Text.back() != u'>')
        return false;
    std::vector<unsigned int> IDs;
    size_t At = 1;
    const size_t End = Text.size() - 1;
    while (At < End) {
        const size_t Start = At;
        while (At < End && Text[At] == u' ')
            ++At;
        const bool Negative = At < End && Text[At] == u'-';
        if (Negative)
            ++At;
        const size_t Digits = At;
        int64_t Value = 0;
        while (At < End && Text[At] >= u'0' && Text[At] <= u'9' && At - Digits < 11) {
            Value = Value * 10 + (Text[At] - u'0');
            ++At;
        }
        if (At == Digits || At >= End || Text[At] != u' ')
            return false;
        if (Negative)
            Value = -Value;
        if (Value < INT32_MIN || Value > INT32_MAX)
            return false;
        // Only the exact form the formatter writes: no extra blanks, no leading zeros, no "-0".
        const UnicodeString Field = Platform::Format(u"%5d ", static_cast<int32_t>(Value));
        if (Text.substr(Start, At + 1 - Start) != std::u16string_view(Field))
            return false;
        IDs.push_back(static_cast<unsigned int>(static_cast<int32_t>(Value)));
        ++At;
    }
    Clear();
    for (unsigned int ID : IDs)
        Insert(InvalidIndex, ID);
    return true;
}

bool TUID::IsPrefixOf(IUID* Other) {
    if (Other == nullptr)
        return false;
    return IsPrefix(Snapshot(), Other->AsIDVector()->Snapshot());
}

void TUID::Append(int32_t Position, const uint32_t* ID) {
    if (ID == nullptr)
        return;
    Insert(Position < 0 ? InvalidIndex : static_cast<uint32_t>(Position), *ID);
}

bool TUID::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TIDsVector*>(Source);
    if (Other == nullptr)
        return false;
    if (Other == this)
        return true;
    std::deque<unsigned int> IDs = Other->Snapshot();
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TUID::Assign");
    FElements = std::move(IDs);
    return true;
}

IVAQClass* TUID::Clone(uint8_t) {
    TVAQClassInfo* Info = new TVAQClassInfo(*GetClassInfo());
    std::unique_ptr<IVAQClass> Copy;
    try {
        Copy.reset(GetClassBroker()->Create(&ClassID, nullptr, Info, 0));
    } catch (...) {
        delete Info;
        throw;
    }
    if (!Copy || !Copy->Assign(this))
        throw Platform::Exception(u"TUID::Clone: the class broker made no id path");
    return Copy.release();
}

uint32_t TUID::AssignFromVector(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TIDsVector*>(Source);
    if (Other == nullptr)
        return 0;
    std::deque<unsigned int> IDs = Other->Snapshot();
    const auto Count = static_cast<uint32_t>(IDs.size());
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TUID::AssignFromVector");
    FElements = std::move(IDs);
    return Count;
}

bool TUID::IsOnSamePath(IBlockObject* Object) {
    auto* Other = dynamic_cast<TUID*>(Object);
    if (Other == nullptr)
        return false;
    const std::deque<unsigned int> Own = Snapshot();
    const std::deque<unsigned int> Theirs = Other->Snapshot();
    return IsPrefix(Own, Theirs) || IsPrefix(Theirs, Own);
}

int TUID::Compare(const TUID& Other) const {
    // The other path is copied first: the lock is not re-entrant and the two may be one.
    const std::deque<unsigned int> Theirs = Other.Snapshot();
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "UID.cpp(TUID::Compare) line: 192");
    return CompareIDs(FElements, Theirs);
}

bool TUID::operator<(const TUID& Other) const {
    const std::deque<unsigned int> Theirs = Other.Snapshot();
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "UID.cpp(operator TUID::<) line: 210");
    return CompareIDs(FElements, Theirs) < 0;
}

bool TUID::operator==(const TUID& Other) const {
    return Snapshot() == Other.Snapshot();
}

void TUID::AssignFrom(IBlockObject* Source) {
    if (auto* Other = dynamic_cast<TBVVector<unsigned int>*>(Source))
        CopyFrom(Other);
}

uint32_t TUID::CopyAt(uint32_t Offset, const TUID& Source) {
    const std::deque<unsigned int> IDs = Source.Snapshot();
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TUID::CopyAt");
    if (uint64_t{Offset} + IDs.size() > FElements.size())
        return 0;
    std::copy(IDs.begin(), IDs.end(), FElements.begin() + Offset);
    return static_cast<uint32_t>(IDs.size());
}

UnicodeString TUID::ToUniqueName() const {
    UnicodeString Text = u"UID";
    for (unsigned int ID : Snapshot())
        Text += Platform::Format(u"_%d", static_cast<int32_t>(ID));
    return Text;
}

bool TUID::FromUniqueName(TUID& Path, const UnicodeString& Text) {
    Path.Clear();
    if (Text.find(u"UID") == UnicodeString::npos)
        return false;
    // Parts that are no decimal number (empty ones included) are skipped.
    const std::u16string_view Rest = std::u16string_view(Text).substr(std::min<size_t>(3, Text.size()));
    size_t Start = 0;
    while (Start <= Rest.size()) {
        size_t End = Rest.find(u'_', Start);
        if (End == std::u16string_view::npos)
            End = Rest.size();
        const std::u16string_view Part = Rest.substr(Start, End - Start);
        bool Number = !Part.empty() && Part.size() <= 10;
        uint64_t Value = 0;
        for (char16_t C : Part) {
            if (C < u'0' || C > u'9') {
                Number = false;
                break;
            }
            Value = Value * 10 + static_cast<uint64_t>(C - u'0');
        }
        if (Number && Value <= 0xFFFFFFFFu) {
            const auto ID = static_cast<uint32_t>(Value);
            Path.Append(-1, &ID);
        }
        Start = End + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TUIDAuto

TUIDAuto::TUIDAuto() : TUIDAuto(nullptr, 0) {}

TUIDAuto::TUIDAuto(IBlockObject* Parent, uint32_t ID)
    : IVAQClass(&ClassID), TBlockObject(Parent, ID, false, PathBlockFlags), FPath(this, 0) {
    SetChangeNotify(false);
}

TUIDAuto::TUIDAuto(IBlockObject* Target) : TUIDAuto(nullptr, 0) {
    if (Target != nullptr)
        Target->FillUID(&FPath);
}

TUIDAuto::~TUIDAuto() {
    Unresolve();
}

IVAQClass* TUIDAuto::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    auto* Made = new TUIDAuto(Parent, 0);
    Made->SetClassID(&ClassID);
    return Made;
}

bool TUIDAuto::SetIDPath(IUID* Path) {
    if (Path == nullptr)
        return false;
    const std::deque<unsigned int> IDs = Path->AsIDVector()->Snapshot();
    if (IDs == FPath.Snapshot())
        return true;
    Clear();
    for (unsigned int ID : IDs)
        FPath.Append(-1, &ID);
    return true;
}

void TUIDAuto::Clear() {
    Unresolve();
    FPath.Clear();
    Changed(0);
}

IBlockObject* TUIDAuto::GetObject() {
    if (FData.Objects.empty())
        return nullptr;
    return FData.Objects.back().GetObject<IBlockObject>();
}

void TUIDAuto::SetObject(IBlockObject* Object) {
    if (Object == nullptr)
        return;
    Object->FillUID(&FPath);
    Changed(1);
    Resolve();
}

void TUIDAuto::Resolve() {
    const std::deque<unsigned int> IDs = FPath.Snapshot();
    if (IDs.empty())
        return;
    Unresolve();
    TUID Prefix;
    for (unsigned int ID : IDs) {
        Prefix.Append(-1, &ID);
        IBlockObject* Found = IBlockObject::GetObjectByUID(&Prefix);
        if (Found != nullptr)
            FData.Objects.push_back(TListObject(Found, Found->GetID(), Found->GetClassName()));
        else
            FData.Objects.push_back(TListObject(static_cast<IBlockObject*>(nullptr), 0, NoObjectText));
    }
    // The provider tells this reference when an object on its path goes.
    if (IVAQDataObjects* Provider = GetVAQDataObjects())
        Provider->UpdateAutoReferences(this, true);
}

void TUIDAuto::Unresolve() {
    if (IVAQDataObjects* Provider = GetVAQDataObjects())
        Provider->UpdateAutoReferences(this, false);
    // The list is emptied also without a data-objects provider, so that a later Resolve starts
    // from an empty list.
    FData.Objects.Clear();
}

void TUIDAuto::SetChangeCallback(TUIDAutoCallback Callback, void* UserValue) {
    FData.Callback = Callback;
    FData.UserValue = UserValue;
}

void TUIDAuto::Changed(int32_t Code) {
    if (FData.Callback != nullptr)
        FData.Callback(this, FData.UserValue, Code);
}

void TUIDAuto::BeforeIO(TBlockFilter* Filter) {
    if (Filter == nullptr || Filter->GetState() != bfsWriting)
        return;
    const uint32_t Count = std::min<uint32_t>(FPath.Size(), static_cast<uint32_t>(FData.Objects.size()));
    for (uint32_t I = 0; I < Count; ++I) {
        if (IBlockObject* Object = FData.Objects[I].GetObject<IBlockObject>())
            FPath.Update(I, Object->GetID());
    }
}

int16_t TUIDAuto::DoIOObject(TBlockFilter* Filter) {
    return FPath.DoIOObject(Filter);
}

// ---------------------------------------------------------------------------------------------
// TUIDSorter

int TUIDSorter::Compare(const TListObject& A, const TListObject& B) {
    TUID PathA;
    TUID PathB;
    if (IBlockObject* Object = A.GetObject<IBlockObject>())
        Object->FillUID(&PathA);
    if (IBlockObject* Object = B.GetObject<IBlockObject>())
        Object->FillUID(&PathB);
    return PathA.Compare(PathB);
}

} // namespace Bo_ns
