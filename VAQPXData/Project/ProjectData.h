// The project-wide data objects that the project root owns, in their least form: global data with its hardware-database
// record, extra data, documentation data with the project's tag manager, logic monitor, general data, and the
// clone-device finaliser the root hands out.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class TObjectTagManager;
class IUndoManager;
} // namespace Bo_ns

namespace Pxd_ns {

class TPXDataHWInfo;

// The project's global data.
class IGlobalData {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The hardware-database version the project was made for, and the version the user declined.
    virtual uint32_t GetHWInfoVersion() = 0;
    virtual void SetHWInfoVersion(uint32_t Version) = 0;
    virtual uint32_t GetDeclinedHWInfoVersion() = 0;
    // The defaults of a new project.
    virtual void SetDefaults() = 0;
    // Takes over the global logics of another project's global data (mode passed on).
    virtual void ImportGlobalLogics(IGlobalData* Other, int32_t Mode) = 0;
    virtual void ReInitAfterLoad() = 0;

protected:
    ~IGlobalData() = default;
};

class IDocuData {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;

protected:
    ~IDocuData() = default;
};

class IPXLogicMonitor {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IPXLogicMonitor() = default;
};

class IGeneralData {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IGeneralData() = default;
};

class ICloneDeviceFinalizer {
public:
    virtual IPXProject* GetFinalizerProject() = 0;

protected:
    ~ICloneDeviceFinalizer() = default;
};

// The project's hardware-database record: the version of the database the project was made with and
// the newer version the user declined to move to.
class TPXDataHWInfo : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXDataHWInfo";
    explicit TPXDataHWInfo(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"HWInfo"; }

    uint32_t FVersion = 0;
    uint32_t FDeclinedVersion = 0;
};

// Global data (block ID 2): the network settings of the project and its hardware-database record
// ("HWInfo", block ID 1).
class TGlobalData : public TPXObject, public IGlobalData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalData";
    explicit TGlobalData(Bo_ns::IBlockObject* Parent, uint32_t ID = 2);
    ~TGlobalData() override;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"GlobalData"; }

    IPXObject* AsPXObject() override { return this; }
    uint32_t GetHWInfoVersion() override;
    void SetHWInfoVersion(uint32_t Version) override;
    uint32_t GetDeclinedHWInfoVersion() override;
    void SetDefaults() override;
    void ImportGlobalLogics(IGlobalData* Other, int32_t Mode) override {}
    void ReInitAfterLoad() override {}

    TPXDataHWInfo* GetHWInfo() noexcept { return FHWInfo; }

private:
    uint8_t FMulticastEnable = 0;
    uint32_t FMulticastAddr = 0;
    uint8_t FCloudEnable = 0;
    uint32_t FCloudInterval = 0;
    TPXDataHWInfo* FHWInfo = nullptr; // child, owned through the tree
};

// Extra data (block ID 7).
class TExtraData : public TPXObject, public IExtraData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TExtraData";
    explicit TExtraData(Bo_ns::IBlockObject* Parent, uint32_t ID = 7);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"ExtraData"; }
    IPXObject* AsPXObject() override { return this; }
};

// Documentation data (block ID 15): holds the project's object-tag manager ("Tags", block ID 1).
class TDocuData : public TPXObject, public IDocuData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDocuData";
    TDocuData(Bo_ns::IBlockObject* Parent, Bo_ns::IUndoManager* Undo, uint32_t ID = 15);
    ~TDocuData() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"DocuData"; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IObjectTagManager* GetTagManager() override;

private:
    Bo_ns::TObjectTagManager* FTags = nullptr; // child, owned
};

// Logic monitor (block ID 12).
class TPXLogicMonitor : public TPXObject, public IPXLogicMonitor {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXLogicMonitor";
    explicit TPXLogicMonitor(Bo_ns::IBlockObject* Parent, uint32_t ID = 12);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"LogicMonitor"; }
    IPXObject* AsPXObject() override { return this; }
};

// General data ("General"); the root does not stream it.
class TGeneralData : public TPXObject, public IGeneralData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGeneralData";
    explicit TGeneralData(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"General"; }
    IPXObject* AsPXObject() override { return this; }
};

class TCloneDeviceFinalizer : public ICloneDeviceFinalizer {
public:
    explicit TCloneDeviceFinalizer(IPXProject* Project) noexcept : FProject(Project) {}
    IPXProject* GetFinalizerProject() override { return FProject; }

private:
    IPXProject* FProject;
};

} // namespace Pxd_ns
