// The GUI frames: the build of the editor tree from the GUI definitions (generic and XML), the update that follows the
// selection, the layout run, the scroll positions, the map of active editors and the pick highlight.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"

#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <atomic>
#include <set>

namespace Vaqobjecteditor_ns {

namespace {

constexpr uint32_t FrameLogWarning = 0x2003;
constexpr uint32_t InvalidParent = 0x7FFFFFFF;
constexpr UINT WmTimer = 0x0113;

// Runs the closing step when the scope ends, also after an exception.
template <class F>
class TFrameFinally {
public:
    explicit TFrameFinally(F Step) : FStep(std::move(Step)) {}
    ~TFrameFinally() { FStep(); }
    TFrameFinally(const TFrameFinally&) = delete;
    TFrameFinally& operator=(const TFrameFinally&) = delete;

private:
    F FStep;
};

uint32_t NextFrameID() {
    static std::atomic<uint32_t> serial{0};
    uint32_t id = ++serial;
    return id != 0 ? id : ++serial;
}

// The CRC-32 of a text's UTF-16 code units, two bytes each, low byte first.
uint32_t TextCrc(const UnicodeString& Text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(Text.size() * 2);
    for (char16_t unit : Text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(bytes.data(), bytes.size());
}

// The XML class name of a listed object, empty when it is not XML-defined.
UnicodeString XMLClassNameOf(const Bo_ns::TListObject& Entry) {
    auto* defined = dynamic_cast<Pxd_ns::IPXXMLDefined*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&Entry));
    return defined ? defined->GetXMLClassName(false) : UnicodeString();
}

// The property manager of a listed definition element: the hardware database lists its elements as classes, other
// registries as block objects.
Bo_ns::IVAQPropertyManager* DefinitionOf(const Bo_ns::TListObject& Entry) {
    if (Entry.IsType(typeid(Bo_ns::IVAQClass)))
        return dynamic_cast<Bo_ns::IVAQPropertyManager*>(Entry.GetObject<Bo_ns::IVAQClass>());
    return dynamic_cast<Bo_ns::IVAQPropertyManager*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&Entry));
}

bool IsGroupControl(const UnicodeString& Control) {
    return Control == u"GroupBox" || Control == u"Panel";
}

} // namespace

void ListSelectedEditObjects(EC_ns::TVAQEditControllerBase* Controller, Bo_ns::TObjectsList& Out) {
    for (const Bo_ns::TListObject& entry : Controller->GetSelectedList())
        if (auto* edit = dynamic_cast<Bo_ns::IVAQEditObject*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&entry)))
            Out.push_back(Bo_ns::TListObject(edit));
}

// ---- Frame ----

TVAQEditorGUIFrame::TVAQEditorGUIFrame(TVAQEditorContainer* Container, const UnicodeString& Name)
    : FContainer(Container), FName(Name) {
    if (FContainer)
        FPickWindow = AllocateHWnd([this](HWND, UINT Msg, WPARAM, LPARAM) -> LRESULT {
            if (Msg == WmTimer)
                OnPickTimer();
            return 0;
        });
    if (FPickWindow)
        SetTimer(FPickWindow, 1, 100);
}

TVAQEditorGUIFrame::~TVAQEditorGUIFrame() {
    if (FPickWindow) {
        KillTimer(FPickWindow, 1);
        DeallocateHWnd(FPickWindow);
    }
    FPrepared = false;
    FPropsReq.clear();
    DeleteRoot();
}

uint32_t TVAQEditorGUIFrame::GetID() {
    if (FFrameID == 0)
        FFrameID = NextFrameID();
    return FFrameID;
}

void TVAQEditorGUIFrame::Reset() {
    FPropertySignature = 0;
    FPropsReq.clear();
    HideMessage();
    if (FRootED) {
        SaveScrollBarPositions(true);
        FRootED->SetActive(false);
    }
}

void TVAQEditorGUIFrame::ActivationChanged() {
    if (FActivated)
        FPrepared = false;
    else if (FRootED)
        FRootED->SetActive(false);
}

void TVAQEditorGUIFrame::OnPickTimer() {
    const uint32_t now = static_cast<uint32_t>(Platform::MessageClockMs());
    const bool held = IsCtrlKeyHeld();
    if (FPickDeadline == 0 && held) {
        FPickDeadline = now + 100;
        return;
    }
    if (held) {
        if (static_cast<int32_t>(now - FPickDeadline) >= 0)
            SetPickHighlight(true);
        return;
    }
    FPickDeadline = 0;
    SetPickHighlight(false);
}

bool TVAQEditorGUIFrame::SetPickHighlight(bool On) {
    for (const auto& [id, editor] : FActive)
        editor->SetPickMode(On);
    return true;
}

bool TVAQEditorGUIFrame::SetName(const UnicodeString& Name) {
    if (Name == FName)
        return false;
    FName = Name;
    FPrepared = false;
    return true;
}

EC_ns::TVAQEditControllerBase* TVAQEditorGUIFrame::GetDataSource() {
    return FContainer ? FContainer->GetMaster() : nullptr;
}

IVAQEditorContainerProvider* TVAQEditorGUIFrame::GetProvider() const {
    if (FProvider || !FContainer)
        return FProvider;
    return FContainer->GetProvider();
}

QWidget* TVAQEditorGUIFrame::GetHostControl() const {
    if (FHostControl || !FContainer)
        return FHostControl;
    return FContainer->GetHostWidget();
}

int32_t TVAQEditorGUIFrame::GetHostClientWidth() const {
    QWidget* host = GetHostControl();
    if (!host)
        return 0;
    // In a scroll area the host is as wide as the area's visible part.
    if (FContainer && host != FContainer->GetFrameControl())
        if (auto* area = dynamic_cast<QScrollArea*>(FContainer->GetFrameControl()))
            return area->viewport()->width();
    return host->contentsRect().width();
}

void TVAQEditorGUIFrame::RegisterActive(TVAQEditorBase* Editor) {
    const uint32_t id = Editor->GetUniqueID();
    FActive[id] = Editor;
    std::vector<uint32_t>& entered = Editor->FEnteredIDs;
    if (std::find(entered.begin(), entered.end(), id) == entered.end())
        entered.push_back(id);
}

void TVAQEditorGUIFrame::UnregisterActive(TVAQEditorBase* Editor) {
    const auto found = FActive.find(Editor->GetUniqueID());
    if (found != FActive.end() && found->second == Editor)
        FActive.erase(found);
}

void TVAQEditorGUIFrame::ForgetEditor(TVAQEditorBase* Editor) {
    // Only the ids the editor was ever entered under can hold it (its definition, and with it its id, may have
    // changed since); an id another editor took over since stays that editor's.
    for (const uint32_t id : Editor->FEnteredIDs) {
        const auto found = FActive.find(id);
        if (found != FActive.end() && found->second == Editor)
            FActive.erase(found);
    }
    Editor->FEnteredIDs.clear();
}

TVAQEditorBase* TVAQEditorGUIFrame::FindActive(uint32_t UniqueID) const {
    const auto found = FActive.find(UniqueID);
    return found == FActive.end() ? nullptr : found->second;
}

bool TVAQEditorGUIFrame::NotifyFocusedEditor() {
    TVAQEditorBase* editor = FindActive(FCurrentEditor);
    if (editor)
        editor->RestoreFocus();
    return editor != nullptr;
}

bool TVAQEditorGUIFrame::Update(bool Activate) {
    if (FInUpdate)
        return false;
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorGUIFrame::Update");
    FInUpdate = true;
    TFrameFinally clear([this] { FInUpdate = false; });
    bool result = false;
    SaveScrollBarPositions(FActivated);
    if (Activate && !FActivated)
        SetActive(true, false);
    if (!FPrepared && FActivated)
        PrepareGUI();
    if (FPrepared) {
        HideMessage();
        result = true;
        EC_ns::TVAQEditControllerBase* source = GetDataSource();
        if (source && !source->GetSelectedList().empty() && FActivated) {
            if (FContainer && FContainer->GetFrameControl()) {
                FContainer->GetFrameControl()->show();
                FContainer->GetFrameControl()->setEnabled(true);
            }
            Bo_ns::TObjectsList objects(nullptr, u"_IS_Objects");
            ListSelectedEditObjects(source, objects);
            Bo_ns::TObjectsList props(nullptr, u"_IS_Props");
            const uint32_t signature = Bo_ns::ListCommonProperties(objects, props);
            if (signature != 0) {
                const bool changed = signature != FPropertySignature;
                if (changed) {
                    Reset();
                    FPropertySignature = signature;
                    FPropsReq.clear();
                    for (const Bo_ns::TListObject& entry : props)
                        FPropsReq.push_back(entry.name.UpperCase());
                }
                if (!FPropsReq.empty())
                    result = DoUpdate();
                else
                    ShowMessage(u"LabelNoProps");
                if (changed && FContainer && FContainer->GetFrameControl())
                    FContainer->GetFrameControl()->setVisible(true);
            }
        } else
            Reset();
    }
    if (FActivated)
        RestoreScrollBarPositions(true);
    NotifyFocusedEditor();
    return result;
}

bool TVAQEditorGUIFrame::DoUpdate() {
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorGUIFrame::DoUpdate");
    if (!FRootED)
        return false;
    const bool result = FRootED->ActivateIfAllowed(FPropsReq);
    if (result) {
        Vaqinfo_ns::TFunctionProf timing(u"TVAQEditorGUIFrame::DoUpdate");
        QWidget* parent = FRootED->GetParentControl();
        DisableAlign(parent);
        TFrameFinally enable([parent] { EnableAlign(parent); });
        FRootED->ResetLayout();
        FRootED->Update();
        timing.AddMark(u"FRootED->Update()");
        if (QWidget* host = GetHostControl(); host && FContainer && host != FContainer->GetFrameControl())
            host->resize(GetHostClientWidth(), GetRootHeight());
        RestoreScrollBarPositions(true);
        timing.AddMark(u"RestoreScrollBarPositions(!VAQ_FALSE)");
        FRootED->EndUpdate();
        timing.AddMark(u"FRootED->EndUpdate()");
    } else
        ShowMessage(u"LabelNoPropsEd");
    return result;
}

void TVAQEditorGUIFrame::UpdateBounds() {
    if (!FRootED || FInUpdateBounds || FInUpdate)
        return;
    FInUpdateBounds = true;
    Vaqinfo_ns::TFunctionProf timing(u"TVAQEditorGUIFrame::UpdateBounds");
    QWidget* parent = FRootED->GetParentControl();
    DisableAlign(parent);
    timing.AddMark(u"FRootED->Parent->DisableAlign()");
    TFrameFinally close([this, parent, &timing] {
        EnableAlign(parent);
        timing.AddMark(u"FRootED->Parent->EnableAlign()");
        FInUpdateBounds = false;
    });
    SaveScrollBarPositions(FActivated);
    FRootED->ResetLayout();
    timing.AddMark(u"FRootED->ResetLayout()");
    FRootED->Update();
    timing.AddMark(u"FRootED->Update()");
    RestoreScrollBarPositions(FActivated);
    timing.AddMark(u"RestoreScrollBarPositions(Activated)");
    FRootED->EndUpdate();
    timing.AddMark(u"FRootED->EndUpdate()");
    if (FContainer && FContainer->GetOuterContainer())
        FContainer->GetOuterContainer()->PropagateBoundsUpdate(FContainer);
}

bool TVAQEditorGUIFrame::SetActive(bool On, bool DoUpdate) {
    if (On == FActivated)
        return false;
    FActivated = On;
    ActivationChanged();
    if (DoUpdate)
        Update(false);
    return true;
}

bool TVAQEditorGUIFrame::PrepareGUI() {
    if (!FPrepared) {
        FPrepared = true;
        EC_ns::TVAQEditControllerBase* source = GetDataSource();
        if (source && !source->GetSelectedList().empty())
            FPrepared = BuildEditors();
        else
            FPrepared = false;
    }
    return FPrepared;
}

void TVAQEditorGUIFrame::DeleteRoot() {
    // A root set from outside belongs to its owner and may be gone already.
    if (FRootED && FOwnsRoot) {
        FRootED->SetActive(false);
        delete FRootED;
    }
    FRootED = nullptr;
    FOwnsRoot = false;
}

void TVAQEditorGUIFrame::NewRoot() {
    TVAQEditorBase* message = FContainer ? FContainer->GetMessageEditor() : nullptr;
    QWidget* owner = GetHostControl();
    FRootED = CreateGroupEditor(nullptr, egkRoot, nullptr, -1, owner, u"Property Root Group");
    FOwnsRoot = true;
    if (message)
        FRootED->AddChild(message);
}

bool TVAQEditorGUIFrame::BuildEditors() {
    EC_ns::TVAQEditControllerBase* source = GetDataSource();
    if (!source || source->GetSelectedList().empty()) {
        FDefinitionsCRC = 0;
        FEditorInfos.clear();
        return true;
    }
    std::set<std::u16string> classes;
    for (const Bo_ns::TListObject& entry : source->GetSelectedList()) {
        const UnicodeString name = XMLClassNameOf(entry);
        if (!name.empty())
            classes.insert(name);
    }
    IVAQEditorContainerProvider* provider = GetProvider();
    Bo_ns::IVAQXMLDefinitionProvider* registry = provider ? provider->GetGUIDefinitions() : nullptr;
    std::map<uint32_t, TEdISInfo> common;
    if (registry) {
        Bo_ns::TObjectsList defs(nullptr, u"_FRM_GuiDefs");
        for (const std::u16string& name : classes) {
            defs.Clear();
            registry->ListGUIFrameControls(name, FName, &defs);
            for (const Bo_ns::TListObject& entry : defs) {
                auto* def = DefinitionOf(entry);
                if (!def || IsGroupControl(def->GetPropText(u"Control", nullptr, u"")))
                    continue;
                const uint32_t hash = def->GetPropValue<uint32_t>(u"EDHash");
                TEdISInfo& info = common[hash];
                info.Definition = def;
                ++info.Count;
                if (info.Order == 0) {
                    info.Order = static_cast<int32_t>(common.size());
                    info.EDHash = hash;
                    info.ClassName = name;
                }
            }
        }
    }
    UnicodeString key;
    for (auto it = common.begin(); it != common.end();) {
        if (it->second.Count == static_cast<int32_t>(classes.size())) {
            key += Platform::Format(u"_%u_", it->first);
            ++it;
        } else
            it = common.erase(it);
    }
    const uint32_t crc = TextCrc(key);
    // A frame without a root yet builds it even when the key's CRC is the one it holds (no common definitions).
    if (crc != FDefinitionsCRC || !FRootED) {
        FDefinitionsCRC = crc;
        FEditorInfos.clear();
        DeleteRoot();
        NewRoot();
        std::map<uint32_t, int32_t> groups;
        std::map<uint32_t, uint32_t> dedup;
        for (const std::u16string& name : classes)
            BuildEditorsForClass(FRootED, name, FName, groups, &common, &dedup);
    }
    if (FDefinitionsCRC == 0)
        FEditorInfos.clear();
    return true;
}

void TVAQEditorGUIFrame::BuildEditorsForClass(TVAQEditorBase* Root, const UnicodeString& ClassName,
                                              const UnicodeString& FrameName, std::map<uint32_t, int32_t>& GroupMap,
                                              std::map<uint32_t, TEdISInfo>* Common,
                                              std::map<uint32_t, uint32_t>* Dedup) {
    IVAQEditorContainerProvider* provider = GetProvider();
    Bo_ns::IVAQXMLDefinitionProvider* registry = provider ? provider->GetGUIDefinitions() : nullptr;
    if (!registry)
        return;
    Bo_ns::TObjectsList defs(nullptr, u"_ED_GuiDefs");
    registry->ListGUIFrameControls(ClassName, FrameName, &defs);
    if (defs.empty())
        return;
    std::map<uint32_t, int32_t> local;
    std::set<uint32_t> listed;
    for (const Bo_ns::TListObject& entry : defs)
        listed.insert(entry.id);
    for (const Bo_ns::TListObject& entry : defs) {
        auto* def = DefinitionOf(entry);
        if (!def)
            continue;
        const UnicodeString control = def->GetPropText(u"Control", nullptr, u"");
        const UnicodeString label = def->GetPropText(u"Label", nullptr, u"");
        const uint32_t parentID = def->GetPropValue<uint32_t>(u"Parent");
        const bool isGroup = IsGroupControl(control);
        TVAQEditorBase* parent = Root;
        const auto inLocal = local.find(parentID);
        if (inLocal != local.end() && inLocal->second >= 0 && inLocal->second < static_cast<int32_t>(Groups().size()))
            parent = Groups()[static_cast<size_t>(inLocal->second)];
        else if (parentID != InvalidParent && listed.count(parentID))
            // A group named that is this element or one listed after it: a cycle or a forward reference. Only the
            // groups built before an element can hold it; it goes under the root.
            VAQLog(FrameLogWarning,
                   u"GUI frame %s of %s: element %u names %u as parent, not a group before it; placed at the top",
                   FrameName, ClassName, entry.id, parentID);
        const uint32_t hash = def->GetPropValue<uint32_t>(u"EDHash");
        const uint32_t childID = def->GetPropValue<uint32_t>(u"ChildID");
        Bo_ns::IVAQPropertyManager* parentDef = parent->GetDefinition();
        const uint32_t parentHash = parentDef ? parentDef->GetPropValue<uint32_t>(u"EDHash") : 0;
        const uint32_t k = TextCrc(Platform::Format(u"%u_%u_%u", hash, parentHash, childID));
        QWidget* owner = parent->GetClientControl();
        const int32_t tag = parent->GetTag();
        bool create = true;
        std::map<uint32_t, TEdISInfo>::iterator found;
        bool remembered = false;
        if (Common && !isGroup) {
            found = Common->find(hash);
            if (found == Common->end())
                create = false;
            else
                remembered = true;
        }
        if (Dedup && Dedup->count(k))
            create = false;
        if (isGroup) {
            if (create) {
                TVAQEdit_EDGroup* group =
                    CreateGroupEditor(parent, control == u"GroupBox" ? egkGroupBox : egkPanel, def, tag, owner, label);
                GroupMap[entry.id] = group->GetGroupIndex();
                local[entry.id] = group->GetGroupIndex();
            } else if (Dedup) {
                const auto earlier = Dedup->find(k);
                if (earlier != Dedup->end()) {
                    const auto group = GroupMap.find(earlier->second);
                    if (group != GroupMap.end())
                        local[entry.id] = group->second;
                }
            }
        } else if (create) {
            FEditorInfos.push_back({def, 0, 0, hash, ClassName});
            if (TVAQEditorBase* editor = CreatePropertyEditor(hash, owner)) {
                parent->AddChild(editor);
                editor->SetTag(tag);
                editor->SetDefinition(def);
            }
        }
        if (create && Dedup)
            (*Dedup)[k] = entry.id;
        if (remembered && create)
            Common->erase(found);
    }
    if (!Dedup) {
        // The XML frame drops the groups that got no editor, the last first: a group listed after its parent, once
        // gone, leaves its parent empty to be dropped too.
        for (size_t index = Groups().size(); index-- > 0;) {
            if (index < Groups().size() && !Groups()[index]->HasContent())
                Root->RemoveChild(Groups()[index]);
        }
    }
}

TVAQEdit_EDGroup* TVAQEditorGUIFrame::CreateGroupEditor(TVAQEditorBase* Parent, int32_t Kind,
                                                        Bo_ns::IVAQPropertyManager* Definition, int32_t Tag,
                                                        QWidget* Owner, const UnicodeString& Label) {
    auto* group = new TVAQEdit_EDGroup(this, Owner, GetDataSource(), Kind);
    if (Parent)
        Parent->AddChild(group);
    group->SetTag(Tag);
    group->SetLabelText(Label);
    group->SetDefinition(Definition);
    return group;
}

TVAQEditorBase* TVAQEditorGUIFrame::CreatePropertyEditor(uint32_t EDHash, QWidget* Owner) {
    const auto info = std::find_if(FEditorInfos.begin(), FEditorInfos.end(),
                                   [EDHash](const TEdISInfo& Info) { return Info.EDHash == EDHash; });
    if (info == FEditorInfos.end() || !info->Definition)
        return nullptr;
    Bo_ns::IVAQPropertyManager* def = info->Definition;
    UnicodeString label = def->GetPropText(u"Label", nullptr, u"");
    const UnicodeString control = def->GetPropText(u"Control", nullptr, u"");
    const UnicodeString property = def->GetPropText(u"Property", nullptr, u"");
    QWidget* owner = Owner ? Owner : GetHostControl();
    TVAQEditorBase* editor = CreateEditor(control, this, owner, GetDataSource(), property);
    if (!editor) {
        editor = CreateEditor(u"StringRO", this, owner, nullptr, property);
        label = Platform::Format(u"EditorType-\"%s\" NOT found  for Type-\"%s\" property-\"%s\"", control,
                                 info->ClassName, property);
    }
    if (editor)
        editor->SetLabelText(label);
    return editor;
}

void TVAQEditorGUIFrame::ShowMessage(const UnicodeString& PropertyName) {
    TVAQEditorBase* message = FContainer ? FContainer->GetMessageEditor() : nullptr;
    if (!message)
        return;
    message->SetProperty(PropertyName);
    message->SetActive(true);
}

void TVAQEditorGUIFrame::HideMessage() {
    if (TVAQEditorBase* message = FContainer ? FContainer->GetMessageEditor() : nullptr)
        message->SetActive(false);
}

void TVAQEditorGUIFrame::SaveScrollBarPositions(bool On) {
    auto* area = FContainer ? dynamic_cast<QScrollArea*>(FContainer->GetFrameControl()) : nullptr;
    if (!On || !area)
        return;
    FScrollLeft = area->horizontalScrollBar()->value();
    FScrollTop = area->verticalScrollBar()->value();
}

void TVAQEditorGUIFrame::RestoreScrollBarPositions(bool On) {
    auto* area = FContainer ? dynamic_cast<QScrollArea*>(FContainer->GetFrameControl()) : nullptr;
    if (!On || !area)
        return;
    Vaqinfo_ns::TVAQFI trace(u"TVAQEditorGUIFrame::RestoreScrollBarPositions");
    // A position of 0 is never written back.
    if (FScrollLeft != 0)
        area->horizontalScrollBar()->setValue(FScrollLeft);
    if (FScrollTop != 0)
        area->verticalScrollBar()->setValue(FScrollTop);
}

int32_t TVAQEditorGUIFrame::GetRootHeight() const {
    return FRootED && FRootED->IsActive() ? FRootED->GetHeight() : 0;
}

int32_t TVAQEditorGUIFrame::GetRootWidth() const {
    return FRootED && FRootED->IsActive() ? FRootED->GetWidth() : 0;
}

// ---- XML frame ----

TVAQEditorGUIFrameXML::TVAQEditorGUIFrameXML(TVAQEditorContainer* Container, const UnicodeString& ClassName,
                                             const UnicodeString& FrameName,
                                             EC_ns::TVAQEditControllerBase* ControllerOverride)
    : TVAQEditorGUIFrame(Container, FrameName), FClassName(ClassName), FControllerOverride(ControllerOverride) {}

bool TVAQEditorGUIFrameXML::SetID(uint32_t ID) {
    const bool changed = ID != FFrameID;
    FFrameID = ID;
    return changed;
}

EC_ns::TVAQEditControllerBase* TVAQEditorGUIFrameXML::GetDataSource() {
    return FControllerOverride ? FControllerOverride : TVAQEditorGUIFrame::GetDataSource();
}

bool TVAQEditorGUIFrameXML::BuildEditors() {
    DeleteRoot();
    NewRoot();
    std::map<uint32_t, int32_t> groups;
    BuildEditorsForClass(FRootED, FClassName, FName, groups, nullptr, nullptr);
    return true;
}

} // namespace Vaqobjecteditor_ns
