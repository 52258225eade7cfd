// THWFctBlock: containers, streaming, constants, resources by name and change messages.
#include "HWDB/Records/HWFctBlock.h"

#include "HWDB/Core/HWLogCodes.h"

#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {} // namespace

THWFctBlock::THWFctBlock(IBlockObject* Parent) : THWInfo(Parent), FName(nullptr) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"altdescription", ttypText4096),
        PropHeld(u"altname", ttypText4096),
    };
    AddProperties(Props);
}

const std::array<THWContainerDef, THWFctBlock::csCount> THWFctBlock::ContainerDefs{{
    {hfcResource, u"Resource", &THWResource::ClassID},
    {hfcRules, u"Rules", &THWResource::ClassID},
    {hfcConsts, u"Consts", &THWResource::ClassID},
    {hfcInterface, u"Interface", &THWInterfaceClassID},
    {hfcSubPart, u"SubPart", &THWPartCombiClassID},
    {hfcComponent, u"Component", &THWPartCombiClassID},
    {hfcRelatedPart, u"RelatedPart", &THWPartCombiClassID},
    {hfcSignal, u"Signal", &THWSignalClassID},
    {hfcLogic, u"Logic", &THWLogicClassID},
    {hfcEncoderInfo, u"EncoderInfo", &THWEncoder::ClassID},
    {hfcDisplayInfo, u"DisplayInfo", &THWDisplay::ClassID},
    {hfcKeyInfo, u"KeyInfo", &THWKeyInfoClassID},
    {hfcAutoConnect, u"AutoConnect", nullptr},
    {hfcKeyValue, u"KeyValue", nullptr},
    {hfcRoutingTable, u"RoutingTable", &THWRoutingClassID},
    {hfcMessage, u"Message", &THWChangeMessage::ClassID},
}};

THWFctBlock::~THWFctBlock() {
    FContainers.DeleteAll();
}

int16_t THWFctBlock::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"Name", FName, nullptr);
    Filter->DoIO(u"Excludes", FExcludes);
    Filter->DoIO(u"Options", FOptions);
    if (Bo_ns::IPropertyIOFilter* PropertyFilter = Filter->GetPropertyIO()) {
        for (std::u16string_view Name : {u"altdescription", u"altname"})
            if (Bo_ns::IVAQPropertyIntern* Property = FindPropertyIntern(Name, false))
                PropertyFilter->DoIOProperty(Property);
    }
    FinishIOJob(Filter);

    // The stream order differs from the creation order; both are fixed.
    static constexpr struct {
        const char16_t* Name;
        TSlot Slot;
    } Containers[] = {
        {u"&SubParts", csSubPart},
        {u"&KeyInfos", csKeyInfo},
        {u"&DisplayInfos", csDisplayInfo},
        {u"&EncoderInfos", csEncoderInfo},
        {u"&AutoConnects", csAutoConnect},
        {u"&Components", csComponent},
        {u"&Interfaces", csInterface},
        {u"&Resources", csResource},
        {u"&Rules", csRules},
        {u"&Consts", csConsts},
        {u"&Signals", csSignal},
        {u"&Logics", csLogic},
        {u"&KeyValues", csKeyValue},
        {u"&RelatedParts", csRelatedPart},
        {u"&Routings", csRoutingTable},
        {u"&Messages", csMessage},
    };
    if ((Filter->GetFlags() & bffValuesOnly) == 0)
        for (const auto& Entry : Containers)
            FContainers.Stream(Filter, Entry.Name, Entry.Slot, this);
    return Filter->GetResult();
}

THWResource* THWFctBlock::FindConst(const UnicodeString& Name) {
    THWDBObjectVector* Consts = FContainers.Find(csConsts);
    if (Consts == nullptr)
        return nullptr;
    TBAutoLock Lock(Consts->GetBlockObject(), 0, "THWFctBlock::FindConst");
    for (auto It = Consts->GetCBegin(); It != Consts->GetCEnd(); ++It) {
        auto* Const = MemoCast<THWResource>(*It);
        if (Const != nullptr && Const->HasName(Name))
            return Const;
    }
    return nullptr;
}

TKindedValue THWFctBlock::GetConst(const UnicodeString& Name) {
    THWResource* Const = FindConst(Name);
    if (Const == nullptr)
        return {};
    return {Const->GetPropValue<int32_t>(u"Value"), hkvFixed};
}

void THWFctBlock::SortMessages() {
    if (THWDBObjectVector* Messages = FContainers.Find(csMessage))
        Messages->Sort(1);
}

IHWInfo* THWFctBlock::GetSubPart(int32_t ID) {
    THWDBObjectVector* SubParts = FContainers.Find(csSubPart);
    return SubParts != nullptr ? SubParts->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

IHWInfo* THWFctBlock::GetComponent(int32_t ID) {
    THWDBObjectVector* Components = FContainers.Find(csComponent);
    return Components != nullptr ? Components->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

int32_t THWFctBlock::ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) {
    int32_t Count = 0;
    THWDBObjectVector* Messages = FContainers.Find(csMessage);
    if (Messages == nullptr)
        return 0;
    TBAutoLock Lock(Messages->GetBlockObject(), 0, "THWFctBlock::ListChangeMessages");
    for (auto It = Messages->GetCBegin(); It != Messages->GetCEnd(); ++It) {
        auto* Message = dynamic_cast<THWChangeMessage*>(*It);
        if (Message == nullptr)
            continue;
        const uint32_t Version = Message->GetID();
        if (Version <= From || Version > To || Message->GetPropValue<uint32_t>(u"Action") != Action)
            continue;
        if (List != nullptr)
            List->push_back(TListObject(Version, Message->GetPropText(u"Message", nullptr, u""),
                                        Message->GetPropValue<uint32_t>(u"Severity")));
        ++Count;
    }
    return Count;
}

THWDBObjectVector* THWFctBlock::GetContainer(uint32_t ID) {
    const size_t Slot = FContainers.SlotOf(ID);
    return Slot < csCount ? FContainers.Get(Slot, this) : nullptr;
}

THWDBObjectVector* THWFctBlock::FindContainer(uint32_t ID) const noexcept {
    const size_t Slot = FContainers.SlotOf(ID);
    return Slot < csCount ? FContainers.Find(Slot) : nullptr;
}

THWRelations* THWFctBlock::GetAutoConnects() {
    return static_cast<THWRelations*>(Container(csAutoConnect));
}
THWRelations* THWFctBlock::GetKeyValues() {
    return static_cast<THWRelations*>(Container(csKeyValue));
}

THWResource* THWFctBlock::AddResourceRecord(uint32_t Container) {
    THWDBObjectVector* Vector = GetContainer(Container);
    if (Vector == nullptr)
        return nullptr;
    const uint32_t BlockID = GetID();
    // The block id has eight bits in a resource id; a larger one wraps and is reported.
    if (BlockID >= 0xFF)
        VAQLog(LogWarning, u"HWInfo: function block id %u does not fit the resource ids of %s", BlockID,
               FName.GetText());
    const uint32_t Next = Vector->GetHighestUniqueID(1, 0xFF0000FF);
    auto* Resource = dynamic_cast<THWResource*>(Vector->Add(InvalidIndex));
    if (Resource != nullptr)
        Resource->SetID(((BlockID + 1) << 24) | Next, sidNotify);
    return Resource;
}

void THWFctBlock::SetConstValue(const UnicodeString& Name, int32_t Value) {
    const UnicodeString Upper = Name.UpperCase();
    THWResource* Const = FindConst(Upper);
    if (Const == nullptr) {
        Const = AddResourceRecord(hfcConsts);
        if (Const == nullptr)
            return;
        Const->SetPropValue(u"Name", Upper);
    }
    Const->SetPropValue(u"Value", Value);
    NoteHWDefinitionsChanged();
}

void THWFctBlock::SetResourceValue(const UnicodeString& Name, int32_t Value) {
    THWResource* Resource = AddResourceRecord(hfcResource);
    if (Resource == nullptr)
        return;
    Resource->SetPropValue(u"Name", Name.UpperCase());
    Resource->SetPropValue(u"Value", Value);
    NoteHWDefinitionsChanged();
}

} // namespace Hwinfo_ns
