// The property editor base: editor tree, definitions and options, activation, update cycle, caption and layout.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "Components/Controls/Qt/VAQBitFieldEdit/VAQBitFieldEdit.h"
#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

namespace Vaqobjecteditor_ns {

namespace {

constexpr uint32_t LogWarning = 0x2003;

uint64_t NextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// Runs the closing step when the scope ends, also after an exception.
template <class F>
class TFinally {
public:
    explicit TFinally(F Step) : FStep(std::move(Step)) {}
    ~TFinally() { FStep(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FStep;
};

// The align-disabled counters of the controls that have one, kept off the widgets (a property of the widget would
// send a change event on every count); a counter that comes back to 0 leaves the table, so a control that is
// destroyed outside a disabled span leaves nothing behind. The editors live on the GUI thread only.
std::unordered_map<const QWidget*, int32_t>& AlignDisabledCounts() {
    static std::unordered_map<const QWidget*, int32_t> counts;
    return counts;
}

// The panel of an editor that reports the editor as the frame's current one when the focus enters it; it knows its
// editor, which deletes it.
class TWatchedPanel : public TVAQPanel {
public:
    TWatchedPanel(QWidget* Parent, TVAQEditorBase* Editor) : TVAQPanel(Parent), FEditor(Editor) {}
    TVAQEditorBase* Editor() const { return FEditor; }

private:
    TVAQEditorBase* FEditor;
};

std::function<bool()>& CtrlKeyQuery() {
    static std::function<bool()> query;
    return query;
}

// A property manager's properties as "name=value" pairs, for debug texts.
UnicodeString PropertiesText(Bo_ns::IVAQPropertyManager* Manager) {
    Bo_ns::TPropertyRefVector refs;
    Manager->ListProperties(refs, false);
    UnicodeString text;
    for (const Bo_ns::TVAQPropertyRef& ref : refs) {
        if (!ref.IsValid())
            continue;
        if (!text.empty())
            text += u", ";
        text += ref->GetDescription().GetName() + u"=" + Manager->GetPropText(ref, nullptr, u"");
    }
    return text;
}

// The trace guard of a public step: the operation's name with the editor's description, made only while the call
// stack is traced.
class TEditorTrace {
public:
    TEditorTrace(const char16_t* Name, TVAQEditorBase* Editor) {
        if (!(Vaqinfo_ns::InfoFormatter().GetMessageFilter() & Vaqinfo_ns::VAQ_CAT_CALLSTACK))
            return;
        FText = Platform::Format(u"%s(%s)", Name, Editor->GetDescription());
        Vaqinfo_ns::InfoFormatter().EnterFunction(FText.c_str());
        FEntered = true;
    }
    ~TEditorTrace() {
        if (FEntered)
            Vaqinfo_ns::InfoFormatter().LeaveFunction();
    }
    TEditorTrace(const TEditorTrace&) = delete;
    TEditorTrace& operator=(const TEditorTrace&) = delete;

private:
    UnicodeString FText;
    bool FEntered = false;
};

// The timing record of an update step: the operation's name with the editor's kind, property and label text, made
// only while profiling is logged; its marks name the steps.
class TEditorTiming {
public:
    TEditorTiming(const char16_t* Name, TVAQEditorBase* Editor) {
        if (!(Vaqinfo_ns::InfoFormatter().GetMessageFilter() & Vaqinfo_ns::VAQ_CAT_PROFILING))
            return;
        FName = Platform::Format(u"%s - %s", Name,
                                 Platform::Format(u"%s/%s/%s", Editor->GetFactoryInfo().KindName, Editor->GetProperty(),
                                                  Editor->GetLabelText()));
        FRecord.emplace(FName.c_str());
    }
    void Mark(const char16_t* Step) {
        if (FRecord)
            FRecord->AddMark(Step);
    }
    TEditorTiming(const TEditorTiming&) = delete;
    TEditorTiming& operator=(const TEditorTiming&) = delete;

private:
    UnicodeString FName; // declared before the record: it outlives the record's report
    std::optional<Vaqinfo_ns::TFunctionProf> FRecord;
};

} // namespace

bool IsCtrlKeyHeld() {
    const auto& query = CtrlKeyQuery();
    return query ? query() : (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

int32_t ScaleSize(int32_t Size) {
    Vaqapp::IVAQApp* app = GetProcessVAQApp();
    const double scale = app ? static_cast<double>(app->GetDisplayScale()) : 1.0;
    return static_cast<int32_t>(std::trunc(Size * scale));
}

void SetCtrlKeyQuery(std::function<bool()> Query) {
    CtrlKeyQuery() = std::move(Query);
}

void DisableAlign(QWidget* Control) {
    if (Control)
        ++AlignDisabledCounts()[Control];
}

void EnableAlign(QWidget* Control) {
    if (!Control)
        return;
    auto& counts = AlignDisabledCounts();
    const auto found = counts.find(Control);
    if (found != counts.end() && --found->second <= 0)
        counts.erase(found);
}

int32_t GetAlignDisabledCount(const QWidget* Control) {
    const auto& counts = AlignDisabledCounts();
    const auto found = counts.find(Control);
    return found == counts.end() ? 0 : found->second;
}

// ---- Editor ----

TVAQEditorBase::TVAQEditorBase(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                               EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : FParentControl(ParentControl),
      FGUIFrame(Frame),
      FProperty(Property),
      FFactoryInfo(&GetEditorFactoryInfo(Bo_ns::EmptyClassID)),
      FSerial(NextSerial()) {
    SetDataSource(DataSource);
}

TVAQEditorBase::TVAQEditorBase(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                               EC_ns::TVAQEditControllerBase* DataSource)
    : FDataSource(DataSource),
      FParentControl(ParentControl),
      FGUIFrame(Frame),
      FFactoryInfo(&GetEditorFactoryInfo(Bo_ns::EmptyClassID)),
      FSerial(NextSerial()) {}

TVAQEditorBase::~TVAQEditorBase() {
    // An editor destroyed while active leaves no entry behind in the frame's map.
    if (FGUIFrame)
        FGUIFrame->ForgetEditor(this);
    DeleteChildren();
    FOptions.reset();
    delete FPanel;
    SetOwnController(0, 0);
}

bool TVAQEditorBase::IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) {
    return std::find(PropertyNames.begin(), PropertyNames.end(), Name) != PropertyNames.end();
}

bool TVAQEditorBase::IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames) {
    if (!IsValidContextCondition(u"Visible"))
        return false;
    // "ForceVisible" is looked up in an options group that no editor declares options in, so it never decides.
    if (!IsPropertyAccepted(FProperty.UpperCase(), PropertyNames))
        return false;
    if (!FDataSource || FProperty.empty() || FProperty[0] == u'$')
        return true;
    Bo_ns::TObjectsList& selected = FDataSource->GetSelectedList();
    if (selected.size() < 2)
        return true;
    auto* first = dynamic_cast<Bo_ns::IVAQPropertyManager*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&selected[0]));
    if (!first)
        return true;
    const Bo_ns::TVAQPropertyRef ref = first->FindProperty(FProperty);
    return !(ref.IsValid() && (ref->GetPropFlags() & PropFlagSingleSelection));
}

bool TVAQEditorBase::IsValidContextCondition(const UnicodeString& ConditionName) {
    if (!FDefinition || !FDataSource || !FDefinition->HasProperty(ConditionName, false))
        return true;
    const UnicodeString condition = FDefinition->GetPropText(ConditionName, nullptr, u"");
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    if (condition.empty() || !provider)
        return true;
    for (Bo_ns::TListObject& entry : FDataSource->GetSelectedList()) {
        auto* object = dynamic_cast<Bo_ns::IVAQClass*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&entry));
        if (provider->EvaluateCondition(object, condition) != 1)
            return false;
    }
    return true;
}

void TVAQEditorBase::DoEndUpdate() {
    if (!IsRoot() && FPanel) {
        int32_t left = FBounds.Left + FMargins[0];
        int32_t top = FBounds.Top + FMargins[1];
        if (FLevel == 1 && FGUIFrame) {
            left -= FGUIFrame->GetHorzOffset();
            top -= FGUIFrame->GetVertOffset();
        }
        int32_t width = FBounds.Width();
        if (FAlign == edaTop && FLevel == 1 && FGUIFrame) {
            const int32_t hostWidth = FGUIFrame->GetHostClientWidth() - FMargins[0] - FMargins[2];
            if (hostWidth >= width)
                width = hostWidth;
        }
        FPanel->setGeometry(left, top, std::max(0, width), std::max(0, FBounds.Height()));
    }
    SetPanelVisible(FActive);
}

void TVAQEditorBase::DoUpdateEdLabel() {
    if (!FLabel)
        return;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    const UnicodeString labelData = options->HasProperty(Vaq_ctrls::OptUseLabelData, false)
                                        ? options->GetPropText(Vaq_ctrls::OptUseLabelData, nullptr, u"")
                                        : UnicodeString();
    if (!labelData.empty() && FDataSource)
        FLabelText = FDataSource->GetPropertyLabelText(labelData, true);
    // The text source answers the empty default for a text it does not know: the text itself is shown then.
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    UnicodeString caption = provider ? provider->GetCaption(FLabelText, u"") : UnicodeString();
    if (caption.empty())
        caption = FLabelText;
    FLabel->setText(QString::fromStdU16String(caption));
    switch (FLabelAlign) {
    case TLabelAlign::Right:
        FLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TLabelAlign::Center:
        FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    default:
        FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    const int32_t size = GetControlOptions()->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
    if (GetControlOptions()->HasProperty(Vaq_ctrls::OptLabelSize, false) && size >= 0)
        FLabel->resize(size, FLabel->height());
}

void TVAQEditorBase::SetEnabled(bool Enabled) {
    const bool changed = Enabled != FEnabled;
    FEnabled = Enabled;
    if (changed || (FFlags & edfEnabledOpen)) {
        SetFlag(edfEnabledOpen, false);
        ApplyEnabled();
    }
}

UnicodeString TVAQEditorBase::GetDescription() {
    const std::string text = GetFactoryInfo().KindName.ToUtf8() + "(#" + std::to_string(FSerial) + "/" +
                             FLabelText.ToUtf8() + ") - DS(" + (FDataSource ? "DataSource" : "<NO DataSource>") +
                             ") Prop(" + FProperty.ToUtf8() + ") Active(" + (FActive ? "YES" : "NO") + ")";
    return UnicodeString::FromUtf8(text);
}

UnicodeString TVAQEditorBase::GetDebugText() {
    const auto yesNo = [](bool On) { return On ? u"YES" : u"NO"; };
    UnicodeString definition = u"<NO Definition>";
    uint32_t childID = 0;
    if (FDefinition) {
        definition = PropertiesText(FDefinition);
        childID = FDefinition->GetPropValue<uint32_t>(u"ChildID");
    }
    QWidget* control = GetClientControl();
    UnicodeString data = u"<NO Data>";
    if (FDataSource) {
        auto* first = dynamic_cast<Bo_ns::IVAQPropertyManager*>(
            EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()));
        if (first) {
            data = PropertiesText(first);
        }
    }
    return Platform::Format(
               u"Editor Definition ID/ChildID(%i/%u) IsRoot(%s) Height/Width(%i/%i):\n\t%s\nControl(%s) "
               u"Control-Width(%i)",
               static_cast<int32_t>(GetUniqueID()), childID, yesNo(IsRoot()), GetHeight(), GetWidth(), definition,
               control ? UnicodeString::FromUtf8(control->metaObject()->className()) : UnicodeString(u"<NO Control>"),
               control ? control->width() : 0) +
           Platform::Format(u"\n\nData Element Props:\n\t%s", data);
}

TVAQPanel* TVAQEditorBase::GetPanel() {
    if (!FPanel) {
        FPanel = new TWatchedPanel(FParentControl, this);
        FPanel->hide();
        FPanel->resize(ScaleSize(400), ScaleSize(22));
        WatchPanelFocus();
    }
    return FPanel;
}

void TVAQEditorBase::WatchPanelFocus() {
    // One watcher per application for all panels: a focus change asks only the panels the new focus lies in.
    static QPointer<QObject> watcher;
    if (watcher || !qApp)
        return;
    watcher = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, watcher, &TVAQEditorBase::PanelFocusChanged);
}

void TVAQEditorBase::PanelFocusChanged(QWidget* Old, QWidget* Now) {
    // A panel is entered when the focus arrives at a widget inside it from outside: its editor becomes the frame's
    // current editor. Of nested panels the innermost one the focus lies in decides (an outer panel the focus was
    // already in is not entered; one the focus was not in was made first and so was reported first, then
    // overwritten).
    for (QWidget* widget = Now; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        auto* panel = dynamic_cast<TWatchedPanel*>(widget);
        if (!panel)
            continue;
        TVAQEditorBase* editor = panel->Editor();
        if (!editor->FGUIFrame)
            continue;
        if (!(Old && (Old == panel || panel->isAncestorOf(Old))))
            editor->FGUIFrame->SetCurrentEditor(editor->GetUniqueID());
        return;
    }
}

void TVAQEditorBase::DeclareOptions() {
    if (FDefinition)
        GetControlOptions()->DeclareBaseOptions();
}

void TVAQEditorBase::TSpanRun::TRange::Add(int32_t Start, int32_t End) {
    Low = Any ? std::min(Low, Start) : Start;
    High = Any ? std::max(High, End) : End;
    Any = true;
}

void TVAQEditorBase::TSpanRun::TRange::Add(const TRange& Other) {
    if (Other.Any)
        Add(Other.Low, Other.High);
}

bool TVAQEditorBase::ChildExtent(TVAQEditorBase* Child, bool Vertical, int32_t& Start, int32_t& End) {
    if (!Child->IsActive())
        return false;
    Start = Vertical ? Child->GetTop() : Child->GetLeft();
    End = Start + (Vertical ? Child->GetHeight() : Child->GetWidth());
    return true;
}

void TVAQEditorBase::BeginSpanRun() {
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<TSpanRun::TRange>& rest = FSpanRun.Rest[static_cast<size_t>(axis)];
        rest.assign(FChildren.size() + 1, TSpanRun::TRange{});
        for (size_t index = FChildren.size(); index-- > 0;) {
            rest[index] = rest[index + 1];
            int32_t start = 0;
            int32_t end = 0;
            if (ChildExtent(FChildren[index], axis == 1, start, end))
                rest[index].Add(start, end);
        }
        FSpanRun.Done[static_cast<size_t>(axis)] = {};
    }
    FSpanRun.Current = 0;
    FSpanRun.Held = true;
}

int32_t TVAQEditorBase::ActiveChildrenSpan(bool Vertical) {
    TSpanRun::TRange range;
    int32_t start = 0;
    int32_t end = 0;
    const size_t axis = Vertical ? 1 : 0;
    // A walk whose children changed under it is asked as it stands.
    if (FSpanRun.Held && FSpanRun.Current < FChildren.size() && FSpanRun.Rest[axis].size() == FChildren.size() + 1) {
        range = FSpanRun.Done[axis];
        if (ChildExtent(FChildren[FSpanRun.Current], Vertical, start, end))
            range.Add(start, end);
        range.Add(FSpanRun.Rest[axis][FSpanRun.Current + 1]);
        return range.Any ? range.High - range.Low : 0;
    }
    for (TVAQEditorBase* child : FChildren)
        if (ChildExtent(child, Vertical, start, end))
            range.Add(start, end);
    return range.Any ? range.High - range.Low : 0;
}

int32_t TVAQEditorBase::GetHeight() {
    if (FChildren.empty())
        return FHeight + FMargins[1] + FMargins[3];
    return ActiveChildrenSpan(true) + FMargins[1] + FMargins[3];
}

int32_t TVAQEditorBase::GetWidth() {
    if (FChildren.empty())
        return FWidth + FMargins[0] + FMargins[2];
    return ActiveChildrenSpan(false) + FMargins[0] + FMargins[2];
}

int32_t TVAQEditorBase::GetClientWidth() {
    return GetWidth() - FMargins[0] - FMargins[2];
}

int32_t TVAQEditorBase::GetTop() {
    if (FFlags & edfBasePos)
        return FBounds.Top;
    int32_t top = FPanel ? FPanel->y() : 0;
    if (FLevel == 1 && FGUIFrame)
        top += FGUIFrame->GetVertOffset();
    return top;
}

int32_t TVAQEditorBase::GetLeft() {
    if (FFlags & edfBasePos)
        return FBounds.Left;
    int32_t left = FPanel ? FPanel->x() : 0;
    if (FLevel == 1 && FGUIFrame)
        left += FGUIFrame->GetHorzOffset();
    return left;
}

void TVAQEditorBase::CalcSize() {
    FWidth = ScaleSize(400);
    FHeight = ScaleSize(22);
}

void TVAQEditorBase::Activate() {
    if (!FActive)
        SetPanelVisible(false);
    if (FOwnController && FOwnController->GetEditMode() != EC_ns::cmSleep)
        FOwnController->SetEditMode(FActive ? EC_ns::cmEdit : EC_ns::cmOff);
}

void TVAQEditorBase::ApplyEnabled() {
    QWidget* control = IsRoot() ? FParentControl : GetPanel();
    if (control)
        control->setEnabled(FEnabled); // the widgets inside follow their parent
}

int32_t TVAQEditorBase::DoPickProperty(QObject* Sender) {
    const uint32_t id = GetControlOptions()->GetPropValue<uint32_t>(Vaq_ctrls::OptPickProperty);
    QString caption = QStringLiteral("unknown");
    if (auto* check = qobject_cast<QCheckBox*>(Sender))
        caption = check->text();
    if (auto* pot = dynamic_cast<Vaqpot_ns::TVAQPotCtrl*>(Sender))
        caption = QString::fromStdU16String(pot->Caption());
    if (auto* label = qobject_cast<QLabel*>(Sender))
        caption = label->text();
    if (auto* bits = dynamic_cast<Basecontrol::TVAQBitFieldEdit*>(Sender))
        caption = QString::fromStdU16String(bits->Text());
    if (id != Vaq_ctrls::NoPickProperty && FDataSource && (id == 0 || IsCtrlKeyHeld()))
        return FDataSource->SetPickedProperty(id, UnicodeString(caption.toStdU16String()));
    return 0;
}

void TVAQEditorBase::OnControlClick(QObject* Sender) {
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    if (options->HasProperty(Vaq_ctrls::OptPickProperty, false) &&
        options->GetPropValue<uint32_t>(Vaq_ctrls::OptPickProperty) != Vaq_ctrls::NoPickProperty)
        DoPickProperty(Sender);
}

void TVAQEditorBase::AttachPanel() {
    if (FPanel && !IsRoot())
        FPanel->setParent(FParentControl);
}

int32_t TVAQEditorBase::SetDataSource(EC_ns::TVAQEditControllerBase* DataSource) {
    if (DataSource != FDataSource) {
        TEditorTrace trace(u"TVAQEditorBase::SetDataSource", this);
        FDataSource = DataSource;
        if (FOwnController && FOwnController != FDataSource)
            FOwnController->SetRmtEC(FDataSource);
        Update();
    }
    return 0;
}

bool TVAQEditorBase::SetProperty(const UnicodeString& Name) {
    if (Name == FProperty)
        return false;
    TEditorTrace trace(u"TVAQEditorBase::SetProperty", this);
    DoClear();
    FProperty = Name;
    Update();
    return true;
}

bool TVAQEditorBase::SetLabelText(const UnicodeString& Text) {
    if (Text == FLabelText)
        return false;
    FLabelText = Text;
    DoUpdateEdLabel();
    return true;
}

void TVAQEditorBase::SetDefinition(Bo_ns::IVAQPropertyManager* Definition) {
    if (Definition == FDefinition)
        return;
    FDefinition = Definition;
    InitEditorByDefinitions();
}

void TVAQEditorBase::InitEditorByDefinitions() {
    if (IsRoot())
        return;
    GetControlOptions()->ClearOptions();
    DeclareOptions();
    if (!FDefinition)
        return;
    if (FDefinition->HasProperty(u"Options", false))
        EvaluateOptions(FDefinition->GetPropText(u"Options", nullptr, u""));
    FMargins = {0, 0, 0, 0};
    FAlign = FDefinition->GetPropValue<uint8_t>(u"Align");
    FMargins = ParseMargins(FDefinition->GetPropText(u"Margins", nullptr, u""));
}

void TVAQEditorBase::EvaluateOptions(const UnicodeString& Text) {
    if (Text.empty())
        return;
    Pxd_ns::IPXExpressionEngine* engine = Pxd_ns::GetXMLExpressionEngine();
    if (!engine) {
        // Without the logic system's engine the options keep their defaults; said once per editor kind.
        static std::set<UnicodeString> warned;
        if (warned.insert(GetFactoryInfo().KindName).second)
            VAQLog(LogWarning, u"%s: no expression engine, the editor options keep their defaults",
                   GetFactoryInfo().KindName);
        return;
    }
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    std::vector<UnicodeString> assigned;
    {
        options->BeginRecording();
        TFinally stop([&] { assigned = options->EndRecording(); });
        Bo_ns::TVAQPropertyData value;
        engine->Evaluate(Text, options, value);
    }
    if (std::find(assigned.begin(), assigned.end(), UnicodeString(Vaq_ctrls::OptLabelAlign)) != assigned.end())
        FLabelAlign = LabelAlignFromText(options->GetPropText(Vaq_ctrls::OptLabelAlign, nullptr, u""));
    ReadOptions(assigned);
}

bool TVAQEditorBase::ActivateIfAllowed(const std::vector<UnicodeString>& PropertyNames) {
    TEditorTrace trace(u"TVAQEditorBase::ActivateIfAllowed", this);
    DisableAlign(FParentControl);
    TFinally enable([this] { EnableAlign(FParentControl); });
    bool allowed = IsActivationAllowed(PropertyNames);
    if (allowed && !FChildren.empty()) {
        bool any = false;
        for (TVAQEditorBase* child : FChildren)
            any = child->ActivateIfAllowed(PropertyNames) || any;
        allowed = any;
    }
    if (allowed) {
        if (!SetActive(true))
            Update();
        SetEnabled(IsValidContextCondition(u"Enabled"));
    } else
        SetActive(false);
    return FActive;
}

void TVAQEditorBase::SetPickMode(bool On) {
    if (On == FPickMode)
        return;
    FPickMode = On;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    if (options->HasProperty(Vaq_ctrls::OptPickProperty, false) &&
        options->GetPropValue<uint32_t>(Vaq_ctrls::OptPickProperty) != Vaq_ctrls::NoPickProperty)
        ShowPickMode(On);
}

void TVAQEditorBase::ShowPickMode(bool On) {
    if (!FLabel)
        return;
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::WindowText,
                     QApplication::palette().color(On ? QPalette::Highlight : QPalette::WindowText));
    FLabel->setPalette(palette);
}

bool TVAQEditorBase::SetActive(bool Active) {
    if (Active == FActive)
        return false;
    FActive = Active;
    TEditorTrace trace(u"TVAQEditorBase::SetActive", this);
    DisableAlign(FParentControl);
    {
        TFinally enable([this] { EnableAlign(FParentControl); });
        if (FActive && !FChildren.empty() && !(FFlags & edfSorted)) {
            std::stable_sort(FChildren.begin(), FChildren.end(),
                             [](const TVAQEditorBase* a, const TVAQEditorBase* b) { return a->FAlign < b->FAlign; });
            for (size_t index = 0; index < FChildren.size(); ++index)
                FChildren[index]->FIndex = static_cast<int32_t>(index);
            SetFlag(edfSorted, true);
        }
        if (!IsRoot())
            Activate();
        if (!FActive) {
            FFlags &= ~(edfSized | edfBasePos | edfFullPos | edfSorted);
            FBounds = {};
            for (TVAQEditorBase* child : FChildren)
                child->SetActive(false);
        }
    }
    if (FActive) {
        if (FGUIFrame)
            FGUIFrame->RegisterActive(this);
        Update();
    } else {
        DoClear();
        if (FGUIFrame)
            FGUIFrame->UnregisterActive(this);
    }
    return true;
}

void TVAQEditorBase::Update() {
    if (!FActive || FInUpdate)
        return;
    TEditorTrace trace(u"TVAQEditorBase::Update", this);
    TEditorTiming timing(u"TVAQEditorBase::Update", this);
    FInUpdate = true;
    TFinally close([this, &timing] {
        if (!(FFlags & edfWalking) && (FFlags & edfBasePos)) {
            try {
                SetupPosition(false);
                timing.Mark(u"SetupPosition(false)");
            } catch (...) {
            }
        }
        FInUpdate = false;
    });
    BeginUpdate();
    if (!(FFlags & edfWalking)) {
        {
            BeginSpanRun();
            TFinally endRun([this] {
                FSpanRun.Held = false;
                for (auto& rest : FSpanRun.Rest)
                    rest.clear();
            });
            for (size_t index = 0; index < FChildren.size(); ++index) {
                FSpanRun.Current = index;
                TVAQEditorBase* child = FChildren[index];
                child->Update();
                int32_t start = 0;
                int32_t end = 0;
                for (size_t axis = 0; axis < 2; ++axis)
                    if (index < FChildren.size() && FChildren[index] == child &&
                        ChildExtent(child, axis == 1, start, end))
                        FSpanRun.Done[axis].Add(start, end);
            }
        }
        timing.Mark(u"ED->Update()");
        DoUpdate();
        timing.Mark(u"DoUpdate()");
        SetupPosition(true);
        timing.Mark(u"SetupPosition(true)");
    }
}

void TVAQEditorBase::BeginUpdate() {
    TEditorTiming timing(u"TVAQEditorBase::BeginUpdate", this);
    DoUpdateEdLabel();
    timing.Mark(u"DoUpdateEdLabel()");
    if (FActive && !(FFlags & edfGUIInit)) {
        SetFlag(edfGUIInit, true);
        DoBeginUpdate();
        timing.Mark(u"DoBeginUpdate()");
        for (TVAQEditorBase* child : FChildren) {
            const bool walking = FFlags & edfWalking;
            SetFlag(edfWalking, true);
            TFinally restore([this, walking] { SetFlag(edfWalking, walking); });
            child->BeginUpdate();
        }
    }
    SetPanelVisible(FActive);
}

void TVAQEditorBase::EndUpdate() {
    if (!FActive) {
        SetPanelVisible(false);
        return;
    }
    TEditorTiming timing(u"TVAQEditorBase::EndUpdate", this);
    DoEndUpdate();
    timing.Mark(u"DoEndUpdate()");
    for (TVAQEditorBase* child : FChildren) {
        SetFlag(edfWalking, true);
        TFinally clear([this] { SetFlag(edfWalking, false); });
        child->EndUpdate();
    }
}

void TVAQEditorBase::ResetLayout() {
    FFlags &= ~(edfSized | edfBasePos | edfFullPos | edfSorted);
    FBounds = {};
    for (TVAQEditorBase* child : FChildren)
        child->ResetLayout();
}

void TVAQEditorBase::AddChild(TVAQEditorBase* Child) {
    Child->FLevel = FLevel + 1;
    Child->FParentED = this;
    Child->FIndex = static_cast<int32_t>(FChildren.size());
    FChildren.push_back(Child);
}

void TVAQEditorBase::RemoveChild(TVAQEditorBase* Child) {
    for (size_t index = 0; index < FChildren.size(); ++index) {
        TVAQEditorBase* current = FChildren[index];
        if (current == Child) {
            if (Child->FNotOwned)
                return;
            FChildren.erase(FChildren.begin() + static_cast<std::ptrdiff_t>(index));
            for (size_t later = index; later < FChildren.size(); ++later)
                FChildren[later]->FIndex = static_cast<int32_t>(later);
            delete Child;
            return;
        }
        current->RemoveChild(Child);
    }
}

void TVAQEditorBase::DeleteChildren() {
    std::vector<TVAQEditorBase*> children;
    children.swap(FChildren);
    for (TVAQEditorBase* child : children)
        if (!child->FNotOwned)
            delete child;
}

void TVAQEditorBase::SetParentControl(QWidget* Control) {
    if (Control == FParentControl)
        return;
    FParentControl = Control;
    AttachPanel();
}

bool TVAQEditorBase::SetSizeFromControl(QWidget* Control, int32_t ExtraWidth, int32_t ExtraHeight) {
    int32_t right = 0;
    int32_t bottom = 0;
    if (Control) {
        // A control never sized (a hidden one) can report a negative extent: it counts 0.
        right = std::max(0, Control->x() + Control->width());
        bottom = std::max(0, Control->y() + Control->height());
    }
    const int32_t width = ExtraWidth + right;
    const int32_t height = ExtraHeight + bottom;
    const bool changed = width != FWidth || height != FHeight;
    FWidth = width;
    FHeight = height;
    return changed;
}

bool TVAQEditorBase::SetOwnController(uint32_t Kind, uint32_t RemoteKind) {
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    EC_ns::IVAQEditControllerFactory* factory = provider ? provider->GetControllerFactory() : nullptr;
    if (FOwnController && FOwnController->GetKind() != Kind) {
        if (FOwnsController && factory)
            factory->Destroy(nullptr, FOwnController);
        FOwnController = nullptr;
        FOwnsController = false;
    }
    if (!FOwnController && Kind != 0 && FDataSource) {
        if (FDataSource->GetKind() == Kind)
            FOwnController = FDataSource;
        else if (EC_ns::TVAQEditControllerBase* related = FDataSource->FindRelatedController(Kind))
            FOwnController = related;
        else if (factory) {
            FOwnController = dynamic_cast<EC_ns::TVAQEditControllerBase*>(factory->Create(nullptr, Kind, nullptr));
            FOwnsController = FOwnController != nullptr;
        }
    }
    if (FOwnController) {
        EC_ns::TVAQEditControllerBase* remote =
            RemoteKind != 0 && FDataSource ? FDataSource->FindRelatedController(RemoteKind) : nullptr;
        if (!remote)
            remote = FDataSource;
        // The data source itself as own controller never follows itself.
        if (remote != FOwnController)
            FOwnController->SetRmtEC(remote);
    }
    return FOwnController != nullptr;
}

TStaticText* TVAQEditorBase::GetLabel() {
    if (!FLabel) {
        FLabel = new TStaticText(GetPanel());
        // One line of the label's font high (what its size hint gives for one line, without laying a text out).
        FLabel->setGeometry(ScaleSize(15), ScaleSize(8), ScaleSize(150),
                            FLabel->fontMetrics().height() + 2 * FLabel->margin() + 2 * FLabel->frameWidth());
        const int32_t size = GetControlOptions()->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
        if (GetControlOptions()->HasProperty(Vaq_ctrls::OptLabelSize, false) && size >= 0)
            FLabel->resize(size, FLabel->height());
    }
    return FLabel;
}

Vaq_ctrls::TControlOptions* TVAQEditorBase::GetControlOptions() {
    if (!FOptions)
        FOptions = std::make_unique<Vaq_ctrls::TControlOptions>();
    return FOptions.get();
}

uint32_t TVAQEditorBase::GetUniqueID() {
    if (!FDefinition)
        return NoUniqueID;
    return FDefinition->GetPropValue<uint32_t>(u"UniqueID");
}

void TVAQEditorBase::SetPanelVisible(bool Visible) {
    if (IsRoot() || !FPanel || FPanel->isVisibleTo(FPanel->parentWidget()) == Visible)
        return;
    FPanel->setVisible(Visible);
    OnVisibilityChanged();
}

TVAQEditorBase* TVAQEditorBase::FindActiveSibling(int32_t Index, bool Forward) {
    if (!FParentED)
        return nullptr;
    const auto& siblings = FParentED->FChildren;
    for (int32_t index = Index; index >= 0 && index < static_cast<int32_t>(siblings.size()); index += Forward ? 1 : -1)
        if (siblings[static_cast<size_t>(index)]->FActive)
            return siblings[static_cast<size_t>(index)];
    return nullptr;
}

bool TVAQEditorBase::SetFlag(uint32_t Mask, bool On) {
    const uint32_t flags = On ? (FFlags | Mask) : (FFlags & ~Mask);
    const bool changed = flags != FFlags;
    FFlags = flags;
    return changed;
}

void TVAQEditorBase::SetupPosition(bool BasePass) {
    if (!FActive || (FFlags & (BasePass ? edfBasePos : edfFullPos)))
        return;
    if (BasePass)
        for (TVAQEditorBase* child : FChildren)
            if (child->FActive)
                child->SetupPosition(true);
    if (SetFlag(edfSized, true))
        CalcSize();
    TVAQEditorBase* prev = nullptr;
    bool nextTaken = false;
    uint8_t prevAlign = 0;
    if (FParentED) {
        prev = FindActiveSibling(FIndex - 1, false);
        if (FAlign == edaClient) {
            if (!prev) {
                if (TVAQEditorBase* next = FindActiveSibling(FIndex + 1, true)) {
                    FAlign = next->FAlign;
                    nextTaken = true;
                }
            } else
                FAlign = prev->FAlign;
        }
        prevAlign = prev ? prev->FAlign : 0;
    }
    if (BasePass) {
        SetFlag(edfBasePos, true);
        if (prev) {
            if (FAlign == edaTop || (FAlign == edaLeft && prevAlign == edaTop))
                FBounds.Top = prev->GetTop() + prev->GetHeight();
            else if (FAlign == edaLeft && prevAlign == edaLeft) {
                FBounds.Top = prev->GetTop();
                FBounds.Left = prev->GetLeft() + prev->GetWidth();
            }
            FBounds.Bottom = FBounds.Top + GetHeight();
            FBounds.Right = FBounds.Left + GetClientWidth();
        } else {
            FBounds.Right = GetClientWidth();
            FBounds.Bottom = GetHeight();
        }
        return;
    }
    SetFlag(edfFullPos, true);
    if (!FChildren.empty()) {
        FPassSpan = {true, GetClientWidth(), GetHeight()};
        TFinally drop([this] { FPassSpan.Held = false; });
        for (TVAQEditorBase* child : FChildren)
            if (child->FActive)
                child->SetupPosition(false);
    }
    if (FParentED) {
        const TPassSpan& parent = FParentED->FPassSpan;
        if (FAlign == edaTop)
            FBounds.Right =
                (parent.Held ? parent.ClientWidth : FParentED->GetClientWidth()) - FMargins[0] - FMargins[2];
        else if (FAlign == edaLeft && !nextTaken)
            FBounds.Bottom = parent.Held ? parent.Height : FParentED->GetHeight();
    }
}

} // namespace Vaqobjecteditor_ns
