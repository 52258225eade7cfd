// TPotControl: construction, the stream with the pot's description, and copies.
#include "VAQPXData/Logic/PotControl.h"

#include "Platform/Threads.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"

#include <memory>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t PotControlLogicRegister = 1;
constexpr int32_t PotControlPotRegister = 3;
constexpr uint32_t PotControlConditionFlags = 0x02;

constexpr const char16_t* PotControlStreamed[] = {u"Label",      u"LogicID",     u"PotID",    u"BlendTime",
                                                  u"BlendMode",  u"TargetLevel", u"LogicID2", u"BlendTime2",
                                                  u"BlendMode2", u"TargetLevel2"};

ttyp PotControlConditionType(TPXObject* Owner) {
    return ttyp(UnicodeString(u"PX5_LOGICID"), Owner,
                TVAQVarParam(TVAQPropertyData(PotControlLogicRegister),
                             TVAQPropertyData(UnicodeString(u"Start Condition")),
                             TVAQPropertyData(PotControlConditionFlags)));
}

// The blend mode is of its named data type when that is registered, else a plain number.
ttyp PotControlBlendModeType(TPXObject* Owner) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_POT_BLENDMODE")) != nullptr)
        return ttyp(UnicodeString(u"PX5_POT_BLENDMODE"), Owner, static_cast<IVAQPropertyManager*>(Owner));
    return ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255});
}

TPotID* PotIDOf(TPXObject& Object, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!Object.GetPropData(Name, Value) || Value.GetKind() != pdkObject)
        return nullptr;
    return dynamic_cast<TPotID*>(Value.AsObject());
}

} // namespace

TPotControl::TPotControl(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"TPotControl", false, ClassKeyElemNameFlag) {
    SetClassInfo(FindPXClassID("TPotControl"));
    SetElemName(u"PC");
    const ttyp Time(dtkUInt16, uint16_t{50}, uint16_t{0}, uint16_t{65535});
    const ttyp Level(dtkInt8, int8_t{0}, -128, 127);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"LogicID", PotControlConditionType(this)),
        PropHeld(u"PotID", ttyp(UnicodeString(u"PX5_POT_BLENDABLE"), this,
                                TVAQVarParam(TVAQPropertyData(PotControlPotRegister),
                                             TVAQPropertyData(UnicodeString(u"Control"))))),
        PropHeld(u"BlendTime", Time, taccReadWrite, PresTenthSeconds()),
        PropHeld(u"BlendMode", PotControlBlendModeType(this)),
        PropHeld(u"TargetLevel", Level),
        PropHeld(u"LogicID2", PotControlConditionType(this)),
        PropHeld(u"BlendTime2", Time, taccReadWrite, PresTenthSeconds()),
        PropHeld(u"BlendMode2", PotControlBlendModeType(this)),
        PropHeld(u"TargetLevel2", Level),
    };
    AddProperties(Props);
    for (bool Second : {false, true})
        if (TLogicID* Condition = GetStartCondition(Second))
            Condition->SetName(u"Start Condition");
}

IVAQClass* TPotControl::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPotControl(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TLogicID* TPotControl::GetStartCondition(bool Second) {
    return TLogicID::GetLogicIDProperty(this, Second ? u"LogicID2" : u"LogicID");
}

TPotID* TPotControl::GetPot() {
    return PotIDOf(*this, u"PotID");
}

bool TPotControl::WritesStream(TBlockFilter* Filter) {
    if (Filter == nullptr || Filter->GetState() != bfsWriting)
        return false;
    switch (Filter->GetFilterType()) {
    case 2: // binary
    case 3: // big binary
    case 4: // binary32
    case 6: // XML
    case 7: // JSON
        return true;
    default:
        return false;
    }
}

int16_t TPotControl::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        for (const char16_t* Name : PotControlStreamed) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
    });
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    if (Filter->GetState() == bfsReading) {
        // The description is the device's; what a stream holds of it is never read back.
        if (Filter->PeekNextBlockID() == static_cast<int32_t>(ExtPotInfoID))
            Filter->SkipBlock(static_cast<int32_t>(ExtPotInfoID), false);
        return Filter->GetResult();
    }
    // Made for a written stream only, and only on the main thread: the passes over the project
    // (some of them jobs) would otherwise make and drop project objects that join its registers.
    const TExtPotInfoCreator Creator = GetExtPotInfoCreator();
    if (Creator == nullptr || !WritesStream(Filter) || (Filter->GetFlags() & bffValuesOnly) != 0 ||
        !Platform::IsMainThread())
        return Filter->GetResult();
    std::unique_ptr<IBlockObject> Description(Creator(this, ExtPotInfoID, GetPot()));
    if (Description != nullptr) {
        IBlockObject* Child = Description.get();
        Filter->DoIONamedBO(u"&EPI", Child, 0);
    }
    return Filter->GetResult();
}

int32_t TPotControl::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TPotControl*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    for (bool Second : {false, true}) {
        TLogicID* Mine = GetStartCondition(Second);
        TLogicID* Theirs = Other->GetStartCondition(Second);
        if (Mine != nullptr && Theirs != nullptr)
            Mine->SetValue(Theirs->GetValue());
    }
    if (TPotID* Mine = GetPot(); Mine != nullptr)
        if (TPotID* Theirs = Other->GetPot(); Theirs != nullptr)
            Mine->SetValue(Theirs->GetValue());
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    for (const char16_t* Name :
         {u"BlendTime", u"TargetLevel", u"BlendMode", u"BlendTime2", u"TargetLevel2", u"BlendMode2"}) {
        TVAQPropertyData Value;
        if (Other->GetPropData(Name, Value))
            SetPropData(Name, Value);
    }
    UpdateProperties();
    return 1;
}

} // namespace Pxd_ns
