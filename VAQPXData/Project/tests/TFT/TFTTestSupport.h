// The setting of the TFT scheme, view and geometry tests: a console with its scheme, the preview and element-type
// value lists from the hardware definitions, and a small control standing in for the TFT control class.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/TFT/TFTContainerType.h"
#include "VAQPXData/TFT/TFTFlexKeyPos.h"
#include "VAQPXData/TFT/TFTScheme.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTView.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace tfttest {

using namespace devicetest;

// A control of the page: its element type, rectangle, z-level and group filter as plain properties.
class TTestControl : public TPXObject, public ITFTControl, public IItemIDProviding {
public:
    explicit TTestControl(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassID(FindPXClassID("TTFTControl"));
        // The control is known by its block ID in the view's space of TFT elements.
        if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"TFT Elements")) {
            IPXProject* Project = GetProject();
            IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
            ITFTView* View = GetView();
            IItemIDProviding* ViewProviding = View != nullptr ? View->GetItemIDProviding() : nullptr;
            Provider.emplace(this, ViewProviding != nullptr ? ViewProviding->GetItemIDProvider() : nullptr, Register,
                             Schema, CachedCast<IIDSpace>(Parent));
            if (Register != nullptr)
                Provider->Register();
        }
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"ElemType", Type, ttypUInt16),
            PropMember(u"ZLevel", Level, ttypUInt32),
            PropMember(u"DisplayGroupFilter", Filter, ttypUInt32),
            PropMember(u"Left", Rect.left, ttypInt32),
            PropMember(u"Top", Rect.top, ttypInt32),
            PropMember(u"Right", Rect.right, ttypInt32),
            PropMember(u"Bottom", Rect.bottom, ttypInt32),
        };
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestControl(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint16_t GetElemType() override { return Type; }
    IPXObject* AsPXObject() override { return this; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    bool SetPosition(int32_t X, int32_t Y) override {
        Rect = {X, Y, X + Rect.Width(), Y + Rect.Height()};
        return true;
    }
    bool SetSize(int32_t Width, int32_t Height) override {
        Rect.right = Rect.left + Width;
        Rect.bottom = Rect.top + Height;
        return true;
    }
    bool IsInsideRect(const Platform::TRect& Outer) override {
        return Rect.left >= Outer.left && Rect.top >= Outer.top && Rect.right <= Outer.right &&
               Rect.bottom <= Outer.bottom;
    }
    bool IntersectsRect(const Platform::TRect& Other) override {
        return !Platform::IntersectRect(Rect, Other).IsEmpty();
    }
    ITFTView* GetView() override {
        IBlockObject* Vector = GetParent();
        IBlockObject* View = Vector != nullptr ? Vector->GetParent() : nullptr;
        return View != nullptr ? dynamic_cast<ITFTView*>(View) : nullptr;
    }
    bool CanScale(int32_t, int32_t, int32_t, int32_t, bool& CanMove, bool&) override {
        ++Asked;
        CanMove = CanMove && !Pinned;
        return Scalable;
    }
    Bo_ns::IBlockObject* GetElemTypeRecord() override { return Record; }
    IItemIDProvider* GetItemIDProvider() override { return Provider ? &*Provider : nullptr; }
    IItemIDProviding* AsItemIDProviding() override { return this; }
    ~TTestControl() override {
        if (Provider)
            Provider->Withdraw();
    }

    std::optional<TItemIDProvider> Provider;

    uint16_t Type = 1;
    uint32_t Level = 0;
    uint32_t Filter = 0;
    Platform::TRect Rect;
    int32_t Asked = 0;
    bool Scalable = true;
    bool Pinned = false;
    Bo_ns::IBlockObject* Record = nullptr;
};

// The lists of the hardware definitions: preview sizes 0 and 11, element types 1, 2 and 28, intentions 0 and 1.
inline vaqtest::THWDefinitions TFTHardware() {
    std::string Defines;
    for (const auto& [Type, Values] : {std::pair<const char*, std::vector<int>>{"TFT_PREVIEW_TYPES", {0, 11}},
                                       {"TFT_ELEMENT_TYPES", {1, 2, 28}},
                                       {"DateFormats", {0, 1}},
                                       {"ClockFormats", {0, 1}}})
        for (int Value : Values)
            Defines += std::string("<DEFINE type=\"") + Type + "\" Name=\"T" + std::to_string(Value) + "\" Value=\"" +
                       std::to_string(Value) + "\"/>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A000000\"/><include>lists.xml</include></HARDWARE>"},
            {"lists.xml", "<defines>" + Defines + "</defines>"}};
}

class TFTTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTestControl::Create, "tfttest::TTestControl");
        Hwinfo_ns::RegisterHWInfoTypes();
        ASSERT_TRUE(Hardware.Import(TFTHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        DeviceTest::TearDown();
    }

    TTFTView& AddView() {
        auto* View = dynamic_cast<TTFTView*>(Scheme->AddView());
        if (View == nullptr)
            throw std::runtime_error("no view made");
        return *View;
    }
    // A control appended to the view with the block ID, element type and rectangle.
    static TTestControl& AddControl(TTFTView& View, uint32_t ID, uint16_t Type, Platform::TRect Rect) {
        auto* Control = dynamic_cast<TTestControl*>(View.GetControls()->Add(InvalidIndex));
        if (Control == nullptr)
            throw std::runtime_error("no control made");
        Control->SetID(ID, sidQuiet);
        Control->Type = Type;
        Control->Rect = Rect;
        return *Control;
    }
    static uint32_t Number(IVAQPropertyManager* Object, const char16_t* Name) {
        TVAQPropertyData Value;
        if (Object == nullptr || !Object->GetPropData(Name, Value))
            return 0xFFFFFFFF;
        return PropertyNumberOf(Value);
    }
    // The descriptions saved in the undo manager's last step, "|" after each.
    std::u16string LastStepCaptions() {
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        return Text;
    }

    vaqtest::THWDBSandbox Hardware;
    TBaseDevice* Console = nullptr;
    TTFTScheme* Scheme = nullptr;
};

} // namespace tfttest
