// Property listing, copying, texts and hashes of the property manager, and the free helpers over managers and
// selections.
#include "VAQData/Properties/VAQPropertyManager.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQUtil/VAQChecksum.h"

#include <algorithm>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

// The managers one recursive listing has entered, so that an object reached again through its
// own values (or through two properties) is listed once.
struct TVAQPropertyManager::TListVisit {
    std::vector<IVAQPropertyManager*> Managers;

    // False when the manager was entered already.
    bool Enter(IVAQPropertyManager* Manager) {
        if (std::find(Managers.begin(), Managers.end(), Manager) != Managers.end())
            return false;
        Managers.push_back(Manager);
        return true;
    }
};

namespace {

// The manager of the object an object value holds, or null.
IVAQPropertyManager* ManagerOfValue(IVAQPropertyIntern* Property) {
    TVAQPropertyData Value;
    Property->GetValue(Value);
    if (Value.GetKind() != pdkObject || Value.AsObject() == nullptr)
        return nullptr;
    return dynamic_cast<IVAQPropertyManager*>(Value.AsObject());
}

IVAQPropertyIntern* PropertyOf(const TListObject& Entry) {
    const TVAQPropertyRef* Ref = Entry.IsType(typeid(TVAQPropertyRef)) ? Entry.GetObject<TVAQPropertyRef>() : nullptr;
    return Ref ? Ref->Get() : nullptr;
}

uint32_t KindHashOf(const TListObject& Entry) {
    IVAQPropertyIntern* Property = PropertyOf(Entry);
    return Property ? Property->GetHash(phfKind) : 0;
}

void SortByKindHash(TObjectsList& List) {
    std::stable_sort(List.begin(), List.end(),
                     [](const TListObject& A, const TListObject& B) { return KindHashOf(A) < KindHashOf(B); });
}

IVAQPropertyManager* ManagerOfEntry(const TListObject& Entry) {
    IVAQEditObject* Object = Entry.GetEditObject();
    return Object ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
}

} // namespace

// ---- listings ----

void TVAQPropertyManager::ListProperties(UnicodeString& Text) {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::ListProperties");
    bool First = true;
    for (IVAQPropertyIntern* Property : FProperties) {
        if (!First)
            Text += u", ";
        First = false;
        Text += Property->GetDescription().GetName();
    }
    Platform::ToUpperInPlace(Text);
}

void TVAQPropertyManager::ListProperties(TObjectsList& List, bool Recursive, std::u16string_view Prefix) {
    TListVisit Visit;
    ListInto(List, Recursive, Prefix, &Visit);
}

void TVAQPropertyManager::ListProperties(TPropertyRefVector& Vector, bool Recursive, std::u16string_view Prefix) {
    TListVisit Visit;
    ListInto(Vector, Recursive, Prefix, &Visit);
}

void TVAQPropertyManager::ListInto(TObjectsList& List, bool Recursive, std::u16string_view Prefix, TListVisit* Visit) {
    if (Prefix.empty())
        List.Clear();
    Visit->Enter(this);
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::ListProperties");
    for (IVAQPropertyIntern* Property : FProperties) {
        const UnicodeString& Name = Property->GetDescription().GetName();
        UnicodeString EntryName(Prefix);
        EntryName += Name;
        const TVAQPropertyRef Ref(Property);
        List.push_back(TListObject(&Ref, Property->GetOrder(), EntryName, static_cast<uint32_t>(Property->GetTag())));
        if (!Recursive)
            continue;
        IVAQPropertyManager* Inner = ManagerOfValue(Property);
        if (Inner == nullptr)
            continue;
        EntryName += u".";
        if (auto* InnerManager = dynamic_cast<TVAQPropertyManager*>(Inner)) {
            if (std::find(Visit->Managers.begin(), Visit->Managers.end(), Inner) == Visit->Managers.end())
                InnerManager->ListInto(List, true, EntryName, Visit);
        } else if (Visit->Enter(Inner)) {
            Inner->ListProperties(List, true, EntryName);
        }
    }
}

void TVAQPropertyManager::ListInto(TPropertyRefVector& Vector, bool Recursive, std::u16string_view Prefix,
                                   TListVisit* Visit) {
    if (Prefix.empty())
        Vector.Clear();
    Visit->Enter(this);
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::ListProperties");
    for (IVAQPropertyIntern* Property : FProperties) {
        Vector.Add(TVAQPropertyRef(Property));
        if (!Recursive)
            continue;
        IVAQPropertyManager* Inner = ManagerOfValue(Property);
        if (Inner == nullptr)
            continue;
        UnicodeString InnerPrefix(Prefix);
        InnerPrefix += Property->GetDescription().GetName();
        InnerPrefix += u".";
        if (auto* InnerManager = dynamic_cast<TVAQPropertyManager*>(Inner)) {
            if (std::find(Visit->Managers.begin(), Visit->Managers.end(), Inner) == Visit->Managers.end())
                InnerManager->ListInto(Vector, true, InnerPrefix, Visit);
        } else if (Visit->Enter(Inner)) {
            Inner->ListProperties(Vector, true, InnerPrefix);
        }
    }
}

void TVAQPropertyManager::ListDynaProps(TObjectsList& List, std::u16string_view Group) {
    const uint16_t Number = GetDynaPropGroup(Group);
    for (IVAQPropertyIntern* Property : FProperties) {
        if (Property->GetGroupID() != Number)
            continue;
        const TVAQPropertyRef Ref(Property);
        List.push_back(TListObject(&Ref, static_cast<uint32_t>(Property->GetTag()),
                                   Property->GetDescription().GetName(), Property->GetOrder()));
    }
}

void TVAQPropertyManager::ListDynaProps(TPropertyRefVector& Vector, std::u16string_view Group) {
    const uint16_t Number = GetDynaPropGroup(Group);
    for (IVAQPropertyIntern* Property : FProperties)
        if (Property->GetGroupID() == Number)
            Vector.Add(TVAQPropertyRef(Property));
}

// ---- texts ----

UnicodeString TVAQPropertyManager::ValueText(IVAQPropertyIntern* Property) {
    UnicodeString Text;
    if (!Property->GetText(Text, nullptr))
        Text.clear();
    return Text;
}

UnicodeString TVAQPropertyManager::GetPropText(std::u16string_view Name, const TVAQPropertyData* Value,
                                               std::u16string_view Default) {
    return GetPropText(FindProperty(Name, true, "TVAQPropertyManager::GetPropText"), Value, Default);
}

UnicodeString TVAQPropertyManager::GetPropText(const TVAQPropertyRef& Ref, const TVAQPropertyData* Value,
                                               std::u16string_view Default) {
    if (!Ref.IsValid())
        return UnicodeString(Default);
    UnicodeString Text;
    if (Ref->GetText(Text, Value))
        return Text;
    return UnicodeString(Default);
}

UnicodeString TVAQPropertyManager::Debug() {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::Debug");
    UnicodeString Text;
    for (IVAQPropertyIntern* Property : FProperties) {
        const ttyp* Type = Property->GetDescription().GetType();
        const uint16_t Kind = Type ? static_cast<uint16_t>(Type->GetKind()) : uint16_t(pdkEmpty);
        // The value text comes straight from the property: the lock is held already.
        Text += Platform::Format(u"%s %s = %s\n;", GetPropDataTypeName(Kind), Property->GetDescription().GetName(),
                                 ValueText(Property));
    }
    return Text;
}

UnicodeString TVAQPropertyManager::Dump() {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::Dump");
    UnicodeString Text;
    for (IVAQPropertyIntern* Property : FProperties)
        Text += Platform::Format(u"%s(%s)", Property->GetDescription().GetName(), ValueText(Property));
    return Text;
}

// ---- hashes ----

uint32_t TVAQPropertyManager::GetPropertiesHash(uint32_t Flags) {
    if (FPropertiesHash == 0 && !FProperties.empty()) {
        AnsiString Text;
        for (IVAQPropertyIntern* Property : FProperties)
            Text += Platform::Format("_%X", Property->GetHash(Flags));
        FPropertiesHash = Vaqutil_ns::Crc32Buffer(Text.data(), Text.size());
    }
    return FPropertiesHash;
}

// ---- copying ----

int32_t TVAQPropertyManager::CopyProperties(IVAQPropertyManager* Source) {
    if (Source == nullptr)
        return 0;
    // The source is read into a snapshot under its own lock alone, then the own properties are
    // written under this manager's lock: no thread ever holds both, so two copies in opposite
    // directions cannot wait for each other, and copying from an ancestor or from itself works.
    struct TItem {
        IVAQPropertyIntern* Property;
        UnicodeString Name;
        TVAQPropertyData Value;
        bool Found = false;
    };
    std::vector<TItem> Items;
    {
        TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::CopyProperties");
        Items.reserve(FProperties.size());
        for (IVAQPropertyIntern* Property : FProperties)
            Items.push_back(TItem{Property, Property->GetDescription().GetName(), TVAQPropertyData()});
    }
    {
        auto* SourceManager = dynamic_cast<TVAQPropertyManager*>(Source);
        TBAutoLock Lock(SourceManager ? &SourceManager->FLock : nullptr, 0, "TVAQPropertyManager::CopyProperties");
        for (TItem& Item : Items) {
            Item.Found = Source->GetPropData(Item.Name, Item.Value);
            // A value object that can be copied is copied now, so that the writes below never
            // read the source's object outside its lock.
            IVAQClass* Object = Item.Value.GetKind() == pdkObject ? Item.Value.AsObject() : nullptr;
            if (Item.Found && Object != nullptr && Object->IsCloneable()) {
                const TVAQPropertyData Shared(Item.Value);
                Item.Value.Assign(Shared, true);
            }
        }
    }
    TBAutoLock Lock(&FLock, 1, "TVAQPropertyManager::CopyProperties");
    // Properties added or removed meanwhile are left alone.
    bool Unchanged = Items.size() == FProperties.size();
    for (size_t Index = 0; Unchanged && Index < Items.size(); ++Index)
        Unchanged = Items[Index].Property == FProperties[Index];
    int32_t Copied = 0;
    for (TItem& Item : Items) {
        if (!Item.Found)
            continue;
        if (!Unchanged && std::find(FProperties.begin(), FProperties.end(), Item.Property) == FProperties.end())
            continue;
        Item.Property->SetValue(TVAQPropertyData(Item.Value));
        ++Copied;
    }
    return Copied;
}

bool TVAQPropertyManager::CopyListedProperties(IVAQPropertyManager* Source, TObjectsList& List, bool Notify,
                                               bool Stop) {
    bool Result = true;
    for (const TListObject& Entry : List) {
        bool Copied = false;
        TVAQPropertyData Value;
        if (Source != nullptr && Source->GetPropData(Entry.GetName(), Value)) {
            Value.SetFlags(pdfNoEvents, !Notify);
            Copied = SetPropDataIntern(Entry.GetName(), Value) != prNoProperty;
        }
        if (!Copied && Stop)
            return false;
        Result = Copied;
    }
    return Result;
}

// ---- free helpers ----

TVAQPropertyData GetPropDataOf(IVAQPropertyManager* Manager, std::u16string_view Name) {
    TVAQPropertyData Value(int32_t(0));
    if (Manager != nullptr)
        Manager->GetPropData(Name, Value);
    return Value;
}

uint32_t ListCommonProperties(const TObjectsList& Objects, TObjectsList& Out) {
    if (Objects.empty())
        return 0;
    IVAQPropertyManager* First = ManagerOfEntry(Objects[0]);
    if (First == nullptr)
        return 0;
    if (Objects.size() == 1) {
        First->ListProperties(Out, true, {});
        return First->GetPropertiesHash(phfKind);
    }
    TObjectsList Running(nullptr, u"PropsI_A");
    TObjectsList Other(nullptr, u"PropsI_B");
    TObjectsList Common(nullptr, u"PropsI_C");
    First->ListProperties(Running, true, {});
    SortByKindHash(Running);
    for (size_t Index = 1; Index < Objects.size() && !Running.empty(); ++Index) {
        IVAQPropertyManager* Manager = ManagerOfEntry(Objects[Index]);
        if (Manager == nullptr)
            continue;
        Manager->ListProperties(Other, true, {});
        SortByKindHash(Other);
        std::vector<uint32_t> OtherHashes;
        OtherHashes.reserve(Other.size());
        for (const TListObject& Entry : Other)
            OtherHashes.push_back(KindHashOf(Entry));
        // The intersection of the two sorted lists, with the entries of the running list.
        auto It = OtherHashes.begin();
        for (const TListObject& Entry : Running) {
            const uint32_t Hash = KindHashOf(Entry);
            while (It != OtherHashes.end() && *It < Hash)
                ++It;
            if (It != OtherHashes.end() && *It == Hash) {
                Common.push_back(Entry);
                ++It;
            }
        }
        Running.Clear();
        for (TListObject& Entry : Common)
            Running.push_back(std::move(Entry));
        Common.Clear();
        Other.Clear();
    }
    if (Running.empty())
        return 0;
    Out.Clear();
    UnicodeString Text;
    for (const TListObject& Entry : Running) {
        Out.push_back(Entry);
        Text += Platform::Format(u"_%u", KindHashOf(Entry));
    }
    // The hash is taken over the UTF-16 text in little-endian bytes.
    std::vector<uint8_t> Bytes;
    Bytes.reserve(Text.size() * 2);
    for (char16_t Ch : Text) {
        Bytes.push_back(static_cast<uint8_t>(Ch & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(Ch >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

int32_t ListObjectPropertiesOfClass(IVAQPropertyManager* Manager, TObjectsList& Out, const TVAQClassID* ClassID) {
    if (Manager == nullptr)
        return 0;
    Manager->ListProperties(Out, true, {});
    if (Out.empty() || ClassID == nullptr)
        return static_cast<int32_t>(Out.size());
    for (auto It = Out.begin(); It != Out.end();) {
        bool Keep = false;
        if (IVAQPropertyIntern* Property = PropertyOf(*It)) {
            const ttyp* Type = Property->GetDescription().GetType();
            IVAQClass* Object = Property->GetHeldValue().AsObject();
            Keep = Type && Type->GetKind() == pdkObject && Object && Object->GetClassInfo() &&
                   Object->GetClassInfo()->GetClassID() == ClassID;
        }
        It = Keep ? It + 1 : Out.Erase(It);
    }
    return static_cast<int32_t>(Out.size());
}

UnicodeString DumpProperties(IVAQPropertyManager* Manager, bool HashOrdered) {
    if (Manager == nullptr)
        return u"!!! INVALID property manager!!!";
    if (!HashOrdered)
        return Manager->Dump();
    TObjectsList List(nullptr, u"DmpProps");
    Manager->ListProperties(List, true, {});
    SortByKindHash(List);
    UnicodeString Text = Platform::Format(u"HashOrderd properties(%u) all-hash(0x%08x): ",
                                          static_cast<uint32_t>(List.size()), Manager->GetPropertiesHash(phfKind));
    for (const TListObject& Entry : List) {
        if (IVAQPropertyIntern* Property = PropertyOf(Entry)) {
            UnicodeString Value;
            if (!Property->GetText(Value, nullptr))
                Value.clear();
            Text += Platform::Format(u"%s(0x%08x/%s), ", Entry.GetName(), Property->GetHash(phfKind), Value);
        } else {
            Text += Platform::Format(u"%s(!!!! NO OBJECT !!!!)/", Entry.GetName());
        }
    }
    return Text;
}

UnicodeString MakeQualifiedName(IBlockObject* Object, std::u16string_view Name) {
    if (Object == nullptr)
        return UnicodeString(Name);
    return Platform::Format(u"%s::%s", Object->GetClassName(), Name);
}

bool TPred_NameOfProperty::operator()(const IVAQProperty* Property) const noexcept {
    return Property != nullptr && Platform::SameTextInvariant(Property->GetDescription().GetName(), Name);
}

bool TPred_NameOfProperty::operator()(const TVAQPropertyRef& Ref) const noexcept {
    return (*this)(Ref.Get());
}

bool TPred_PropertyTag::operator()(const TVAQPropertyRef& Ref) const noexcept {
    return Ref.IsValid() && Ref->GetTag() == Tag;
}

} // namespace Bo_ns
