// TBaseDevice: construction with its members and properties, kind and model text, naming, the device stream and
// device file, deletion and destruction.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <exception>
#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::atomic<int64_t> DeviceCountOfProcess{0};

constexpr uint32_t MsgNameInUse = 0xA1020046;
constexpr uint32_t MsgAskRenameStreams = 0x61020047;
constexpr int AnswerYesOfDevice = 6;
// The device's own option word of the stream-providing objects of its I/O configuration.
constexpr uint32_t DeviceFileStreamState = 3;
constexpr uint16_t DeviceFileFilterMode = 6;

// A property of a named data type, or a plain word while the type is not registered.
TVAQPropertyInfoTypesEx HeldOfNamedType(TPXObject* Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return PropHeld(Name, ttyp(UnicodeString(TypeName), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropHeld(Name, ttypUInt32);
}

IPXProject* ProjectOfParent(IBlockObject* Parent) {
    for (IBlockObject* Up = Parent; Up != nullptr; Up = Up->GetParent())
        if (auto* Project = dynamic_cast<IPXProject*>(Up))
            return Project;
    return nullptr;
}

TValueRegister* LogicRegisterOf(IPXProject* Project) {
    return ProjectValueRegister(Project, 1);
}

} // namespace

// ---- construction

TBaseDevice::TBaseDevice(IBlockObject* Parent)
    : TAllocProvider(Parent, 0, 2082),
      FConsoleNets(this, ConsoleNetsID),
      FAPIDRegister(this),
      FName(this, 16, u"Device", 8, CharFilterHostName),
      FProjectID(this, 4, u"", 8, nullptr),
      FEncBusNames(this, EncBusNamesID, u"EncBusName"),
      FDSPChannels(this, DSPChannelsID, u"DSPChannel"),
      FVirtualMixers(FindPXClassID("TVirtualMixer"), this, VirtualMixersID, u"VMixer", 0),
      FMixerSnapshots(FindPXClassID("TMixerSnapshot"), this, MixerSnapshotsID, u"MXSnap", 128),
      FSnapshotChannels(FindPXClassID("TMixerSnapshotChannel"), this, SnapshotChannelsID, u"SnapshotChannel", 128),
      FSnapshotPositions(FindPXClassID("TSnapshotPosition"), this, SnapshotPositionsID, u"SnapshotChannelPos", 0),
      FVirtualKeys(FindPXClassID("TVirtualKeysCarrier"), this, VirtualKeysID, u"VIRTUALKEY", 0),
      FIOUnits(FindPXClassID("TIOUnit"), this, IOUnitsID, u"IOUnit", 0),
      FThirdPartyUnits(FindPXClassID("TThirdPartyUnit"), this, ThirdPartyUnitsID, u"ThirdPartyUnit", 0),
      FFaderEncoders(FindPXClassID("TFaderEncoder"), this, FaderEncodersID, u"FaderEncoder", 0),
      FOverrideValues(FindPXClassID("TOverrideValue"), this, OverrideValuesID, u"OverrideValue", 0) {
    ++DeviceCountOfProcess;
    // A part whose construction throws (a member's class among them) leaves no half-made device: what
    // was made is released in the destructor's order, before the members it is entered in go, and the
    // exception passes on.
    try {
        Construct(ProjectOfParent(Parent));
    } catch (...) {
        ReleaseParts();
        --DeviceCountOfProcess;
        throw;
    }
}

void TBaseDevice::Construct(IPXProject* Project) {
    // The two root ranges of the device's audio address space (inputs, outputs).
    for (uint32_t Root = 0; Root < 2; ++Root) {
        TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
        auto* Provider = new TAudioIDProvider(this, &Info, TAudioIDProvider::FirstRootID + Root);
        (Root == 0 ? FFirstProvider : FSecondProvider) = Provider;
    }
    TValueRegister* Logics = LogicRegisterOf(Project);
    static constexpr const char16_t* LogicNames[4] = {u"Prepare With Fader Logic", u"ESAM2 Off Logic", u"MasterA Logic",
                                                      u"MasterA Logic"};
    for (uint32_t I = 0; I < 4; ++I)
        FLogicIDs[I] = new TLogicID(this, Logics, LogicNames[I]);
    FDSPFrame = MakeMember("TDSPFrame", DSPFrameID);
    FItemIDProvider = new TItemIDProvider(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr,
                                          FindNamedIDScheme(u"Device"), nullptr);
    if (const auto* Def = GetClassBroker()->FindClassByName(UnicodeString(u"HWI_HWFITTER")))
        (void)Def; // the fitter's record is referenced once fitting is built
    SetClassInfo(FindPXClassID("TBaseDevice"));
    DeclareProperties();
    FOptions = 0;
    FOptions2 = 0;
    FLoadCounter = 0;
    FLoadOptions = 0;
    SetElemName(u"BaseDev");
    SetStateBit3();
    FKeyCarrierCollector = new TKeyCarrierCollector(this, &FVirtualKeys, 0);
    CreateConsoleChildren();
    if (Project != nullptr && Project->AsIR() != nullptr)
        FItemIDProvider->Register();
    FTreeState = 0;
    // Every device of a project is in its list of all devices from its construction on, whether it was added or
    // read from a file (the destructor takes it out again).
    if (Project != nullptr)
        if (IBOBaseVector* All = Project->GetAllDeviceList();
            All != nullptr && dynamic_cast<IBlockObject*>(All) != GetParent() && All->GetIndexOf(this) < 0)
            All->InsertElem(InvalidIndex, static_cast<TPXObject*>(this), false);
}

IVAQClass* TBaseDevice::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TBaseDevice(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int64_t TBaseDevice::GetDeviceCount() noexcept {
    return DeviceCountOfProcess.load();
}

void TBaseDevice::DeclareProperties() {
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Name", &FName,
                   tacc(tamDirect, tamDirect, PropEvent<&TBaseDevice::NameBeforeChange>(this),
                        PropEvent<&TBaseDevice::NameAfterChange>(this))),
        PropObject(u"ProjectID", &FProjectID),
        PropMember(u"LastChange", FLastChange, ttypUInt32,
                   tacc(tamDirect, tamDirect, PropEvent<&TBaseDevice::LastChangeStamped>(this))),
        PropBits<0, 3>(u"LegacyWizMode", FOptions, ttypUInt8),
        PropBits<3, 2>(u"LegacyWizType", FOptions, ttypUInt8),
        PropBits<5, 2>(u"ConsoleType", FOptions, ttypUInt8),
        PropBits<7, 1>(u"LLRRSingleChannelMode", FOptions, ttypUInt8),
        PropBits<0, 1>(u"SendLogicControl", FOptions2, ttypUInt8,
                       tacc(tamDirect, tamDirect, PropEvent<&TBaseDevice::SendLogicControlBeforeChange>(this))),
        PropBits<1, 1>(u"XDRedundancy", FOptions2, ttypUInt8),
        PropBits<2, 1>(u"TFTAutoAssignment", FOptions2, ttypUInt8),
        PropBits<16, 8>(u"InputMeterTimeAttack", FOptions2, ttypUInt8),
        PropBits<24, 8>(u"InputMeterTimeRelease", FOptions2, ttypUInt8),
        PropBits<7, 1>(u"Crossfade", FLoadOptions, ttypUInt8),
        PropMember(u"LevelDigt", FLevelDigt, ttyp(dtkInt8, int8_t{0}, -128, 127),
                   tacc(tamDirect, tamDirect, {}, PropEvent<&TBaseDevice::LevelDigtChanged>(this))),
        PropMember(u"LevelAnlg", FLevelAnlg, ttyp(dtkInt8, int8_t{0}, -128, 127),
                   tacc(tamDirect, tamDirect, {}, PropEvent<&TBaseDevice::LevelAnlgChanged>(this))),
        PropMember(u"LevelR128", FLevelR128, ttyp(dtkInt8, int8_t{0}, -128, 127),
                   tacc(tamDirect, tamDirect, {}, PropEvent<&TBaseDevice::LevelR128Changed>(this))),
        PropObject(u"PrepWithFaderLogicID", FLogicIDs[0]),
        PropObject(u"ESAM2OffLogicID", FLogicIDs[1]),
        PropObject(u"MasterALogicID", FLogicIDs[2]),
        PropObject(u"MasterBLogicID", FLogicIDs[3]),
        HeldOfNamedType(this, u"SerialProtoType", u"PX5_SERIAL_PROTOCOL"),
        HeldOfNamedType(this, u"DraftDevice", u"PX5_DEVICES_DRAFT"),
        PropBits<0, 8>(u"WizMode", FWizardOptions, ttypUInt8),
        PropBits<8, 8>(u"WizType", FWizardOptions, ttypUInt8),
        PropBits<16, 8>(u"WizardsConfigVersion", FWizardOptions, ttypUInt8),
        HeldOfNamedType(this, u"LogoID", u"PX5_RES_PICTURE"),
        PropFunc<&TBaseDevice::GetControllerTypeValue>(u"ControllerType", this, ttypUInt32),
        PropMember(u"ForceLoadCounter", FLoadCounter, ttypUInt8),
    };
    static_assert(std::size(Props) == 28);
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

bool TBaseDevice::GetControllerTypeValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetControllerType());
    return true;
}

IBlockObject* TBaseDevice::MakeMember(const char* ClassName, uint32_t ID) {
    const TVAQClassID* ClassID = FindPXClassID(ClassName);
    if (ClassID == nullptr || !GetClassBroker()->IsRegistered(ClassID)) {
        Vaqinfo_ns::InfoFormatter().Print(0x2006, u"TBaseDevice: class %s not registered, member left out",
                                          UnicodeString::FromUtf8(ClassName));
        return nullptr;
    }
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(ClassID, this, Info);
    auto* Object = Made != nullptr ? dynamic_cast<IBlockObject*>(Made) : nullptr;
    if (Object == nullptr) {
        delete Made;
        return nullptr;
    }
    Object->SetID(ID, sidQuiet);
    return Object;
}

void TBaseDevice::DeleteMember(IBlockObject*& Member) {
    IBlockObject* Gone = Member;
    Member = nullptr;
    if (Gone != nullptr)
        delete dynamic_cast<IVAQClass*>(Gone);
}

void TBaseDevice::CreateConsoleChildren() {
    if (GetDeviceKind() != 7)
        return;
    FIOConfig = MakeMember("TIOConfig", IOConfigID);
    FLogic = MakeMember("TLogic", LogicID);
    FAudio = MakeMember("TAudio", AudioID);
    FFittingProcessor = MakeMember("TFittingProcessor", FittingProcessorID);
    FTFTScheme = MakeMember("TTFTScheme", TFTSchemeID);
    DeleteKeyCarrierCollector();
    FKeyCarrierCollector = new TKeyCarrierCollector(this, &FVirtualKeys, 0);
    FWebConfig = MakeMember("TWebConfig", WebConfigID);
}

void TBaseDevice::DeleteKeyCarrierCollector() {
    delete std::exchange(FKeyCarrierCollector, nullptr);
}

IKeyCarrierCollector* TBaseDevice::GetKeyCarrierCollector() {
    return FKeyCarrierCollector;
}

void TBaseDevice::DeleteConsoleMembers() {
    DeleteMember(FLogic);
    DeleteMember(FAudio);
    DeleteMember(FFittingProcessor);
    DeleteMember(FTFTScheme);
    DeleteMember(FIOConfig);
    DeleteMember(FWebConfig);
}

TBaseDevice::~TBaseDevice() {
    ReleaseParts();
}

void TBaseDevice::ReleaseParts() {
    Vaqinfo_ns::TFunctionProf Prof(u"~TBaseDevice::TBaseDevice");
    FDestroying = true;
    // A talkback system hosted here keeps no ids in a device that goes: once the device has left the project's
    // list, its members give theirs back.
    ITalkbackSystem* Hosted = GetHostedTalkbackSystem();
    if (IPXProject* Project = GetProject())
        if (IBOBaseVector* All = Project->GetAllDeviceList()) {
            // Every entry goes: the list must not name a device that is gone.
            for (int32_t Index = All->GetIndexOf(this); Index >= 0; Index = All->GetIndexOf(this))
                All->Remove(static_cast<uint32_t>(Index));
        }
    if (Hosted != nullptr)
        Hosted->Reinit();
    Prof.AddMark(u"Remove from AllDevs");
    DelFitter();
    Prof.AddMark(u"DelFitter");
    // The mixers go before the lists they show: their redirectors point into the audio section and the consoles.
    FVirtualMixers.DeleteAll();
    Prof.AddMark(u"DelVMixers");
    DeleteMember(FLogic);
    Prof.AddMark(u"DelLogic");
    DeleteMember(FAudio);
    Prof.AddMark(u"DelAudio");
    DeleteMember(FFittingProcessor);
    Prof.AddMark(u"DelFitProc");
    DeleteMember(FTFTScheme);
    Prof.AddMark(u"DelTFTs");
    DeleteKeyCarrierCollector();
    Prof.AddMark(u"DelVKs");
    DeleteMember(FIOConfig);
    Prof.AddMark(u"DelIOCOnfig");
    Prof.AddMark(u"DelWCH");
    Prof.AddMark(u"DELWGC");
    DeleteMember(FWebConfig);
    if (FWizardsHelper != nullptr)
        std::exchange(FWizardsHelper, nullptr)->Release();
    if (FWizardData != nullptr)
        std::exchange(FWizardData, nullptr)->Release();
    // The units and the rest of the children go before the register and the providers they use.
    FIOUnits.DeleteAll();
    FThirdPartyUnits.DeleteAll();
    FUnitRegister.clear();
    DeleteMember(FDSPFrame);
    if (FItemIDProvider != nullptr)
        FItemIDProvider->Unregister();
    delete FItemIDProvider;
    FItemIDProvider = nullptr;
    for (TLogicID*& ID : FLogicIDs) {
        delete ID;
        ID = nullptr;
    }
    delete FSecondProvider;
    delete FFirstProvider;
    FSecondProvider = FFirstProvider = nullptr;
}

// ---- identity

int32_t TBaseDevice::GetDeviceKind() {
    IBlockObject* Holder = GetParent();
    if (Holder == nullptr)
        return 0;
    switch (Holder->GetID()) {
    case 6:
    case 8:
        return 11;
    case 10:
        return 6;
    case 13:
        return 7;
    case 17:
        return 12;
    default:
        return 0;
    }
}

UnicodeString TBaseDevice::GetTypeName() {
    switch (GetDeviceKind()) {
    case 6:
        return u"Third Party Device";
    case 11:
        return u"Unsupported Device";
    case 7: {
        const UnicodeString Model = GetModelName();
        return Model == u"Series 74" ? Model : UnicodeString(u"74/" + Model);
    }
    case 12: {
        // The draft device named by the clone's settings; the base device keeps none.
        const UnicodeString DraftName = GetCloneDraftName();
        return DraftName.empty() ? UnicodeString(u"Clone") : DraftName + u" - Clone";
    }
    default:
        return Platform::Format(u"%d", 0);
    }
}

UnicodeString TBaseDevice::GetModelName() {
    const uint8_t WizMode = static_cast<uint8_t>(FWizardOptions);
    if (WizMode == 1)
        return u"NA2";
    if (WizMode == 3)
        return u"NB2";
    const uint32_t Type = GetControllerType();
    if (Type >= 8574 && Type <= 8603)
        return u"KA";
    if (Type >= 2933 && Type <= 2953)
        return u"KB";
    if (Type >= 2993 && Type <= 2995)
        return u"KC";
    if (Type >= 2063 && Type <= 2073)
        return u"KB3";
    if (Type == 2003)
        return u"KC3";
    return u"Series 74";
}

UnicodeString TBaseDevice::GetName() {
    return FName.GetText();
}

const TBBaseStringIntf* TBaseDevice::GetLabelObjectConst() {
    return &FName;
}

TBBaseStringIntf* TBaseDevice::GetLabelObject() {
    return &FName;
}

uint32_t TBaseDevice::GetLastChange() {
    return FLastChange;
}

uint32_t TBaseDevice::GetTreeChildCount() {
    return FVirtualMixers.Size() + 4;
}

IBlockObject* TBaseDevice::GetTreeChild(uint32_t Index) {
    const uint32_t Mixers = FVirtualMixers.Size();
    if (Index == 0)
        return FDSPFrame;
    if (Index <= Mixers)
        return FVirtualMixers.GetByIndex(Index - 1);
    if (Index == Mixers + 1)
        return FAudio;
    if (Index == Mixers + 2)
        return FLogic;
    if (Index == Mixers + 3)
        return FTFTScheme;
    return nullptr;
}

uint32_t TBaseDevice::CountUnits() {
    return CountChildUnits();
}

IItemIDProvider* TBaseDevice::GetItemIDProvider() {
    return FItemIDProvider;
}

bool TBaseDevice::SetWizType(uint8_t Type) noexcept {
    const uint32_t Old = FWizardOptions;
    FWizardOptions = (FWizardOptions & ~0xFF00u) | (uint32_t{Type} << 8);
    return Old != FWizardOptions;
}

void TBaseDevice::SetWizardsConfigVersion(uint8_t Version) noexcept {
    FWizardOptions = (FWizardOptions & ~0xFF0000u) | (uint32_t{Version} << 16);
}

bool TBaseDevice::SetEventHandler(uint32_t Code, uint32_t Data) noexcept {
    const bool Changed = Code != FEventCode || Data != FEventData;
    FEventCode = Code;
    FEventData = Data;
    return Changed;
}

IAudioIDProvider* TBaseDevice::GetDeviceAudioIDProvider(int32_t Index) {
    return Index == 1 ? static_cast<IAudioIDProvider*>(FSecondProvider) : FFirstProvider;
}

IAudio* TBaseDevice::GetDeviceAudio() {
    return FAudio != nullptr ? dynamic_cast<IAudio*>(FAudio) : nullptr;
}

IVirtualMixer* TBaseDevice::GetVirtualMixer(uint8_t Number) {
    IBlockObject* Mixer = FVirtualMixers.GetByIDFast(Number);
    return Mixer != nullptr ? dynamic_cast<IVirtualMixer*>(Mixer) : nullptr;
}

bool TBaseDevice::LookupOverride(uint32_t KeyCrc, int32_t& Value) {
    // One look-up under the container's lock; an empty list answers at once.
    IBlockObject* Found = FOverrideValues.GetByIDFast(KeyCrc);
    if (Found == nullptr)
        return false;
    auto* Override = dynamic_cast<TOverrideValue*>(Found);
    if (Override == nullptr) {
        // An element of another class answers through its property.
        auto* Properties = dynamic_cast<IVAQPropertyManager*>(Found);
        if (Properties == nullptr)
            return false;
        Value = Properties->GetPropValue<int32_t>(u"Value");
        return true;
    }
    // Overrides whose labels differ only in case share the key: the first in the list holds.
    if (Override->SharesKey())
        for (uint32_t Index = 0; Index < FOverrideValues.Size(); ++Index)
            if (IBlockObject* Element = FOverrideValues.GetByIndex(Index); Element->GetID() == KeyCrc) {
                if (auto* First = dynamic_cast<TOverrideValue*>(Element)) {
                    Override = First;
                    break;
                }
            }
    Value = Override->GetValue();
    return true;
}

// ---- life

void TBaseDevice::InitNewDevice() {
    if (IPXProject* Project = GetProject())
        if (IPXObject* Root = Project->AsPXO())
            SetPropValue(u"ProjectID", Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u""));
    SetPropValue(u"Name", Platform::Format(u"Device_%d", static_cast<int32_t>(GetID()) - 63));
    FFittingState = 0;
}

bool TBaseDevice::IsDeviceNameUnique(const UnicodeString& Name) {
    IPXProject* Project = GetProject();
    IBOBaseVector* All = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    if (All == nullptr)
        return true;
    for (uint32_t Index = 0, Count = All->Size(); Index < Count; ++Index) {
        IBlockObject* Element = All->GetByIndex(Index);
        auto* Other = Element != nullptr ? dynamic_cast<TBaseDevice*>(Element) : nullptr;
        if (Other == nullptr || Other == this)
            continue;
        // Ordinal comparison of the UTF-16 texts; an empty name never clashes.
        const UnicodeString OtherName = Other->FName.GetText();
        if (!OtherName.empty() && OtherName == Name)
            return false;
    }
    return true;
}

void TBaseDevice::NameBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    auto& Target = const_cast<TVAQPropertyData&>(NewValue);
    UnicodeString Text = NewValue.AsString();
    if (ICharFilter* Filter = FName.GetFilter()) {
        std::u16string Clean(Text.c_str(), Text.size());
        if (!Filter->IsValidText(Clean, cfmAll) && Filter->ReplaceInvalid(Clean, u'_')) {
            Text = UnicodeString(Clean);
            Target = TVAQPropertyData(std::u16string_view(Clean));
        }
    }
    if (!IsDeviceNameUnique(Text)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNameInUse, u"O");
        Target.Assign(OldValue, true);
        return;
    }
    auto* Lists = FIOConfig != nullptr ? dynamic_cast<IDeviceObjectLists*>(FIOConfig) : nullptr;
    if (Lists == nullptr)
        return;
    std::vector<IPXObject*> Streams;
    Lists->ListObjects(SelAES67Streams, Streams);
    const UnicodeString OldText = OldValue.AsString();
    if (Streams.empty() || OldText.empty() || OldText == Text)
        return;
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgAskRenameStreams, u"YN") != AnswerYesOfDevice)
        Target.Assign(OldValue, true);
}

void TBaseDevice::NameAfterChange(IVAQProperty*, const TVAQPropertyData& OldValue, const TVAQPropertyData& NewValue,
                                  int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IPXProject* Project = GetProject())
        Project->RenameStreamNames(OldValue.AsString(), NewValue.AsString(), 1);
}

void TBaseDevice::CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    TAllocProvider::CopyFrom(Source, Version);
    auto* From = Source != nullptr ? dynamic_cast<TBaseDevice*>(Source) : nullptr;
    if (From != nullptr)
        FName.SetText(Platform::Format(u"%s (copy)", From->FName.GetText()));
}

int16_t TBaseDevice::DoIOObject(TBlockFilter* Filter) {
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    for (const char16_t* Name : {u"Name", u"ProjectID"}) {
        TVAQPropertyRef Ref = FindProperty(Name, false);
        if (Ref.IsValid() && PropertyIO != nullptr && PropertyIO->DoIOProperty(Ref.Get()) >= bfrFirstError)
            return Filter->GetResult();
    }
    if ((Filter->GetFlags() & NoTimeFlags) == 0) {
        TVAQPropertyRef Ref = FindProperty(u"LastChange", false);
        if (Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    } else {
        uint32_t NoTime = NoTimeValue;
        Filter->DoIO(u"NO_TIME", NoTime);
    }
    return Filter->GetResult();
}

bool TBaseDevice::WriteDeviceStream(Platform::TStream* Stream, uint32_t Flags, int32_t A, int32_t B, bool Rewrite) {
    if (Stream == nullptr)
        return false;
    IPXProject* Project = GetProject();
    const int32_t Kind = Project != nullptr ? Project->GetDeviceFileKind(this) : 0;
    bool Fitted = Project == nullptr || Project->RunLabelPass(u"Project");
    if (Fitted)
        if (auto* Processor =
                FFittingProcessor != nullptr ? dynamic_cast<IFittingProcessor*>(FFittingProcessor) : nullptr)
            Fitted = Processor->UpdateFitting();
    if (!Fitted) {
        Vaqinfo_ns::ShowStatusText(u"DSP Fitting failed");
        Vaqinfo_ns::InfoFormatter().Print(LogCode, u"DSP Fitting failed.");
        Stream->SetSize(0);
        return false;
    }
    bool Written = false;
    if (UpdateSignalRouting()) {
        const uint8_t OldCounter = FLoadCounter;
        if (Rewrite)
            ++FLoadCounter;
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        TBigBinaryFilter Filter(Stream, DeviceFileFilterMode, &Version);
        IBlockObject* Global = Project != nullptr && Project->GetGlobalData() != nullptr
                                   ? Project->GetGlobalData()->AsBlockObject()
                                   : nullptr;
        int16_t Result = bfrOK;
        if (Global != nullptr)
            Result = Filter.Write(Vaqutil_ns::Vaqfiletypes[1], Global);
        if (Result < bfrFirstError) {
            const int32_t Tag = Kind >= 0 && Kind < Vaqutil_ns::kFileKindCount ? Kind : 0;
            Result = Filter.Write(Vaqutil_ns::Vaqfiletypes[Tag], this);
        }
        Written = Result == 0;
        // A device file that was not written leaves the counter as it was.
        if (!Written)
            FLoadCounter = OldCounter;
    }
    if (!Written)
        Stream->SetSize(0);
    (void)Flags, (void)A, (void)B;
    return Written;
}

void TBaseDevice::BeforeDelete() {
    Vaqinfo_ns::TFunctionProf Prof(u"TBaseDevice::BeforeDelete");
    if (IPXProject* Project = GetProject())
        if (IExtraData* Extra = Project->GetProjectExtraData()) {
            TUID UID(nullptr, 0, this);
            Extra->RemoveUIDEntries(UID);
        }
    Prof.AddMark(u"DelWCH");
    // Every later step runs even when one throws; the first exception passes on afterwards.
    std::exception_ptr First;
    auto Step = [&First](auto&& Run) {
        try {
            Run();
        } catch (...) {
            if (!First)
                First = std::current_exception();
        }
    };
    Step([this] { DelUnits(); });
    Prof.AddMark(u"DelUnits()");
    Step([this] { TAllocProvider::BeforeDelete(); });
    Prof.AddMark(u"TBlockObject::BeforeDelete()");
    Step([this] {
        if (FItemIDProvider != nullptr)
            FItemIDProvider->Unregister();
    });
    Prof.AddMark(u"IDProvider.RemoveFromConfig()");
    Step([this] { DelFitter(); });
    Prof.AddMark(u"DelFitter()");
    --DeviceCountOfProcess;
    if (First)
        std::rethrow_exception(First);
}

} // namespace Pxd_ns
