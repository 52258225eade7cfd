// TVAQLogicFrame: the logic source picker: the tree of every logic signal a destination may take, with the edge it
// reacts to, built in the background by TVAQLogicTreeBuilder; a source goes to the destination's link field, a
// control with drag hooks or a drop controller by double click, "Assign" or a drag.
#pragma once

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Platform/Messages.h"
#include "Plexor/EditorFrames/Core/LogicTreeBuilder.h"
#include "Plexor/EditorFrames/Core/VSTNodeDataHlpr.h"
#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns
namespace Pxd_ns {
class IPXProject;
}
namespace Vaqasync_ns {
class TVAQAsynchServiceBase;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Editorframes_ns {

// A logic link field, a controller's drag object or another control with drag hooks receives the chosen source.
using TLogicLinkObject = TPickerLinkObject<Vaqobjecteditor_ns::TVAQLogicLink>;
using TLogicLinkRelease = TPickerLinkRelease;

// The process's shared empty logic id: the destination when there is none.
Pxd_ns::TLogicID& SharedEmptyLogicID();

class TVAQLogicFrame : public QWidget,
                       public EC_ns::IVAQLogicPickerFrame,
                       public Vaqobjecteditor_ns::IVAQLogicLinkFrame,
                       public ILogicTreeHost {
public:
    explicit TVAQLogicFrame(QWidget* Owner);
    ~TVAQLogicFrame() override;
    TVAQLogicFrame(const TVAQLogicFrame&) = delete;
    TVAQLogicFrame& operator=(const TVAQLogicFrame&) = delete;

    // ---- IVAQLogicPickerFrame: the target is a live link widget or else a controller's drag object.
    void SetLinkTarget(uint32_t DeviceID, void* Target, bool Force, Pxd_ns::ILogicID* Destination) override;
    void ShowHostForm() override;
    // ---- IVAQLogicLinkFrame: a field that received a source becomes the receiver again.
    void LinkFieldAssigned(Vaqobjecteditor_ns::TVAQLogicLink* Field) override;

    void SetLinkTarget(uint32_t DeviceID, const TLogicLinkObject& Link, bool Force, Pxd_ns::TLogicID* Destination);
    // The device number from the object's device (none: 0), not forced.
    void SetLinkTargetFor(Bo_ns::IBlockObject* Object, const TLogicLinkObject& Link, Pxd_ns::TLogicID* Destination);
    // Resets the picker when the release is empty or names the drop controller or the link field; whether it did.
    bool ReleaseLinkTarget(const TLogicLinkRelease& Target);
    void SetHideUnlabeled(bool Hide) { FTarget.HideUnlabeled = Hide; }
    void SetAutoSelectNext(bool On) { FAutoSelectNext = On; }
    // Keeps the value to select (when given), then starts the builder anew.
    void Rebuild(const uint32_t* SelectValue = nullptr);
    // Forgets device, link, destination and the own drag object; the tree empties.
    void ClearTarget();
    // The project goes: the destination too.
    void DropContents();
    // A project-changing action begins: the run under way stops (a pending one starts again after the delay).
    void ActionBegins();
    uint8_t GetFlankType() const;
    void SetFlankType(uint8_t Flank);
    void AssignClick();
    void CloseClick();

    // Where the frame finds the current project (none: the application's).
    std::function<Pxd_ns::IPXProject*()> ProjectSource;

    // ---- state, for the window and the tests
    const TLogicTargetRecord& GetTarget() const noexcept { return FTarget; }
    const TLogicLinkObject& GetLink() const noexcept { return FLink; }
    EC_ns::TVAQEditControllerBase* GetDropController() const noexcept { return FDropController; }
    bool GetAutoSelectNext() const noexcept { return FAutoSelectNext; }
    TVAQLogicTreeBuilder& GetBuilder() const noexcept { return *FBuilder; }
    Vaqasync_ns::TVAQAsynchServiceBase& GetService() const noexcept { return *FService; }
    Vaqtree_ns::TVTFilterableStringTree* GetTree() const noexcept { return FTree; }
    QPushButton* GetAssignButton() const noexcept { return FButtons.Assign; }
    QCheckBox* GetShowAllDevsBox() const noexcept { return FShowAll.Box; }
    QWidget* GetShowAllPanel() const noexcept { return FShowAll.Panel; }
    QWidget* GetFlankPanel() const noexcept { return FPanelFlankType; }
    QRadioButton* GetEdgeButton(uint8_t Tag) const { return FEdges.at(Tag); }
    QAction* GetFollowItem() const noexcept { return FMenu.FollowDestination; }
    EC_ns::TVAQEditCtrlDragObject* GetOwnDragObject() const noexcept { return FDragObject.get(); }
    HWND GetMessageWindow() const noexcept { return FWindow; }
    // The model node of a tree node, or null.
    const TLSNode* NodeOf(Vaqtree_ns::TVTNode* Node) const;
    Vaqtree_ns::TVTNode* SelectedNode() const;
    // The selected leaf's logic value with the checked edge (false: no leaf selected).
    bool SelectedValue(uint32_t& Value) const;
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);

    // ---- ILogicTreeHost
    TLogicTargetRecord& LogicTarget() override { return FTarget; }
    Pxd_ns::IPXProject* LogicProject() override;
    void BeginTreeRebuild() override;
    void EndTreeRebuild(std::vector<TLSNode>* Roots) override;
    void FinishDisplay() override;
    void PostProgress(uint32_t Percent) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TNodeRef {
        const TLSNode* Node = nullptr;
    };
    void SetCaption(const UnicodeString& Text);
    void InitNode(Vaqtree_ns::TVTNode* Parent, Vaqtree_ns::TVTNode* Node, uint16_t& States);
    void InitChildren(Vaqtree_ns::TVTNode* Node, uint32_t& Count);
    void SetLinkObject(const TLogicLinkObject& Link);
    bool LinkAlive() const;
    bool HasReceiver() const;
    void NodeChanged();
    void SelectValue(uint32_t Value);
    void PrepareDragObject(uint32_t Value);
    void Navigate(EC_ns::TVAQEditControllerBase* Controller, Bo_ns::IBlockObject* Object);
    void StopRun();

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QWidget* FPanelFlankType = nullptr;
    std::array<QRadioButton*, 4> FEdges{};
    TPickerShowAll FShowAll;
    TPickerButtons FButtons;
    TPickerMenu FMenu;
    std::unique_ptr<TVSTNodeDataHlpr<TNodeRef>> FNodes;

    TLogicTargetRecord FTarget;
    // The model the tree shows; its nodes stay in place until the next finished rebuild.
    std::vector<TLSNode> FShown;
    TLogicLinkObject FLink;
    QPointer<QWidget> FLinkWidget;
    EC_ns::TVAQEditControllerBase* FDropController = nullptr;
    UnicodeString FDropProperty;
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> FDragObject;
    // The leaf's id a delivery or a drag carries, a child of the project's root while it exists.
    std::unique_ptr<Pxd_ns::TLogicID> FLeafID;
    std::unique_ptr<Vaqasync_ns::TVAQAsynchServiceBase> FService;
    std::unique_ptr<TVAQLogicTreeBuilder> FBuilder;
    bool FAutoSelectNext = false;
    bool FUpdating = false;
    bool FDestroying = false;
    HWND FWindow = 0;
    bool FRegistered = false;
};

} // namespace Editorframes_ns
