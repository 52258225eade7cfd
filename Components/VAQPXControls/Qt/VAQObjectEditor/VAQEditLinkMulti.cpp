#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLinkMulti.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t LinkMultiRowHeight = 20;

// The "LastChange" value of the object's project, 0 without project.
int32_t LinkMultiLastChange(Pxd_ns::IPXObject* Object) {
    Pxd_ns::IPXProject* project = Object ? Object->GetProject() : nullptr;
    Pxd_ns::IPXObject* root = project ? project->AsPXO() : nullptr;
    Bo_ns::IVAQPropertyManager* manager = root ? root->AsPropertyManager() : nullptr;
    if (!manager || !manager->FindProperty(u"LastChange").IsValid())
        return 0;
    return static_cast<int32_t>(manager->GetPropValue<uint32_t>(u"LastChange"));
}

// The value object of the object's property, null when it has none.
Bo_ns::IVAQClass* LinkMultiValueOf(Pxd_ns::IPXObject* Object, const UnicodeString& Property) {
    Bo_ns::IVAQPropertyManager* manager = Object ? Object->AsPropertyManager() : nullptr;
    if (!manager)
        return nullptr;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(Property);
    Bo_ns::TVAQPropertyData value;
    return ref.IsValid() && ref->GetValue(value) ? value.AsObject() : nullptr;
}

// The class name's part after the last "::".
UnicodeString LinkMultiShortClassName(Pxd_ns::IPXObject* Object) {
    Bo_ns::IBlockObject* block = Object->AsBlockObject();
    UnicodeString name = block ? block->GetClassName() : UnicodeString();
    const size_t colons = name.rfind(u"::");
    return colons == UnicodeString::npos ? name : UnicodeString(name.substr(colons + 2));
}

} // namespace

// ---- TVAQLinkMultiEditor ----

TVAQLinkMultiEditor::TVAQLinkMultiEditor(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                         const Bo_ns::TVAQClassID& ClassID, TLinkPicker Picker,
                                         const char16_t* FirstColumn, int32_t FirstWidth, int32_t SourceWidth,
                                         bool KeepSelectedIndex)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property),
      FClassID(&ClassID),
      FPicker(Picker),
      FFirstColumn(FirstColumn),
      FFirstWidth(FirstWidth),
      FSourceWidth(SourceWidth),
      FKeepSelectedIndex(KeepSelectedIndex) {
    InitFactoryInfo();
}

TVAQLinkMultiEditor::~TVAQLinkMultiEditor() {
    if (FLinkControl)
        SendLinkReleased(FPicker, this, FLinkControl);
    if (!FTree)
        return;
    // The panel deletes the list after this part of the editor has gone: its events must not come back here.
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(FTree->viewport());
    FTree->OnSelectionChange = nullptr;
    FTree->OnDblClick = nullptr;
    FTree->Nodes().OnGetText = nullptr;
}

bool TVAQLinkMultiEditor::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(*FClassID));
    return true;
}

void TVAQLinkMultiEditor::DoBeginUpdate() {
    if (FLinkControl)
        return;
    FTree = new Vaqtree_ns::TVTFilterableStringTree(GetPanel());
    FTree->setGeometry(ScaleSize(15), ScaleSize(5), ScaleSize(400), ScaleSize(90));
    FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setRootIsDecorated(false);
    FTree->SetFullRowSelect(true);
    FTree->SetInternalEditVisible(false);
    FTree->SetColumns({{FFirstColumn, ScaleSize(FFirstWidth)}, {u"Source", ScaleSize(FSourceWidth)}});
    FTree->header()->setSectionResizeMode(QHeaderView::Fixed);
    FTree->header()->setSectionsClickable(false);
    FTree->header()->setSectionsMovable(false);
    FTree->Nodes().OnGetText = [this](Vaqtree_ns::TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType,
                                      UnicodeString& Text) {
        if (!Node || Node->Index() >= FRows.size())
            return;
        if (Column == 0)
            Text = FRows[Node->Index()].FirstText;
        else if (Column == 1)
            Text = FRows[Node->Index()].SourceText;
    };
    FTree->OnSelectionChange = [this] { SelectionChanged(); };
    FTree->OnDblClick = [this](Vaqtree_ns::TVTNode*, int32_t) {
        if (SelectedRow() >= 0)
            Select();
    };
    Basecontrol::TVAQDragHooks hooks;
    hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, Basecontrol::TDragState,
                        bool& Accept) { RowDragOver(Data, X, Y, Accept); };
    hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) { RowDragDrop(Data, X, Y); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(FTree->viewport(), std::move(hooks));
    FTree->show();

    GetLabel();
    FLinkControl = CreateLink(GetPanel());
    FLinkControl->resize(ScaleSize(150), FLinkControl->sizeHint().height());
    FLinkControl->show();
    FSelectButton = new QPushButton(QStringLiteral("Select..."), GetPanel());
    FSelectButton->resize(FSelectButton->sizeHint().width(), ScaleSize(25));
    QObject::connect(FSelectButton, &QPushButton::clicked, FSelectButton, [this] { Select(); });
    FSelectButton->setEnabled(false);
    FSelectButton->show();
    PlaceBelowTree();
}

void TVAQLinkMultiEditor::PlaceBelowTree() {
    const int32_t bottom = FTree->y() + FTree->height();
    if (TStaticText* label = GetLabel())
        label->move(ScaleSize(15), bottom + ScaleSize(8));
    FLinkControl->move(ScaleSize(150), bottom + ScaleSize(5));
    FSelectButton->move(FLinkControl->x() + FLinkControl->width() + ScaleSize(10), bottom + ScaleSize(3));
}

Pxd_ns::IPXObject* TVAQLinkMultiEditor::FirstObject() const {
    Bo_ns::TListObject* entry = FDataSource ? FDataSource->GetFirstSelectedEntry() : nullptr;
    Bo_ns::IBlockObject* block = entry ? EC_ns::TVAQEditControllerBase::ToBlockObject(entry) : nullptr;
    return block ? dynamic_cast<Pxd_ns::IPXObject*>(block) : nullptr;
}

void TVAQLinkMultiEditor::DoUpdate() {
    if (!FDataSource || !FTree)
        return;
    Pxd_ns::IPXObject* object = FirstObject();
    if (!object)
        return;
    const int32_t lastChange = LinkMultiLastChange(object);
    if (object == FCachedObject && lastChange == FCachedLastChange)
        return;
    FCachedObject = object;
    FCachedLastChange = lastChange;
    Rebuild(object);
}

void TVAQLinkMultiEditor::Rebuild(Pxd_ns::IPXObject* Object) {
    Bo_ns::TObjectsList names;
    names.FromCommaText(FProperty);
    Bo_ns::IVAQPropertyManager* manager = Object->AsPropertyManager();
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    const UnicodeString prefix = LinkMultiShortClassName(Object) + u"::";
    std::vector<TNodeData> rows;
    rows.reserve(names.size());
    for (size_t i = 0; i < names.size() && manager; ++i) {
        const UnicodeString& name = names[i].GetName();
        if (name.empty())
            continue;
        Bo_ns::TVAQPropertyRef ref = manager->FindProperty(name);
        if (!ref.IsValid())
            continue;
        Bo_ns::TVAQPropertyData value;
        TNodeData row;
        row.PropertyName = name;
        // The localised "class::property" text; the key itself when the provider knows none.
        UnicodeString key = prefix + name;
        row.FirstText = provider ? provider->GetCaption(key, u"") : UnicodeString();
        if (row.FirstText.empty())
            row.FirstText = std::move(key);
        row.SourceText = RowSourceText(Object, ref->GetValue(value) ? value.AsObject() : nullptr);
        rows.push_back(std::move(row));
    }
    const int32_t keep = FSelectedIndex;
    FTree->BeginUpdate();
    FTree->Nodes().SetChildCount(FTree->Nodes().Root(), 0);
    FRows = std::move(rows);
    FTree->Nodes().SetChildCount(FTree->Nodes().Root(), static_cast<uint32_t>(FRows.size()));
    FTree->EndUpdate();

    const QMargins margins = GetPanel()->contentsMargins();
    FMinTreeHeight = margins.top() + margins.bottom();
    const int32_t rowsHeight = static_cast<int32_t>(FRows.size()) * ScaleSize(LinkMultiRowHeight) +
                               FTree->contentsMargins().top() + FTree->contentsMargins().bottom() + ScaleSize(20);
    FTree->resize(FTree->width(), std::max(rowsHeight, FMinTreeHeight) + FTree->header()->sizeHint().height());
    FTree->viewport()->update();
    if (FKeepSelectedIndex) {
        int32_t index = keep;
        if (index < 0 || index >= static_cast<int32_t>(FRows.size()))
            index = FRows.empty() ? -1 : 0;
        SelectRow(index);
    }
    SelectionChanged();
    PlaceBelowTree();
    CalcSize();
}

void TVAQLinkMultiEditor::DoClear() {
    if (FKeepSelectedIndex && FTree)
        FSelectedIndex = SelectedRow();
    FCachedObject = nullptr;
    FCachedLastChange = 0;
    if (FLinkControl)
        ShowRowValue(nullptr);
    if (FTree) {
        FTree->Nodes().SetChildCount(FTree->Nodes().Root(), 0);
        FRows.clear();
    }
}

void TVAQLinkMultiEditor::CalcSize() {
    if (FSelectButton)
        SetSizeFromControl(FSelectButton, 0, ScaleSize(4));
}

int32_t TVAQLinkMultiEditor::SelectedRow() const {
    if (!FTree)
        return -1;
    const std::vector<Vaqtree_ns::TVTNode*> selected = FTree->SelectedNodes();
    if (selected.empty() || !selected.front() || selected.front()->Index() >= FRows.size())
        return -1;
    return static_cast<int32_t>(selected.front()->Index());
}

void TVAQLinkMultiEditor::SelectRow(int32_t Index) {
    if (!FTree)
        return;
    Vaqtree_ns::TVTNode* node = Index >= 0 && Index < static_cast<int32_t>(FRows.size())
                                    ? FTree->Nodes().Child(FTree->Nodes().Root(), static_cast<uint32_t>(Index))
                                    : nullptr;
    if (node) {
        FTree->SelectNode(node);
    } else {
        for (Vaqtree_ns::TVTNode* selected : FTree->SelectedNodes())
            FTree->SetSelected(selected, false);
    }
    SelectionChanged();
}

Bo_ns::IVAQClass* TVAQLinkMultiEditor::RowValue(int32_t Index) const {
    if (Index < 0 || Index >= static_cast<int32_t>(FRows.size()))
        return nullptr;
    return LinkMultiValueOf(FirstObject(), FRows[static_cast<size_t>(Index)].PropertyName);
}

void TVAQLinkMultiEditor::SelectionChanged() {
    if (!FLinkControl)
        return;
    const int32_t row = SelectedRow();
    if (FKeepSelectedIndex && !FRows.empty())
        FSelectedIndex = row;
    ShowRowValue(row >= 0 ? RowValue(row) : nullptr);
    FSelectButton->setEnabled(row >= 0);
}

void TVAQLinkMultiEditor::Select() {
    const int32_t row = SelectedRow();
    if (row >= 0 && FDataSource && FLinkControl)
        SendSelect(RowValue(row));
}

int32_t TVAQLinkMultiEditor::RowAt(int32_t X, int32_t Y) const {
    Vaqtree_ns::TVTNode* node = FTree ? FTree->NodeAt(QPoint(X, Y)) : nullptr;
    return node && node->Parent() == FTree->Nodes().Root() && node->Index() < FRows.size()
               ? static_cast<int32_t>(node->Index())
               : -1;
}

void TVAQLinkMultiEditor::RowDragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept) {
    Accept = false;
    const int32_t row = RowAt(X, Y);
    Bo_ns::IVAQEditObject* dragged = LinkSingleDraggedObject(Data);
    Bo_ns::IVAQClass* value = row >= 0 ? RowValue(row) : nullptr;
    Accept = dragged && value && AcceptsDrop(value, dragged);
}

void TVAQLinkMultiEditor::RowDragDrop(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) {
    const int32_t row = RowAt(X, Y);
    Bo_ns::IVAQEditObject* dragged = LinkSingleDraggedObject(Data);
    if (row >= 0 && dragged && FDataSource)
        WriteDrop(dragged, FRows[static_cast<size_t>(row)].PropertyName);
}

void TVAQLinkMultiEditor::LinkReceived(Bo_ns::IVAQEditObject* Received) {
    const int32_t row = SelectedRow();
    if (row >= 0 && Received && FDataSource)
        WriteDrop(Received, FRows[static_cast<size_t>(row)].PropertyName);
}

// ---- TVAQEdit_AudioLinkMulti ----

TVAQEdit_AudioLinkMulti::TVAQEdit_AudioLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                                 EC_ns::TVAQEditControllerBase* DataSource,
                                                 const UnicodeString& Property)
    : TVAQLinkMultiEditor(Frame, ParentControl, DataSource, Property, ClassID_AudioLinkMulti, TLinkPicker::Audio,
                          u"Channel", 100, 300, false) {}

TVAQAudioLink* TVAQEdit_AudioLinkMulti::GetLink() const {
    return static_cast<TVAQAudioLink*>(GetLinkControl());
}

QWidget* TVAQEdit_AudioLinkMulti::CreateLink(QWidget* Panel) {
    auto* link = new TVAQAudioLink(Panel);
    link->OnIDChange = [this](TVAQAudioLink* Sender) { LinkReceived(Sender->GetReceivedID()); };
    return link;
}

void TVAQEdit_AudioLinkMulti::ShowRowValue(Bo_ns::IVAQClass* Value) {
    auto* id = dynamic_cast<Pxd_ns::TAudioID*>(Value);
    GetLink()->SetAudioID(id);
    Pxd_ns::IBaseDevice* source = id && id->GetValue() != 0 ? id->GetSourceDevice() : nullptr;
    Pxd_ns::IBaseDevice* owner = id ? id->GetAudioDevice() : nullptr;
    GetLink()->SetShowDevice(source && owner && source != owner);
}

UnicodeString TVAQEdit_AudioLinkMulti::RowSourceText(Pxd_ns::IPXObject*, Bo_ns::IVAQClass* Value) {
    auto* id = dynamic_cast<Pxd_ns::TAudioID*>(Value);
    return id ? id->GetText(false, true, false, false) : UnicodeString();
}

void TVAQEdit_AudioLinkMulti::SendSelect(Bo_ns::IVAQClass* Value) {
    auto* id = dynamic_cast<Pxd_ns::TAudioID*>(Value);
    SendLinkMessage(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, GetLinkControl(),
                    id ? static_cast<Pxd_ns::IAudioID*>(id) : nullptr);
}

bool TVAQEdit_AudioLinkMulti::AcceptsDrop(Bo_ns::IVAQClass* RowValue, Bo_ns::IVAQEditObject* Dragged) {
    auto* row = dynamic_cast<Pxd_ns::TAudioID*>(RowValue);
    auto* dragged = dynamic_cast<Pxd_ns::TAudioID*>(Dragged);
    return row && dragged && row->IsAcceptedHere(dragged);
}

void TVAQEdit_AudioLinkMulti::WriteDrop(Bo_ns::IVAQEditObject* Dragged, const UnicodeString& PropertyName) {
    if (auto* dragged = dynamic_cast<Pxd_ns::TAudioID*>(Dragged))
        EC_ns::TVAQEditControllerBase::SetProperty<const Pxd_ns::TAudioID*>(FDataSource, dragged, PropertyName);
}

// ---- TVAQEdit_LogicLinkMulti ----

TVAQEdit_LogicLinkMulti::TVAQEdit_LogicLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                                 EC_ns::TVAQEditControllerBase* DataSource,
                                                 const UnicodeString& Property)
    : TVAQLinkMultiEditor(Frame, ParentControl, DataSource, Property, ClassID_LogicLinkMulti, TLinkPicker::Logic,
                          u"Logic", 200, 200, true) {}

TVAQLogicLink* TVAQEdit_LogicLinkMulti::GetLink() const {
    return static_cast<TVAQLogicLink*>(GetLinkControl());
}

QWidget* TVAQEdit_LogicLinkMulti::CreateLink(QWidget* Panel) {
    auto* link = new TVAQLogicLink(Panel);
    link->OnIDChange = [this](TVAQLogicLink* Sender) { LinkReceived(Sender->GetReceivedID()); };
    return link;
}

void TVAQEdit_LogicLinkMulti::ShowRowValue(Bo_ns::IVAQClass* Value) {
    GetLink()->SetLogicID(dynamic_cast<Pxd_ns::TLogicID*>(Value));
}

UnicodeString TVAQEdit_LogicLinkMulti::RowSourceText(Pxd_ns::IPXObject*, Bo_ns::IVAQClass* Value) {
    auto* id = dynamic_cast<Pxd_ns::TLogicID*>(Value);
    if (!id)
        return {};
    Pxd_ns::IBaseDevice* owner = id->GetOwnerDevice();
    Pxd_ns::IBaseDevice* source = id->GetDevice();
    return id->GetText(owner && source && owner != source, false, nullptr);
}

void TVAQEdit_LogicLinkMulti::SendSelect(Bo_ns::IVAQClass* Value) {
    SendLinkMessage(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, GetLinkControl(), dynamic_cast<Pxd_ns::TLogicID*>(Value));
}

bool TVAQEdit_LogicLinkMulti::AcceptsDrop(Bo_ns::IVAQClass* RowValue, Bo_ns::IVAQEditObject* Dragged) {
    auto* row = dynamic_cast<Pxd_ns::TLogicID*>(RowValue);
    auto* dragged = dynamic_cast<Pxd_ns::TLogicID*>(Dragged);
    return row && dragged && row->IsAccepted(dragged, false);
}

void TVAQEdit_LogicLinkMulti::WriteDrop(Bo_ns::IVAQEditObject* Dragged, const UnicodeString& PropertyName) {
    if (auto* dragged = dynamic_cast<Pxd_ns::TLogicID*>(Dragged))
        EC_ns::TVAQEditControllerBase::SetProperty<const Pxd_ns::TLogicID*>(FDataSource, dragged, PropertyName);
}

// ---- factory and documentation ----

TVAQEditorBase* CreateEditAudioLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_AudioLinkMulti(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditLogicLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_LogicLinkMulti(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditAudioLinkMultiDocInfo() {
    static const TVAQClassDocInfo children[] = {
        {u"TAudioID", u"Property vom typ [PX5_AUDIOID] (@ref SpecialTypes)", 0, nullptr},
        {u"data", u"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", 0, nullptr},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"AudioLinkMulti",
        u"Control um die mit \"data\" angegebenen AudioIDs mit dem Control \"AudioLink\" zu editieren.", 7, children};
    return &record;
}

const TVAQClassDocInfo* EditLogicLinkMultiDocInfo() {
    static const TVAQClassDocInfo children[] = {
        {u"TLogicID", u"Property vom typ [PX5_LOGICID] (@ref SpecialTypes)", 0, nullptr},
        {u"data", u"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", 0, nullptr},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"LogicLinkMulti",
        u"Control um die mit \"data\" angegebenen LogicIDs mit dem Control \"LogicLink\" zu editieren.", 7, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
