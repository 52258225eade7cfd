// The tag-edit frame: the object groups with a check box each over the selection of a source controller.
#include "Plexor/Windows/PXTagEditFrame.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditButton.h"
#include "Platform/Format.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECColorSeam.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Plexor_ns {

namespace {

// The tool window around the frame.
class TTagEditToolWindow final : public IPXToolWindow {
public:
    explicit TTagEditToolWindow(QWidget* Owner) : FFrame(std::make_unique<TTagEditFrm>(Owner)) {}
    QWidget* Window() override { return FFrame.get(); }

private:
    std::unique_ptr<TTagEditFrm> FFrame;
};

// The controllers' colour choice answered by the property editors' colour dialog (platform colours 0x00BBGGRR).
bool ChooseWithEditorsDialog(uint32_t Initial, uint32_t& Chosen) {
    const QColor Start(static_cast<int>(Initial & 0xFF), static_cast<int>((Initial >> 8) & 0xFF),
                       static_cast<int>((Initial >> 16) & 0xFF));
    QColor Picked;
    if (!Vaqobjecteditor_ns::RunColorDialog(nullptr, Start, Picked))
        return false;
    Chosen = static_cast<uint32_t>(Picked.red()) | (static_cast<uint32_t>(Picked.green()) << 8) |
             (static_cast<uint32_t>(Picked.blue()) << 16);
    return true;
}

} // namespace

TTagEditFrm::TTagEditFrm(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TagEditFrm"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 4, 4, 4);
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("TagCaption"));
    Layout->addWidget(FCaption);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(this);
    FTree->SetColumns({{u"", 60}, {u"Group", 160}});
    Layout->addWidget(FTree, 1);
    FSinglePanel = new QWidget(this);
    FSinglePanel->setObjectName(QStringLiteral("TagSinglePanel"));
    Layout->addWidget(FSinglePanel);

    FViewControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    EC_ns::TVAQEditCtrlBaseInit Init(FViewControl.get());
    FController = std::make_unique<Pxd_ns::TEditControllerObjGroups>(nullptr, &Init);
    FController->Initialize();
    FController->SetOption(Pxd_ns::TEditControllerObjGroups::ecoCheckBoxes);
    FController->SetEditMode(EC_ns::cmEdit);
    TakeGroups();
    ShowState();
}

TTagEditFrm::~TTagEditFrm() {
    FController->SetEditMode(EC_ns::cmOff);
    FController->ClearObjects();
    FController->SetViewControl(nullptr);
    FController.reset();
}

void TTagEditFrm::TakeGroups() {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    Bo_ns::TObjectTagManager* Manager = App != nullptr ? App->GetObjectTagManager() : nullptr;
    if (Manager != nullptr)
        FController->SetContext(&Manager->Groups());
}

void TTagEditFrm::SetSourceController(EC_ns::TVAQEditControllerBase* Source) {
    FSource = Source;
    UpdateObjects();
}

void TTagEditFrm::UpdateObjects() {
    if (FController->GetContext() == nullptr)
        TakeGroups();
    if (FSource == nullptr || FSource->GetEditMode() != EC_ns::cmEdit)
        FController->ClearObjects();
    else
        FController->SetObjects(FSource->GetSelectedList());
    ShowState();
}

UnicodeString TTagEditFrm::CaptionText() const {
    const auto& Objects = FController->GetCurrentObjects();
    if (Objects.size() >= 2)
        return Platform::Format(u"Tag %d elements", static_cast<int32_t>(Objects.size()));
    if (Objects.size() == 1) {
        const auto& References = FController->GetObjectReferences();
        auto* Edit = References.empty() ? nullptr : dynamic_cast<Bo_ns::IVAQEditObject*>(References.front());
        return Platform::Format(u"Tag the element '%s':", Edit != nullptr ? Edit->GetLabel() : UnicodeString());
    }
    return u"Tagging not supported";
}

void TTagEditFrm::ShowState() {
    FCaption->setText(Vaqforms_ns::ToQString(CaptionText()));
    setEnabled(FController->HasObjects());
    FSinglePanel->setEnabled(FController->HasSingleObject());
}

void InstallTagEditWindow() {
    EC_ns::SetColorChooser(&ChooseWithEditorsDialog);
    WindowRegistry().Register(TagEditWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        return std::make_unique<TTagEditToolWindow>(Owner);
    });
}

} // namespace Plexor_ns
