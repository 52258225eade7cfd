// The analysis, auto-label and id-localising passes.
#include "VAQData/Passes/AnalysePass.h"

#include "Platform/Streams.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>

namespace Bo_ns {

namespace {

IVAQClass* AsClass(IBlockValue& Value) {
    return dynamic_cast<IVAQClass*>(&Value);
}

// How many elements ahead of the walk their memory is requested.
constexpr size_t AheadDistance = 8;

} // namespace

// ---------------------------------------------------------------------------------------------
// TAnalyseFilter

TAnalyseFilter::TAnalyseFilter(int32_t State, TClock Clock)
    : TPassFilter(State, bffPass | AnalysisFlag, 8), FClock(std::move(Clock)) {
    static_assert(sizeof(Vaqutil_ns::TSRWLock) == LockBytes, "a block object's lock lies before its interface");
    if (!FClock)
        FClock = [] { return Vaqinfo_ns::InfoFormatter().GetTimeStamp(); };
}

int16_t TAnalyseFilter::Write(const char16_t*, IBlockObject* Root) {
    const int64_t Start = FClock();
    ResetObjectCount();
    FTally = TResultAnaFilter();
    LockedWalk(Root, "TAnalyseFilter::Write", __LINE__);
    const auto Duration = static_cast<uint64_t>(FClock() - Start);
    FTally[18] = static_cast<uint32_t>(Duration);
    FTally[19] = static_cast<uint32_t>(Duration >> 32);
    return GetResult();
}

void TAnalyseFilter::GetResultCopy(TResultAnaFilter& Result) const {
    Result = FTally;
    Result[1] = GetObjectCount();
}

void TAnalyseFilter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t*, int32_t*, uint32_t*, bool, int32_t,
                                   bool) {
    Count(0);
    SubFilter = this;
}

int16_t TAnalyseFilter::DoIO(const char16_t*, IBlockValue& Value, const void*) {
    if (!Counting())
        return GetResult();
    const int32_t Kind = Value.GetValueKind();
    TBBaseStringIntf* Text = FTextCast.Cast(&Value);
    if ((Kind >= bvkString && Kind <= 6) || Text != nullptr) {
        ++FTally[6];
        const int32_t Length = Text != nullptr ? Text->Length() : Value.GetLength();
        if (Length > 0)
            FTally[15] += static_cast<uint32_t>(Length);
    } else {
        ++FTally[7];
        const int32_t Size = Value.GetIOSize(this, (GetFlags() & bffWideStrings) != 0);
        if (Size > 0)
            FTally[16] += static_cast<uint32_t>(Size);
    }
    return GetResult();
}

int16_t TAnalyseFilter::DoIO(const char16_t*, Platform::TStream* Stream) {
    if (Counting() && Stream != nullptr) {
        ++FTally[13];
        FTally[14] += static_cast<uint32_t>(Stream->Size());
    }
    return GetResult();
}

void TAnalyseFilter::BeginAhead(IBOBaseVector* Vector) {
    FAhead.emplace_back(Vector, FDepth);
    for (size_t Step = 0; Step < AheadDistance; ++Step)
        FetchNext();
}

bool TAnalyseFilter::Refill(TAhead& Ahead) {
    // Read from the vector afresh: the walk keeps no iterator of it between two elements.
    const TBOConstIterator Begin = Ahead.Vector->GetCBegin();
    const size_t Size = static_cast<size_t>(Ahead.Vector->GetCEnd() - Begin);
    if (Ahead.Next >= Size)
        return false;
    Ahead.WindowStart = Ahead.Next;
    Ahead.WindowCount = std::min(Ahead.Window.size(), Size - Ahead.Next);
    std::copy_n(Begin + static_cast<ptrdiff_t>(Ahead.Next), Ahead.WindowCount, Ahead.Window.begin());
    return true;
}

int16_t TAnalyseFilter::DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t ID) {
    if (!Counting())
        return GetResult();
    if (!FAhead.empty() && FAhead.back().Depth == FDepth)
        FetchNext();
    if (Object == nullptr) {
        ++FTally[2];
        return GetResult();
    }
    Vaqutil_ns::TBAutoLock Held(FLockCast.Cast(Object), 0, "TAnalyseFilter::DoIONamedBO");
    // Only a container class answers a container; containers may answer another part of
    // themselves, so they are asked.
    IBBaseContainer* Container = FContainerCast.Cast(Object) != nullptr ? Object->GetBlockContainer() : nullptr;
    IBOBaseVector* Vector = nullptr;
    if (Container == nullptr) {
        AddObjectCount(1);
    } else if (Container->Size() > 0) {
        ++FTally[3];
        Vector = FVectorCast.Cast(Object);
    } else if (ID != 0) {
        ++FTally[5];
        return GetResult();
    } else {
        ++FTally[4];
    }
    // The root's walk runs inside its guard: each child only catches.
    struct TDescent {
        TAnalyseFilter& Pass;
        bool Ahead;
        ~TDescent() {
            if (Ahead)
                Pass.FAhead.pop_back();
            --Pass.FDepth;
        }
    } Descent{*this, false};
    ++FDepth;
    if (Vector != nullptr) {
        BeginAhead(Vector);
        Descent.Ahead = true;
    }
    return CaughtIO(Object, "TAnalyseFilter::DoIONamedBO", __LINE__);
}

int16_t TAnalyseFilter::DoIOProperty(IVAQPropertyIntern* Property) {
    if (Counting() && Property != nullptr)
        ++FTally[17];
    return bfrOK;
}

// ---------------------------------------------------------------------------------------------
// TValueVisitPass

int16_t TValueVisitPass::Write(const char16_t*, IBlockObject* Root) {
    return LockedWalk(Root, FWriteText, __LINE__);
}

int16_t TValueVisitPass::DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) {
    if (FState != bfsWriting || Object == nullptr)
        return GetResult();
    return GuardedIO(Object, FNamedBOText, __LINE__);
}

int16_t TValueVisitPass::DoIO(const char16_t*, IBlockValue& Value, const void*) {
    if (FState == bfsWriting)
        VisitValue(AsClass(Value));
    return GetResult();
}

int16_t TValueVisitPass::DoIOProperty(IVAQPropertyIntern* Property) {
    if (FState != bfsWriting)
        return bfrOK;
    IVAQClass* Value = PropertyObject(Property);
    if (auto* Block = dynamic_cast<IBlockObject*>(Value)) {
        DoIONamedBO(Property->GetDescription().GetName().c_str(), Block, 0);
    } else {
        VisitValue(Value);
    }
    return bfrOK;
}

// ---------------------------------------------------------------------------------------------
// TBlockFilterAutoLabel

TBlockFilterAutoLabel::TBlockFilterAutoLabel(int32_t State)
    : TValueVisitPass(State, 9, "TBlockFilterAutoLabel::Write", "TBlockFilterAutoLabel::DoIONamedBO") {}

void TBlockFilterAutoLabel::VisitValue(IVAQClass* Value) {
    auto* Text = dynamic_cast<TBVarString2*>(Value);
    if (Text == nullptr)
        return;
    auto* Owner = dynamic_cast<IVAQEditObject*>(Text->GetOwner());
    if (Owner == nullptr || (Owner->GetEditFlags() & 0x1) == 0)
        return;
    Owner->SetLabel(Owner->GetLabel());
}

// ---------------------------------------------------------------------------------------------
// TBlockFilterIDLocalizer

TBlockFilterIDLocalizer::TBlockFilterIDLocalizer(int32_t State, bool Mode)
    : TValueVisitPass(State, 11, "TBlockFilterIDLocalizer::Write", "TBlockFilterIDLocalizer::DoIONamedBO"),
      FMode(Mode) {}

void TBlockFilterIDLocalizer::VisitValue(IVAQClass* Value) {
    auto* Localizing = dynamic_cast<IIDLocalize*>(Value);
    if (Localizing == nullptr)
        return;
    if (FMode)
        Localizing->LocalizeIDAlt(nullptr);
    else
        Localizing->LocalizeID(nullptr);
}

} // namespace Bo_ns
