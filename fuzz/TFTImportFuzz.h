// What the TFT view import fuzz target and its seed writer share: a fixed project with two consoles, the source with
// two pages of controls and the target with a page of its own, and the target project's bytes.
#pragma once

#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/TFT/TFTScheme.h"
#include "VAQPXData/TFT/TFTView.h"
#include "fuzz/DeviceFileFuzz.h"

#include <string>

namespace tftimportfuzz {

struct TTFTImportSetting {
    devicefilefuzz::TDeviceFileSetting Setting;
    Pxd_ns::TBaseDevice* Source = nullptr;
    Pxd_ns::TBaseDevice* Target = nullptr;

    static Pxd_ns::TTFTScheme* SchemeOf(Pxd_ns::TBaseDevice* Device) {
        if (Device == nullptr)
            return nullptr;
        if (Device->GetTFTSchemeObject() == nullptr)
            Device->CreateConsoleChildren();
        return dynamic_cast<Pxd_ns::TTFTScheme*>(Device->GetTFTSchemeObject());
    }
    static void AddPage(Pxd_ns::TTFTScheme& Scheme, const char16_t* Label, int Controls) {
        auto* View = dynamic_cast<Pxd_ns::TTFTView*>(Scheme.AddView());
        if (View == nullptr)
            return;
        View->SetLabel(Label);
        for (int Index = 0; Index < Controls; ++Index)
            View->AddControl(static_cast<uint16_t>(Index % 3 == 0 ? 28 : Index % 3),
                             {Index * 20, 10, Index * 20 + 15, 40}, -1);
    }
    // Makes the project again; false when it could not be made.
    bool Make() {
        // The model's passes as the program sets them, so that the import runs its reference pass.
        Pxd_ns::SetModelPasses(Pxd_ns::GetProcessModelPasses());
        Source = Setting.NewProjectWithConsole(u"Source Desk");
        Target = Source != nullptr ? dynamic_cast<Pxd_ns::TBaseDevice*>(Setting.Manager->NewDevice(7)) : nullptr;
        Pxd_ns::TTFTScheme* From = SchemeOf(Source);
        Pxd_ns::TTFTScheme* To = SchemeOf(Target);
        if (From == nullptr || To == nullptr)
            return false;
        AddPage(*From, u"S1", 3);
        AddPage(*From, u"S2", 2);
        AddPage(*To, u"T1", 1);
        return true;
    }
    // The exported pages of the source as ".vv10" bytes.
    std::string ExportedBytes(const std::string& Scratch) {
        Pxd_ns::TTFTExportData Data(Source);
        Data.Export(nullptr);
        if (!Data.SaveToFile(UnicodeString::FromUtf8(Scratch)))
            return {};
        Platform::TMemoryStream Stream;
        Stream.LoadFromFile(Scratch);
        return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
    }
};

} // namespace tftimportfuzz
