// The GPIO ports of a unit.
#include "VAQPXData/IO/IOLogic.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Streams the named property of the object when it has it.
void StreamPropertyIfAny(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

constexpr uint8_t GPIProviderKind = 2;

} // namespace

// ---- common base

TIOLogic::TIOLogic(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetElemName(u"IOLOGIC");
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&TIOLogic::GetLabelValue>(u"Label", this, ttypText127),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

bool TIOLogic::GetLabelValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetOwnLabel().GetText());
    return true;
}

TIOUnit* TIOLogic::GetOwnerUnit() {
    IBlockObject* List = GetParent();
    return List != nullptr ? dynamic_cast<TIOUnit*>(List->GetParent()) : nullptr;
}

Hwinfo_ns::IHWInfo* TIOLogic::GetHWLogicInfo() {
    TIOUnit* Unit = GetOwnerUnit();
    if (Unit == nullptr)
        return nullptr;
    int32_t Direction = -1;
    int32_t Position = -1;
    IBlockObject* List = GetParent();
    if (List == Unit->GetGPIs()) {
        Direction = 0;
        Position = Unit->GetGPIs()->GetIndexOf(this);
    } else if (List == Unit->GetGPOs()) {
        Direction = 1;
        Position = Unit->GetGPOs()->GetIndexOf(this);
    }
    if (Position < 0)
        return nullptr;
    Hwinfo_ns::IHWInfo* Part = Unit->GetPartInfo();
    if (Part == nullptr)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Logics(nullptr, u"IOL_LOGICS_L");
    Queries.ListLogics(Part, Unit->GetModeBits(), &Logics);
    int32_t Running = 0;
    for (const TListObject& Entry : Logics) {
        auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
        if (Props == nullptr || Props->GetPropValue<int32_t>(u"Direction") != Direction)
            continue;
        if (Running++ == Position)
            return Record;
    }
    return nullptr;
}

UnicodeString TIOLogic::GetName(bool Long) {
    const UnicodeString Label = GetLabel();
    TIOUnit* Unit = Long ? GetOwnerUnit() : nullptr;
    return Unit != nullptr ? UnicodeString(Unit->GetName(true) + u"." + Label) : Label;
}

UnicodeString TIOLogic::GetLabelText(bool Long) {
    Hwinfo_ns::IHWInfo* Record = GetHWLogicInfo();
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    const UnicodeString Label = Props != nullptr ? Props->GetPropText(u"Label", nullptr, u"") : UnicodeString();
    TIOUnit* Unit = Long ? GetOwnerUnit() : nullptr;
    return Unit != nullptr ? UnicodeString(Unit->GetName(true) + u"." + Label) : Label;
}

// ---- input

TInputLogic::TInputLogic(IBlockObject* Parent) : TIOLogic(Parent) {
    SetClassInfo(&ClassID_TInputLogic);
    // The provider allocates and registers the input's one logic address at once.
    if (const TVAQClassID* ProviderID = FindPXClassID("TLogicProviderID");
        ProviderID != nullptr && GetClassBroker()->IsRegistered(ProviderID)) {
        TVAQClassInfo* Info = nullptr;
        FProviderObject = GetClassBroker()->Create(ProviderID, this, Info, 0);
        FProvider = dynamic_cast<ILogicProviderID*>(FProviderObject);
        if (FProvider != nullptr)
            FProvider->AllocateOwnBlock(GPIProviderKind, 1, true);
    }
    if (FProviderObject != nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropBits<0, 1>(u"PullUp", FOptions, ttypBits1),
            PropObject(u"GPIProviderID", FProviderObject, tacc(tamDirect, tamNone)),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
    } else {
        TVAQPropertyInfoTypesEx Props[] = {
            PropBits<0, 1>(u"PullUp", FOptions, ttypBits1),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
}

TInputLogic::~TInputLogic() {
    // The provider releases the input's logic address as it goes.
    FProvider = nullptr;
    delete FProviderObject;
    FProviderObject = nullptr;
}

IVAQClass* TInputLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TInputLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TInputLogic::DoIOObject(TBlockFilter* Filter) {
    Vaqinfo_ns::TVAQFI Trace(u"TInputLogic::DoIOObject");
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        StreamPropertyIfAny(*this, Sub, u"GPIProviderID");
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Sub->DoIO(u"Options", FOptions);
        if (Sub->GetState() == bfsReading)
            UpdateProperties();
    });
}

void TInputLogic::NotifyGPIReferences() {
    if (FProvider != nullptr)
        FProvider->NotifyReferences();
}

// ---- output

TOutputLogic::TOutputLogic(IBlockObject* Parent) : TIOLogic(Parent) {
    SetClassInfo(&ClassID_TOutputLogic);
    // "Options" and "SendTrap" are both the stored word: the property and the stream never differ.
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Source",
                 ttyp(UnicodeString(u"PX5_LOGICID"), this,
                      TVAQVarParam(TVAQPropertyData(int32_t{4}), TVAQPropertyData(UnicodeString(u"Source"))))),
        PropMember(u"Options", FOptions, ttypUInt32),
        PropBits<0, 1>(u"SendTrap", FOptions, ttypBits1),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TOutputLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TOutputLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TOutputLogic::DoIOObject(TBlockFilter* Filter) {
    Vaqinfo_ns::TVAQFI Trace(u"TOutputLogic::DoIOObject");
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        StreamPropertyIfAny(*this, Sub, u"Source");
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Sub->DoIO(u"Options", FOptions);
        if (Sub->GetState() == bfsReading)
            UpdateProperties();
    });
}

bool TOutputLogic::ListSearchProps(TObjectsList& List) {
    List.push_back(TListObject(u"Source"));
    return true;
}

} // namespace Pxd_ns
