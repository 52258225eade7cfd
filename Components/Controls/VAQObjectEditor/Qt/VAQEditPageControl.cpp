// The page-control editor: tabs of GUI frames, the active one built by a nested editor container on its sheet.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPageControl.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace Vaqobjecteditor_ns {

TVAQEdit_PageControl::TVAQEdit_PageControl(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                           EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_PageControl::~TVAQEdit_PageControl() {
    // The container's frame control sits on a sheet of the panel: the container goes first.
    FContainer.reset();
}

TVAQEditorContainer* TVAQEdit_PageControl::GetContainer() {
    if (!FContainer) {
        IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
        FContainer =
            std::make_unique<TVAQEditorContainer>(EditorContainerControllerKind, GetPanel(), FDataSource, Provider);
        FContainer->SetOuterContainer(FGUIFrame ? FGUIFrame->GetContainer() : nullptr);
        FContainer->SetGUIFrameName(u"");
    }
    return FContainer.get();
}

void TVAQEdit_PageControl::DoBeginUpdate() {
    if (FPageControl)
        return;
    FPageControl = new QTabWidget(GetPanel());
    FPageControl->setGeometry(0, 5, GetPanel()->width(), 100);
    FPageControl->show();
    BuildTabs();
    FPageControl->setCurrentIndex(0);
    QObject::connect(FPageControl, &QTabWidget::currentChanged, FPageControl, [this](int) { OnPageChange(); });
    OnPageChange();
}

void TVAQEdit_PageControl::BuildTabs() {
    if (!FPageControl)
        return;
    const std::u16string_view Text(FProperty);
    size_t From = 0;
    while (From <= Text.size()) {
        size_t Comma = Text.find(u',', From);
        if (Comma == std::u16string_view::npos)
            Comma = Text.size();
        const UnicodeString Name = UnicodeString(Text.substr(From, Comma - From)).Trim();
        From = Comma + 1;
        if (Name.empty())
            continue;
        auto* Sheet = new QWidget;
        Sheet->setObjectName(Vaqforms_ns::ToQString(Name));
        const int Index = FPageControl->addTab(Sheet, Vaqforms_ns::ToQString(Name));
        auto* Label = new QLabel(Sheet);
        Label->move(0, 0);
        Label->setText(Vaqforms_ns::ToQString(Platform::Format(u"%i <TabSheet TExt> %s", Index, Name)));
    }
}

void TVAQEdit_PageControl::OnPageChange() {
    QWidget* Sheet = FPageControl ? FPageControl->currentWidget() : nullptr;
    if (Sheet == nullptr || FChanging)
        return;
    FChanging = true;
    DisableAlign(FPageControl);
    struct TRestore {
        TVAQEdit_PageControl& Editor;
        ~TRestore() {
            EnableAlign(Editor.FPageControl);
            Editor.FChanging = false;
        }
    } Restore{*this};
    if (FGUIFrame)
        FGUIFrame->SetCurrentEditor(0);
    Sheet->hide();
    Sheet->show();
    TVAQEditorContainer* Container = GetContainer();
    Container->SetParent(Sheet);
    Container->SetGUIFrameName(Vaqforms_ns::FromQString(Sheet->objectName()));
    if (QWidget* FrameControl = Container->GetFrameControl()) {
        // The sheet's content: as large as the frame's editors, at least the host's client area.
        const int Height = std::max(FrameControl->height(), static_cast<int>(Container->GetContentHeight()));
        const int Width =
            std::max(FGUIFrame ? FGUIFrame->GetHostClientWidth() : 0, static_cast<int>(Container->GetContentWidth()));
        FrameControl->setGeometry(0, 0, Width, Height);
        FrameControl->show();
    }
    SetFlag(edfSized | edfBasePos | edfFullPos | edfSorted, false);
    FBounds = {};
    if (FGUIFrame)
        FGUIFrame->UpdateBounds();
}

void TVAQEdit_PageControl::DoUpdate() {
    if (!FPageControl || !FDataSource)
        return;
    auto* Object = dynamic_cast<Pxd_ns::IPXXMLDefined*>(
        EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()));
    IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    Bo_ns::IVAQXMLDefinitionProvider* Definitions = Provider ? Provider->GetGUIDefinitions() : nullptr;
    if (!Object || !Definitions)
        return;
    const UnicodeString ClassName = Object->GetXMLClassName(false);
    for (int Index = 0; Index < FPageControl->count(); ++Index) {
        const UnicodeString Name = Vaqforms_ns::FromQString(FPageControl->widget(Index)->objectName());
        FPageControl->setTabText(Index, Vaqforms_ns::ToQString(Definitions->GetGUIFrameLabel(ClassName, Name)));
    }
}

bool TVAQEdit_PageControl::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_PageControl));
    return true;
}

void TVAQEdit_PageControl::CalcSize() {
    TVAQEditorContainer* Container = FContainer.get();
    SetSizeFromControl(nullptr, (Container ? Container->GetContentWidth() : 0) + 20,
                       (Container ? Container->GetContentHeight() : 0) + 35);
}

void TVAQEdit_PageControl::Activate() {
    GetContainer()->SetActive(FActive);
    TVAQEditorBase::Activate();
}

TVAQEditorBase* CreateEditPageControl(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_PageControl(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditPageControlDocInfo() {
    static const TVAQClassDocInfo frameNames[] = {
        {u"guiframe name",
         u"Der Name des Frames das innerhalb einer XMLClass definiert wurde. Siehe [guiframe] (@ref "
         u"TAG_XMLClass_guiframe)",
         0, nullptr}};
    static const TVAQClassDocInfo options[] = {{u"PickProperty", u"Siehe ...", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", 1, frameNames},
        {u"options", u"Unterstüte Options", 1, options},
    };
    static const TVAQClassDocInfo record{
        u"PageControl",
        u"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.", 2,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
