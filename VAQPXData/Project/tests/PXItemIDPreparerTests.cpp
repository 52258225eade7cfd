// Tests of the item-id preparer's choice of provider, register and initial id per scheme number, and of the TFT
// container's provider parameters.
#include "PXRootTestSupport.h"

#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace pxitemidpreparertests {

namespace {

using namespace pxtest;

// A scheme of every number the tests ask for, made once.
const TObjectIDSchema* Scheme(uint32_t Number) {
    static std::map<uint32_t, std::unique_ptr<TObjectIDSchema>> Schemes;
    auto& Found = Schemes[Number];
    if (!Found)
        Found = std::make_unique<TObjectIDSchema>(u"Test", Number, 1, 200, 7, u"none", 0, 0, nullptr, nullptr);
    return Found.get();
}

// An object with a provider of its own.
class TProviding : public IItemIDProviding {
public:
    IItemIDProvider* GetItemIDProvider() override { return &Provider; }
    TItemIDProvider Provider{3, nullptr, Scheme(1)};
};

class TProvidingObject : public TPXObject, public TProviding {
public:
    explicit TProvidingObject(IBlockObject* Parent, uint32_t ID = 5) : TPXObject(Parent, ID, false, 0) {}
};

class TProvidingDevice : public TFakeDevice, public TProviding {
public:
    using TFakeDevice::TFakeDevice;
};

class TMixer : public TProvidingObject, public IVirtualMixer {
public:
    using TProvidingObject::TProvidingObject;
    uint8_t GetMixerNumber() override { return 2; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
};

class TMixerChild : public TPXObject, public IVirtualMixerVirtualChild {
public:
    explicit TMixerChild(IBlockObject* Parent) : TPXObject(Parent, 6, false, 0) {}
    uint8_t GetMixerID() override { return Number; }
    uint8_t Number = 2;
};

class TKeyObject : public TPXObject, public IKey {
public:
    explicit TKeyObject(IBlockObject* Parent) : TPXObject(Parent, 7, false, 0) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
};

class TControl : public TProvidingObject, public ITFTControl {
public:
    using TProvidingObject::TProvidingObject;
    uint16_t GetElemType() override { return static_cast<uint16_t>(4); }
    ITFTView* GetView() override { return View; }
    ITFTView* View = nullptr;
};

class TWizard : public TPXObject, public IWizardData {
public:
    explicit TWizard(IBlockObject* Parent) : TPXObject(Parent, 8, false, 0) {}
    bool IsPartTypeInUse(uint32_t) override { return false; }
    int32_t GetMultiIOModuleCount() override { return 0; }
    uint32_t GetMultiIOModulePart(int32_t) override { return 0; }
    IPXObject* GetMainView() override { return View; }
    IPXObject* View = nullptr;
};

class TView : public TProvidingObject, public ITFTView {
public:
    explicit TView(IBlockObject* Parent) : TProvidingObject(Parent, 9) { SetClassID(FindPXClassID("TTFTView")); }
    IPXObject* GetObject() override { return this; }
};

class TExtra : public IExtraData, public TProviding {
public:
    IPXObject* AsPXObject() override { return nullptr; }
    IItemIDProviding* GetFileManager() override { return this; }
};

// A project whose palettes and extra data the test gives.
class TTestProject : public TPXProject {
public:
    TTestProject() : TPXProject(nullptr, 2, nullptr) {}
    IBlockObject* GetColorPalettes() override { return Palettes; }
    IExtraData* GetProjectExtraData() override { return Extra; }
    IBlockObject* Palettes = nullptr;
    IExtraData* Extra = nullptr;
};

class TRegisterPort : public TFakeHWDB {
public:
    IItemRegister* GetItemRegister() override { return Register; }
    IItemRegister* Register = nullptr;
};

class PXItemIDPreparer : public PXRootTest {
protected:
    // The parameters the item-id preparer makes for a property of the scheme on the owner.
    TVAQVarParam Prepare(uint32_t Number, IBlockObject* Owner, TVAQVarParam Given = TVAQVarParam(),
                         IVAQPropertyManager* Source = nullptr) {
        Definitions.push_back(std::make_unique<TVAQItemIDDef>(Scheme(Number), &AnyFilter, 0, nullptr));
        TVAQClassInfo Info(&ClassID_TItemID, Given, 0);
        EXPECT_TRUE(PrepareItemIDParams(Definitions.back().get(), Owner, Source, &Info));
        return TVAQVarParam(Info.GetParams());
    }
    static IVAQClass* ProviderOf(const TVAQVarParam& Params) { return Params.Get(2).AsObject(); }
    static IVAQClass* Own(TProviding& Object) { return Object.Provider.AsClass(); }

    TNoFilter AnyFilter;
    std::vector<std::unique_ptr<TVAQItemIDDef>> Definitions;
};

TEST_F(PXItemIDPreparer, TheSchemeNumberChoosesTheProvider) {
    TTestProject Project;
    TProvidingDevice Device(&Project, 1);
    TPXObject Loose(&Project, 3, false, 0);
    TPXObject InDevice(&Device, 4, false, 0);
    TProvidingObject Providing(&Project);
    TKeyObject Key(&Project);

    EXPECT_EQ(ProviderOf(Prepare(34, &Loose)), nullptr);            // "Mute Logic" outside a device
    EXPECT_EQ(ProviderOf(Prepare(10, &InDevice)), Own(Device));     // "Fader Channel" in a device
    EXPECT_EQ(ProviderOf(Prepare(91, &Key)), nullptr);              // a key without "GlobalResID"
    EXPECT_EQ(ProviderOf(Prepare(91, &Providing)), Own(Providing)); // any other object: itself
    EXPECT_EQ(ProviderOf(Prepare(91, &Loose)), nullptr);            // ... when it provides
    EXPECT_EQ(ProviderOf(Prepare(130, &Loose)), nullptr);           // no file manager
    TExtra Extra;
    Project.Extra = &Extra;
    EXPECT_EQ(ProviderOf(Prepare(130, &Loose)), Own(Extra));
    for (uint32_t Other : {0u, 1u, 36u, 4096u, 4098u})
        EXPECT_EQ(ProviderOf(Prepare(Other, &Providing)), nullptr) << Other;
    // Without an owner there is nothing to choose.
    EXPECT_EQ(ProviderOf(Prepare(10, nullptr)), nullptr);
    EXPECT_EQ(Prepare(10, nullptr).Get(0).AsPointer(), nullptr);
    // The project's register, the definition, and for "HWFitter" the database's register.
    const TVAQVarParam Params = Prepare(10, &InDevice);
    EXPECT_EQ(Params.Get(0).AsPointer(), static_cast<void*>(static_cast<IItemRegister*>(&Project)));
    EXPECT_EQ(Params.Get(1).AsPointer(), static_cast<void*>(static_cast<IVAQItemIDDef*>(Definitions.back().get())));
    TRegisterPort Port;
    Port.Register = static_cast<IItemRegister*>(&Project); // stands for the database's register
    SetHWDBPort(&Port);
    EXPECT_EQ(Prepare(HWFitterSchemeNumber, nullptr).Get(0).AsPointer(),
              static_cast<void*>(static_cast<IItemRegister*>(&Project)));
    SetHWDBPort(&HWDB);
}

TEST_F(PXItemIDPreparer, MixerPaletteAndViewProviders) {
    TTestProject Project;
    TProvidingDevice Device(&Project, 1);
    TMixer Mixer(nullptr, 2);
    Device.Mixers[2] = &Mixer;
    TMixerChild Child(&Device);
    TPXObject Plain(&Device, 12, false, 0);
    for (uint32_t Number : {35u, 95u, 96u}) {
        EXPECT_EQ(ProviderOf(Prepare(Number, &Child)), Own(Mixer)) << Number;
        EXPECT_EQ(ProviderOf(Prepare(Number, &Plain)), nullptr) << Number;
    }
    Child.Number = 255;
    EXPECT_EQ(ProviderOf(Prepare(35, &Child)), nullptr);

    // "Color Code": no palettes, then the first palette of the list.
    TPXObject Owner(&Project, 13, false, 0);
    // The project's own schemes go: the test gives its palettes.
    if (auto* Own = dynamic_cast<IBOBaseVector*>(Project.GetGlobalDataObject()->GetColorPalettes()))
        Own->DeleteAll();
    EXPECT_EQ(ProviderOf(Prepare(37, &Owner)), nullptr);
    TPXObjectVec Palettes(&ClassID_TPXObject, &Project, 40, u"Palette", 0);
    auto* First = new TProvidingObject(nullptr, 1);
    Palettes.InsertElem(0, First, true);
    Project.Palettes = &Palettes;
    EXPECT_EQ(ProviderOf(Prepare(37, &Owner)), Own(*First));

    // "TFT Elements": the control's view, the wizard's view, the nearest TFT view above.
    TView View(&Device);
    TControl Control(&Device, 14);
    EXPECT_EQ(ProviderOf(Prepare(50, &Control)), nullptr);
    Control.View = &View;
    EXPECT_EQ(ProviderOf(Prepare(50, &Control)), Own(View));
    TWizard Wizard(&Device);
    Wizard.View = &View;
    EXPECT_EQ(ProviderOf(Prepare(50, &Wizard)), Own(View));
    TPXObject Inside(&View, 15, false, 0);
    EXPECT_EQ(ProviderOf(Prepare(50, &Inside)), Own(View));
    EXPECT_EQ(ProviderOf(Prepare(50, &Plain)), nullptr);
}

TEST_F(PXItemIDPreparer, TheInitialIDComesFromTheListOrTheValueAttribute) {
    TTestProject Project;
    TPXObject Owner(&Project, 3, false, 0);
    EXPECT_EQ(Prepare(10, &Owner).Get(3).AsUInt32(), 7u); // the scheme's
    EXPECT_EQ(Prepare(10, &Owner, TVAQVarParam(TVAQPropertyData(0x12345u))).Get(3).AsUInt32(), 0x2345u);
    TVAQPropertyManager Record(nullptr);
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Value", ttypUInt32)};
    Record.AddProperties(Props);
    Record.SetPropValue<uint32_t>(u"Value", 5u);
    EXPECT_EQ(Prepare(10, &Owner, TVAQVarParam(TVAQPropertyData(9u)), &Record).Get(3).AsUInt32(), 5u);
}

TEST_F(PXItemIDPreparer, ATFTControlGetsTheEightContainerProviderValues) {
    TTestProject Project;
    TProvidingDevice Device(&Project, 1);
    TView View(&Device);
    TControl Control(&Device, 14);
    Control.View = &View;
    TVAQClassInfo Info(&EmptyClassID, TVAQVarParam(TVAQPropertyData(1)), 0);
    PrepareTFTContainerProviderParams(&Control, nullptr, &Info);
    const TVAQVarParam& Params = Info.GetParams();
    ASSERT_EQ(Params.Count(), 8u);
    EXPECT_EQ(Params.Get(0).AsPointer(), static_cast<void*>(static_cast<IItemRegister*>(&Project)));
    EXPECT_EQ(Params.Get(1).GetKind(), pdkEmpty);
    const auto* Container = static_cast<const TObjectIDSchema*>(Params.Get(2).AsPointer());
    ASSERT_NE(Container, nullptr);
    EXPECT_EQ(Container->SchemaID, 113u);
    EXPECT_EQ(Params.Get(3).AsPointer(), static_cast<void*>(static_cast<IItemIDProvider*>(&Device.Provider)));
    EXPECT_EQ(Params.Get(4).AsUInt32(), 2u);
    EXPECT_EQ(Params.Get(5).AsUInt8(), 2u);
    EXPECT_EQ(Params.Get(6).AsObject(), Own(Control));
    EXPECT_EQ(Params.Get(7).AsObject(), Own(View));
    // Any other owner leaves the list as it was.
    TPXObject Other(&Device, 20, false, 0);
    TVAQClassInfo Kept(&EmptyClassID, TVAQVarParam(TVAQPropertyData(1)), 0);
    PrepareTFTContainerProviderParams(&Other, nullptr, &Kept);
    ASSERT_EQ(Kept.GetParams().Count(), 1u);
    EXPECT_EQ(Kept.GetParams().Get(0).AsInt32(), 1);
}

} // namespace

} // namespace pxitemidpreparertests
