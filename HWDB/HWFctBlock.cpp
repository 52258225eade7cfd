// THWFctBlock: containers, streaming, constants, resources by name and change messages.
#include "HWDB/HWFctBlock.h"

#include "HWDB/HWChangeMessage.h"
#include "HWDB/HWChannel.h"
#include "HWDB/HWDisplay.h"
#include "HWDB/HWRelations.h"
#include "HWDB/HWResource.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {
constexpr uint32_t LogWarning = 0x2003;
} // namespace

THWFctBlock::THWFctBlock(IBlockObject* Parent) : THWInfo(Parent), FName(nullptr) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"altdescription", ttypText4096),
        PropHeld(u"altname", ttypText4096),
    };
    AddProperties(Props);
    FResources = new THWDBObjectVector(&THWResource::ClassID, this, hfcResource, u"Resource");
    FRules = new THWDBObjectVector(&THWResource::ClassID, this, hfcRules, u"Rules");
    FConsts = new THWDBObjectVector(&THWResource::ClassID, this, hfcConsts, u"Consts");
    FInterfaces = new THWDBObjectVector(&THWInterfaceClassID, this, hfcInterface, u"Interface");
    FSubParts = new THWDBObjectVector(&THWPartCombiClassID, this, hfcSubPart, u"SubPart");
    FComponents = new THWDBObjectVector(&THWPartCombiClassID, this, hfcComponent, u"Component");
    FRelatedParts = new THWDBObjectVector(&THWPartCombiClassID, this, hfcRelatedPart, u"RelatedPart");
    FSignals = new THWDBObjectVector(&THWSignalClassID, this, hfcSignal, u"Signal");
    FLogics = new THWDBObjectVector(&THWLogicClassID, this, hfcLogic, u"Logic");
    FEncoders = new THWDBObjectVector(&THWEncoder::ClassID, this, hfcEncoderInfo, u"EncoderInfo");
    FDisplays = new THWDBObjectVector(&THWDisplay::ClassID, this, hfcDisplayInfo, u"DisplayInfo");
    FKeys = new THWDBObjectVector(&THWKeyInfoClassID, this, hfcKeyInfo, u"KeyInfo");
    FAutoConnects = new THWRelations(this, hfcAutoConnect, u"AutoConnect");
    FKeyValues = new THWRelations(this, hfcKeyValue, u"KeyValue");
    FRoutings = new THWDBObjectVector(&THWRoutingClassID, this, hfcRoutingTable, u"RoutingTable");
    FMessages = new THWDBObjectVector(&THWChangeMessage::ClassID, this, hfcMessage, u"Message");
}

THWFctBlock::~THWFctBlock() {
    delete FMessages;
    delete FRoutings;
    delete FKeyValues;
    delete FAutoConnects;
    delete FKeys;
    delete FDisplays;
    delete FEncoders;
    delete FLogics;
    delete FSignals;
    delete FRelatedParts;
    delete FComponents;
    delete FSubParts;
    delete FInterfaces;
    delete FConsts;
    delete FRules;
    delete FResources;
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
    const struct {
        const char16_t* Name;
        IBlockObject* Container;
    } Containers[] = {
        {u"&SubParts", FSubParts},       {u"&KeyInfos", FKeys},          {u"&DisplayInfos", FDisplays},
        {u"&EncoderInfos", FEncoders},   {u"&AutoConnects", FAutoConnects}, {u"&Components", FComponents},
        {u"&Interfaces", FInterfaces},   {u"&Resources", FResources},    {u"&Rules", FRules},
        {u"&Consts", FConsts},           {u"&Signals", FSignals},        {u"&Logics", FLogics},
        {u"&KeyValues", FKeyValues},     {u"&RelatedParts", FRelatedParts}, {u"&Routings", FRoutings},
        {u"&Messages", FMessages},
    };
    for (const auto& Entry : Containers) {
        if ((Filter->GetFlags() & bffValuesOnly) != 0)
            continue;
        IBlockObject* Container = Entry.Container;
        Filter->DoIONamedBO(Entry.Name, Container, static_cast<int32_t>(Entry.Container->GetID()));
    }
    return Filter->GetResult();
}

THWResource* THWFctBlock::FindConst(const UnicodeString& Name) {
    TBAutoLock Lock(FConsts->GetBlockObject(), 0, "THWFctBlock::FindConst");
    for (auto It = FConsts->GetCBegin(); It != FConsts->GetCEnd(); ++It) {
        auto* Const = dynamic_cast<THWResource*>(*It);
        if (Const != nullptr && Const->GetPropText(u"Name", nullptr, u"") == Name)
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

void THWFctBlock::SortMessages() { FMessages->Sort(1); }

IHWInfo* THWFctBlock::GetSubPart(int32_t ID) { return FSubParts->GetRecord(static_cast<uint32_t>(ID)); }
IHWInfo* THWFctBlock::GetComponent(int32_t ID) { return FComponents->GetRecord(static_cast<uint32_t>(ID)); }

int32_t THWFctBlock::ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) {
    int32_t Count = 0;
    TBAutoLock Lock(FMessages->GetBlockObject(), 0, "THWFctBlock::ListChangeMessages");
    for (auto It = FMessages->GetCBegin(); It != FMessages->GetCEnd(); ++It) {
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
    switch (ID) {
    case hfcSubPart: return FSubParts;
    case hfcKeyInfo: return FKeys;
    case hfcDisplayInfo: return FDisplays;
    case hfcEncoderInfo: return FEncoders;
    case hfcAutoConnect: return FAutoConnects;
    case hfcComponent: return FComponents;
    case hfcInterface: return FInterfaces;
    case hfcResource: return FResources;
    case hfcRules: return FRules;
    case hfcConsts: return FConsts;
    case hfcSignal: return FSignals;
    case hfcLogic: return FLogics;
    case hfcKeyValue: return FKeyValues;
    case hfcRelatedPart: return FRelatedParts;
    case hfcRoutingTable: return FRoutings;
    case hfcMessage: return FMessages;
    default: return nullptr;
    }
}

THWResource* THWFctBlock::AddResourceRecord(uint32_t Container) {
    THWDBObjectVector* Vector = GetContainer(Container);
    if (Vector == nullptr)
        return nullptr;
    const uint32_t BlockID = GetID();
    // The block id has eight bits in a resource id; a larger one wraps and is reported.
    if (BlockID >= 0xFF)
        VAQLog(LogWarning, u"HWInfo: function block id %u does not fit the resource ids of %s", BlockID, FName.GetText());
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
}

void THWFctBlock::SetResourceValue(const UnicodeString& Name, int32_t Value) {
    THWResource* Resource = AddResourceRecord(hfcResource);
    if (Resource == nullptr)
        return;
    Resource->SetPropValue(u"Name", Name.UpperCase());
    Resource->SetPropValue(u"Value", Value);
}

} // namespace Hwinfo_ns
