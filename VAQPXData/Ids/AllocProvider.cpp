// TAllocProvider: construction, the checks whether blocks still fit, and the reference export of its providers.
#include "VAQPXData/Ids/AllocProvider.h"

#include "Platform/Format.h"
#include "VAQData/Passes/RefExport.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t AllocLog = 0x2005; // DEBUG, generated messages

IPXObject* ProjectObjectOf(TPXObject& Object) {
    IPXProject* Project = Object.GetProject();
    return Project != nullptr ? Project->AsPXO() : nullptr;
}

// Blocks of Count addresses from address 1, each after the ones an earlier round reserved. Zero
// blocks, or blocks of no address, fit at once: every round would answer as the first.
template <typename TTable>
bool CanAlloc(TTable& Table, uint16_t Count, uint32_t Blocks, uint32_t Limit) {
    if (Blocks == 0)
        return true;
    TAddressSet Reserved;
    bool Answer = true;
    for (uint32_t Round = 0; Round < Blocks && Answer; ++Round) {
        uint32_t Start = 1;
        Answer = Table.FindFreeAddr(Start, Count, Limit, &Reserved);
        if (Answer && Count == 0)
            return true;
        if (Answer)
            for (uint32_t Address = Start; Address < Start + Count; ++Address)
                Reserved.Insert(Address);
    }
    return Answer;
}

} // namespace

TAllocProvider::TAllocProvider(Bo_ns::IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags)
    : TPXObject(Parent, ID, false, BlockFlags) {
    IPXObject* Project = ProjectObjectOf(*this);
    FLogicAlloc = std::make_unique<TLogicProviderIDs>(Project);
    FLogicProviders = std::make_unique<TLogicProviderIDs>(Project);
    FPotAlloc = std::make_unique<TPotProviderIDs>(Project);
    FPotProviders = std::make_unique<TPotProviderIDs>(Project);
    VAQLog(AllocLog, u"IAllocProvider(%p)", static_cast<const void*>(static_cast<IAllocProvider*>(this)));
    FMaxLogicProviderIDs =
        static_cast<uint32_t>(GetConst(u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE", nullptr, 0, 0));
}

TAllocProvider::~TAllocProvider() {
    VAQLog(AllocLog, u"~IAllocProvider(%p)", static_cast<const void*>(static_cast<IAllocProvider*>(this)));
    FPotProviders.reset();
    FPotAlloc.reset();
    FLogicProviders.reset();
    FLogicAlloc.reset();
}

int16_t TAllocProvider::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    return TPXObject::DoIOObject(Filter);
}

bool TAllocProvider::CanAllocLogicProviderIDs(uint16_t Count, uint32_t Blocks) {
    return CanAlloc(*FLogicAlloc, Count, Blocks, GetMaxLogicProviderIDs());
}

bool TAllocProvider::CanAllocPotProviderIDs(uint16_t Count, uint32_t Blocks) {
    return CanAlloc(*FPotAlloc, Count, Blocks, GetMaxPotProviderIDs());
}

ILogicProviderID* TAllocProvider::GetLPIDByAddr(uint16_t Address) {
    return FLogicProviders->GetLPIDByAddr(Address);
}

IPotProviderID* TAllocProvider::GetPPIDByAddr(uint16_t Address) {
    return FPotProviders->GetPPIDByAddr(Address);
}

void TAllocProvider::ExportProviderRefs(const UnicodeString& Prefix, Bo_ns::TBlockFilterRefExport& Export) {
    const UnicodeString LogicSection = Prefix + u".LogicProviders";
    FLogicProviders->DoSort(&TLogicProviderIDs::Before);
    for (uint32_t Index = 0; Index < FLogicProviders->size(); ++Index) {
        ILogicProviderID* Provider = FLogicProviders->at(Index);
        if (Provider == nullptr)
            continue;
        const uint32_t Number = static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
        UnicodeString Key = Platform::Format(u"0x%04x", Number - 1);
        UnicodeString Comment = Platform::Format(
            u"Type: %s Name:%s", UnicodeString(GetLogicProviderKindName(Provider->GetLogicKind(), Provider)),
            Provider->GetProviderText());
        Export.AddEntry(LogicSection, Key, Comment);
    }
    const UnicodeString PotSection = Prefix + u".PotProviders";
    TLogicWalkGate::TWalk Gate;
    for (IPotProviderID* Provider : FPotProviders->Snapshot()) {
        int32_t Kind = 0;
        Provider->GetPotKind(Kind);
        UnicodeString Key = Platform::Format(u"0x%08x", static_cast<uint32_t>(Provider->GetPotAddr()));
        UnicodeString Comment =
            Platform::Format(u"Type: %s Name:%s", UnicodeString(GetPotKindName(Kind)), Provider->GetText(false, false));
        Export.AddEntry(PotSection, Key, Comment);
    }
}

void TAllocProvider::WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) {
    for (IPotProviderID* Provider : FPotProviders->Snapshot())
        Visit(Provider);
}

} // namespace Pxd_ns
