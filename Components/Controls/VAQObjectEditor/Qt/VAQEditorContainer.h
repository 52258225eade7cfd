// TVAQEditorContainer: the property editor of a frame: follows its master controller's selection and shows the
// properties of the selected objects in one of its GUI frames (the class's XML frame for one object, the generic frame
// for several, the information frame for none).
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QScrollArea;

namespace Bo_ns {
class IBlockObject;
}

namespace EC_ns {
class IVAQEC_Container;
class IVAQEditControllerFactory;
} // namespace EC_ns

namespace Vaqobjecteditor_ns {

// The kind of the container's own controller.
inline constexpr uint32_t EditorContainerControllerKind = 0x01120003;
// The class of the information object and the frame name of the information frame.
inline constexpr char16_t EditorContainerInfoClass[] = u"TEditorContainerInfo";
inline constexpr char16_t GenericGUIFrameName[] = u"GENERIC_GUI_FRAME";
// Info flags: "Please select an element" when the master has objects but none selected, "Please add an element"
// when it has none.
enum : uint32_t { eciSelectHint = 0x1, eciAddHint = 0x2 };

class TVAQEditorContainer : public EC_ns::IVAQEditControllerSlave {
public:
    // Lets the owner put its own control into the reference; the container makes a scroll area when it stays null.
    using TGetFrameEvent = std::function<void(TVAQEditorContainer* Container, QWidget*& FrameControl)>;
    using TUpdateEvent = std::function<void(TVAQEditorContainer* Container)>;

    TVAQEditorContainer(uint32_t ControllerKind, QWidget* Parent, EC_ns::TVAQEditControllerBase* Master,
                        IVAQEditorContainerProvider* Provider, TGetFrameEvent OnGetFrame = {});
    virtual ~TVAQEditorContainer();
    TVAQEditorContainer(const TVAQEditorContainer&) = delete;
    TVAQEditorContainer& operator=(const TVAQEditorContainer&) = delete;

    // ---- Slave of the master ----
    uint32_t GetSlaveFlags() override { return 0x427; }
    void OnUpdate(EC_ns::IVAQEditController* Master, uint32_t Reason) override;
    void ReleaseMaster(EC_ns::IVAQEditController* Master) override;

    bool SetActive(bool On);
    void Deactivate();
    bool SetMaster(EC_ns::TVAQEditControllerBase* Master);
    bool SetParent(QWidget* Parent);
    void SetGUIFrameName(const UnicodeString& Name);
    bool SetInfoFlags(uint32_t Bits, bool On);
    uint32_t GetInfoFlags() const { return FInfoFlags; }
    bool SetOuterContainer(TVAQEditorContainer* Outer);
    TVAQEditorContainer* GetOuterContainer() const { return FOuterContainer; }
    QWidget* GetFrameControl() const { return FFrameControl; }
    // The widget the editors are placed on: the scroll area's widget, else the frame control itself.
    QWidget* GetHostWidget() const;
    UnicodeString GetName();
    int32_t GetContentHeight();
    int32_t GetContentWidth();
    // A size change: the outermost container lays its current frame out again, once.
    void PropagateBoundsUpdate(TVAQEditorContainer* From);
    TVAQEditorBase* GetMessageEditor();
    // Chooses the GUI frame for the selection; answers whether it was set up.
    bool Setup();
    // Updates the current frame; answers whether there is one.
    bool Update();
    void DataSource_HandleSelect();
    // Shows the text in the information frame (when there is one).
    void ShowInfo(const UnicodeString& Text);
    void Clear();

    EC_ns::TVAQEditControllerBase* GetMaster() const { return FMaster; }
    IVAQEditorContainerProvider* GetProvider() const { return FProvider; }
    EC_ns::TVAQEditControllerBase* GetOwnController() const { return FOwnController; }
    Bo_ns::IBlockObject* GetInfoObject() const { return FInfoObject; }
    TVAQEditorGUIFrame* GetCurrentFrame() const;
    uint32_t GetCurrentFrameID() const { return FCurrentFrameID; }
    bool IsActive() const { return FActive; }
    bool IsSetupDone() const { return FSetupDone; }
    const UnicodeString& GetGUIFrameName() const { return FGUIFrameName; }
    size_t GetFrameCount() const { return FFrames.size(); }
    TVAQEditorGUIFrame* GetGenericFrame();

    TUpdateEvent OnBeforeUpdate;
    TUpdateEvent OnAfterUpdate;

private:
    void InitController();
    void InitInfoTexts();
    void ReleaseInfo();
    void CreateFrameControl(TGetFrameEvent OnGetFrame);
    void ReleaseFrameControl();
    bool IsCurrentFrameValid();
    TVAQEditorGUIFrame* GetXMLFrame(const UnicodeString& ClassName, const UnicodeString& FrameName,
                                    EC_ns::TVAQEditControllerBase* Override);
    TVAQEditorGUIFrame* GetInfoFrame();
    bool IsFrameControlShowing() const;
    EC_ns::IVAQEditControllerFactory* Factory() const;

    QWidget* FParent = nullptr;
    EC_ns::TVAQEditControllerBase* FMaster = nullptr;
    EC_ns::IVAQEC_Container* FECContainer = nullptr;
    Bo_ns::IBlockObject* FInfoObject = nullptr;
    EC_ns::TVAQEditControllerBase* FOwnController = nullptr;
    QWidget* FFrameControl = nullptr;
    uint32_t FControllerKind;
    IVAQEditorContainerProvider* FProvider;
    UnicodeString FName;
    bool FActive = false;
    bool FSetupDone = false;
    bool FInBoundsUpdate = false;
    uint32_t FCurrentFrameID = 0;
    std::map<uint32_t, std::unique_ptr<TVAQEditorGUIFrame>> FFrames;
    TVAQEditorBase* FMessageEditor = nullptr;
    TVAQEditorGUIFrame* FGenericFrame = nullptr;
    TVAQEditorGUIFrame* FInfoFrame = nullptr;
    UnicodeString FGUIFrameName = GenericGUIFrameName;
    bool FOwnsFrameControl = true;
    TVAQEditorContainer* FOuterContainer = nullptr;
    uint32_t FInfoFlags = eciSelectHint | eciAddHint;
    std::unique_ptr<QObject> FResizeFilter;
    uint64_t FSerial;
};

} // namespace Vaqobjecteditor_ns
