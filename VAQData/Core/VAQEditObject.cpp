// The stand-alone label object, its shared class info, and the search of an edit object in an object list.
#include "VAQData/Core/VAQEditObject.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <memory>
#include <mutex>
#include <typeinfo>

namespace Bo_ns {

namespace {

std::mutex SharedInfoLock;
int SharedInfoStarted = 0;
TVAQClassInfo* SharedInfo = nullptr;

// The shared class info while the module runs, else a class info of the dummy's own.
TVAQClassInfo* DummyClassInfo() {
    std::lock_guard Guard(SharedInfoLock);
    return SharedInfo != nullptr ? SharedInfo : new TVAQClassInfo(&ClassID_TVAQEditObjectDummy);
}

} // namespace

void InitEditObjects() {
    std::lock_guard Guard(SharedInfoLock);
    if (SharedInfoStarted++ == 0)
        SharedInfo = new TVAQClassInfo(&ClassID_TVAQEditObjectDummy, TVAQVarParam(), cifShared);
}

void DeinitEditObjects() {
    std::lock_guard Guard(SharedInfoLock);
    if (SharedInfoStarted == 0 || --SharedInfoStarted > 0)
        return;
    delete SharedInfo;
    SharedInfo = nullptr;
}

TVAQEditObjectDummy::TVAQEditObjectDummy() : IVAQClass(DummyClassInfo()) {}

TVAQEditObjectDummy::TVAQEditObjectDummy(const UnicodeString& Label, int32_t Number1, int32_t Number2)
    : IVAQClass(DummyClassInfo()), FLabel(Label), FNumber1(Number1), FNumber2(Number2) {}

TVAQEditObjectDummy::TVAQEditObjectDummy(IBlockObject*) : TVAQEditObjectDummy() {}

TVAQEditObjectDummy::~TVAQEditObjectDummy() = default;

IVAQClass* TVAQEditObjectDummy::Create(IBlockObject*, TVAQClassInfo*&) {
    return new TVAQEditObjectDummy;
}

bool TVAQEditObjectDummy::SetLabel(const UnicodeString& Label) {
    if (Label == FLabel)
        return false;
    FLabel = Label;
    return true;
}

int32_t TVAQEditObjectDummy::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TVAQEditObjectDummy*>(Source);
    if (Other == nullptr)
        return 0;
    if (Other != this) {
        FLabel = Other->FLabel;
        FNumber1 = Other->FNumber1;
        FNumber2 = Other->FNumber2;
    }
    return 1;
}

bool TVAQEditObjectDummy::IsSame(IVAQEditObject* Other) {
    if (auto* Dummy = dynamic_cast<TVAQEditObjectDummy*>(Other))
        return FNumber1 == Dummy->FNumber1 && FNumber2 == Dummy->FNumber2 && FLabel == Dummy->FLabel;
    return TVAQEditObject::IsSame(Other);
}

bool TVAQEditObjectDummy::Assign(IVAQClass* Source) {
    auto* Edit = dynamic_cast<IVAQEditObject*>(Source);
    if (Edit == nullptr)
        return false;
    CopyPropertiesFrom(Edit);
    return true;
}

IVAQClass* TVAQEditObjectDummy::Clone(uint8_t) {
    // The create function does not use the class info; the copy is freed here.
    auto Info = std::make_unique<TVAQClassInfo>(*GetClassInfo());
    TVAQClassInfo* Given = Info.get();
    IVAQClass* Copy = GetClassBroker()->Create(&ClassID_TVAQEditObjectDummy, nullptr, Given, 0);
    if (Copy != nullptr)
        Copy->Assign(this);
    return Copy;
}

bool ListContainsEditObject(const TObjectsList* List, IVAQEditObject* Object) {
    if (List == nullptr || Object == nullptr)
        return false;
    for (const TListObject& Entry : *List) {
        if (!Entry.IsType(typeid(IVAQEditObject)))
            continue;
        IVAQEditObject* Edit = Entry.GetObject<IVAQEditObject>();
        if (Edit != nullptr && Edit->IsSame(Object))
            return true;
    }
    return false;
}

} // namespace Bo_ns
