// What the XML and JSON block filters share: named child blocks, the record of the children a reader consumed and the
// look-ahead over it, the root read and write, and the hand-over of a nested block's messages.
#include "VAQData/Filters/XML/TextFilterBase.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQUtil/VAQDbgHelp.h"

namespace Bo_ns {

using Vaqinfo_ns::TVAQExceptionStruct;

namespace {

// An object whose block flags hold this keeps its own ID when it is read.

} // namespace

// ---------------------------------------------------------------------------------------------
// The consumed children

size_t TTextChildIndex::Take(std::string_view Name) {
    const size_t Count = Items.size();
    for (size_t Pass = 0; Pass < 2; ++Pass) {
        const size_t From = Pass == 0 ? Next : 0;
        const size_t To = Pass == 0 ? Count : Next;
        for (size_t I = From; I < To; ++I) {
            TItem& Item = Items[I];
            if (!Item.Consumed && Item.Name == Name) {
                Item.Consumed = true;
                Next = I + 1;
                return I;
            }
        }
    }
    return None;
}

size_t TTextChildIndex::First(std::string_view Name) const {
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I].Name == Name)
            return I;
    return None;
}

int32_t TTextFilterBase::PeekNextBlockID() {
    TTextChildIndex* Index = FState == bfsReading ? ChildIndex() : nullptr;
    uint32_t ID = 0;
    if (Index != nullptr && Index->Next < Index->Items.size() && ChildBlockID(*Index, Index->Next, ID))
        return static_cast<int32_t>(ID);
    return 0;
}

void TTextFilterBase::SkipBlock(int32_t ID, bool) {
    TTextChildIndex* Index = FState == bfsReading ? ChildIndex() : nullptr;
    if (Index == nullptr || Index->Next >= Index->Items.size())
        return;
    if (ID == 0 || PeekNextBlockID() == ID) {
        Index->Items[Index->Next].Consumed = true;
        ++Index->Next;
    }
}

bool TTextFilterBase::SeekToChildID(int32_t ID) {
    if (ID == 0)
        return true;
    TTextChildIndex* Index = FState == bfsReading ? ChildIndex() : nullptr;
    if (Index == nullptr)
        return false;
    for (size_t I = Index->Next; I < Index->Items.size(); ++I) {
        uint32_t Found = 0;
        if (!Index->Items[I].Consumed && ChildBlockID(*Index, I, Found) && Found == static_cast<uint32_t>(ID)) {
            Index->Next = I;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Root operations

void TTextFilterBase::BeginRootIO(int32_t State, const char* Function) {
    FState = State;
    if (FFirstIO) {
        OpenForIO();
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    if (FStream == nullptr)
        throw Platform::Exception(UnicodeString::FromUtf8(Function) + u": no stream");
}

bool TTextFilterBase::DocumentBytes(const char16_t* Form, std::string& Spare, std::string_view& Bytes) {
    const int64_t Start = FStream->Position();
    const int64_t Length = FStream->Size() - Start;
    Bytes = {};
    if (Length > TextForms::MaxDocumentBytes) {
        SetResult(bfrFirstError,
                  Platform::Format(u"%s document too large: %lld bytes", Form, static_cast<long long>(Length)).c_str());
        return false;
    }
    if (auto* Memory = dynamic_cast<Platform::TMemoryStream*>(FStream); Memory != nullptr && Length > 0) {
        Bytes = std::string_view(static_cast<const char*>(Memory->Memory()) + Start, static_cast<size_t>(Length));
        FStream->SetPosition(Start + Length);
    } else if (auto* Own = dynamic_cast<TVAQMemoryStream*>(FStream); Own != nullptr && Length > 0) {
        Bytes = std::string_view(static_cast<const char*>(Own->Memory()) + Start, static_cast<size_t>(Length));
        FStream->SetPosition(Start + Length);
    } else if (Length > 0) {
        Spare.resize(static_cast<size_t>(Length));
        FStream->ReadBuffer(Spare.data(), Length);
        Bytes = Spare;
    }
    return true;
}

bool TTextFilterBase::FileHeaderFollows(const char16_t* RootName) {
    if ((FFlags & bffNoStreamHeader) != 0)
        return false;
    GetFileID()->SetText(RootName != nullptr ? RootName : u"");
    return true;
}

int16_t TTextFilterBase::EndRootRead(IBlockObject* Root, bool SkipAfterLoading, const char* Function) {
    CloseAfterIO();
    const int16_t Result = GetWorstMessage()->IOState;
    if (!SkipAfterLoading && Result < bfrFirstError && Root != nullptr) {
        TVAQExceptionStruct Guard(__FILE__, Function, __LINE__, "BO->DoAfterLoading(this)");
        Guard.Call([&] { Root->DoAfterLoading(this); });
    }
    return Result;
}

void TTextFilterBase::NotWritten(const char16_t* What, const std::exception& Error) {
    SetResult(bfrFirstError,
              Platform::Format(u"%s not written: %s", What, UnicodeString::FromUtf8(Error.what())).c_str());
}

// ---------------------------------------------------------------------------------------------
// Nested blocks

void TTextFilterBase::FoundBlock(int32_t* ID, uint32_t* Option) {
    FFound = true;
    if (FHaveID && ID != nullptr)
        *ID = static_cast<int32_t>(FReadID);
    if (FHaveOption && Option != nullptr)
        *Option = FReadOption;
}

int32_t TTextFilterBase::EndSubBlock(TBlockFilter*& SubFilter, uint32_t) {
    auto* Sub = static_cast<TTextFilterBase*>(SubFilter);
    if (Sub == nullptr)
        return -1;
    if (Sub != this)
        EndNestedFilter(Sub);
    SubFilter = nullptr;
    Progress();
    return -1;
}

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
