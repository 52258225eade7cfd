// TVAQEditorBase, the base of every property editor widget: the editor tree, definitions and options, activation,
// the update cycle, the caption label and the layout of the panels; and the part of the GUI frame the editors use.
#pragma once

#include "Components/Controls/VAQObjectEditor/Core/ControlOptions.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Platform/UnicodeString.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class IVAQEditorContainerProvider;

namespace Vaqinfo_ns {
class IVAQTextMeasure;
}

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace Vaqobjecteditor_ns {

// An editor's panel is a plain widget, its caption a label; panels are placed by setGeometry, never by a layout.
using TVAQPanel = QWidget;
using TStaticText = QLabel;

// The unique id of an editor without definition.
inline constexpr uint32_t NoUniqueID = 0x7FFFFFFA;

// Alignment of a control is disabled while editors are activated and laid out: a counter on the control.
void DisableAlign(QWidget* Control);
void EnableAlign(QWidget* Control);
int32_t GetAlignDisabledCount(const QWidget* Control);

// A default size in pixels times the application's display scale (1.0 without application), truncated.
int32_t ScaleSize(int32_t Size);

// Whether the Ctrl key is held, for the pick gesture; an empty query restores the keyboard's state.
void SetCtrlKeyQuery(std::function<bool()> Query);

// The GUI frame as the editors see it: the root editor, the scroll offsets applied to level-1 editors, the host
// control whose client width top-aligned level-1 editors take, the map of active editors by unique id, the current
// editor, the list of group panels and the sequence of non-root groups.
class TVAQEditorGUIFrame {
public:
    virtual ~TVAQEditorGUIFrame() = default;

    // Measures caption texts; null: the label's own font metrics.
    Vaqinfo_ns::IVAQTextMeasure* GetTextMeasure() const { return FTextMeasure; }
    void SetTextMeasure(Vaqinfo_ns::IVAQTextMeasure* Measure) { FTextMeasure = Measure; }

    // The editor container's provider: captions, the condition evaluator, the controller factory; null without one.
    IVAQEditorContainerProvider* GetProvider() const { return FProvider; }
    void SetProvider(IVAQEditorContainerProvider* Provider) { FProvider = Provider; }

    TVAQEditorBase* GetRootEditor() const { return FRootED; }
    void SetRootEditor(TVAQEditorBase* Root) { FRootED = Root; }
    int32_t GetHorzOffset() const { return FHorzOffset; }
    int32_t GetVertOffset() const { return FVertOffset; }
    void SetOffsets(int32_t Horz, int32_t Vert) {
        FHorzOffset = Horz;
        FVertOffset = Vert;
    }
    QWidget* GetHostControl() const { return FHostControl; }
    void SetHostControl(QWidget* Host) { FHostControl = Host; }
    // The host control's client width, 0 without a host.
    int32_t GetHostClientWidth() const;

    // Enters the editor under its unique id, replacing any entry of that id.
    void RegisterActive(TVAQEditorBase* Editor);
    // Removes the editor's entry only when the entry is that editor.
    void UnregisterActive(TVAQEditorBase* Editor);
    TVAQEditorBase* FindActive(uint32_t UniqueID) const;
    // Removes every entry of the editor (it is being destroyed).
    void ForgetEditor(TVAQEditorBase* Editor);
    size_t GetActiveCount() const { return FActive.size(); }

    uint32_t GetCurrentEditor() const { return FCurrentEditor; }
    void SetCurrentEditor(uint32_t UniqueID) { FCurrentEditor = UniqueID; }

    // The layout run: alignment of the root's parent disabled, the root's layout reset, updated and its panels
    // placed; nothing while a run is in progress.
    void UpdateBounds();

    std::vector<QWidget*>& GroupPanels() { return FGroupPanels; }
    std::vector<TVAQEditorBase*>& Groups() { return FGroups; }

private:
    Vaqinfo_ns::IVAQTextMeasure* FTextMeasure = nullptr;
    IVAQEditorContainerProvider* FProvider = nullptr;
    TVAQEditorBase* FRootED = nullptr;
    int32_t FHorzOffset = 0;
    int32_t FVertOffset = 0;
    QWidget* FHostControl = nullptr;
    std::map<uint32_t, TVAQEditorBase*> FActive;
    uint32_t FCurrentEditor = 0;
    std::vector<QWidget*> FGroupPanels;
    std::vector<TVAQEditorBase*> FGroups;
    bool FInUpdateBounds = false;
};

// Position of an editor inside its parent's client area.
struct TEditorBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TEditorBounds&) const = default;
};

// State flags of an editor.
enum : uint32_t {
    edfGUIInit = 0x01,     // controls created
    edfWalking = 0x02,     // walking the children inside BeginUpdate/EndUpdate
    edfSized = 0x04,       // own size computed
    edfBasePos = 0x08,     // base position done
    edfFullPos = 0x10,     // full position done
    edfSorted = 0x20,      // children sorted by alignment
    edfEnabledOpen = 0x40, // enabled state not yet applied
};

// The property flag that keeps an editor away while several objects are selected.
inline constexpr uint16_t PropFlagSingleSelection = 0x0008;

// Placement of an editor from its definition's "Align"; other values take part in no placement rule.
enum : uint8_t { edaTop = 1, edaLeft = 3, edaClient = 5 };

class TVAQEditorBase {
public:
    // An editor kind: frame, parent control, data source and property name.
    TVAQEditorBase(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                   const UnicodeString& Property);
    // A group: no property; the data source is stored directly.
    TVAQEditorBase(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource);
    virtual ~TVAQEditorBase();
    TVAQEditorBase(const TVAQEditorBase&) = delete;
    TVAQEditorBase& operator=(const TVAQEditorBase&) = delete;

    // ---- Operations kinds override ----
    virtual bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames);
    // PropertyNames: the upper-cased property names of the selected objects.
    virtual bool IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames);
    virtual bool IsValidContextCondition(const UnicodeString& ConditionName);
    virtual bool HasContent() { return true; }
    virtual void RestoreFocus() {}
    virtual void DoBeginUpdate() {}
    virtual void DoEndUpdate();
    virtual void DoUpdate() {}
    virtual void DoClear() {}
    virtual void DoUpdateEdLabel();
    virtual void SetEnabled(bool Enabled);
    virtual UnicodeString GetDescription();
    virtual bool InitFactoryInfo() { return false; }
    virtual TVAQPanel* GetPanel();
    virtual void DeclareOptions();
    virtual void ReadOptions(const std::vector<UnicodeString>& AssignedNames) {}
    // The debug text of the definition and the data: unique id, child id, root, size, the definition's
    // properties, the client control and the first selected object's properties.
    virtual UnicodeString GetDebugText();
    virtual int32_t GetHeight();
    virtual int32_t GetWidth();
    virtual int32_t GetClientWidth();
    virtual int32_t GetTop();
    virtual int32_t GetLeft();
    virtual void CalcSize();
    virtual QWidget* GetClientControl() { return GetPanel(); }
    virtual void Activate();
    virtual void ApplyEnabled();
    // The pick gesture: reports the "PickProperty" id with the clicked control's caption to the data source, for
    // every click when the id is 0, for Ctrl-clicks otherwise; answers the data source's answer, 0 when not told.
    virtual int32_t DoPickProperty(QObject* Sender);
    // Kinds connect their controls' clicks here: the pick gesture when "PickProperty" is not -1.
    virtual void OnControlClick(QObject* Sender);
    virtual void OnVisibilityChanged() {}
    virtual void AttachPanel();
    virtual bool IsRoot() const { return false; }

    // ---- Binding, definition, tree ----
    int32_t SetDataSource(EC_ns::TVAQEditControllerBase* DataSource);
    bool SetProperty(const UnicodeString& Name);
    bool SetLabelText(const UnicodeString& Text);
    void SetDefinition(Bo_ns::IVAQPropertyManager* Definition);
    void InitEditorByDefinitions();
    bool SetActive(bool Active);
    void Update();
    void BeginUpdate();
    void EndUpdate();
    void ResetLayout();
    void AddChild(TVAQEditorBase* Child);
    void RemoveChild(TVAQEditorBase* Child);
    void DeleteChildren();
    void SetParentControl(QWidget* Control);
    // Own size from the control's extent (0 for none, never negative) plus the extra width and height; true when
    // the size changed.
    bool SetSizeFromControl(QWidget* Control, int32_t ExtraWidth, int32_t ExtraHeight);
    TStaticText* GetLabel();
    Vaq_ctrls::TControlOptions* GetControlOptions();
    uint32_t GetUniqueID();
    void SetPanelVisible(bool Visible);
    // A controller of the editor's own of the kind (0 releases it): the data source when of that kind, else the
    // data source's related controller of the kind, else one made through the provider's controller factory (and
    // destroyed through it on release). Its remote controller becomes the related one of the remote kind, else the
    // data source. Answers whether the editor has an own controller.
    bool SetOwnController(uint32_t Kind, uint32_t RemoteKind);
    EC_ns::TVAQEditControllerBase* GetOwnController() const { return FOwnController; }
    bool OwnsController() const { return FOwnsController; }
    TVAQEditorBase* FindActiveSibling(int32_t Index, bool Forward);
    // Answers whether the flag changed.
    bool SetFlag(uint32_t Mask, bool On);

    // ---- State ----
    bool IsActive() const { return FActive; }
    bool IsInUpdate() const { return FInUpdate; }
    uint32_t GetFlags() const { return FFlags; }
    const UnicodeString& GetProperty() const { return FProperty; }
    const UnicodeString& GetLabelText() const { return FLabelText; }
    TLabelAlign GetLabelAlign() const { return FLabelAlign; }
    const std::array<int32_t, 4>& GetMargins() const { return FMargins; }
    uint8_t GetAlign() const { return FAlign; }
    void SetAlign(uint8_t Align) { FAlign = Align; }
    int32_t GetLevel() const { return FLevel; }
    int32_t GetIndex() const { return FIndex; }
    const TEditorBounds& GetBounds() const { return FBounds; }
    const std::vector<TVAQEditorBase*>& GetChildren() const { return FChildren; }
    TVAQEditorBase* GetParentEditor() const { return FParentED; }
    void SetNotOwned(bool NotOwned) { FNotOwned = NotOwned; }
    bool IsNotOwned() const { return FNotOwned; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Tag) { FTag = Tag; }
    bool GetEnabled() const { return FEnabled; }
    TVAQEditorGUIFrame* GetGUIFrame() const { return FGUIFrame; }
    QWidget* GetParentControl() const { return FParentControl; }
    EC_ns::TVAQEditControllerBase* GetDataSource() const { return FDataSource; }
    Bo_ns::IVAQPropertyManager* GetDefinition() const { return FDefinition; }
    const TFactoryInfo& GetFactoryInfo() const { return *FFactoryInfo; }
    // A number of this editor unique in the process, printed where a debug text names the editor.
    uint64_t GetSerial() const { return FSerial; }

protected:
    // Computes FBounds, children first; the base pass (true) and the full pass (false) run once per layout run.
    void SetupPosition(bool BasePass);
    void SetFactoryInfo(const TFactoryInfo& Info) { FFactoryInfo = &Info; }
    // Reports the editor to the frame as its current editor whenever the panel is entered.
    void WatchPanelFocus();
    // Evaluates a definition's "Options" text against the control options through the logic system's engine, then
    // reads the options it assigned.
    void EvaluateOptions(const UnicodeString& Text);

    EC_ns::TVAQEditControllerBase* FDataSource = nullptr;
    EC_ns::TVAQEditControllerBase* FOwnController = nullptr;
    bool FOwnsController = false;
    QWidget* FParentControl = nullptr;
    TVAQEditorGUIFrame* FGUIFrame = nullptr;
    UnicodeString FProperty;
    bool FInUpdate = false;
    bool FActive = false;
    UnicodeString FLabelText;
    TLabelAlign FLabelAlign = TLabelAlign::Left;
    uint32_t FFlags = edfEnabledOpen;
    int32_t FTag = -1;
    Bo_ns::IVAQPropertyManager* FDefinition = nullptr;
    std::unique_ptr<Vaq_ctrls::TControlOptions> FOptions;
    bool FEnabled = true;
    std::vector<TVAQEditorBase*> FChildren;
    bool FNotOwned = false;
    TVAQEditorBase* FParentED = nullptr;
    int32_t FLevel = 0;
    uint8_t FAlign = 0;
    int32_t FIndex = -1;
    const TFactoryInfo* FFactoryInfo;
    std::array<int32_t, 4> FMargins{0, 0, 0, 0};
    TVAQPanel* FPanel = nullptr;
    TStaticText* FLabel = nullptr;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TEditorBounds FBounds;
    uint64_t FSerial;
};

} // namespace Vaqobjecteditor_ns
