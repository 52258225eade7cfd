// TPXDataHWInfo: the project's hardware-database record: the version the project was made with, the version the user
// declined, and the data set of its version that the project carries.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>

namespace Bo_ns {
class TBlockStream;
}

namespace Pxd_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TPXDataHWInfo{
    0xA00151CC, 0xC6BE, 0x4EE2, {0xBD, 0xAD, 0x7B, 0xB4, 0x7A, 0x3C, 0xDA, 0xB5}};

// The message shown when a carried data set cannot be taken (kind 1).
inline constexpr uint32_t CarriedDataSetMessageID = 0x20000000;

// Reading takes the carried data set into the hardware database when the database lacks the
// project's version; writing refreshes the carried copy from the database while the project is
// saved (stream purpose 2).
class TPXDataHWInfo : public TPXObject, public IPXDataHWInfo {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXDataHWInfo";
    explicit TPXDataHWInfo(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    ~TPXDataHWInfo() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"HWInfoDataBase"; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    UnicodeString GetTypeTag() override { return u"HWInfo"; }

    // ---- IPXDataHWInfo
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::TBlockStream* GetDataSetStream() override { return FDataSet; }
    uint32_t GetProjectHWInfoVersion() override { return FVersion; }
    bool SetProjectHWInfoVersion(uint32_t Version) override;

    bool IsChanged() const noexcept { return FChanged; }

    // "ProjectHWInfoVersion" and "DeclinedHWInfoVersion".
    uint32_t FVersion = 0;
    uint32_t FDeclinedVersion = 0;

private:
    void ReadDataSet(Bo_ns::TBlockFilter* Filter);
    void WriteDataSet(Bo_ns::TBlockFilter* Filter);
    // Selects the project's version; asks the project's global id provider to rebuild its value
    // lists when the selection changed.
    void SelectProjectVersion();

    Bo_ns::TBlockStream* FDataSet = nullptr; // child 2, owned
    bool FChanged = false;
};

} // namespace Pxd_ns
