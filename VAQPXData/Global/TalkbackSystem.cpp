// The talkback system: its properties and stream, the change of the matrix device, re-attaching after a read, the key
// colours and the import of another project's talkback.
#include "VAQPXData/Global/TalkbackSystem.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/TalkbackMatrix.h"
#include "VAQPXData/Global/TalkbackMember.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <optional>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MsgNoLogicAddresses = 0x21020025;
constexpr uint32_t MsgReduceMembers = 0x6102002f;
constexpr int AnswerOK = 1;
constexpr uint32_t TraceLog = 0x2005;
constexpr uint32_t RangeLog = 0x2001;
constexpr int32_t DeviceKindNeverMatrix = 4;
constexpr const char16_t* MaxSizeKey = u"RESOURCE.MAX_TALKBACK_SIZE";
constexpr const char16_t* MatrixDeviceName = u"MatrixDeviceID";
constexpr const char16_t* ColorIndexName = u"__color_idx";
constexpr const char16_t* FlashName = u"flash";
constexpr const char16_t* StreamedNames[] = {u"MatrixDeviceID", u"LimiterOn", u"IncomingIndicationTimeout",
                                             u"Threshold", u"Release"};

// The registered device type by name, else a plain number (before the types are registered).
TPropPart<ttyp> DeviceType(std::optional<ttyp>& Holder, IBlockObject* Context, IVAQPropertyManager* Source) {
    static const UnicodeString TypeName(u"PX5_DEVICES_TALKBACK_CAPABLE");
    if (GetClassBroker()->FindClassByName(TypeName) == nullptr)
        return TPropPart<ttyp>(ttypUInt32);
    Holder.emplace(TypeName, Context, Source);
    return TPropPart<ttyp>(*Holder);
}

} // namespace

TTalkbackSystem::TTalkbackSystem(IBlockObject* Parent, uint32_t ID)
    : TPXXMLObject(Parent, ID, u"TTalkbackSystem", false, 0) {
    SetClassInfo(&ClassID_TTalkbackSystem);
    SetElemName(u"TBS");
    FMatrix = std::make_unique<TTalkbackMatrix>(this, MatrixID);
    FKeyColors = std::make_unique<TPXXMLObject>(this, KeyColorsID, u"TBSystemKeyColors", false, 0);
    std::optional<ttyp> MatrixDeviceType;
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(MatrixDeviceName, DeviceType(MatrixDeviceType, this, this),
                 tacc(tamDirect, tamDirect, PropEvent<&TTalkbackSystem::MatrixDeviceBeforeChange>(this),
                      PropEvent<&TTalkbackSystem::MatrixDeviceAfterChange>(this))),
        PropBits<0, 1>(u"LimiterOn", FOptions, ttypUInt8),
        PropMember(u"IncomingIndicationTimeout", FIndicationTimeout, ttypUInt8),
        PropMember(u"Threshold", FThreshold, ttypInt8),
        PropMember(u"Release", FRelease, ttypInt8),
        PropObject(u"Colors", static_cast<TPXObject*>(FKeyColors.get())),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    // Registering stored the types' defaults; these are the system's own.
    FIndicationTimeout = DefaultIndicationTimeout;
    FRelease = DefaultRelease;
}

TTalkbackSystem::~TTalkbackSystem() {
    FMatrix.reset();
    FKeyColors.reset();
}

IVAQClass* TTalkbackSystem::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TTalkbackSystem(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

int16_t TTalkbackSystem::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    FReading = Reading;
    StreamValuesBlock(Filter, [this, Reading](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        for (const char16_t* Name : StreamedNames) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (!Ref.IsValid() || PropertyIO == nullptr)
                continue;
            // An older or shorter block ends early; what it lacks keeps its default.
            if (Reading)
                Sub->AllowBlockEnd();
            PropertyIO->DoIOProperty(Ref.Get());
            if (Sub->GetResult() == bfrListEnd)
                break;
        }
    });
    FReading = false;
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        if (Reading)
            Filter->AllowBlockEnd();
        IBlockObject* Colors = FKeyColors.get();
        Filter->DoIONamedBO(u"&KeyColors", Colors, static_cast<int32_t>(KeyColorsID));
        if (Filter->GetResult() < bfrFirstError) {
            if (Reading)
                Filter->AllowBlockEnd();
            IBlockObject* Matrix = FMatrix.get();
            Filter->DoIONamedBO(u"&Matrix", Matrix, static_cast<int32_t>(MatrixID));
        }
    }
    return Filter->GetResult();
}

bool TTalkbackSystem::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return true;
}

uint32_t TTalkbackSystem::GetMatrixDeviceNumber() {
    TVAQPropertyData Value;
    return GetPropData(MatrixDeviceName, Value) ? TalkbackValueNumber(Value) : 0;
}

IBaseDevice* TTalkbackSystem::GetMatrixDevice() {
    const uint32_t Number = GetMatrixDeviceNumber();
    IPXProject* Project = Number != 0 ? GetProject() : nullptr;
    IBaseDevice* Device = Project != nullptr ? Project->GetDeviceByID(Number) : nullptr;
    // A device that cannot host the matrix (a file may name one) hosts nothing.
    if (Device == nullptr || Device->GetDeviceKind() == DeviceKindNeverMatrix || !Device->AllowTalkbackMatrix())
        return nullptr;
    return Device;
}

ITalkbackMatrix* TTalkbackSystem::GetMatrix() {
    return FMatrix.get();
}

uint32_t TTalkbackSystem::GetMaxTalkbackSize() {
    const int32_t Limit = GetConst(MaxSizeKey, nullptr, static_cast<int32_t>(DefaultMaxTalkbackSize), 0);
    return Limit > 0 ? static_cast<uint32_t>(Limit) : 0;
}

uint32_t TTalkbackSystem::GetTalkbackMemberCount() {
    return FMatrix->GetMemberList().Size();
}

uint32_t TTalkbackSystem::GetTalkbackMemberID(uint32_t Index) {
    TTalkbackMember* Member = FMatrix->GetMember(Index);
    return Member != nullptr ? Member->GetNumber() : 0;
}

void TTalkbackSystem::UpdateMembers(bool Renew, IBaseDevice* Device) {
    for (uint32_t Index = 0, Count = FMatrix->GetMemberList().Size(); Index < Count; ++Index)
        if (TTalkbackMember* Member = FMatrix->GetMember(Index))
            Member->UpdateMemberIDs(Renew, Device);
}

void TTalkbackSystem::MatrixDeviceBeforeChange(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                               int32_t Event) {
    // The same device again changes nothing, so nothing may be given back either.
    if (Event != tevBeforeChange || FReading || TalkbackValueNumber(New) == TalkbackValueNumber(Old))
        return;
    const uint32_t Limit = GetMaxTalkbackSize();
    const uint32_t Count = FMatrix->GetMemberList().Size();
    const uint32_t Number = TalkbackValueNumber(New);
    IPXProject* Project = GetProject();
    if (IBaseDevice* Device = Number != 0 && Project != nullptr ? Project->GetDeviceByID(Number) : nullptr) {
        auto* Provider = dynamic_cast<IAllocProvider*>(Device);
        if (Provider == nullptr || !Provider->CanAllocLogicProviderIDs(1, 2 * Count)) {
            Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddresses, u"OC");
            const_cast<TVAQPropertyData&>(New).Assign(Old, true);
            return;
        }
    }
    if (Count > Limit) {
        if (Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgReduceMembers, u"OC", static_cast<int32_t>(Limit)) !=
            AnswerOK) {
            const_cast<TVAQPropertyData&>(New).Assign(Old, true);
            return;
        }
        // From the end, one by one: each deletion keeps the table, keys and mixers in step.
        FMatrix->GetMemberList().Resize(Limit);
    }
    UpdateMembers(true, nullptr);
}

void TTalkbackSystem::MatrixDeviceAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                              int32_t Event) {
    if (Event != tevAfterChange || FReading)
        return;
    UpdateMembers(true, GetMatrixDevice());
}

void TTalkbackSystem::Reinit() {
    TVAQPropertyData Value;
    if (GetPropData(MatrixDeviceName, Value))
        if (auto* Class = Value.AsObject())
            if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Class)) {
                // The reference read from the file enters the register's cache afresh.
                Reference->Notify(iccChanging);
                Reference->Notify(iccChanged);
            }
    IBaseDevice* Device = GetMatrixDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    VAQLog(TraceLog, u"%s : TBD = %s", u"TTalkbackSystem::Reinit",
           DeviceObject != nullptr ? DeviceObject->GetDisplayName() : UnicodeString(u"(NONE)"));
    if (GetMatrixDeviceNumber() != 0 && Device == nullptr)
        VAQLog(RangeLog, u"Talkback System: the matrix device %u does not exist or cannot host the matrix",
               GetMatrixDeviceNumber());
    FMatrix->MakeSquare();
    UpdateMembers(false, Device);
}

TColorRef* TTalkbackSystem::FindKeyColor(uint32_t Entry) {
    IVAQPropertyManager* Manager = FKeyColors->AsPropertyManager();
    if (Manager == nullptr || Entry == 0)
        return nullptr;
    TPropertyRefVector Properties;
    Manager->ListProperties(Properties, false);
    uint32_t Number = 0;
    for (const TVAQPropertyRef& Ref : Properties) {
        TVAQPropertyData Value;
        if (!Ref.IsValid() || !Ref.Get()->GetValue(Value))
            continue;
        auto* Color = Value.AsObject() != nullptr ? dynamic_cast<TColorRef*>(Value.AsObject()) : nullptr;
        if (Color != nullptr && ++Number == Entry)
            return Color;
    }
    return nullptr;
}

uint8_t TTalkbackSystem::GetKeyColor(uint32_t Entry) {
    TColorRef* Color = FindKeyColor(Entry);
    return Color != nullptr ? static_cast<uint8_t>(Color->GetColorID() | (Color->GetFlash() ? 0x80u : 0u)) : 0;
}

void TTalkbackSystem::SetKeyColor(uint32_t Entry, uint8_t Packed) {
    TColorRef* Color = FindKeyColor(Entry);
    if (Color == nullptr)
        return;
    Color->SetPropValue<uint32_t>(ColorIndexName, Packed & 0x7Fu);
    Color->SetPropValue<bool>(FlashName, (Packed >> 7) != 0);
}

void TTalkbackSystem::ImportTalkback(ITalkbackSystem* Other, UnicodeString& Report) {
    if (Other == nullptr || Other == this)
        return;
    FMatrix->ImportMatrix(Other->GetMatrix(), Report);
}

} // namespace Pxd_ns
