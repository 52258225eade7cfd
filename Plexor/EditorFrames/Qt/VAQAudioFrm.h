// TVAQAudioFrm: the audio source picker: the tree of every audio signal a destination may take, by device, kind of
// signal and mixer, pointed at one destination at a time; a source goes to the destination's link field or drop
// controller by double click, "Assign" or a drag.
#pragma once

#include "Platform/Messages.h"
#include "Plexor/EditorFrames/Core/ASNodeData.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/EditorFrames/Core/VSTNodeDataHlpr.h"
#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns
namespace Pxd_ns {
class IPXProject;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Editorframes_ns {

// An audio link field, a controller's drag object or another control with drag hooks receives the chosen source.
using TAudioLinkObject = TPickerLinkObject<EC_ns::IVAQAudioLinkField>;
using TAudioLinkRelease = TPickerLinkRelease;

// The frame's flag bits.
inline constexpr uint32_t AudioFrmTargeted = 0x2;
inline constexpr uint32_t AudioFrmShowAllPanel = 0x800;
inline constexpr uint32_t AudioFrmAllDevices = 0x1000;

class TVAQAudioFrm : public QWidget, public EC_ns::IVAQAudioPickerFrame {
public:
    explicit TVAQAudioFrm(QWidget* Owner);
    ~TVAQAudioFrm() override;
    TVAQAudioFrm(const TVAQAudioFrm&) = delete;
    TVAQAudioFrm& operator=(const TVAQAudioFrm&) = delete;

    // ---- IVAQAudioPickerFrame
    void SetLinkTarget(uint32_t DeviceID, EC_ns::IVAQAudioLinkField* Field, bool Force,
                       Pxd_ns::IAudioID* Destination) override;
    void ShowHostForm() override;
    void SetLinkField(EC_ns::IVAQAudioLinkField* Field) override;

    // Points the picker at a destination (none: the shared empty id) for the link object.
    void SetLinkTarget(uint32_t DeviceID, const TAudioLinkObject& Link, bool Force, Pxd_ns::IAudioID* Destination);
    // The device number from the object's device (none: 0), not forced.
    void SetLinkTargetFor(Bo_ns::IBlockObject* Object, const TAudioLinkObject& Link, Pxd_ns::IAudioID* Destination);
    // Resets the picker when the release is empty or names the drop controller or the link field; whether it did.
    bool ReleaseLinkTarget(const TAudioLinkRelease& Target);
    void SetHideUnlabeled(bool Hide);
    void SetAutoSelectNext(bool On) { FAutoSelectNext = On; }
    // Re-targets forced with the current device, link and destination.
    void Refresh();
    // Forgets the device collection, the device and the link and rebuilds the (empty) root.
    void ClearTarget();
    // Also lets go of the destination: the project it lies in goes.
    void DropContents();
    void UpdateTreeContent();
    // Selects the first shown leaf whose value is the value (bit 0x10000 ignored); false when none.
    bool SelectSource(uint32_t Value);
    void AssignClick();
    void CloseClick();

    // Where the frame finds the current project (none: the application's).
    std::function<Pxd_ns::IPXProject*()> ProjectSource;

    // ---- state, for the window and the tests
    uint32_t GetDeviceNumber() const noexcept { return FDeviceNumber; }
    Pxd_ns::IAudioID* GetDestination() const noexcept { return FDestination; }
    const TAudioLinkObject& GetLink() const noexcept { return FLink; }
    EC_ns::TVAQEditControllerBase* GetDropController() const noexcept { return FDropController; }
    const UnicodeString& GetDropProperty() const noexcept { return FDropProperty; }
    uint32_t GetFlags() const noexcept { return FFlags; }
    bool IsStale() const noexcept { return FStale; }
    bool GetHideUnlabeled() const noexcept { return FHideUnlabeled; }
    bool GetAutoSelectNext() const noexcept { return FAutoSelectNext; }
    const TASDeviceCollection& GetDevices() const noexcept { return FDevices; }
    Vaqtree_ns::TVTFilterableStringTree* GetTree() const noexcept { return FTree; }
    QPushButton* GetAssignButton() const noexcept { return FButtons.Assign; }
    QPushButton* GetCloseButton() const noexcept { return FButtons.Close; }
    QCheckBox* GetShowAllDevsBox() const noexcept { return FShowAll.Box; }
    QWidget* GetShowAllPanel() const noexcept { return FShowAll.Panel; }
    QAction* GetFollowItem() const noexcept { return FMenu.FollowDestination; }
    HWND GetMessageWindow() const noexcept { return FWindow; }
    // The node's record, or null.
    TASNodeData* NodeData(Vaqtree_ns::TVTNode* Node) const { return FNodes ? FNodes->Get(Node) : nullptr; }
    Vaqtree_ns::TVTNode* SelectedNode() const;
    // The window message handler (the dispatcher's window calls it).
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    Pxd_ns::IPXProject* Project() const;
    Pxd_ns::IBaseDevice* CurrentDevice();
    void FillRoot();
    void InitNode(Vaqtree_ns::TVTNode* Parent, Vaqtree_ns::TVTNode* Node, uint16_t& States);
    void InitChildren(Vaqtree_ns::TVTNode* Node, uint32_t& Count);
    void InitCategory(TASNodeData& Data, const TASCategory& Category);
    void CollectCategory(TASNodeData& Data, uint8_t MixerFilter);
    void ApplyFilter();
    bool FilterNode(Vaqtree_ns::TVTNode* Node);
    void SetLinkObject(const TAudioLinkObject& Link);
    // Lets go of a link whose widget is gone; whether it was gone.
    bool DropGoneLink();
    void NodeChanged(Vaqtree_ns::TVTNode* Node);
    void PrepareDragObject(TASNodeData& Data);
    void Navigate(Bo_ns::IBlockObject* Object);

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    TPickerShowAll FShowAll;
    TPickerButtons FButtons;
    TPickerMenu FMenu;
    std::unique_ptr<TVSTNodeDataHlpr<TASNodeData>> FNodes;

    uint32_t FDeviceNumber = 0;
    Pxd_ns::IAudioID* FDestination;
    TAudioLinkObject FLink;
    // The link's widget: a field or control destroyed before its release is never called.
    QPointer<QWidget> FLinkWidget;
    bool FLinkIsWidget = false;
    EC_ns::TVAQEditControllerBase* FDropController = nullptr;
    UnicodeString FDropProperty;
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> FDragObject;
    uint32_t FFlags = 0;
    bool FStale = false;
    bool FUpdating = false;
    bool FAutoSelectNext = false;
    bool FHideUnlabeled = false;
    bool FDestroying = false;
    bool FHasLastValue = false;
    uint32_t FLastValue = 0;
    TASDeviceCollection FDevices;
    // The devices' providers by type, cleared with every rebuild and every notice that providers changed.
    TASProviderIndex FProviders;
    HWND FWindow = 0;
    bool FRegistered = false;
};

} // namespace Editorframes_ns
