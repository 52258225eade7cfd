// The project-wide data objects that the project root owns: the global data (its own header), and in their least form
// the extra data, documentation data with the project's tag manager, logic monitor, general data, and the clone-device
// finaliser the root hands out.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Project/GlobalData.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class TObjectTagManager;
class IUndoManager;
} // namespace Bo_ns

namespace Pxd_ns {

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
