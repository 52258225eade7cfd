// The rows of the device-link ports tree: TPortNodeData (name, audio id, kind) and its class object TCtrlPortNodeData,
// which also refers to the project object of the port.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Ids/AudioID.h"

#include <cstdint>

namespace Pxd_ns {
class IPXObject;
}

namespace Px_ctrls {

// Row kinds: below this limit a row is a port; 2 and 3 are the kinds a link may start from; 98 a row not yet set.
inline constexpr int32_t PortNodeGroupKind = 99;
inline constexpr int32_t PortNodeInitialKind = 98;

class TPortNodeData {
public:
    // The audio id belongs to the owner given (none: a plain value), with an empty name.
    explicit TPortNodeData(Bo_ns::IBlockObject* Owner = nullptr);
    TPortNodeData(const TPortNodeData& Other);
    // Name, audio id and kind; nothing on self-assignment.
    TPortNodeData& operator=(const TPortNodeData& Other);
    virtual ~TPortNodeData() = default;

    UnicodeString Name;
    Pxd_ns::TAudioID AudioID;
    int32_t NodeKind = PortNodeInitialKind;
};

inline constexpr Bo_ns::TVAQClassID ClassID_CtrlPortNodeData{
    0x907B2004, 0xAE83, 0x43DD, {0x8F, 0x53, 0x93, 0x96, 0x83, 0xFD, 0x69, 0xD6}};

class TCtrlPortNodeData : public Bo_ns::IVAQClass, public TPortNodeData, public Bo_ns::TVAQEditObject {
public:
    static constexpr const Bo_ns::TVAQClassID& ClassID = ClassID_CtrlPortNodeData;
    static constexpr const char* ClassName = "Px_ctrls::TCtrlPortNodeData";

    TCtrlPortNodeData();
    explicit TCtrlPortNodeData(const TPortNodeData& Plain);
    TCtrlPortNodeData(const TCtrlPortNodeData&) = delete;
    TCtrlPortNodeData& operator=(const TCtrlPortNodeData&) = delete;

    // The class broker's create function: an empty row; the parent is not kept.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Another port row: its object and its plain part (true); false, nothing changed, for any other class.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // A row of this class made through the class broker, with this row's content.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    UnicodeString GetLabel() override { return Name; }
    bool SetLabel(const UnicodeString&) override { return false; }
    // The object and the plain part of another port row (1); 0 for any other object.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // Another port row of the same kind, project object, audio id value and name (exact).
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    // The port's project object (not owned), or none.
    Bo_ns::IVAQEditObject* GetRefObject() const;
    void SetRefObject(Pxd_ns::IPXObject* Object);

private:
    Bo_ns::TListObject RefObject;
};

} // namespace Px_ctrls
