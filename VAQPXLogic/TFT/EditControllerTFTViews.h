// TEditControllerTFTViews: the pages of a console's TFT screen as rows (the views of one page format, or of a views
// container), with add, paste, sort and delete, the 4:3 and 16:10 format change and the default view of a mixer's
// pool faders.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Pxd_ns {

class IBaseDevice;
class ITFTContainerType;
class ITFTView;

inline constexpr uint32_t TFTViewsControllerKind = 0x01120024;

// The class of the objects that a paste into the views takes: TFT views.
// {0530ACD5-558B-4FF1-9883-14E1D74267BD}
inline constexpr Bo_ns::TVAQClassID TFTViewClipboardClass{
    0x0530ACD5, 0x558B, 0x4FF1, {0x98, 0x83, 0x14, 0xE1, 0xD7, 0x42, 0x67, 0xBD}};

// Action ids of the views controller.
enum : int32_t {
    ecaTFTAddFaderView = 100,
    ecaTFTAddView = 103,
    ecaTFTSetToPool1 = 106,
    ecaTFTSetToPool15 = 120,
    ecaTFTScaleUp = 122,
    ecaTFTScaleDown = 123,
};

// The view type of a page that belongs to no page format.
inline constexpr uint8_t TFTGeneralViewType = 255;

class TEditControllerTFTViews : public TEditControllerPXBOBase {
public:
    TEditControllerTFTViews(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerTFTViews() override;

    UnicodeString GetElementName() override { return u"TFT View"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // "Change View scale" (122, 123) and "Assign Default View to Pool Fader" (106-120), else the base's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The views container: the one of the context's page format, or the context itself.
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    // A view stands for itself, a TFT control for its view and a key on a control for that control's view.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    using TEditControllerPXBOBase::IsOwnObject;

    IBaseDevice* GetDevice() {
        DropStaleContext();
        return FDevice;
    }
    ITFTContainerType* GetContainerType() {
        DropStaleContext();
        return FContainerType;
    }
    uint32_t GetContainerTypeID() {
        DropStaleContext();
        return FContainerTypeID;
    }
    uint32_t GetMaxViews() {
        DropStaleContext();
        return FMaxViews;
    }

protected:
    uint32_t GetOwnKind() override { return TFTViewsControllerKind; }
    void DoInitOptions() override;
    void RegisterActions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    void UpdateAction(Platform::TCustomAction* Action) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    bool CanPaste() override;
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

    // Actions 106-120: the first selected view becomes the default view of the pool faders of mixer (action - 106).
    virtual bool AssignDefaultViewToPoolFader(int32_t ActionID);
    // Actions 122 and 123: the selected views take the 4:3 or the 16:10 format.
    virtual bool ChangeViewScale(int32_t ActionID);

private:
    // The context went away under the controller (the framework dropped it): what was taken from it goes too.
    void DropStaleContext();
    // The view type an add action gives the new view: 103 the context's type (255 without one), 100 -1.
    int32_t ViewTypeOfAction(int32_t ActionID) const;
    // Whether the views container exists and holds fewer views than the limit.
    bool BelowLimit();
    // The selected rows' views; false when a selected row is no view.
    bool SelectedViews(std::vector<ITFTView*>& Views);
    // Whether every view passes the scale check of the action's format.
    static bool CanScaleViews(const std::vector<ITFTView*>& Views, int32_t ActionID);
    bool CanAssignPool(int32_t ActionID);
    bool CanDeleteSelection();

    IBaseDevice* FDevice = nullptr;
    Bo_ns::IBOBaseVector* FViews = nullptr;
    ITFTContainerType* FContainerType = nullptr;
    uint32_t FContainerTypeID = 0;
    uint32_t FMaxViews = 0;
};

} // namespace Pxd_ns
