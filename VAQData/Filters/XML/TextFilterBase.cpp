// What the XML and JSON block filters share: named child blocks and the hand-over of a nested block's messages.
#include "VAQData/Filters/XML/TextFilterBase.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQUtil/VAQDbgHelp.h"

namespace Bo_ns {

using Vaqinfo_ns::TVAQExceptionStruct;

namespace {

// An object whose block flags hold this keeps its own ID when it is read.

} // namespace

void TTextFilterBase::EndNestedFilter(TTextFilterBase* Sub) {
    AddObjectCount(Sub->GetObjectCountDelta());
    // A sub-filter with a list of its own (never the root's) hands its messages over.
    if (Sub->FMessages && Sub->FMessages.get() != GetMessages()) {
        TBlockMsgVector& From = *Sub->FMessages;
        for (uint32_t I = 0; I < From.Size(); ++I)
            if (const TBlockMsg* Message = From[I])
                SetResult(Message->IOState, Message->Details.GetStringRef().c_str());
    }
    if (Sub->FResult >= bfrFirstError && Sub->FResult > FResult)
        FResult = Sub->FResult;
    Sub->Release();
}

int16_t TTextFilterBase::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) {
    const bool Writing = FState == bfsWriting;
    const bool Reading = FState == bfsReading;
    if (!Writing && !Reading)
        return FResult;
    if (Writing) {
        if (Object == nullptr)
            return FResult;
        if (ID != 0) {
            if (auto* Container = dynamic_cast<IBBaseContainer*>(Object);
                Container != nullptr && Container->Size() == 0)
                return FResult;
        }
    }
    if (Object == nullptr) {
        if (FResult < bfrFirstError)
            SetResult(bfrNoInstance, Name);
        return FResult;
    }
    if (FResult >= bfrFirstError)
        return FResult;
    if (FDepth + 1 > TextForms::MaxBlockDepth) {
        SetResult(bfrFirstError,
                  Platform::Format(u"%s: blocks nested deeper than %d levels", Name, TextForms::MaxBlockDepth).c_str());
        return FResult;
    }
    Object->BeforeIO(this);
    int32_t BlockID = (Writing && ID == 0) ? static_cast<int32_t>(Object->GetID()) : ID;
    uint32_t Option = *Object->GetIOParamPtr() & 0xFFFF;
    TBlockFilter* SubFilter = nullptr;
    BeginSubBlock(SubFilter, Name, &BlockID, &Option, Reading && ID != 0, -1, false);
    auto* Sub = static_cast<TTextFilterBase*>(SubFilter);
    const bool Missed = Sub->FResult == bfrOtherID;
    bool Streamed = false;
    try {
        if (FResult < bfrFirstError && Sub->FResult < bfrFirstError && (Writing || Sub->FFound)) {
            if (Reading) {
                if (Sub->FHaveOption) {
                    // Whether the block has a header of its own is the object's, never the data's.
                    const uint16_t Read =
                        static_cast<uint16_t>((Sub->FReadOption & ~uint32_t{0x1}) | (*Object->GetIOParamPtr() & 0x1));
                    Object->SetIOParam(&Read);
                }
                if ((Object->GetBlockFlags() & bofKeepID) == 0) {
                    const uint32_t NewID = Sub->FHaveID ? Sub->FReadID
                                           : ID != 0    ? static_cast<uint32_t>(ID)
                                                        : Object->GetID();
                    if (Object->GetID() != NewID)
                        Object->SetID(NewID, sidNotify);
                }
            }
            Sub->SetCurrentObject(Object);
            AddObjectCount(1);
            TVAQExceptionStruct Guard(__FILE__, NamedBOFunction(), __LINE__, "BO->DoIOObject(BF)");
            Guard.Call([&] { Object->DoIOObject(Sub); });
            Streamed = true;
        }
        if (Reading && !Streamed)
            Object->ClearWithoutNotify();
    } catch (...) {
        Sub->Release();
        throw;
    }
    EndSubBlock(SubFilter, Option);
    if (Missed && FResult < bfrOtherID)
        return bfrOtherID;
    return FResult;
}

} // namespace Bo_ns
