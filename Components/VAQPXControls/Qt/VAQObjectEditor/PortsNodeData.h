// The rows of the ports tree: TPortNodeData (name, audio id, kind) and its class object TCtrlPortNodeData, which also
// refers to the project object of the port.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Ids/AudioID.h"

#include <cstdint>

namespace Pxd_ns {
class IPXObject;
}

namespace Vaqobjecteditor_ns {

// Row kinds: below this limit a row is a port; 2 and 3 are the kinds a link may start from; 98 a row not yet set.
inline constexpr int32_t PortNodeGroupKind = 99;
inline constexpr int32_t PortNodeInitialKind = 98;

class TPortNodeData {
public:
    // The audio id belongs to the owner given (none: a plain value).
    explicit TPortNodeData(Bo_ns::IBlockObject* Owner = nullptr);
    TPortNodeData(const TPortNodeData& Other);
    TPortNodeData& operator=(const TPortNodeData& Other);
    virtual ~TPortNodeData() = default;

    UnicodeString Name;
    Pxd_ns::TAudioID AudioID;
    int32_t Kind = PortNodeInitialKind;
};

inline constexpr Bo_ns::TVAQClassID ClassID_CtrlPortNodeData{
    0x907B2004, 0xAE83, 0x43DD, {0x8F, 0x53, 0x93, 0x96, 0x83, 0xFD, 0x69, 0xD6}};

class TCtrlPortNodeData : public Bo_ns::IVAQClass, public TPortNodeData, public Bo_ns::TVAQEditObject {
public:
    static constexpr const Bo_ns::TVAQClassID& ClassID = ClassID_CtrlPortNodeData;
    static constexpr const char* ClassName = "Vaqobjecteditor_ns::TCtrlPortNodeData";

    explicit TCtrlPortNodeData(bool Flag = false);
    explicit TCtrlPortNodeData(const TPortNodeData& Plain);
    TCtrlPortNodeData(const TCtrlPortNodeData&) = delete;
    TCtrlPortNodeData& operator=(const TCtrlPortNodeData&) = delete;

    // The class broker's create function.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // Registers the class with the class broker (once).
    static void RegisterClass();

    // Another port node: its entry and its plain part; false for any other class.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // A node of this class made through the class broker, with this node's content.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    UnicodeString GetLabel() override { return Name; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    // Another port node of the same kind, project object, audio id value and name.
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    // The port's project object, or none.
    Bo_ns::IVAQEditObject* GetObject() const;
    void SetObject(Pxd_ns::IPXObject* Object);

private:
    Bo_ns::TListObject FEntry;
};

} // namespace Vaqobjecteditor_ns
