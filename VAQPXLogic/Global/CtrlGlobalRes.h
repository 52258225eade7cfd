// TEditControllerGlobalRes: the global resources of the current project within its limit
// "RESOURCE.MAX_GLOBAL_RESOURCES"; TEditControllerGlobalResSub: the subscribers of one global resource, within the
// project-wide limit "RESOURCE.MAX_GLOBAL_RESOURCE_SubscriberS" and with subscriber ids unique in the project.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IGlobalResource;
class IPXProject;

class TEditControllerGlobalRes : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120037;
    // The first id and the id below which a new resource takes the highest id plus one.
    static constexpr uint32_t FirstID = 1;
    static constexpr uint32_t HighestID = 20;

    TEditControllerGlobalRes(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 1 below the limit in a project with devices; 3, 5, 7 with a selection; 4 below the limit with resources on the
    // clipboard that were not cut from this list; 50, 52, 53; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, column 1 the resource's label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"Global Resource"; }
    // The highest id in use plus one below 20, else the lowest free id from 1.
    uint32_t GetNewElementID() override;
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Whatever is offered: the global-resource vector of the current project; refused without one.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The vector, its project and the project's limit; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CanPaste() override;
    void RegisterActions() override;

private:
    IPXProject* FProject = nullptr;          // not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
    uint32_t FLimit = 0;
};

class TEditControllerGlobalResSub : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120038;
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    // The project-wide range of subscriber ids.
    static constexpr uint32_t FirstID = 1;
    static constexpr uint32_t HighestID = 150;

    TEditControllerGlobalResSub(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 1 while the project's subscribers (counted anew at each ask) are below the limit, the project holds devices
    // and the resource names a master; 7 with a selection; 50, 52, 53; every other id the framework's (3, 4 and 5
    // stay off).
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"Resource Subscriber"; }
    // A subscriber id no subscriber of the project uses (FindFreeSubscriberID over 1 to 150): 0 without global
    // resources, 0xFFFFFFFF when all are used.
    uint32_t GetNewElementID() override;
    uint32_t GetLimit() const noexcept { return FLimit; }
    // The subscribers of every global resource of the project.
    uint32_t CountProjectSubscribers() const;
    IGlobalResource* GetGlobalResource() const noexcept { return FResource; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The resource that owns the context, its project, the project's limit and subscriber count; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // A global resource selected in the remote list gives its subscriber vector.
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    // No subscriber without a free id: the id range used up refuses the creation.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void RegisterActions() override;

private:
    // Add: nothing without a master device; the warning when the master has no free logic address.
    void OnAddExecute(Platform::TCustomAction* Sender);

    IGlobalResource* FResource = nullptr; // not owned
    IPXProject* FProject = nullptr;       // not owned
    uint32_t FLimit = 0;
    uint32_t FCount = 0;
};

} // namespace Pxd_ns
