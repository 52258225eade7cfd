// The editor container: the master's notifications, the choice of the GUI frame, the information object and frame,
// the message editor, the frame control (a scroll area whose size changes lay out the outermost container once).
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QEvent>
#include <QScrollArea>

#include <atomic>

namespace Vaqobjecteditor_ns {

namespace {

uint64_t NextContainerSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// Hands a size change of the frame control to the container before the control handles it.
class TResizeFilter : public QObject {
public:
    explicit TResizeFilter(TVAQEditorContainer* Container) : FContainer(Container) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Resize)
            FContainer->PropagateBoundsUpdate(nullptr);
        return QObject::eventFilter(Watched, Event);
    }

private:
    TVAQEditorContainer* FContainer;
};

// The group of the information object's texts.
constexpr uint16_t InfoGroupNumber = 1001;

// The information object's texts, in declaration order; "LabelNoMultiSel" gets no value.
struct TInfoText {
    const char16_t* Name;
    const char16_t* Value;
};
constexpr TInfoText InfoTexts[] = {
    {u"LabelNoSel", u"Please select an element"},
    {u"LabelNoProps", u"This element has no options"},
    {u"LabelNoPropsEd", u"No element property to show"},
    {u"LabelNoDefType", u"Element does not support property editor GUI"},
    {u"LabelNoMultiSel", nullptr},
    {u"LabelNoGUIDef", u"Got no GUI definition for property edit."},
    {u"STR_INFO_001", u""},
};

Pxd_ns::IPXXMLDefined* XMLDefinedOf(EC_ns::TVAQEditControllerBase* Master) {
    Bo_ns::TObjectsList& selected = Master->GetSelectedList();
    if (selected.empty())
        return nullptr;
    return dynamic_cast<Pxd_ns::IPXXMLDefined*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&selected[0]));
}

} // namespace

TVAQEditorContainer::TVAQEditorContainer(uint32_t ControllerKind, QWidget* Parent,
                                         EC_ns::TVAQEditControllerBase* Master, IVAQEditorContainerProvider* Provider,
                                         TGetFrameEvent OnGetFrame)
    : FControllerKind(ControllerKind), FProvider(Provider), FSerial(NextContainerSerial()) {
    SetMaster(Master);
    SetParent(Parent);
    CreateFrameControl(std::move(OnGetFrame));
    InitController();
}

TVAQEditorContainer::~TVAQEditorContainer() {
    // Leaves the master's slaves first: a container destroyed inside one of the master's notifications is not told
    // the rest of it.
    if (FMaster) {
        EC_ns::TVAQEditControllerBase* master = FMaster;
        FMaster = nullptr;
        master->RemoveSlave(this);
    }
    Clear();
    EC_ns::IVAQEditControllerFactory* factory = Factory();
    if (FOwnController && factory && factory->Destroy(FECContainer, FOwnController))
        FOwnController = nullptr;
    delete FOwnController;
    FOwnController = nullptr;
    if (FECContainer && FProvider)
        FProvider->ReleaseECContainer(FECContainer);
    else if (FECContainer && factory)
        factory->DestroyECContainer(FECContainer);
    FECContainer = nullptr;
    ReleaseInfo();
    ReleaseFrameControl();
}

EC_ns::IVAQEditControllerFactory* TVAQEditorContainer::Factory() const {
    return FProvider ? FProvider->GetControllerFactory() : nullptr;
}

void TVAQEditorContainer::OnUpdate(EC_ns::IVAQEditController* Master, uint32_t Reason) {
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorContainer::OnUpdate");
    switch (Reason) {
    case EC_ns::surComplete:
    case EC_ns::surContext:
    case EC_ns::surSelection:
    case EC_ns::surGUIUpdate:
    case EC_ns::surGUIUpdateBE: {
        if (!FMaster || FMaster->GetEditMode() != EC_ns::cmEdit)
            return;
        if (Reason != EC_ns::surGUIUpdateBE && FMaster->IsGUILocked())
            return;
        if (FMaster->GetContext() && Reason == EC_ns::surGUIUpdateBE && !FMaster->IsGUILocked() && !FActive &&
            IsFrameControlShowing())
            SetActive(true);
        else
            DataSource_HandleSelect();
        return;
    }
    case EC_ns::surModeChangeFMM:
        SetActive(FMaster && FMaster->GetEditMode() == EC_ns::cmEdit && IsFrameControlShowing());
        if (FActive)
            DataSource_HandleSelect();
        return;
    default:
        return;
    }
}

void TVAQEditorContainer::ReleaseMaster(EC_ns::IVAQEditController* Master) {
    if (Master)
        Master->RemoveSlave(this);
    if (Master == FMaster)
        FMaster = nullptr;
}

bool TVAQEditorContainer::IsFrameControlShowing() const {
    return FFrameControl && FFrameControl->isVisible();
}

bool TVAQEditorContainer::SetActive(bool On) {
    if (On == FActive)
        return false;
    FActive = On;
    if (FFrameControl && !FFrameControl->parentWidget() && FParent)
        FFrameControl->setParent(FParent);
    InitController();
    if (On) {
        if (FSetupDone && !IsCurrentFrameValid())
            FSetupDone = false;
        if (FSetupDone)
            Update();
        else {
            FActive = Setup();
            return FActive;
        }
    } else if (TVAQEditorGUIFrame* frame = GetCurrentFrame())
        frame->SetActive(false, true);
    return true;
}

void TVAQEditorContainer::Deactivate() {
    SetActive(false);
    Clear();
    ReleaseInfo();
}

bool TVAQEditorContainer::SetMaster(EC_ns::TVAQEditControllerBase* Master) {
    if (Master == FMaster)
        return false;
    if (FMaster) {
        Clear();
        EC_ns::TVAQEditControllerBase* old = FMaster;
        FMaster = nullptr;
        old->RemoveSlave(this);
    }
    FMaster = Master;
    if (FMaster)
        FMaster->AddSlave(this);
    return true;
}

bool TVAQEditorContainer::SetParent(QWidget* Parent) {
    if (Parent == FParent)
        return false;
    FParent = Parent;
    if (FFrameControl)
        FFrameControl->setParent(FParent);
    if (FParent)
        FParent->setEnabled(true);
    FName.clear();
    Setup();
    return true;
}

void TVAQEditorContainer::SetGUIFrameName(const UnicodeString& Name) {
    const UnicodeString upper = Name.UpperCase();
    if (upper == FGUIFrameName)
        return;
    FGUIFrameName = upper;
    FSetupDone = false;
    if (FMaster && FMaster->GetSelectedList().size() > 1)
        GetGenericFrame()->SetName(FGUIFrameName);
    Setup();
}

bool TVAQEditorContainer::SetInfoFlags(uint32_t Bits, bool On) {
    const uint32_t old = FInfoFlags;
    if (On) {
        if ((FInfoFlags & Bits) == 0)
            FInfoFlags |= Bits;
    } else if (FInfoFlags & Bits)
        FInfoFlags &= ~Bits;
    return old != FInfoFlags;
}

bool TVAQEditorContainer::SetOuterContainer(TVAQEditorContainer* Outer) {
    if (Outer == FOuterContainer)
        return false;
    FOuterContainer = Outer;
    return true;
}

QWidget* TVAQEditorContainer::GetHostWidget() const {
    if (auto* area = dynamic_cast<QScrollArea*>(FFrameControl))
        return area->widget() ? area->widget() : FFrameControl;
    return FFrameControl;
}

UnicodeString TVAQEditorContainer::GetName() {
    if (FName.empty()) {
        const std::string serial = std::to_string(FSerial);
        FName = FParent ? u"EDC_" + UnicodeString(FParent->objectName().toStdU16String()) + u"(#" +
                              UnicodeString::FromUtf8(serial) + u")"
                        : u"EDC(#" + UnicodeString::FromUtf8(serial) + u")";
    }
    return FName;
}

int32_t TVAQEditorContainer::GetContentHeight() {
    TVAQEditorGUIFrame* frame = GetCurrentFrame();
    return frame ? frame->GetRootHeight() : 0;
}

int32_t TVAQEditorContainer::GetContentWidth() {
    TVAQEditorGUIFrame* frame = GetCurrentFrame();
    return frame ? frame->GetRootWidth() : 0;
}

void TVAQEditorContainer::PropagateBoundsUpdate(TVAQEditorContainer* From) {
    if (From == this || FInBoundsUpdate)
        return;
    FInBoundsUpdate = true;
    struct TClear {
        bool& Flag;
        ~TClear() { Flag = false; }
    } clear{FInBoundsUpdate};
    if (FOuterContainer && From != FOuterContainer)
        FOuterContainer->PropagateBoundsUpdate(From);
    else if (TVAQEditorGUIFrame* frame = GetCurrentFrame(); frame && frame->IsActivated())
        frame->UpdateBounds();
}

TVAQEditorBase* TVAQEditorContainer::GetMessageEditor() {
    if (!FMessageEditor) {
        FMessageEditor = CreateEditor(u"StringRO", nullptr, GetHostWidget(), FOwnController, u"");
        if (FMessageEditor)
            FMessageEditor->SetNotOwned(true);
    }
    return FMessageEditor;
}

TVAQEditorGUIFrame* TVAQEditorContainer::GetCurrentFrame() const {
    const auto found = FFrames.find(FCurrentFrameID);
    return FCurrentFrameID != 0 && found != FFrames.end() ? found->second.get() : nullptr;
}

bool TVAQEditorContainer::Setup() {
    if (!FActive || FSetupDone)
        return FSetupDone;
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorContainer::Setup");
    if (FFrameControl)
        FFrameControl->show();
    FSetupDone = true;
    TVAQEditorGUIFrame* old = GetCurrentFrame();
    FCurrentFrameID = 0;
    if (FGUIFrameName.empty()) {
        ShowInfo(u"Got no GUI definition for property edit.");
        if (old == FInfoFrame)
            old = nullptr;
    } else if (!FMaster || FMaster->IsGUILocked())
        FSetupDone = false;
    else {
        const size_t count = FMaster->GetSelectedList().size();
        if (count == 0) {
            UnicodeString text;
            const bool hasObjects = FMaster->GetObjectCount() > 0;
            if (hasObjects && (FInfoFlags & eciSelectHint))
                text = u"Please select an element";
            else if (!hasObjects && (FInfoFlags & eciAddHint))
                text = u"Please add an element";
            if (!text.empty())
                ShowInfo(text);
            else
                Update();
            if (old == FInfoFrame)
                old = nullptr;
        } else if (count == 1) {
            if (Pxd_ns::IPXXMLDefined* defined = XMLDefinedOf(FMaster)) {
                if (TVAQEditorGUIFrame* frame = GetXMLFrame(defined->GetXMLClassName(false), FGUIFrameName, nullptr)) {
                    FCurrentFrameID = frame->GetID();
                    if (old && old != frame)
                        old->SetActive(false, true);
                    old = nullptr;
                    Update();
                }
            }
        } else {
            TVAQEditorGUIFrame* generic = GetGenericFrame();
            FCurrentFrameID = generic->GetID();
            if (old && old != generic)
                old->SetActive(false, true);
            old = nullptr;
            Update();
        }
    }
    if (old)
        old->SetActive(false, true);
    return FSetupDone;
}

bool TVAQEditorContainer::Update() {
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorContainer::Update");
    TVAQEditorGUIFrame* frame = GetCurrentFrame();
    if (OnBeforeUpdate)
        OnBeforeUpdate(this);
    if (frame) {
        if (!FMaster || FMaster->IsGUILocked())
            frame->SetActive(false, true);
        else
            frame->Update(FActive);
    }
    if (OnAfterUpdate)
        OnAfterUpdate(this);
    return frame != nullptr;
}

void TVAQEditorContainer::DataSource_HandleSelect() {
    if (!FActive)
        return;
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorContainer::DataSource_HandleSelect");
    if (IsCurrentFrameValid())
        Update();
    else {
        FSetupDone = false;
        Setup();
    }
}

bool TVAQEditorContainer::IsCurrentFrameValid() {
    if (!FMaster || FMaster->GetSelectedList().size() != 1 || FGUIFrameName.empty())
        return false;
    Pxd_ns::IPXXMLDefined* defined = XMLDefinedOf(FMaster);
    auto* manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(
        EC_ns::TVAQEditControllerBase::ToBlockObject(&FMaster->GetSelectedList()[0]));
    Bo_ns::IVAQXMLDefinitionProvider* registry = FProvider ? FProvider->GetGUIDefinitions() : nullptr;
    if (!defined || !manager || !registry)
        return false;
    if (registry->GetGUIFrame(defined->GetXMLClassName(false), FGUIFrameName) != FCurrentFrameID)
        return false;
    TVAQEditorGUIFrame* frame = GetCurrentFrame();
    if (!frame)
        return false;
    Bo_ns::TObjectsList objects(nullptr, u"_IS_Objects");
    ListSelectedEditObjects(FMaster, objects);
    Bo_ns::TObjectsList props(nullptr, u"_IS_Props");
    return Bo_ns::ListCommonProperties(objects, props) == frame->GetPropertySignature();
}

TVAQEditorGUIFrame* TVAQEditorContainer::GetXMLFrame(const UnicodeString& ClassName, const UnicodeString& FrameName,
                                                     EC_ns::TVAQEditControllerBase* Override) {
    const UnicodeString className = ClassName.UpperCase();
    const UnicodeString frameName = FrameName.UpperCase();
    Bo_ns::IVAQXMLDefinitionProvider* registry = FProvider ? FProvider->GetGUIDefinitions() : nullptr;
    const uint32_t id = registry ? registry->GetGUIFrame(className, frameName) : 0;
    const auto found = FFrames.find(id);
    if (id != 0 && found != FFrames.end())
        return found->second.get();
    if (id == 0)
        return nullptr;
    auto frame = std::make_unique<TVAQEditorGUIFrameXML>(this, className, frameName, Override);
    frame->SetID(id);
    TVAQEditorGUIFrame* result = frame.get();
    FFrames[id] = std::move(frame);
    return result;
}

TVAQEditorGUIFrame* TVAQEditorContainer::GetGenericFrame() {
    if (!FGenericFrame) {
        auto frame = std::make_unique<TVAQEditorGUIFrame>(this, FGUIFrameName);
        FGenericFrame = frame.get();
        FFrames[FGenericFrame->GetID()] = std::move(frame);
    }
    return FGenericFrame;
}

TVAQEditorGUIFrame* TVAQEditorContainer::GetInfoFrame() {
    if (!FInfoFrame)
        FInfoFrame = GetXMLFrame(EditorContainerInfoClass, GenericGUIFrameName, FOwnController);
    return FInfoFrame;
}

void TVAQEditorContainer::ShowInfo(const UnicodeString& Text) {
    if (!FActive)
        return;
    if (auto* manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(FInfoObject))
        manager->SetPropValue(u"STR_INFO_001", Text);
    // Without the information class's frame nothing is shown.
    TVAQEditorGUIFrame* frame = GetInfoFrame();
    FCurrentFrameID = frame ? frame->GetID() : 0;
    Update();
}

void TVAQEditorContainer::Clear() {
    SetActive(false);
    FSetupDone = false;
    if (FMessageEditor)
        FMessageEditor->SetParentControl(nullptr);
    // The frames' roots hold the message editor as a child they do not own.
    FFrames.clear();
    delete FMessageEditor;
    FMessageEditor = nullptr;
    FGenericFrame = nullptr;
    FInfoFrame = nullptr;
    FCurrentFrameID = 0;
}

void TVAQEditorContainer::InitController() {
    EC_ns::IVAQEditControllerFactory* factory = Factory();
    if (!FECContainer && FProvider)
        FECContainer = FProvider->CreateECContainer(FFrameControl);
    if (!FOwnController && factory) {
        FOwnController =
            dynamic_cast<EC_ns::TVAQEditControllerBase*>(factory->Create(FECContainer, FControllerKind, nullptr));
        if (FOwnController) {
            FOwnController->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*,
                                                  Bo_ns::IBlockObject*& Result) {
                Result = FInfoObject;
                return true;
            };
            FOwnController->SetOption(EC_ns::ecoNoListSearchAboveContext);
        }
    }
    if (!FInfoObject && FProvider) {
        FInfoObject = FProvider->CreateTempObject(EditorContainerInfoClass);
        InitInfoTexts();
        if (FOwnController && FInfoObject)
            FOwnController->SetContext(FInfoObject);
    }
    if (FOwnController && FOwnController->GetEditMode() != EC_ns::cmSleep)
        FOwnController->SetEditMode(FActive ? EC_ns::cmEdit : EC_ns::cmOff);
}

void TVAQEditorContainer::InitInfoTexts() {
    auto* manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(FInfoObject);
    if (!manager)
        return;
    for (const TInfoText& text : InfoTexts) {
        if (!manager->HasProperty(text.Name, false)) {
            Bo_ns::TVAQPropertyInfoTypesEx info = Bo_ns::PropHeld(UnicodeString(text.Name), Bo_ns::ttypText4096);
            manager->AddDynaProp(info, manager->AddDynaPropGroup(u"EDC_INFO", InfoGroupNumber), true);
        }
        if (text.Value)
            manager->SetPropValue(text.Name, UnicodeString(text.Value));
    }
}

void TVAQEditorContainer::ReleaseInfo() {
    if (!FInfoObject)
        return;
    // The own controller lets go of the object before it goes.
    if (FOwnController) {
        FOwnController->SetEditMode(EC_ns::cmOff);
        FOwnController->SetContext(nullptr);
    }
    if (FProvider)
        FProvider->ReleaseTempObject(FInfoObject);
    FInfoObject = nullptr;
}

void TVAQEditorContainer::CreateFrameControl(TGetFrameEvent OnGetFrame) {
    if (OnGetFrame) {
        FOwnsFrameControl = false;
        OnGetFrame(this, FFrameControl);
    }
    if (!FFrameControl) {
        auto* area = new QScrollArea(FParent);
        area->setObjectName(QStringLiteral("Frame_EDC_") +
                            (FParent ? FParent->objectName() : QStringLiteral("NOPARENT")));
        FFrameControl = area;
        FOwnsFrameControl = true;
    }
    if (auto* area = dynamic_cast<QScrollArea*>(FFrameControl)) {
        if (!area->widget()) {
            area->setWidget(new QWidget);
            area->widget()->resize(area->viewport()->width(), 0);
        }
        area->setWidgetResizable(false);
    }
    FResizeFilter = std::make_unique<TResizeFilter>(this);
    FFrameControl->installEventFilter(FResizeFilter.get());
}

void TVAQEditorContainer::ReleaseFrameControl() {
    if (FFrameControl && FResizeFilter)
        FFrameControl->removeEventFilter(FResizeFilter.get());
    FResizeFilter.reset();
    if (FOwnsFrameControl)
        delete FFrameControl;
    FFrameControl = nullptr;
    FOwnsFrameControl = true;
}

} // namespace Vaqobjecteditor_ns
