// Writes the wizard console's base configuration: imports the hardware definitions of a folder, builds the console
// of mode 1 through the project manager at the units and ports the definitions' wizard constants name, and saves the
// project as a base configuration with a fixed model clock, so the same definitions give the same bytes.
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Plexor/PlexorPorts.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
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
constexpr uint16_t ContainerElement = 28;

// A control of the element type at the id on the view.
TTFTControl* AddControl(ITFTView& View, uint16_t Type, uint32_t ID, int32_t Left) {
    auto* Control = dynamic_cast<TTFTControl*>(View.AddControl(Type, Platform::TRect{Left, 0, Left + 60, 40}, -1));
    if (Control == nullptr)
        return nullptr;
    Control->SetElemType(Type);
    Control->SetID(ID, Bo_ns::sidQuiet);
    return Control;
}

// The console's TFT pages at the ids the definitions' lists name: the main views (a state label and a meter), the
// on-air view with its two buttons, and the central and fader modules' views, each with its upper container, which
// the units show by default.
bool BuildViews(TBaseDevice& Device, TIOUnit* Central, TIOUnit* Fader1, TIOUnit* Fader2) {
    auto* Scheme = dynamic_cast<ITFTScheme*>(Device.GetTFTSchemeObject());
    if (Scheme == nullptr) {
        std::fprintf(stderr, "the device has no TFT scheme\n");
        return false;
    }
    auto AddView = [&](uint32_t ID) -> ITFTView* {
        ITFTView* View = Scheme->AddView();
        if (auto* Object = dynamic_cast<Bo_ns::TBlockObject*>(View))
            Object->SetID(ID, Bo_ns::sidQuiet);
        return View;
    };
    bool Made = true;
    for (uint32_t ID : {1u, 2u}) {
        ITFTView* Main = AddView(ID);
        Made = Made && Main != nullptr && AddControl(*Main, LabelElement, 1, 0) != nullptr &&
               AddControl(*Main, MeterElement, 2, 60) != nullptr;
    }
    ITFTView* OnAir = AddView(3);
    for (uint32_t Index = 0; Made && OnAir != nullptr && Index < 2; ++Index) {
        TTFTControl* Button = AddControl(*OnAir, ButtonElement, 1 + Index, static_cast<int32_t>(60 * Index));
        IKey* Key = Button != nullptr ? Button->GetKey() : nullptr;
        Made = Key != nullptr;
        if (Made) {
            Key->AddColor();
            Key->AsPXObject()->AsPropertyManager()->SetPropValue(u"Label",
                                                                 UnicodeString(Index == 0 ? u"ON AIR" : u"OFF AIR"));
        }
    }
    Made = Made && OnAir != nullptr;
    const uint32_t UpperContainer =
        static_cast<uint32_t>(TWizardData::WizardConstant(u"WIZARD_UPPER_CONTAINER_CENTRAL"));
    for (auto [ID, Unit] : {std::pair{10u, Central}, std::pair{11u, Fader1}, std::pair{12u, Fader2}}) {
        ITFTView* View = AddView(ID);
        Made = Made && View != nullptr && AddControl(*View, ContainerElement, UpperContainer, 0) != nullptr &&
               Unit->GetUnitPXObject()->AsPropertyManager()->SetPropData(u"DefaultView", Bo_ns::TVAQPropertyData(ID)) ==
                   Bo_ns::prTaken;
    }
    if (!Made)
        std::fprintf(stderr, "the console's TFT pages could not be made\n");
    return Made;
}

// The console of mode 1: core, console unit, the 16-fader desk, central module, two fader modules and the power
// supplies, connected at the constants' ports; wizard mode 1, type 1, configuration version 1; virtual mixer 0.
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
    TIOUnit* Console = Insert(u"WizMode1_CONSOLE_Type", u"WizMode1_CONSOLE_ID");
    TIOUnit* Desk = Insert(u"WizMode1_FaderFrame_16", u"WizMode1_Desk_ID");
    TIOUnit* Central = Insert(u"WizMode1_ModCentral_Type", u"WizMode1_ModCentral_ID");
    TIOUnit* Fader1 = Insert(u"WizMode1_ModFader_Type", u"WizMode1_ModFader_1_ID");
    TIOUnit* Fader2 = Insert(u"WizMode1_ModFader_Type", u"WizMode1_ModFader_2_ID");
    if (!Core || !Console || !Desk || !Central || !Fader1 || !Fader2) {
        std::fprintf(stderr, "a unit of the console could not be made\n");
        return false;
    }
    // The desk takes the central module at its first slot and the fader modules after it.
    bool Connected = Console->ConnectPort(1, Core, Port(u"WizMode1_CONSOLE_Port"), false) &&
                     Central->ConnectPort(1, Core, Port(u"WizMode1_ModCentral_Port"), false) &&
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
    return BuildViews(Device, Central, Fader1, Fader2);
}

int Run(const std::string& Definitions, const std::string& Output, const std::string& Private) {
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    Hwinfo_ns::RegisterHWInfoTypes();
    RegisterProjectClasses();
    Plexor_ns::SetModelPorts();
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
    if (!BuildConsole(*Device))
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
