// TEditControllerPropMan and TEditControllerPropManVec: the generic controllers that give the property editors one
// project object, or the elements of a vector of project objects, to edit when no controller of their own exists.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IPXObject;

// The properties of one project object: its one row is the context, selected after each context change so that the
// editors bound to the controller show it.
class TEditControllerPropMan : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120003;

    TEditControllerPropMan(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerPropMan() override;

    // 52 (a click adds to the selection) answers the host's multi-select flag; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Whether a click adds to the selection instead of replacing it; off until the host says so.
    void SetMultiSelect(bool Allowed) noexcept { FMultiSelect = Allowed; }
    // The edited object: the context as a project object, or none.
    IPXObject* GetEditedObject() const noexcept { return FEdited; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // One entry for the edited object (its block id, its label or default label); none without one.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void DoAfterContextChanged() override;

private:
    IPXObject* FEdited = nullptr; // not owned
    bool FMultiSelect = false;
};

// The properties of the elements of a vector of project objects (the framework lists the context vector's
// elements); column 0 names each by its label.
class TEditControllerPropManVec : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120005;

    TEditControllerPropManVec(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerPropManVec() override;

    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's label, every other column "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

protected:
    uint32_t GetOwnKind() override { return Kind; }

private:
    bool FMultiSelect = false; // no setter: a click replaces the selection
};

} // namespace Pxd_ns
