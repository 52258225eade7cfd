// TPXObjectVec: construction, listings, project and the paste of element properties; the device vector's reading.
#include "VAQPXData/Base/PXObjectVec.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

uint32_t VectorIDOf(TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr || ClassInfo->GetParams().Count() == 0)
        return 0;
    return ClassInfo->GetParams().Get(0).AsUInt32();
}

} // namespace

TPXObjectVec::TPXObjectVec(const TVAQClassID* ElementClassID, IBlockObject* Parent, uint32_t ID,
                           const char16_t* ElementName, uint16_t BlockFlags)
    : TBaseObjectVector<IPXObject>(ElementClassID, Parent, ID, ElementName, BlockFlags),
      FEdit(static_cast<IBOBaseVector*>(this)) {
    SetClassInfo(&ClassID_TPXObjectVec);
}

TPXObjectVec::TPXObjectVec(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : TBaseObjectVector<IPXObject>(&ClassID_TPXObject, Parent, VectorIDOf(ClassInfo)),
      FEdit(static_cast<IBOBaseVector*>(this)) {
    if (ClassInfo != nullptr)
        SetClassInfo(ClassInfo->GetClassID(), ClassInfo->GetParams());
    else
        SetClassInfo(&ClassID_TPXObjectVec);
}

TPXObjectVec::~TPXObjectVec() = default;

IVAQClass* TPXObjectVec::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Vector = new TPXObjectVec(Parent, ClassInfo);
    ClassInfo = Vector->GetClassInfo();
    return static_cast<IVAQClass*>(Vector);
}

void TPXObjectVec::ListObjects(TObjectsList* List) {
    if (List != nullptr)
        TBaseObjectVector<IPXObject>::ListObjects(List);
}

void TPXObjectVec::ListObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) {
    if (List != nullptr)
        TBaseObjectVector<IPXObject>::ListObjectsCB(List, Callback, UserValue);
}

bool TPXObjectVec::ListObject(TObjectsList* List, uint32_t Index) {
    if (List == nullptr || Index >= Size())
        return false;
    return TBaseObjectVector<IPXObject>::ListObject(List, Index);
}

IPXProject* TPXObjectVec::GetProject() {
    for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Object = dynamic_cast<TPXObject*>(Up))
            return Object->GetProject();
    return nullptr;
}

IUndoManager* TPXObjectVec::GetUndoManager() {
    IPXProject* Project = GetProject();
    return Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
}

int32_t TPXObjectVec::Paste(IVAQEditObject* Source) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Paste", u"", u"");
    auto* From = Source != nullptr ? dynamic_cast<IBOBaseVector*>(Source) : nullptr;
    if (From == nullptr)
        return 0;
    int32_t Pasted = 0;
    for (uint32_t I = 0, N = From->Size(); I < N; ++I) {
        IBlockObject* Element = From->GetByIndex(I);
        auto* SourceObject = Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
        if (SourceObject == nullptr)
            continue;
        IBlockObject* Partner = GetByID(Element->GetID());
        auto* Target = Partner != nullptr ? dynamic_cast<IPXObject*>(Partner) : nullptr;
        if (Target == nullptr)
            continue;
        Target->AsEditObject()->CopyPropertiesFrom(SourceObject->AsEditObject());
        ++Pasted;
    }
    return Pasted;
}

int16_t TPXDeviceVec::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetState() == bfsReading && !GetClassBroker()->IsRegistered(GetClassID())) {
        // Nothing to create while the list is empty; an element of a class that cannot be made
        // fails the read, never the program.
        Filter->AllowBlockEnd();
        const int32_t Next = Filter->PeekNextBlockID();
        if (Next <= 0) {
            ClearWithoutNotify();
            return bfrOK;
        }
        Filter->SetResult(bfrNoInstance, Platform::Format(u"%s: element class %s is not registered", GetContainerName(),
                                                          ClassIDToString(*GetClassID()))
                                             .c_str());
        return bfrNoInstance;
    }
    return TPXObjectVec::DoIOObject(Filter);
}

} // namespace Pxd_ns
