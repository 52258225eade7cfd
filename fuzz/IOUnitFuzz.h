// The I/O unit of the project-object fuzz target and its seed writer: the project classes registered, the compiled-in
// hardware definitions as the process's database (so that a unit of a known part reads its children), and a unit with
// a child of every kind built so far.
#pragma once

#include "HWDB/Database/HWInfoDB.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pxfuzz {

// A part of the compiled-in sample set ("Sample Mic In 8").
inline constexpr uint32_t FuzzUnitPart = 401;

// Once per process: a database of the compiled-in definitions in a data folder of its own, and the
// project classes.
inline void StartIOUnitFuzz() {
    static const bool Started = [] {
        static const std::string Folder = (std::filesystem::temp_directory_path() / "vaq_fuzz_iounit").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Pxd_ns::RegisterProjectClasses();
        // Both go again when the process ends, so that the leak check sees nothing left.
        std::atexit([] {
            Pxd_ns::SetHWDBPort(nullptr);
            Hwinfo_ns::DestroyHWDB();
            Pxd_ns::UnregisterProjectClasses();
        });
        return true;
    }();
    (void)Started;
}

// Connections (one far end missing, one naming the unit itself), routing records, a display, an
// encoder, GPIO ports, sub-unit and component ids, property data and interface names.
inline void FillIOUnit(Pxd_ns::TIOUnit& Unit) {
    using namespace Pxd_ns;
    Unit.SetID(3, 0);
    Unit.SetTypeIDRaw(FuzzUnitPart);
    Unit.SetModeBitsRaw(1);
    Unit.GetOwnLabel().SetText(u"Mic card");
    Unit.GetLocation().SetText(u"A");
    Unit.GetKeyCarrier()->GetKeysProviderID()->SetBase(7, false, false);
    for (auto [Port, Remote] : {std::pair{1, 4}, std::pair{2, 99}, std::pair{3, 3}})
        dynamic_cast<IIOUnitPortConnect*>(Unit.GetConnections()->Add(0xFFFFFFFF))
            ->SetConnection(static_cast<uint16_t>(Port), static_cast<uint16_t>(Remote), 1);
    dynamic_cast<TPXObject*>(Unit.GetRoutings()->Add(0xFFFFFFFF))->SetPropValue(u"Count", 4);
    dynamic_cast<TPXObject*>(Unit.GetRoutingAddrs()->Add(0xFFFFFFFF))->SetPropValue(u"AudioID", 0x8005);
    Unit.GetDisplays()->Add(0xFFFFFFFF);
    Unit.GetFaderEncoders()->Add(0xFFFFFFFF);
    for (int Index = 0; Index < 2; ++Index) {
        dynamic_cast<TPXObject*>(Unit.GetGPIs()->Add(0xFFFFFFFF))->GetOwnLabel().SetText(u"In");
        dynamic_cast<TPXObject*>(Unit.GetGPOs()->Add(0xFFFFFFFF))->SetPropValue(u"SendTrap", 1);
    }
    Unit.GetSubUnits()->Resize(2, 4);
    Unit.GetComponents()->Resize(1, 5);
    Unit.GetPropertyData()->Resize(2, 0x11);
    TInterfaceName Name;
    Name.SetAsText(u"0x0001 Card port");
    Unit.GetInterfaceNames()->Insert(0xFFFFFFFF, Name);
}

} // namespace pxfuzz
