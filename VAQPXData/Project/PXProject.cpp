// The project root: construction with its children, properties and new project id, the stream of its values and
// children, its queries and its tree.
#include "VAQPXData/Project/PXProject.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The five global-data properties that the project lists as its own.
constexpr const char16_t* GlobalDataProperties[] = {u"multicast_enable", u"multicast_addr", u"cloud_enable",
                                                    u"cloud_addr", u"cloud_interval"};

// Property names the root streams in its "Values" block, in order.
constexpr const char16_t* StreamedProperties[] = {u"Title", u"ProjectID", u"LastEditor", u"LastChange", u"UserNote"};

// Filter option bits that leave the diary out (the reference export sets 0x400).
constexpr uint32_t NoHistoryFlags = 0x400 | 0x1000;
constexpr int32_t LogicMonitorID = 12;

ttyp TextType(const char16_t* Default, int32_t MaxLength, int32_t Flags, ICharFilter* Filter) {
    return ttyp(&ClassID_TBVarString2,
                TVAQVarParam(TVAQPropertyData(std::u16string_view(Default)), TVAQPropertyData(MaxLength),
                             TVAQPropertyData(Flags), TVAQPropertyData(static_cast<void*>(Filter))));
}

} // namespace

// ---- device vectors

TBaseDevices::TBaseDevices(IBlockObject* Parent, uint32_t ID, const char16_t* ElementName)
    : TPXDeviceVec(&ClassID_TBaseDevice, Parent, ID, ElementName, 0) {}

IBlockObject* TBaseDevices::InsertElem(uint32_t Index, IBlockObject* Element, bool SetParent) {
    if (Element != nullptr && GetIndexOf(Element) >= 0) {
        if (SetParent)
            Element->SetParent(this);
        return Element;
    }
    return TPXDeviceVec::InsertElem(Index, Element, SetParent);
}

// ---- construction

TPXProject::TPXProject(IBlockObject* Parent, uint32_t ID, IPXProjectManager* Owner)
    : TPXObject(Parent, ID, false, 2),
      FUndo(this),
      FRecorder(&FUndo),
      FKeys(&ClassID_TKey, this, 0, u"Vector", 0),
      FAllDevices(this, 256, u"AllDevices"),
      FBaseDevices(this, 5, u"BaseDev"),
      FThirdPartyDevices(&ClassID_TThirdPartyDevice, this, 10, u"ThirdPartyDev"),
      FQL6100Devices(&ClassID_TUnsupportedDevice, this, 6, u"QL6100Dummy"),
      FKHDevices(&ClassID_TUnsupportedDevice, this, 8, u"KHDummy"),
      FStageBoxDevices(&ClassID_TThirdPartyDevice, this, 9, u"KHDummy"),
      FNetDevices(&ClassID_TNetDevice, this, 13, u"NetDevice"),
      FLocationNames(&ClassID_TLocationName, this, 16, u"LocationName", 0x80),
      FCloneDevices(&ClassID_TCloneDevice, this, 17, u"CloneDevice"),
      FOldLocationNames(this, 14, u"LocationName"),
      FAfterLoadProcs(std::make_unique<std::map<uint32_t, std::deque<TALProcInfo>>>()),
      FOwner(Owner) {
    RefreshProject();
    FGlobalIDProvider = std::make_unique<TGlobalIDProvider>(this);
    FAllocProvider = std::make_unique<TAllocProvider>(this, 0, 0);
    FHistory = new TPXHistory(this, 11);
    FDocuData = new TDocuData(this, &FUndo, 15);
    FLogicMonitor = new TPXLogicMonitor(this, 12);
    FGlobalData = new TGlobalData(this, 2);
    FExtraData = new TExtraData(this, 7);
    FGeneralData = new TGeneralData(this, 0);
    FCloneFinalizer = std::make_unique<TCloneDeviceFinalizer>(this);

    SetClassInfo(&ClassID_TPXProject);
    DeclareProperties();
    if (TPXXMLDefinedFactory Factory = GetXMLDefinedFactory()) {
        FXMLDefined.reset(Factory(this));
        if (FXMLDefined != nullptr)
            FXMLDefined->SetXMLClass(u"PROJECT");
    }
    SetElemName(u"PROJECT");
    SetStateBit3();
    FBaseDevices.SetStateBit3();

    FGlobalData->InitAfterLoad();
    if (IPXHWDBPort* Port = GetHWDBPort())
        FGlobalData->SetHWInfoVersion(Port->GetNewestVersion());
    SetNoIDCheck(false);
    SetPropValue(u"Title", UnicodeString(u"New Project"));
    SetPropValue(u"ProjectID", DrawProjectID());
    FFlags |= FlagRecordSave;
    AddHistoryMessage(u"Created a new project", true);
}

TPXProject::~TPXProject() {
    FTearingDown = true;
    // The list of all devices only names the devices of the other lists: it lets go of them while they all live, so
    // that no entry outlives its device whatever order the lists go in.
    for (uint32_t Index = FAllDevices.Size(); Index-- > 0;)
        if (IBlockObject* Device = FAllDevices.GetByIndex(Index);
            Device == nullptr || Device->GetParent() != static_cast<IBlockObject*>(&FAllDevices))
            FAllDevices.Remove(Index);
    // The audio ids that go with the tree below must not tell a root that is half gone.
    for (IRegisteredValue* Value : FAudioIDs)
        if (auto* ID = dynamic_cast<TAudioID*>(Value))
            ID->ForgetProject();
    for (TVAQPropertyRef& Ref : FGlobalRefs)
        DeleteDynaProp(Ref);
    FGlobalRefs.clear();
    FAllocProvider.reset();
    FGlobalIDProvider.reset();
    FXMLDefined.reset();
    delete FDocuData;
    delete FLogicMonitor;
    delete FGlobalData;
    FGlobalData = nullptr;
    delete FExtraData;
    delete FGeneralData;
    delete FHistory;
    FAfterLoadProcs.reset();
    FCloneFinalizer.reset();
    FUndo.DeleteHistory();
    // The elements of the device lists and locations go before the registers they are entered in.
    FLocationNames.DeleteAll();
    FOldLocationNames.DeleteAll();
}

void TPXProject::EnterProjectKey(IBlockObject* Key) {
    if (Key != nullptr)
        FKeys.InsertElem(InvalidIndex, Key, false);
}

void TPXProject::LeaveProjectKey(IBlockObject* Key) {
    for (uint32_t Index = FKeys.Size(); Index > 0; --Index)
        if (FKeys.GetByIndex(Index - 1) == Key) {
            FKeys.Remove(Index - 1);
            return;
        }
}

IVAQClass* TPXProject::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Project = new TPXProject(Parent, 2, nullptr);
    ClassInfo = Project->GetClassInfo();
    return static_cast<TPXObject*>(Project);
}

void TPXProject::DeclareProperties() {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Title", TextType(u"New Project", 36, 108, nullptr)),
        PropHeld(u"ProjectID", TextType(u"", 4, 8, CharFilterFWCompliant),
                 tacc(PropEvent<&TPXProject::ProjectIDBeforeChange>(this),
                      PropEvent<&TPXProject::ProjectIDAfterChange>(this))),
        PropHeld(u"LastEditor", TextType(u"", 30, 8, nullptr)),
        PropHeld(u"LastChange", ttypUInt32),
        PropHeld(u"UserNote", TextType(u"", 4096, 16, nullptr)),
        PropFunc<&TPXProject::GetVAQMode>(u"VAQMode", this, ttypBool),
        PropBits<0, 1>(u"Ready_10_3", FOptions, ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    for (const char16_t* Name : GlobalDataProperties) {
        TVAQPropertyRef Ref = FGlobalData->FindProperty(Name, false);
        if (Ref.IsValid() && InsertProperty(pgFixed, Ref))
            FGlobalRefs.push_back(Ref);
    }
}

bool TPXProject::GetVAQMode(TVAQPropertyData& Value) {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    Value = TVAQPropertyData(App != nullptr && App->GetVAQMode() > 0);
    return true;
}

UnicodeString TPXProject::DrawProjectID() {
    static std::mutex Mutex;
    static std::mt19937 Engine{std::random_device{}()};
    std::uniform_int_distribution<int> Letter('A', 'Y');
    std::u16string ID(4, u'A');
    std::lock_guard Lock(Mutex);
    for (char16_t& C : ID)
        C = static_cast<char16_t>(Letter(Engine));
    return UnicodeString(std::move(ID));
}

// ---- labels

TBBaseStringIntf* TPXProject::TitleObject() {
    if (!HasProperty(u"Title", false))
        return nullptr;
    IVAQClass* Value = GetPropValue<IVAQClass*>(u"Title");
    return Value != nullptr ? dynamic_cast<TBBaseStringIntf*>(Value) : nullptr;
}

const TBBaseStringIntf* TPXProject::GetLabelObjectConst() {
    if (TBBaseStringIntf* Title = TitleObject())
        return Title;
    return TPXObject::GetLabelObjectConst();
}

TBBaseStringIntf* TPXProject::GetLabelObject() {
    if (TBBaseStringIntf* Title = TitleObject())
        return Title;
    return TPXObject::GetLabelObject();
}

UnicodeString TPXProject::GetDefaultLabel() {
    return Platform::Format(u"%s %s", GetTypeTag(), GetPropText(u"ProjectID", nullptr, u""));
}

UnicodeString TPXProject::GetName() {
    TBBaseStringIntf* Title = TitleObject();
    return Title != nullptr ? Title->GetText() : UnicodeString();
}

// ---- stream

int16_t TPXProject::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        for (const char16_t* Name : StreamedProperties) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && PropertyIO != nullptr && PropertyIO->DoIOProperty(Ref.Get()) >= bfrFirstError)
                return;
        }
        Sub->DoIO(u"POptions", FOptions);
        UpdateProperties();
    });
    const uint32_t Flags = Filter->GetFlags();
    if ((Flags & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        auto Child = [Filter](const char16_t* Name, IBlockObject* Object) {
            IBlockObject* Target = Object;
            if (Filter->GetResult() < bfrFirstError)
                Filter->DoIONamedBO(Name, Target, 0);
        };
        Child(u"GlobalData", FGlobalData);
        Child(u"&QL6100Devs", &FQL6100Devices);
        Child(u"ExtraData", FExtraData);
        Child(u"&KHDevs", &FKHDevices);
        Child(u"&StageBoxDevs", &FStageBoxDevices);
        if ((Flags & NoHistoryFlags) == 0)
            Child(u"History", FHistory);
        if (!Reading || Filter->PeekNextBlockID() == LogicMonitorID)
            Child(u"LogicMonitor", FLogicMonitor);
        Child(u"&ThirdPartyDevs", &FThirdPartyDevices);
        Child(u"&NetDevices", &FNetDevices);
        Child(u"&OldLocationNames", &FOldLocationNames);
        Child(u"DocuData", FDocuData);
        Child(u"&LocationNames", &FLocationNames);
        Child(u"&CloneDevs", &FCloneDevices);
    }
    if (Reading && Filter->GetResult() < bfrFirstError && Filter->IsFileVersionLess(LocationNamesConversionKey))
        AddAfterLoadProc(LocationNamesConversionKey, TALProc::Bind<&TPXProject::ConvertLocationNames>(this), plsFixing);
    return Filter->GetResult();
}

// ---- after-load procedures

std::deque<TALProcInfo> TPXProject::GetAfterLoadProcs(uint32_t Key) {
    Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::GetAfterLoadProcs");
    FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
    auto It = FAfterLoadProcs->find(Key);
    return It != FAfterLoadProcs->end() ? It->second : std::deque<TALProcInfo>();
}

size_t TPXProject::CountAfterLoadProcs() {
    Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::CountAfterLoadProcs");
    FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
    size_t Count = 0;
    for (const auto& [Key, Procs] : *FAfterLoadProcs)
        Count += Procs.size();
    return Count;
}

// ---- diary

void TPXProject::AddHistoryMessage(const UnicodeString& Message, bool Hidden) {
    // One undo step of its own, so that the entry can be undone.
    FUndo.BeginEdit();
    TPXUndoRecorder(&FUndo).RecordChange(FHistory, u"Add history message", UnicodeString(), UnicodeString());
    if (THistoryItem* Item = FHistory->AddEntry()) {
        Item->SetPropValue(u"Hidden", static_cast<uint8_t>(Hidden ? 1 : 0));
        Item->SetPropValue(u"PXVersion", PXProgramVersion());
        Item->SetPropValue(u"Message", Message);
    }
    FUndo.EndEdit(u"Add history message");
}

// ---- queries

IObjectTagManager* TPXProject::GetTagManager() {
    return FDocuData != nullptr ? FDocuData->GetTagManager() : nullptr;
}

void TPXProject::GetGlobalContainers(IBlockObject*& First, IBlockObject*& Second) {
    First = FGlobalData;
    Second = FGeneralData;
}

TValueRegister* TPXProject::GetValueRegister(uint32_t Kind) {
    switch (Kind) {
    case 1:
        return &FLogicIDs;
    case 2:
        return &FAudioIDs;
    case 3:
        return &FPotIDs;
    case 4:
        return &FStreamNames;
    default:
        return nullptr;
    }
}

IBaseDevice* TPXProject::GetDeviceByID(uint32_t ID) {
    IBlockObject* Found = FAllDevices.GetByIDFast(ID);
    return Found != nullptr ? dynamic_cast<IBaseDevice*>(Found) : nullptr;
}

IPXObject* TPXProject::GetProjectObject(uint32_t Reference) {
    // The reference is the record {u8 device id, u16 object id} in 32 bits: the device id in the low
    // byte, the object id in the high half (the byte between them is padding).
    const uint32_t DeviceID = Reference & 0xFF;
    const uint32_t ObjectID = Reference >> 16;
    if (DeviceID == 0 || ObjectID == 0)
        return nullptr;
    IBaseDevice* Device = GetDeviceByID(DeviceID);
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    if (DeviceObject == nullptr)
        return nullptr;
    IBlockObject* Found = DeviceObject->GetChildByID(ObjectID);
    return Found != nullptr ? dynamic_cast<IPXObject*>(Found) : nullptr;
}

int32_t TPXProject::GetFreeLogicSenders() {
    int32_t Senders = 0;
    for (uint32_t Index = 0; Index < FAllDevices.Size(); ++Index) {
        auto* Device = dynamic_cast<IBaseDevice*>(FAllDevices.GetByIndex(Index));
        auto* Properties = dynamic_cast<IVAQPropertyManager*>(FAllDevices.GetByIndex(Index));
        if (Device == nullptr || Device->GetDeviceKind() != 7 || Properties == nullptr)
            continue;
        if (Properties->HasProperty(u"SendLogicControl") && Properties->GetPropValue<bool>(u"SendLogicControl"))
            ++Senders;
    }
    return GetConst(u"MAX_LOGIC_SENDERS", nullptr, 0, 0) - Senders;
}

UnicodeString TPXProject::GetProjectFileName() {
    return FOwner != nullptr ? FOwner->GetProjectFileName() : UnicodeString();
}

void TPXProject::HWInfoDataSetChanged(uint32_t NewID) {
    IGlobalData* Global = GetGlobalDataIntf();
    IPXDataHWInfo* Record = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
    if (Record == nullptr)
        return;
    if (Record->SetProjectHWInfoVersion(NewID) && FOwner != nullptr)
        FOwner->MarkModified();
    UpdateGlobalIDProviders();
}

IVAQResultInfos* TPXProject::GetResultInfos() noexcept {
    return FExtraData != nullptr ? FExtraData->GetResultInfos() : nullptr;
}

TVAQResultInfos* TPXProject::GetResultInfoList() {
    return FExtraData != nullptr ? &FExtraData->ResultInfos() : nullptr;
}

void TPXProject::ImportGlobalData(TPXProject* Other, int32_t Mode) {
    if (Other != nullptr && Other->FGlobalData != nullptr)
        FGlobalData->ImportGlobalLogics(Other->FGlobalData, Mode);
}

void TPXProject::RecordUndoStep(IBlockObject* Object, const char16_t* Caption) {
    if (Object != nullptr)
        FRecorder.RecordChange(Object, Caption, UnicodeString(), UnicodeString());
}

bool TPXProject::RunLabelPass(const char16_t* Name) {
    TBlockFilterAutoLabel Pass(bfsWriting);
    return Pass.Write(Name != nullptr ? Name : u"Project", this) < bfrFirstError;
}

int32_t TPXProject::GetDeviceFileKind(IPXObject* Device) {
    auto* AsDevice = Device != nullptr ? dynamic_cast<IBaseDevice*>(Device) : nullptr;
    return AsDevice != nullptr && AsDevice->GetDeviceKind() == 7 ? 23 : 0;
}

// ---- tree

uint32_t TPXProject::GetTreeChildCount() {
    return FBaseDevices.Size() + FNetDevices.Size() + FQL6100Devices.Size() + FKHDevices.Size() +
           FThirdPartyDevices.Size() + FCloneDevices.Size() + 2;
}

IBlockObject* TPXProject::GetTreeChild(uint32_t Index) {
    if (Index == 0)
        return FGeneralData;
    if (Index == 1)
        return FGlobalData;
    Index -= 2;
    for (TPXObjectVec* Vector :
         {static_cast<TPXObjectVec*>(&FBaseDevices), static_cast<TPXObjectVec*>(&FNetDevices),
          static_cast<TPXObjectVec*>(&FQL6100Devices), static_cast<TPXObjectVec*>(&FKHDevices),
          static_cast<TPXObjectVec*>(&FThirdPartyDevices), static_cast<TPXObjectVec*>(&FCloneDevices)}) {
        const uint32_t Count = Vector->Size();
        if (Index < Count)
            return Vector->GetByIndex(Index);
        Index -= Count;
    }
    return nullptr;
}

// ---- XML-defined part's owner

Bo_ns::IVAQXMLDefinitionProvider* TPXProject::GetXMLClassRegistry() {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetXMLClassRegistry() : nullptr;
}

bool TPXProject::EvaluateCondition(const UnicodeString& Condition) {
    if (Condition.empty())
        return true;
    IPXHWDBPort* Port = GetHWDBPort();
    int32_t Value = 0;
    return Port != nullptr && Port->Evaluate(Condition, this, Value) && Value == 1;
}

} // namespace Pxd_ns
