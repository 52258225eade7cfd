#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

// The action that sets the phase of an audio-id property.
constexpr int32_t AudioLinkPhaseAction = 107;

bool AudioLinkOptionNamed(const std::vector<UnicodeString>& Names, const char16_t* Name) {
    return std::find(Names.begin(), Names.end(), UnicodeString(Name)) != Names.end();
}

} // namespace

TVAQEdit_AudioLink::TVAQEdit_AudioLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_AudioLink::~TVAQEdit_AudioLink() {
    if (FLink)
        SendLinkReleased(TLinkPicker::Audio, this, FLink);
}

void TVAQEdit_AudioLink::DoBeginUpdate() {
    if (FLink)
        return;
    GetLabel();
    FLink = new TVAQAudioLink(GetPanel());
    FLink->setGeometry(ScaleSize(150), ScaleSize(5), ScaleSize(150), FLink->sizeHint().height());
    FLink->OnIDChange = [this](TVAQAudioLink*) { OnLinkIDChange(); };
    FLink->show();
    FSelectButton = MakeLinkSelectButton(GetPanel(), FLink, [this] { Select(); });
    FPhaseCheckBox = new QCheckBox(QString::fromStdU16String(u"Phase (\u03C6)"), GetPanel());
    FPhaseCheckBox->move(FSelectButton->x() + FSelectButton->width() + ScaleSize(10), ScaleSize(8));
    FPhaseCheckBox->resize(FPhaseCheckBox->sizeHint());
    QObject::connect(FPhaseCheckBox, &QCheckBox::clicked, FPhaseCheckBox, [this] { OnPhaseClick(); });
    FPhaseCheckBox->setVisible(FEnablePhase);
}

Pxd_ns::TAudioID* TVAQEdit_AudioLink::EditedAudioID(bool& HasProperty) {
    return dynamic_cast<Pxd_ns::TAudioID*>(LinkEditedValue(FDataSource, FProperty, HasProperty));
}

void TVAQEdit_AudioLink::DoUpdate() {
    if (!FDataSource || !FLink)
        return;
    ++FUpdateDepth;
    bool hasProperty = false;
    Pxd_ns::TAudioID* id = EditedAudioID(hasProperty);
    if (hasProperty) {
        FLink->SetAudioID(id);
        FLink->SetShowStereo(FShowStereo && GetControlOptions()->GetPropValue<int32_t>(u"ShowStereo") != 0);
        const bool assigned = id && id->GetValue() != 0;
        FPhaseCheckBox->setChecked(assigned && id->GetPhase());
        FPhaseCheckBox->setEnabled(FEnablePhase && assigned);
        FPhaseCheckBox->setVisible(FEnablePhase);
    }
    --FUpdateDepth;
}

void TVAQEdit_AudioLink::DoClear() {
    if (FLink)
        FLink->SetAudioID(nullptr);
}

bool TVAQEdit_AudioLink::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_AudioLink));
    return true;
}

void TVAQEdit_AudioLink::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"EnablePhase", 0);
    options->DeclareInt32(u"ShowStereo", 0);
    FEnablePhase = FShowStereo = false;
}

void TVAQEdit_AudioLink::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    // Naming the phase is enough, whatever value it is given.
    FEnablePhase = AudioLinkOptionNamed(AssignedNames, u"EnablePhase");
    FShowStereo = !AssignedNames.empty();
    if (FPhaseCheckBox)
        FPhaseCheckBox->setVisible(FEnablePhase);
}

void TVAQEdit_AudioLink::CalcSize() {
    if (FPhaseCheckBox && FSelectButton)
        SetSizeFromControl(FSelectButton, 0, ScaleSize(4));
}

void TVAQEdit_AudioLink::SendPicker(uint32_t Message) {
    bool hasProperty = false;
    Pxd_ns::TAudioID* id = EditedAudioID(hasProperty);
    if (hasProperty && FLink)
        SendLinkMessage(Message, FLink, id ? static_cast<Pxd_ns::IAudioID*>(id) : nullptr);
}

void TVAQEdit_AudioLink::Select() {
    SendPicker(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER);
}

void TVAQEdit_AudioLink::EditorHook() {
    if (FSelectButton && FSelectButton->isVisibleTo(GetPanel()) && FSelectButton->isEnabled())
        SendPicker(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
}

void TVAQEdit_AudioLink::OnLinkIDChange() {
    Pxd_ns::TAudioID* received = FLink ? FLink->GetReceivedID() : nullptr;
    if (received)
        EC_ns::TVAQEditControllerBase::SetProperty<const Pxd_ns::TAudioID*>(FDataSource, received, FProperty);
}

void TVAQEdit_AudioLink::OnPhaseClick() {
    if (FUpdateDepth > 0 || !FDataSource || !FirstSelectedManager(FDataSource))
        return;
    EC_ns::TVAQEditCtrlDragObject* parameters = FDataSource->GetDragObject(AudioLinkPhaseAction);
    if (!parameters)
        return;
    parameters->SetParameter(u"AudioIDProp", FProperty);
    parameters->SetParameter(u"Phase", FPhaseCheckBox->isChecked());
    FDataSource->ExecuteAction(AudioLinkPhaseAction, parameters);
    parameters->Reset();
}

TVAQEditorBase* CreateEditAudioLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_AudioLink(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditAudioLinkDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TAudioID", u"Property vom typ [PX5_AUDIOID] (@ref SpecialTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"EnablePhase", u"Blendet eine CheckBox für das setzen des Phasen Bits ein.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{u"AudioLink",
                                         u"Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem "
                                         u"Button Select.. werden alle zuweisbaren AudioIDs im AudioTree eingeblendet.",
                                         6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
