// TVAQFunctionFrm: the key function picker: the catalogue of key functions that the edited key may take, in the tree
// of the key-function tree controller, with the filter ("Central List", "Channel List") and "Select"; it shows and
// hides the window that holds it as the key editing moves from key to key.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class QPushButton;

namespace EC_ns {
class IVAQEC_Container;
class TVAQEditCtrlBaseInit;
} // namespace EC_ns
namespace Pxd_ns {
class TCtrlKeyFunctionTree;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns
namespace Vaqobjecteditor_ns {
class TVAQRadioGroup;
}
class IVAQEditorContainerProvider;

namespace Editorframes_ns {

class TVAQFunctionFrm : public QWidget {
public:
    // Makes the controller only with an application object.
    explicit TVAQFunctionFrm(QWidget* Owner);
    ~TVAQFunctionFrm() override;
    TVAQFunctionFrm(const TVAQFunctionFrm&) = delete;
    TVAQFunctionFrm& operator=(const TVAQFunctionFrm&) = delete;

    // "Select" and the tree's double click: action 100 of the controller.
    void SelectClick();
    void VSTDblClick() { SelectClick(); }
    // Hides the window that holds the frame.
    void CancelClick();
    // The filter's radio group: item 1 the channel list, item 0 the central list; the controller takes its context
    // again. Nothing while the frame applies a key context.
    void rgExternalCarrierModeClick();
    // The controller's key context changed: shows or hides the holding window (without taking the focus), then takes
    // the filter mode of the key and updates the filter panel. No key: nothing happens. The key is asked during the
    // call only.
    void KeyContextChanged();
    // The edited key's count of functions it may take while the key has a carrier (asked under the key's lock);
    // else 0.
    int32_t KeyCount();
    // The holding window's showing state changed or it was activated: an idle controller refreshes its view.
    void ShowingChanged();

    Pxd_ns::TCtrlKeyFunctionTree* GetController() const noexcept { return FController; }
    bool IsUpdating() const noexcept { return FUpdating; }
    // How often the frame made the controller take its context again.
    int32_t ContextUpdates() const noexcept { return FContextUpdates; }

    Vaqtree_ns::TVTFilterableStringTree* VST_FunctionFrm = nullptr;
    QWidget* pnExternalCarrierMode = nullptr;
    Vaqobjecteditor_ns::TVAQRadioGroup* rgExternalCarrierMode = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* ReloadFunctions = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Select = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void ApplyKeyContext();

    IVAQEditorContainerProvider* FProvider = nullptr;
    EC_ns::IVAQEC_Container* FContainer = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FTreeView;
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> FInit;
    Pxd_ns::TCtrlKeyFunctionTree* FController = nullptr;
    bool FUpdating = false;
    int32_t FContextUpdates = 0;
};

} // namespace Editorframes_ns
