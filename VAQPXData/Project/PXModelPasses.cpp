// The model's passes over the data layer's validation, data fix, reference system and id localising.
#include "VAQPXData/Project/PXModelPasses.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQData/Passes/DataFixPass.h"
#include "VAQData/Passes/RefSystemPass.h"
#include "VAQData/Passes/ValidationPass.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {
constexpr uint32_t PassesLogInfo = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO;
constexpr uint32_t PassesLogWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
} // namespace

uint32_t TPXModelPasses::Validate(const char16_t* RootName, IBlockObject* Object, UnicodeString& Text) {
    Text.clear();
    if (Object == nullptr)
        return 0;
    TBlockFilterDataValidator Pass(bfsWriting);
    const int16_t Code = Pass.Write(RootName, Object);
    uint32_t Count = Pass.GetFailureCount();
    Text = Pass.GetFailureText();
    // A walk that ended early validated only part of the tree: that is a finding of its own.
    if (Code >= bfrFirstError || (Code != bfrOK && Count == 0)) {
        UnicodeString Details;
        Pass.GetMessagesText(Details);
        Text += Platform::Format(u"Validation ended with code %d", int32_t(Code));
        if (!Details.empty())
            Text += u": " + Details;
        Text += u"\n";
        ++Count;
    }
    if (Count == 0)
        VAQLog(PassesLogInfo, u"Data validation of \"%s\": nothing found", RootName);
    else
        VAQLog(PassesLogWarning, u"Data validation of \"%s\": %u finding(s)\n%s", RootName, Count, Text);
    return Count;
}

uint32_t TPXModelPasses::FixData(const char16_t* RootName, IBlockObject* Object, bool& Ran,
                                 std::vector<TPXResultMessage>& Messages, UnicodeString& Text) {
    Ran = false;
    Messages.clear();
    Text.clear();
    if (Object == nullptr)
        return 0;
    TBlockFilterDataFix Pass(bfsWriting);
    Pass.Write(RootName, Object);
    // Corrections made before a walk ended early are made all the same: they are reported.
    Ran = true;
    TVAQResultInfos& Found = Pass.GetResultList();
    const uint32_t Count = Found.Size();
    Messages.reserve(Count);
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (IVAQResultInfo* Message = Found.GetMessage(Index))
            Messages.push_back({Pass.GetMessageClass(Index), Message->GetPropertyName(), Message->GetText(nullptr)});
    if (Count != 0)
        Text = Found.GetAllText();
    return static_cast<uint32_t>(Messages.size());
}

void TPXModelPasses::LocalizeIDs(const char16_t* RootName, IBlockObject* Object, bool Flag) {
    if (Object == nullptr)
        return;
    TBlockFilterIDLocalizer Pass(bfsWriting, Flag);
    Pass.Write(RootName, Object);
}

int16_t TPXModelPasses::ResolveReferences(const char16_t* RootName, IBlockObject* Object) {
    if (Object == nullptr)
        return bfrOK;
    TBlockFilterRefSystem Pass(bffPass, true);
    return Pass.Write(RootName, Object);
}

IPXModelPasses* GetProcessModelPasses() noexcept {
    static TPXModelPasses Passes;
    return &Passes;
}

bool AnalyseFileDBStream(IBlockObject* Root, const char16_t* RootName, Filedb::TFileDBStreamCounts& Counts) {
    if (Root == nullptr)
        return false;
    TAnalyseFilter Pass(bfsWriting);
    if (Pass.Write(RootName, Root) >= bfrFirstError)
        return false;
    TResultAnaFilter Tally;
    Pass.GetResultCopy(Tally);
    Counts.blocks = Tally[0];
    Counts.oneByteValues = Tally[8];
    Counts.fourByteValues = Tally[10];
    Counts.streamBytes = Tally[14];
    Counts.otherBytes = Tally[16];
    return true;
}

} // namespace Pxd_ns
