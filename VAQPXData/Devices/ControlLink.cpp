// TControlLink and TControlLinkCondition: properties, streams, the carry-over of an old condition's address, display
// names and copies.
#include "VAQPXData/Devices/ControlLink.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Devices/LogicIDProperty.h"
#include "VAQPXData/Ids/LogicID.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t ControlLinkBlockFlags = 2;

// A host name or dotted IPv4 address, checked by the process's host-or-address filter.
ttyp ControlLinkHostType() {
    return ttyp(&ClassID_TBVarString2,
                TVAQVarParam(TVAQPropertyData(std::u16string_view(u"")),
                             TVAQPropertyData(int32_t{TBVarString2::DefaultMaxLength}), TVAQPropertyData(int32_t{0}),
                             TVAQPropertyData(static_cast<void*>(static_cast<ICharFilter*>(CharFilterHostOrIP4)))));
}

UnicodeString DottedAddress(uint32_t Address) {
    return Platform::Format(u"%d.%d.%d.%d", static_cast<int>(Address >> 24), static_cast<int>(Address >> 16 & 0xFF),
                            static_cast<int>(Address >> 8 & 0xFF), static_cast<int>(Address & 0xFF));
}

// Every property of the object inside "Values".
void ControlLinkStreamValues(TPXObject& Object, TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [&Object](TBlockFilter* Sub) {
        if (Sub->GetPropertyIO() != nullptr)
            Sub->DoIOPropertyManager(&Object);
    });
}

} // namespace

// ---- condition

TControlLinkCondition::TControlLinkCondition(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, ControlLinkBlockFlags) {
    if (const TVAQClassID* ID = FindPXClassID("TControlLinkCondition"))
        SetClassInfo(ID);
    TVAQPropertyInfoTypesEx Props[] = {
        LogicIDReferenceProp(*this, u"Trigger"),
        PropMember(u"RemoteAddress", FRemoteAddress, ttypUInt32, taccReadWrite, PresIPAddressEdit()),
        PropMember(u"RemoteModuleID", FRemoteModuleID, ttypUInt16),
        PropHeld(u"RemoteHost", ControlLinkHostType()),
    };
    AddProperties(Props);
    SetElemName(u"CTLC");
}

TControlLinkCondition::~TControlLinkCondition() = default;

IVAQClass* TControlLinkCondition::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TControlLinkCondition(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TControlLinkCondition::DoIOObject(TBlockFilter* Filter) {
    ControlLinkStreamValues(*this, Filter);
    // A stream without a data version (an object copy) is never old.
    if (Filter->GetState() == bfsReading && Filter->IsFileVersionLess(RemoteHostDataVersion)) {
        UpdateProperties();
        SetPropValue(u"RemoteHost", DottedAddress(FRemoteAddress));
    }
    return Filter->GetResult();
}

UnicodeString TControlLinkCondition::GetDisplayName() {
    // The condition's parent is the link's list of conditions, whose parent is the link.
    IBlockObject* List = GetParent();
    IBlockObject* LinkObject = List != nullptr ? List->GetParent() : nullptr;
    auto* Link = LinkObject != nullptr ? dynamic_cast<TControlLink*>(LinkObject) : nullptr;
    UnicodeString Name = Link != nullptr ? Link->GetDisplayName() : UnicodeString();
    return Name + u"." + GetPropText(u"RemoteIP", nullptr, u"");
}

int32_t TControlLinkCondition::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TControlLinkCondition*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    SetPropValue(u"RemoteHost", Other->GetPropText(u"RemoteHost", nullptr, u""));
    TLogicID* Trigger = TLogicID::GetLogicIDProperty(this, u"Trigger");
    TLogicID* OtherTrigger = TLogicID::GetLogicIDProperty(Other, u"Trigger");
    if (Trigger != nullptr && OtherTrigger != nullptr)
        Trigger->SetValue(OtherTrigger->GetValue());
    else
        SetPropValue(u"Trigger", Other->GetPropValue<uint32_t>(u"Trigger"));
    SetPropValue(u"RemoteModuleID", Other->GetPropValue<int32_t>(u"RemoteModuleID"));
    return 1;
}

// ---- link

TControlLink::TControlLink(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, ControlLinkBlockFlags),
      FConditions(FindPXClassID("TControlLinkCondition"), this, ConditionsChildID, u"ControlLinkCondition", 0) {
    if (const TVAQClassID* ID = FindPXClassID("TControlLink"))
        SetClassInfo(ID);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropMember(u"LocalModuleID", FLocalModuleID, ttypUInt16),
    };
    AddProperties(Props);
    SetElemName(u"CTL");
}

TControlLink::~TControlLink() = default;

IVAQClass* TControlLink::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TControlLink(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TControlLink::DoIOObject(TBlockFilter* Filter) {
    ControlLinkStreamValues(*this, Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = &FConditions;
        Filter->DoIONamedBO(u"&Conditions", Child, static_cast<int32_t>(ConditionsChildID));
    }
    return Filter->GetResult();
}

int32_t TControlLink::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TControlLink*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    SetPropValue(u"LocalModuleID", Other->GetPropValue<int32_t>(u"LocalModuleID"));
    const uint32_t Count = Other->FConditions.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* From = dynamic_cast<TControlLinkCondition*>(Other->FConditions.GetByIndex(Index));
        auto* To = dynamic_cast<TControlLinkCondition*>(FConditions.Add(InvalidIndex));
        if (From != nullptr && To != nullptr)
            To->CopyPropertiesFrom(From);
    }
    return 1;
}

} // namespace Pxd_ns
