// Writes the wizard console's base configuration: imports the hardware definitions of a folder, builds the console
// of mode 1 through the project manager at the units and ports the definitions' wizard constants name, and saves the
// project as a base configuration with a fixed model clock, so the same definitions give the same bytes.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFctBlockKinds.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Plexor/PlexorPorts.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQUtil/VAQVersionData.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Pxd_ns;

// The value of a wizard constant of the definitions; 0 when they lack it (the caller refuses then).
int32_t Const(TBaseDevice&, const char16_t* Name) {
    const int32_t Value = TWizardData::WizardConstant(Name);
    if (Value == 0)
        std::fprintf(stderr, "the definitions lack the wizard constant %s\n", UnicodeString(Name).ToUtf8().c_str());
    return Value;
}

// The TFT element types the pages use.
constexpr uint16_t LabelElement = 1;
constexpr uint16_t ButtonElement = 2;
constexpr uint16_t MeterElement = 4;
constexpr uint16_t EncoderElement = 11;
constexpr uint16_t PictureElement = 27;
constexpr uint16_t ContainerElement = 28;

bool SetNumber(IPXObject* Object, const char16_t* Name, uint32_t Value) {
    return Object != nullptr &&
           Object->AsPropertyManager()->SetPropData(Name, Bo_ns::TVAQPropertyData(Value)) == Bo_ns::prTaken;
}

// A control of the element type at the id on the view.
TTFTControl* AddControl(ITFTView& View, uint16_t Type, uint32_t ID, int32_t Left) {
    auto* Control = dynamic_cast<TTFTControl*>(View.AddControl(Type, Platform::TRect{Left, 0, Left + 60, 40}, -1));
    if (Control == nullptr)
        return nullptr;
    Control->SetElemType(Type);
    Control->SetID(ID, Bo_ns::sidQuiet);
    return Control;
}

// A button whose key carries the label and one colour.
TTFTControl* AddButton(ITFTView& View, uint32_t ID, int32_t Left, const char16_t* Label) {
    TTFTControl* Button = AddControl(View, ButtonElement, ID, Left);
    IKey* Key = Button != nullptr ? Button->GetKey() : nullptr;
    if (Key == nullptr)
        return nullptr;
    Key->AddColor();
    Key->AsPXObject()->AsPropertyManager()->SetPropValue(u"Label", UnicodeString(Label));
    return Button;
}

// The console's TFT pages at the ids the definitions' lists name:
//   type 1 (central, full page): the on-air view 3 with its two buttons;
//   type 2 (central, quarter page): the main views 1 (state control, meter, state labels, logo) and 2 (meters),
//     which the central module's upper container shows;
//   type 4 (fader, quarter page): the fader strips 4 to 9, which the fader modules' upper containers show;
//   no container type (a master view, the only kind a unit's default view may name): the modules' own views, 10
//     of the central module and 11 and 12 of the fader modules, each the "DefaultView" of its module.
// The scheme's type 3 (fader, full page) is made with the others and holds no view here.
// The central and fader modules' views each hold a container at the upper-container id that shows its view by
// default; the central view carries the keys that switch the central module between the main views and the
// cue-split pot.
bool BuildViews(TBaseDevice& Device, TIOUnit* Central, TIOUnit* Fader1, TIOUnit* Fader2) {
    auto* Scheme = dynamic_cast<ITFTScheme*>(Device.GetTFTSchemeObject());
    if (Scheme == nullptr) {
        std::fprintf(stderr, "the device has no TFT scheme\n");
        return false;
    }
    struct TContainerType {
        uint8_t Size;
        uint8_t Intention;
        const char16_t* Label;
    };
    constexpr TContainerType ContainerTypes[] = {{0, 1, u"Central page"},
                                                 {11, 1, u"Central upper container"},
                                                 {0, 0, u"Fader module page"},
                                                 {11, 0, u"Fader strip"}};
    std::vector<uint32_t> TypeIDs;
    for (const TContainerType& Wanted : ContainerTypes) {
        ITFTContainerType* Type = Scheme->FindOrAddContainerType(Wanted.Size, Wanted.Intention, true);
        IPXObject* Object = Type != nullptr ? Type->GetObject() : nullptr;
        if (Object == nullptr) {
            std::fprintf(stderr, "the scheme's container types could not be made\n");
            return false;
        }
        Object->AsPropertyManager()->SetPropData(u"Label", Bo_ns::TVAQPropertyData(UnicodeString(Wanted.Label)));
        TypeIDs.push_back(Object->AsBlockObject()->GetID());
    }
    // A view of the scheme's container type at the index, or a master view (view type 255) for MasterView.
    constexpr size_t MasterView = ~size_t{0};
    auto AddView = [&](uint32_t ID, size_t Type, const char16_t* Label) -> ITFTView* {
        ITFTView* View = Scheme->AddView();
        IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
        if (Object == nullptr)
            return nullptr;
        Object->AsBlockObject()->SetID(ID, Bo_ns::sidQuiet);
        Object->AsEditObject()->SetLabel(UnicodeString(Label));
        const uint8_t ViewType = Type == MasterView ? uint8_t{255} : uint8_t(TypeIDs[Type]);
        Bo_ns::TVAQPropertyData Stored;
        return Object->AsPropertyManager()->SetPropData(u"viewtype", Bo_ns::TVAQPropertyData(ViewType)) ==
                           Bo_ns::prTaken &&
                       Object->AsPropertyManager()->GetPropData(u"viewtype", Stored) && Stored.AsUInt32() == ViewType
                   ? View
                   : nullptr;
    };
    bool Made = true;
    ITFTView* Main = AddView(1, 1, u"State");
    ITFTView* Meters = AddView(2, 1, u"Meters");
    Made = Main != nullptr && Meters != nullptr;
    // The elements the definitions name carry ids no other element of the device has: an element's unique name
    // is its element number below the device.
    Made = Made && AddControl(*Main, LabelElement, 1, 0) && AddControl(*Main, MeterElement, 2, 60);
    TTFTControl* Running = Made ? AddControl(*Main, LabelElement, 41, 120) : nullptr;
    TTFTControl* Redundant = Made ? AddControl(*Main, LabelElement, 42, 180) : nullptr;
    // The logo element shows the project's stored file 1.
    TTFTControl* Logo = Made ? AddControl(*Main, PictureElement, 43, 240) : nullptr;
    Made = Made && Logo != nullptr && SetNumber(Logo, u"Image", 1);
    Made = Running != nullptr && Redundant != nullptr && Logo != nullptr && AddControl(*Meters, LabelElement, 1, 0) &&
           AddControl(*Meters, MeterElement, 2, 60);
    ITFTView* OnAir = AddView(3, 0, u"On air");
    Made = Made && OnAir != nullptr && AddButton(*OnAir, 1, 0, u"ON AIR") && AddButton(*OnAir, 2, 60, u"OFF AIR");
    for (uint32_t Strip = 4; Made && Strip <= 9; ++Strip) {
        ITFTView* View = AddView(Strip, 3, u"Fader strip");
        Made = View != nullptr && AddControl(*View, LabelElement, 1, 0) != nullptr;
    }
    const uint32_t UpperContainer =
        static_cast<uint32_t>(TWizardData::WizardConstant(u"WIZARD_UPPER_CONTAINER_CENTRAL"));
    struct TModuleView {
        uint32_t ID;
        size_t Type;
        TIOUnit* Unit;
        uint32_t Shown;
        size_t ShownType;
        const char16_t* Label;
    };
    const TModuleView ModuleViews[] = {{10, MasterView, Central, 1, 1, u"Central module"},
                                       {11, MasterView, Fader1, 4, 3, u"Fader module 1"},
                                       {12, MasterView, Fader2, 5, 3, u"Fader module 2"}};
    for (const TModuleView& Module : ModuleViews) {
        ITFTView* View = Made ? AddView(Module.ID, Module.Type, Module.Label) : nullptr;
        TTFTControl* Container = View != nullptr ? AddControl(*View, ContainerElement, UpperContainer, 0) : nullptr;
        // A container shows views of its container type only: the type of the view it shows.
        // The change of the container type lets the container show the type's first view: the view is set after it.
        const bool Typed = Container != nullptr && SetNumber(Container, u"ContainerTypeID", TypeIDs[Module.ShownType]);
        Bo_ns::TVAQPropertyData Shown;
        if (Typed)
            SetNumber(Container, u"ViewID", Module.Shown);
        Made = Typed && Container->AsPropertyManager()->GetPropData(u"ViewID", Shown) &&
               Shown.AsUInt32() == Module.Shown &&
               Module.Unit->GetUnitPXObject()->AsPropertyManager()->SetPropData(
                   u"DefaultView", Bo_ns::TVAQPropertyData(Module.ID)) == Bo_ns::prTaken;
        if (Made && Module.ID == 10) {
            TTFTControl* MainKey = AddButton(*View, 44, 60, u"STATE");
            TTFTControl* MetersKey = AddButton(*View, 45, 120, u"METERS");
            TTFTControl* CueSplit = AddControl(*View, EncoderElement, 46, 180);
            Made = MainKey != nullptr && MetersKey != nullptr && CueSplit != nullptr;
        }
    }
    if (!Made)
        std::fprintf(stderr, "the console's TFT pages could not be made\n");
    return Made;
}

// The central module's displays as the console's configuration carries them: a combined panel has the displays its
// configuration gives it (its type makes none), here one for each display its part describes, with the hardware's
// defaults.
bool BuildCentralDisplays(TIOUnit& Central) {
    Hwinfo_ns::IHWInfo* Part = Central.GetPartInfo();
    if (Part == nullptr)
        return false;
    Bo_ns::TObjectsList Records(nullptr, u"WIZBASE_DISPLAYS");
    GetHWDBQueries().ListItemsOfKind(Part, Hwinfo_ns::hfcDisplayInfo, Central.GetModeBits(), &Records);
    TPXObjectVec* Displays = Central.GetDisplays();
    Displays->Resize(static_cast<uint32_t>(Records.size()));
    bool Made = !Records.empty() && Displays->Size() == Records.size();
    for (uint32_t Index = 0; Made && Index < Displays->Size(); ++Index) {
        auto* Display = dynamic_cast<TDisplay*>(Displays->GetByIndex(Index));
        Made = Display != nullptr;
        if (Made)
            Display->InitFromHardware();
    }
    if (!Made)
        std::fprintf(stderr, "the central module's displays could not be made\n");
    return Made;
}

// The console's mixing as the wizard finds it: the programme chain on a fader channel that fader 1 carries, the two
// on-air switches and the layer-B lamp as output functions with their conditions, the on-air switch in the first
// of the two selector-source lists, and the talkback and dimming settings of mixer 0.
bool BuildMixing(TBaseDevice& Device, uint32_t Faders) {
    IAudio* Audio = Device.GetDeviceAudio();
    if (Audio == nullptr)
        return false;
    auto* Chain = dynamic_cast<TFixedProc*>(Audio->GetFixedProcs()->Add(Bo_ns::InvalidIndex));
    if (Chain == nullptr)
        return false;
    Chain->AssignIDs();
    IAudioID* Programme = Chain->AsSignalProvider()->GetAudioID(0, 0);
    IAudioID* ProgrammeRight = Chain->AsSignalProvider()->GetAudioID(0, 1);
    // The channel and the faders belong to mixer 0.
    IFaderCh* Channel = Audio->AddFaderChannel(1);
    if (Programme == nullptr || ProgrammeRight == nullptr || Channel == nullptr ||
        Channel->AsVirtualMixerChild() == nullptr ||
        !SetNumber(Channel->GetFaderChPXObject(), u"Source", Programme->GetAudioIDValue()))
        return false;
    Channel->AsVirtualMixerChild()->SetMixerID(0);
    Channel->GetFaderChPXObject()->AsPropertyManager()->SetPropData(
        u"Label", Bo_ns::TVAQPropertyData(UnicodeString(u"Programme")));
    for (uint32_t Index = 0; Index < Faders; ++Index) {
        auto* Fader = dynamic_cast<IFader*>(Audio->GetFaders()->Add(Bo_ns::InvalidIndex));
        if (Fader == nullptr)
            return false;
        Fader->AsPXObject()->AsPropertyManager()->SetPropData(u"MixerID", Bo_ns::TVAQPropertyData(uint8_t{0}));
    }
    auto* First = Audio->GetFaders()->Size() != 0 ? dynamic_cast<IFader*>(Audio->GetFaders()->GetByIndex(0)) : nullptr;
    if (First == nullptr || !First->SetLayerFaderChannel(0, Channel, nullptr))
        return false;

    std::vector<TOutputFct*> Functions;
    for (const char16_t* Label : {u"On air left", u"On air right", u"Layer B"}) {
        auto* Function = dynamic_cast<TOutputFct*>(Audio->GetOutputFcts()->Add(Bo_ns::InvalidIndex));
        if (Function == nullptr)
            return false;
        Function->SetID(static_cast<uint32_t>(Functions.size() + 1), Bo_ns::sidQuiet);
        Function->InitProvidedIDs();
        Function->SetLabel(UnicodeString(Label));
        Functions.push_back(Function);
    }
    IAudioID* Left = Functions[0]->AsSignalProvidingObject()->GetAudioID(0, 0);
    IAudioID* Right = Functions[1]->AsSignalProvidingObject()->GetAudioID(0, 0);
    for (const char16_t* Label : {u"Studio sources", u"Control room sources"}) {
        auto* List = dynamic_cast<ISelSourceList*>(Audio->GetSelSourceLists()->Add(Bo_ns::InvalidIndex));
        if (List == nullptr || Left == nullptr || Right == nullptr)
            return false;
        List->AsPXObject()->AsEditObject()->SetLabel(UnicodeString(Label));
    }
    auto* Studio = dynamic_cast<ISelSourceList*>(Audio->GetSelSourceLists()->GetByIndex(0));
    auto* Switch = dynamic_cast<ISelectorSource*>(Studio->GetSelSources()->Add(Bo_ns::InvalidIndex));
    if (Switch == nullptr)
        return false;
    Switch->SetSelSourceValues(Left->GetAudioIDValue(), Right->GetAudioIDValue());
    Switch->AsPXObject()->AsPropertyManager()->SetPropData(u"Label",
                                                           Bo_ns::TVAQPropertyData(UnicodeString(u"ONAIR SW")));

    IVirtualMixer* Mixer = Device.GetVirtualMixerAt(0);
    auto* MixerObject = Mixer != nullptr ? dynamic_cast<IPXObject*>(Mixer->AsMixerBlockObject()) : nullptr;
    if (MixerObject == nullptr)
        return false;
    Bo_ns::IVAQPropertyManager* MixerProps = MixerObject->AsPropertyManager();
    const bool Set =
        SetNumber(MixerObject, u"TalkSource1", Programme->GetAudioIDValue()) &&
        SetNumber(MixerObject, u"TalkSource2", ProgrammeRight->GetAudioIDValue()) &&
        MixerProps->SetPropData(u"TalkAttenuation", Bo_ns::TVAQPropertyData(uint8_t{12})) == Bo_ns::prTaken &&
        SetNumber(MixerObject, u"LowestDimLevel", 1);
    if (!Set)
        std::fprintf(stderr, "mixer 0 does not take the talkback and dimming settings\n");
    return Set;
}

// The console's logo, drawn here: a PNG of 64 x 32 pixels, a dark field with a light bar and a diagonal band. The
// image data goes uncompressed (stored deflate blocks), so the bytes depend on nothing but this code.
std::string LogoPicture() {
    constexpr uint32_t Width = 64;
    constexpr uint32_t Height = 32;
    auto Crc = [](const std::string& Bytes) {
        uint32_t Value = 0xFFFFFFFFu;
        for (unsigned char Byte : Bytes) {
            Value ^= Byte;
            for (int Bit = 0; Bit < 8; ++Bit)
                Value = (Value >> 1) ^ (0xEDB88320u & (0u - (Value & 1u)));
        }
        return ~Value;
    };
    auto Word = [](std::string& Out, uint32_t Value) {
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Out.push_back(static_cast<char>((Value >> Shift) & 0xFF));
    };
    auto Chunk = [&](std::string& Out, const char* Type, const std::string& Data) {
        Word(Out, static_cast<uint32_t>(Data.size()));
        const std::string Body = std::string(Type, 4) + Data;
        Out += Body;
        Word(Out, Crc(Body));
    };
    std::string Raw;
    for (uint32_t Y = 0; Y < Height; ++Y) {
        Raw.push_back(0); // no filter
        for (uint32_t X = 0; X < Width; ++X) {
            const bool Bar = Y >= 12 && Y < 20 && X >= 4 && X < 60;
            const bool Band = (X + Y) % 16 < 3;
            const unsigned char Level = Bar ? 0xE0 : (Band ? 0x60 : 0x20);
            Raw.append({static_cast<char>(Level), static_cast<char>(Level), static_cast<char>(Bar ? 0x40 : Level)});
        }
    }
    std::string Deflated{'\x78', '\x01', '\x01'};
    Deflated.push_back(static_cast<char>(Raw.size() & 0xFF));
    Deflated.push_back(static_cast<char>(Raw.size() >> 8));
    Deflated.push_back(static_cast<char>(~Raw.size() & 0xFF));
    Deflated.push_back(static_cast<char>((~Raw.size() >> 8) & 0xFF));
    Deflated += Raw;
    uint32_t A = 1;
    uint32_t B = 0;
    for (unsigned char Byte : Raw) {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    Word(Deflated, (B << 16) | A);
    std::string Header;
    Word(Header, Width);
    Word(Header, Height);
    Header.append({'\x08', '\x02', '\x00', '\x00', '\x00'}); // 8 bits, RGB
    std::string Png("\x89PNG\r\n\x1a\n", 8);
    Chunk(Png, "IHDR", Header);
    Chunk(Png, "IDAT", Deflated);
    Chunk(Png, "IEND", std::string());
    return Png;
}

// The project's logo as its stored file 1, and two categories for the console's objects.
bool BuildProjectData(TPXProject& Root) {
    IExtraData* Extra = Root.GetProjectExtraData();
    IPXFileManager* Store = Extra != nullptr ? Extra->GetResourceFileStore() : nullptr;
    if (Store == nullptr)
        return false;
    const std::string Picture = LogoPicture();
    Platform::TMemoryStream Stream;
    Stream.Write(Picture.data(), static_cast<int64_t>(Picture.size()));
    Stream.SetPosition(0);
    IPXFileRessourceInfo* Logo = nullptr;
    if (!Store->AddFileFromStream(&Stream, u"Logo", Logo, 1u) || Logo == nullptr) {
        auto* Manager = dynamic_cast<TPXFileManager*>(Store);
        std::fprintf(stderr, "the logo could not be stored (refusal %d)\n",
                     Manager != nullptr ? int(Manager->GetLastRefusal()) : -1);
        return false;
    }
    Bo_ns::IBOBaseVector* Categories = Root.GetGlobalDataObject()->GetCategories();
    for (const char16_t* Label : {u"Studio", u"Control room"}) {
        auto* Category = dynamic_cast<IPXObject*>(Categories->Add(Bo_ns::InvalidIndex));
        if (Category == nullptr)
            return false;
        Category->AsPropertyManager()->SetPropData(u"Label", Bo_ns::TVAQPropertyData(UnicodeString(Label)));
    }
    return true;
}

// The console of mode 1: core, the 16-fader desk (the console unit), central module with its display, two fader
// modules and the power supplies, connected at the constants' ports; wizard mode 1, type 1, configuration version 1;
// virtual mixer 0.
bool BuildConsole(TBaseDevice& Device) {
    auto Insert = [&](const char16_t* Type, const char16_t* ID) -> TIOUnit* {
        const int32_t PartType = Const(Device, Type);
        const int32_t UnitID = Const(Device, ID);
        if (PartType == 0 || UnitID == 0)
            return nullptr;
        return TIOUnit::AsIOUnit(Device.InsertIOUnit(static_cast<uint32_t>(PartType), static_cast<uint16_t>(UnitID), 0,
                                                     0, nullptr, nullptr, nullptr));
    };
    auto Port = [&](const char16_t* Name) { return static_cast<uint16_t>(Const(Device, Name)); };
    if (Device.SetPropData(u"WizMode", Bo_ns::TVAQPropertyData(uint8_t{1})) != Bo_ns::prTaken) {
        std::fprintf(stderr, "the device does not take wizard mode 1\n");
        return false;
    }
    Device.SetPropValue(u"WizType", uint32_t{1});
    Device.SetPropValue(u"WizardsConfigVersion", uint32_t{1});
    if (Device.GetVirtualMixerCount() == 0 && Device.AddVirtualMixer() == nullptr)
        return false;
    // The console's units are the wizard's alone: the new device's default ones go.
    for (uint32_t Index = Device.GetIOUnits()->Size(); Index-- > 0;)
        Device.GetIOUnits()->Delete(Index);
    TIOUnit* Core = Insert(u"WizMode1_DSPCtrl_Type", u"WizMode1_DSPCtrl_ID");
    // The desk is the console: its mount places carry the central and fader modules.
    TIOUnit* Desk = Insert(u"WizMode1_FaderFrame_16", u"WizMode1_Desk_ID");
    TIOUnit* Central = Insert(u"WizMode1_ModCentral_Type", u"WizMode1_ModCentral_ID");
    TIOUnit* Fader1 = Insert(u"WizMode1_ModFader_Type", u"WizMode1_ModFader_1_ID");
    TIOUnit* Fader2 = Insert(u"WizMode1_ModFader_Type", u"WizMode1_ModFader_2_ID");
    if (!Core || !Desk || !Central || !Fader1 || !Fader2) {
        std::fprintf(stderr, "a unit of the console could not be made\n");
        return false;
    }
    // The desk takes the central module at its first slot and the fader modules after it.
    bool Connected = Central->ConnectPort(1, Core, Port(u"WizMode1_ModCentral_Port"), false) &&
                     Central->ConnectPort(2, Desk, 1, false) &&
                     Fader1->ConnectPort(1, Core, Port(u"WizMode1_ModFader_1_Port"), false) &&
                     Fader1->ConnectPort(2, Desk, 2, false) &&
                     Fader2->ConnectPort(1, Core, Port(u"WizMode1_ModFader_2_Port"), false) &&
                     Fader2->ConnectPort(2, Desk, 3, false);
    // One supply at each power input of the core's group, the first at the constant's port.
    const int32_t PowerID = Const(Device, u"WizMode1_PowerSupply_ID");
    const uint16_t PowerPort = Port(u"WizMode1_PowerSupply_Port");
    for (uint16_t Index = 0; Connected && Index < 2; ++Index) {
        auto* Power = TIOUnit::AsIOUnit(
            Device.InsertIOUnit(static_cast<uint32_t>(Const(Device, u"WizMode1_PowerSupply_Type")),
                                static_cast<uint16_t>(PowerID + Index), 0, 0, nullptr, nullptr, nullptr));
        Connected = Power != nullptr && Power->ConnectPort(1, Core, static_cast<uint16_t>(PowerPort + Index), false);
    }
    if (!Connected) {
        std::fprintf(stderr, "a unit of the console could not be connected\n");
        return false;
    }
    // The console and its modules belong to mixer 0, as the modules the wizard adds do.
    for (TIOUnit* Unit : {Desk, Central, Fader1, Fader2})
        if (!Unit->SetMixerID(0) && Unit->GetUnitMixer() != 0) {
            std::fprintf(stderr, "a unit of the console could not join mixer 0\n");
            return false;
        }
    return BuildCentralDisplays(*Central) && BuildViews(Device, Central, Fader1, Fader2) && BuildMixing(Device, 16);
}

int Run(const std::string& Definitions, const std::string& Output, const std::string& Private) {
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    Hwinfo_ns::RegisterHWInfoTypes();
    RegisterProjectClasses();
    Plexor_ns::SetModelPorts();
    // The XML-defined part of every object, which the program's application object gives.
    SetXMLDefinedFactory(&MakeVAQXMLDefined);
    SetPXModelClock([]() -> int64_t { return 0x65000000; });
    auto* Database = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
    if (Database == nullptr)
        return 1;
    int32_t State = Hwinfo_ns::hisGeneralFailure;
    Hwinfo_ns::SetHWXMLImporterFactory([&] {
        struct TRecording : Hwinfo_ns::TXMLImport {
            using TXMLImport::TXMLImport;
            int32_t* Out = nullptr;
            int32_t Import(Hwinfo_ns::IHWInfoRoot* DataSet) override { return *Out = TXMLImport::Import(DataSet); }
        };
        auto Importer = std::make_unique<TRecording>(UnicodeString::FromUtf8(Definitions));
        Importer->Out = &State;
        return std::unique_ptr<Hwinfo_ns::IHWXMLImporter>(std::move(Importer));
    });
    if (!Database->Init({Hwinfo_ns::hisXML}) || State != Hwinfo_ns::hisOk) {
        std::fprintf(stderr, "the definitions of %s could not be imported (state %d)\n", Definitions.c_str(), State);
        return 1;
    }
    if (!InstallProcessHWDBPort()) {
        std::fprintf(stderr, "the hardware database could not be reached\n");
        return 1;
    }
    TPXProjectManager Manager(TPXManagedRoot::Factory());
    // The data version the program writes: its own version.
    Vaqutil_ns::TFixedFileInfo Info{};
    if (!Vaqutil_ns::QueryFixedFileInfo(Vaqutil_ns::ProgramVersionData(), Info))
        return 1;
    Manager.SetWriteDataVersion(Vaqutil_ns::PackFileVersion(Info));
    Manager.SetWriteTimeSource([] { return uint32_t{0x65000000}; });
    Manager.SetMessageHandler([](uint32_t, const UnicodeString& Text, std::u16string_view) {
        std::fprintf(stderr, "%s\n", Text.ToUtf8().c_str());
        return 0;
    });
    Manager.SetReplaceConfirmation([](const UnicodeString&) { return true; });
    if (!Manager.NewProject(0))
        return 1;
    // A fixed project id in place of the random one of a new project; the loading device takes its own project's.
    TPXProject* Root = dynamic_cast<TPXManagedRoot*>(Manager.GetActiveProject())->Root();
    Root->SetPropValue(u"ProjectID", UnicodeString(u"WIZA"));
    auto* Device = dynamic_cast<TBaseDevice*>(Manager.NewDevice(7));
    if (Device == nullptr) {
        std::fprintf(stderr, "no console device could be made\n");
        return 1;
    }
    if (!BuildProjectData(*Root) || !BuildConsole(*Device))
        return 1;
    // The edit steps carry the wall-clock time: the file records none of them, so equal definitions give equal bytes.
    if (Bo_ns::IUndoManager* Undo = Root->GetProjectUndoManager())
        Undo->DeleteHistory();
    // Saved in the run's private folder (the save leaves its lock and backup folder there), then put in place by a
    // rename, which replaces a link at the target instead of writing through it.
    const std::string Saved = Private + "/WizardBaseConfig.vp9";
    if (!Manager.DoSaveBaseConfig(UnicodeString::FromUtf8(Saved), true, true, false, nullptr)) {
        std::fprintf(stderr, "the base configuration could not be written: %s\n",
                     Manager.GetLastError().ToUtf8().c_str());
        return 1;
    }
    const std::string Part = Output + ".part";
    std::error_code Error;
    std::filesystem::remove(Part, Error);
    if (!std::filesystem::copy_file(Saved, Part, Error) || (std::filesystem::rename(Part, Output, Error), Error)) {
        std::fprintf(stderr, "%s could not be written: %s\n", Output.c_str(), Error.message().c_str());
        std::filesystem::remove(Part, Error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_wizard_baseconfig <definitions folder> <file>\n");
        return 2;
    }
    // The database keeps its files in a private folder of this run, never in the user's.
    char Pattern[] = "/tmp/wizbase-XXXXXX";
    if (::mkdtemp(Pattern) == nullptr)
        return 1;
    ::setenv("VAQ_DATA_DIR", Pattern, 1);
    int Result = 1;
    try {
        Result = Run(argv[1], argv[2], Pattern);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "make_wizard_baseconfig: %s\n", Error.what());
    }
    std::error_code Ignored;
    std::filesystem::remove_all(Pattern, Ignored);
    return Result;
}
