// The DSP control restrictions frame.
#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"

#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace Plexor_ns {

namespace {

Vaqtree_ns::TVTFilterableStringTree* MakeTree(QWidget* Parent, const char* Name) {
    auto* Tree = new Vaqtree_ns::TVTFilterableStringTree(Parent);
    Tree->setObjectName(QString::fromLatin1(Name));
    Tree->SetFullRowSelect(true);
    Tree->SetFilterStartDelay(500);
    return Tree;
}

// A panel with a caption on top and the control below it, filling the rest.
QWidget* CaptionedPanel(QWidget* Parent, const char* Name, const char* LabelName, const QString& Caption,
                        QWidget* Control) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(5, 5, 5, 5);
    auto* Label = new QLabel(Caption, Panel);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Layout->addWidget(Label);
    Control->setParent(Panel);
    Layout->addWidget(Control, 1);
    return Panel;
}

// The administration of the project that holds the object: the object the group controller takes.
Bo_ns::IBlockObject* AdministrationOf(Bo_ns::IBlockObject* Object) {
    Pxd_ns::IPXObject* Owner = Object != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Object) : nullptr;
    if (Owner == nullptr)
        if (auto* Mixer = Object != nullptr ? dynamic_cast<Pxd_ns::IVirtualMixer*>(Object) : nullptr)
            Owner = Mixer->GetPXObject();
    Pxd_ns::IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    Pxd_ns::IPXObject* GlobalObject = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Global = GlobalObject != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(GlobalObject) : nullptr;
    Pxd_ns::IAdministration* Administration = Global != nullptr ? Global->GetAdministration() : nullptr;
    return Administration != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Administration) : nullptr;
}

} // namespace

TMixerRestrictionsFrm::TMixerRestrictionsFrm(QWidget* Owner) : TBaseFrame(Owner, u"TMixerRestrictionsFrm") {
    setObjectName(QStringLiteral("MixerRestrictionsFrm"));
    resize(778, 480);
    BuildPanels();

    FRestrictView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FRestrictTree);
    FRestrictInit.ViewControl = FRestrictView.get();
    FRestrictions = std::make_unique<Pxd_ns::TEditControllerMixerRestriction>(&Container(), &FRestrictInit);
    Container().RegisterController(FRestrictions.get());
    FRestrictions->SetOption(EC_ns::ecoDefaultFrame);
    FRestrictions->Initialize();

    FUsersView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FUsersTree);
    FUsersInit.ViewControl = FUsersView.get();
    FGroups = std::make_unique<Pxd_ns::TEditControllerAuthGroup>(&Container(), &FUsersInit);
    Container().RegisterController(FGroups.get());
    FGroups->SetOption(EC_ns::ecoDefaultFrame);
    // The groups are those of the project whose object the owner has the functions edited for.
    FGroups->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        Out = GroupsOfEditedObject();
        return true;
    };
    FGroups->Initialize();

    FGroups->NavigateOnSelect = true;
    FGroups->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) { GroupSelected(); };
    // The function list follows the group chosen on the left.
    FRestrictions->SetRmtEC(FGroups.get());
    GroupSelected();
}

TMixerRestrictionsFrm::~TMixerRestrictionsFrm() {
    BeforeDestruction();
    // The group controller first: the function list lets go of it as its remote before it goes.
    FRestrictions->SetRmtEC(nullptr);
    FGroups->OnSelectionChanged = nullptr;
    FGroups->OnGetContext = nullptr;
    FGroups->SetViewControl(nullptr);
    FGroups.reset();
    FRestrictions->OnGetContext = nullptr;
    FRestrictions->SetViewControl(nullptr);
    FRestrictions.reset();
}

TMixerRestrictionsFrm* TMixerRestrictionsFrm::Create(QWidget* Owner) {
    auto* Frame = new TMixerRestrictionsFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

void TMixerRestrictionsFrm::BuildPanels() {
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Group = new QGroupBox(QStringLiteral("DSP Control Restrictions"), this);
    Group->setObjectName(QStringLiteral("GroupBox1"));
    Outer->addWidget(Group);
    auto* GroupLayout = new QHBoxLayout(Group);
    GroupLayout->setContentsMargins(0, 0, 0, 0);
    GroupLayout->setSpacing(0);

    FUsersTree = MakeTree(Group, "VSTUsers");
    FUsersTree->SetColumns({});
    FUsersTree->header()->setVisible(false);
    FUsersTree->setRootIsDecorated(true);
    FUsersTree->setDropIndicatorShown(true);
    QWidget* Panel2 =
        CaptionedPanel(Group, "Panel2", "Label1", QStringLiteral("Select Authorisation Group"), FUsersTree);
    Panel2->setFixedWidth(263);
    GroupLayout->addWidget(Panel2);

    FRestrictTree = MakeTree(Group, "VSTDSPRestrict");
    FRestrictTree->SetColumns({{u"Function", 150}, {u"Available for", 300}});
    FRestrictTree->header()->setVisible(true);
    FRestrictTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    FRestrictTree->header()->setStretchLastSection(false);
    FRestrictTree->header()->setSortIndicatorShown(true);
    FRestrictTree->setExpandsOnDoubleClick(true);
    FRestrictTree->setEditTriggers(QAbstractItemView::SelectedClicked);
    FRestrictTree->setAcceptDrops(true);
    FPanel3 = new QWidget(Group);
    FPanel3->setObjectName(QStringLiteral("Panel3"));
    auto* Panel3Layout = new QVBoxLayout(FPanel3);
    Panel3Layout->setContentsMargins(5, 5, 5, 5);
    auto* Panel1 = new QWidget(FPanel3);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Panel1Layout = new QHBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(0, 0, 0, 0);
    auto* Label2 = new QLabel(QStringLiteral("Choose available functions"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Panel1Layout->addWidget(Label2);
    Panel3Layout->addWidget(Panel1);
    FRestrictTree->setParent(FPanel3);
    Panel3Layout->addWidget(FRestrictTree, 1);
    GroupLayout->addWidget(FPanel3, 1);
}

void TMixerRestrictionsFrm::SetRestrictionKey(const UnicodeString& Key) {
    FRestrictions->SetRestrictionKey(Key);
}

Bo_ns::IBlockObject* TMixerRestrictionsFrm::GroupsOfEditedObject() {
    Bo_ns::IBlockObject* Edited = nullptr;
    if (FRestrictions->OnGetContext) {
        if (!FRestrictions->OnGetContext(FRestrictions.get(), nullptr, Edited))
            Edited = nullptr;
    } else {
        Edited = FRestrictions->GetContext();
    }
    return AdministrationOf(Edited);
}

void TMixerRestrictionsFrm::GroupSelected() {
    Bo_ns::TObjectsList& Selected = FGroups->GetSelectedList();
    Bo_ns::IBlockObject* First =
        Selected.empty() ? nullptr : EC_ns::TVAQEditControllerBase::ToBlockObject(&Selected[0]);
    const bool Group = First != nullptr && dynamic_cast<Pxd_ns::IPXObject*>(First) != nullptr;
    SetControlsEnabled(FPanel3, Group);
}

} // namespace Plexor_ns
