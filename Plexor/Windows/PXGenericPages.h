// TGenericPagesFrame: a frame that edits the objects of one controller kind through an XML GUI frame, the
// controller's rows as tabs above it; shown as a popup whose one button is OK.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

namespace EC_ns {
class IVAQEditControllerFactory;
class TVAQEditControllerBase;
} // namespace EC_ns

namespace Vaqtabs_ns {
class TVAQTabViewControl;
} // namespace Vaqtabs_ns

namespace Plexor_ns {

class TPXTabControl;
class TXMLGUIFrm;

class TGenericPagesFrame : public TBaseFrame {
public:
    // The application's controller factory makes the controller of the kind on the frame's container, its rows shown
    // as the tabs of TabControl, and puts it in edit mode; the XML GUI frame on PanelEdit edits its objects and is
    // enabled at once. Without a controller of the kind the frame shows no tabs and an inactive page.
    TGenericPagesFrame(QWidget* Owner, const UnicodeString& Caption, uint32_t Kind);
    ~TGenericPagesFrame() override;
    // A frame made and finished (its controllers registered with the application, its look applied).
    static TGenericPagesFrame* Create(QWidget* Owner, const UnicodeString& Caption, uint32_t Kind);

    // Before every switch of the tab: the tab bar takes the focus, so an editor on the page keeps its text.
    void TabControlChanging();
    // The popup's OK button is enabled.
    void GetPopupResults(std::set<int32_t>& Results) override;
    // The frame's caption.
    void GetPopupCaption(QString& Caption) override;

    const UnicodeString& GetCaption() const noexcept { return FCaption; }
    // Null when the factory knows no controller of the kind.
    EC_ns::TVAQEditControllerBase* GetController() const noexcept { return FController; }
    TXMLGUIFrm* GetXMLGUIFrame() const noexcept { return FXMLGUIFrame; }
    TPXTabControl* TabControl() const noexcept { return FTabControl; }
    QWidget* PanelEdit() const noexcept { return FPanelEdit; }

private:
    // The controller off, the XML GUI frame disabled and freed, the controller destroyed through the factory. Once.
    void ReleasePages();

    UnicodeString FCaption;
    QWidget* FPanelBase = nullptr;
    TPXTabControl* FTabControl = nullptr;
    QWidget* FPanelEdit = nullptr;
    std::unique_ptr<Vaqtabs_ns::TVAQTabViewControl> FViewControl;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    EC_ns::IVAQEditControllerFactory* FFactory = nullptr;
    EC_ns::TVAQEditControllerBase* FController = nullptr;
    TXMLGUIFrm* FXMLGUIFrame = nullptr;
};

} // namespace Plexor_ns
