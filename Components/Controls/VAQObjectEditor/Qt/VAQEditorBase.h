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

// The selected objects of the controller as edit objects (others are left out), into Out.
void ListSelectedEditObjects(EC_ns::TVAQEditControllerBase* Controller, Bo_ns::TObjectsList& Out);

// A default size in pixels times the application's display scale (1.0 without application), truncated.
int32_t ScaleSize(int32_t Size);

// Whether the Ctrl key is held, for the pick gesture; an empty query restores the keyboard's state.
void SetCtrlKeyQuery(std::function<bool()> Query);
bool IsCtrlKeyHeld();

class TVAQEditorContainer;
class TVAQEdit_EDGroup;

// What a frame's build knows of a definition element: in the map of common definitions, the element seen last with
// the EDHash, how many elements carry it, the map's size when it was first entered and the class that first had it;
// in the list of built editors, the element, its EDHash and class.
struct TEdISInfo {
    Bo_ns::IVAQPropertyManager* Definition = nullptr;
    int32_t Count = 0;
    int32_t Order = 0;
    uint32_t EDHash = 0;
    UnicodeString ClassName;
};

// A GUI frame: turns the GUI definitions into a tree of editors for its container and keeps it in step with the
// container's selection. Used directly it is the generic frame of several selected objects, which shows the editors
// all their classes have in common. Without a container it is the part of a frame the editors use: the root editor,
// the scroll offsets applied to level-1 editors, the host control whose client width top-aligned level-1 editors
// take, the map of active editors by unique id, the current editor and the group panels.
class TVAQEditorGUIFrame {
public:
    explicit TVAQEditorGUIFrame(TVAQEditorContainer* Container = nullptr, const UnicodeString& Name = u"");
    virtual ~TVAQEditorGUIFrame();
    TVAQEditorGUIFrame(const TVAQEditorGUIFrame&) = delete;
    TVAQEditorGUIFrame& operator=(const TVAQEditorGUIFrame&) = delete;

    // ---- Operations the frame kinds override ----
    virtual bool SetID(uint32_t ID) { return false; }
    // A number unique in the process (never 0), given on first use.
    virtual uint32_t GetID();
    // Forgets the property signature and list, hides the message, saves the scroll positions and deactivates the
    // root editor.
    virtual void Reset();
    virtual void ActivationChanged();
    // The Ctrl key's poll (every 100 ms): held for 100 ms or more highlights the pickable editors, released clears.
    virtual void OnPickTimer();
    virtual bool SetPickHighlight(bool On);
    virtual bool SetName(const UnicodeString& Name);
    virtual EC_ns::TVAQEditControllerBase* GetDataSource();
    // The generic build: the editors whose definitions every selected class has.
    virtual bool BuildEditors();
    virtual bool DoUpdate();

    // Measures caption texts; null: the label's own font metrics.
    Vaqinfo_ns::IVAQTextMeasure* GetTextMeasure() const { return FTextMeasure; }
    void SetTextMeasure(Vaqinfo_ns::IVAQTextMeasure* Measure) { FTextMeasure = Measure; }

    // The editor container's provider: captions, the condition evaluator, the controller factory; null without one.
    // Without a provider of its own the frame answers its container's.
    IVAQEditorContainerProvider* GetProvider() const;
    void SetProvider(IVAQEditorContainerProvider* Provider) { FProvider = Provider; }
    TVAQEditorContainer* GetContainer() const { return FContainer; }
    const UnicodeString& GetName() const { return FName; }

    TVAQEditorBase* GetRootEditor() const { return FRootED; }
    void SetRootEditor(TVAQEditorBase* Root) { FRootED = Root; }
    int32_t GetHorzOffset() const { return FHorzOffset; }
    int32_t GetVertOffset() const { return FVertOffset; }
    void SetOffsets(int32_t Horz, int32_t Vert) {
        FHorzOffset = Horz;
        FVertOffset = Vert;
    }
    // The control the root's children are placed on: the one set, else the container's host.
    QWidget* GetHostControl() const;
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
    // The current editor's hook after an update; true when that editor is active.
    bool NotifyFocusedEditor();

    // The frame's update: activates the frame when asked, builds its editors once prepared, follows the selection's
    // property list and lays the editors out. False at once when called from inside itself.
    bool Update(bool Activate);
    // The layout run: alignment of the root's parent disabled, the root's layout reset, updated and its panels
    // placed, the scroll position kept; nothing while an update or another layout run is in progress.
    void UpdateBounds();
    // Answers whether the state changed; with DoUpdate the frame is updated then (without activating it).
    bool SetActive(bool On, bool DoUpdate);
    bool IsActivated() const { return FActivated; }
    bool PrepareGUI();
    bool IsPrepared() const { return FPrepared; }
    // Builds the editors of one class's frame definitions under the root (see the generic and the XML build).
    void BuildEditorsForClass(TVAQEditorBase* Root, const UnicodeString& ClassName, const UnicodeString& FrameName,
                              std::map<uint32_t, int32_t>& GroupMap, std::map<uint32_t, TEdISInfo>* Common,
                              std::map<uint32_t, uint32_t>* Dedup);
    TVAQEdit_EDGroup* CreateGroupEditor(TVAQEditorBase* Parent, int32_t Kind, Bo_ns::IVAQPropertyManager* Definition,
                                        int32_t Tag, QWidget* Owner, const UnicodeString& Label);
    TVAQEditorBase* CreatePropertyEditor(uint32_t EDHash, QWidget* Owner);
    // The container's message editor showing the information object's property of that name.
    void ShowMessage(const UnicodeString& PropertyName);
    void HideMessage();
    void SaveScrollBarPositions(bool On);
    void RestoreScrollBarPositions(bool On);
    int32_t GetScrollLeft() const { return FScrollLeft; }
    int32_t GetScrollTop() const { return FScrollTop; }
    int32_t GetRootHeight() const;
    int32_t GetRootWidth() const;
    uint32_t GetPropertySignature() const { return FPropertySignature; }
    uint32_t GetDefinitionsCRC() const { return FDefinitionsCRC; }
    const std::vector<TEdISInfo>& GetEditorInfos() const { return FEditorInfos; }
    // The upper-cased names of the properties every selected object has.
    const std::vector<UnicodeString>& GetPropsReq() const { return FPropsReq; }

    std::vector<QWidget*>& GroupPanels() { return FGroupPanels; }
    std::vector<TVAQEditorBase*>& Groups() { return FGroups; }

protected:
    // The root group with the container's message editor as its first child.
    void NewRoot();
    void DeleteRoot();

    TVAQEditorContainer* FContainer = nullptr;
    UnicodeString FName;
    uint32_t FPropertySignature = 0;
    std::vector<UnicodeString> FPropsReq;
    uint32_t FFrameID = 0;
    std::vector<TEdISInfo> FEditorInfos;
    bool FPrepared = false;
    bool FInUpdate = false;
    bool FActivated = false;
    uint32_t FDefinitionsCRC = 0;
    uint32_t FPickDeadline = 0;
    uintptr_t FPickWindow = 0;
    int32_t FScrollLeft = 0;
    int32_t FScrollTop = 0;
    TVAQEditorBase* FRootED = nullptr;
    bool FOwnsRoot = false;

private:
    Vaqinfo_ns::IVAQTextMeasure* FTextMeasure = nullptr;
    IVAQEditorContainerProvider* FProvider = nullptr;
    int32_t FHorzOffset = 0;
    int32_t FVertOffset = 0;
    QWidget* FHostControl = nullptr;
    std::map<uint32_t, TVAQEditorBase*> FActive;
    uint32_t FCurrentEditor = 0;
    std::vector<QWidget*> FGroupPanels;
    std::vector<TVAQEditorBase*> FGroups;
    bool FInUpdateBounds = false;
};

// The frame of one XML class for one GUI frame name: builds the class's editors once, from all its definitions, and
// keeps them; its id is the registry's id of the pair; its name is fixed.
class TVAQEditorGUIFrameXML : public TVAQEditorGUIFrame {
public:
    TVAQEditorGUIFrameXML(TVAQEditorContainer* Container, const UnicodeString& ClassName,
                          const UnicodeString& FrameName, EC_ns::TVAQEditControllerBase* ControllerOverride);

    bool SetID(uint32_t ID) override;
    uint32_t GetID() override { return FFrameID; }
    void ActivationChanged() override {}
    bool SetName(const UnicodeString&) override { return false; }
    EC_ns::TVAQEditControllerBase* GetDataSource() override;
    bool BuildEditors() override;
    const UnicodeString& GetClassName() const { return FClassName; }

private:
    UnicodeString FClassName;
    EC_ns::TVAQEditControllerBase* FControllerOverride;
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
    // Stores the pick mode and, when the editor has a pick id, shows it.
    virtual void SetPickMode(bool On);
    // The caption's colour: highlight while on, window text while off.
    virtual void ShowPickMode(bool On);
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
    // Activates the editor when its activation is allowed for the property names (an editor with children when
    // one of them is), updates it when it is active already and sets its enabled state from the "Enabled"
    // condition; deactivates it otherwise. Answers whether the editor is active.
    bool ActivateIfAllowed(const std::vector<UnicodeString>& PropertyNames);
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
    bool GetPickMode() const { return FPickMode; }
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
    // The span the active children cover along one axis (vertical: top to bottom), 0 without an active child.
    int32_t ActiveChildrenSpan(bool Vertical);
    // Computes FBounds, children first; the base pass (true) and the full pass (false) run once per layout run.
    void SetupPosition(bool BasePass);
    void SetFactoryInfo(const TFactoryInfo& Info) { FFactoryInfo = &Info; }
    // Reports the editor to the frame as its current editor whenever the panel is entered.
    void WatchPanelFocus();
    static void PanelFocusChanged(QWidget* Old, QWidget* Now);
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
    bool FPickMode = false;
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
    // This editor's client width and height while its children take their full pass: each child asks them, and
    // neither changes during the pass, so they are taken once (a pass over n children then costs n, not n x n).
    struct TPassSpan {
        bool Held = false;
        int32_t ClientWidth = 0;
        int32_t Height = 0;
    } FPassSpan;
    // While Update walks the children in turn, each child's own full pass asks this editor's span. The span is then
    // the union of the children already updated (gathered as each one ends), the child being updated (asked as it
    // is) and the children still to come (taken once before the walk: nothing changes them until their turn).
    struct TSpanRun {
        struct TRange {
            bool Any = false;
            int32_t Low = 0;
            int32_t High = 0;
            void Add(int32_t Start, int32_t End);
            void Add(const TRange& Other);
        };
        bool Held = false;
        size_t Current = 0;
        std::array<TRange, 2> Done;
        // Per axis, entry k: the children from k on (one entry more than children).
        std::array<std::vector<TRange>, 2> Rest;
    } FSpanRun;
    // The start and end of an active child's extent along the axis; false for an inactive child.
    static bool ChildExtent(TVAQEditorBase* Child, bool Vertical, int32_t& Start, int32_t& End);
    void BeginSpanRun();

private:
    friend class TVAQEditorGUIFrame;
    // Every id the frame entered this editor under among its active editors (an id its definition may no longer
    // give): forgetting the editor looks at these entries only.
    std::vector<uint32_t> FEnteredIDs;
};

} // namespace Vaqobjecteditor_ns
