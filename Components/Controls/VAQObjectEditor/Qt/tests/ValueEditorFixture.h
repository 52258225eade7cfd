// Test support of the value editors: channels with strings, numbers of every width and a filtered string, a
// controller that counts the set-property actions and the drops, and a message host that records the messages.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valueeditortest {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

inline Bo_ns::TCharFilter DigitsOnly{u"Digits", 3, u"0123456789"};

// Input of digits only; anything else does not convert.
inline bool DigitsConverter(Bo_ns::IVAQPropertyManager*, const Bo_ns::TVAQPropertyData& In,
                            Bo_ns::TVAQPropertyData& Out) {
    const UnicodeString text = In.AsString();
    if (text.empty() || text.find_first_not_of(u"0123456789") != UnicodeString::npos)
        return false;
    Out = Bo_ns::TVAQPropertyData(int32_t(std::stoi(text.ToUtf8())));
    return true;
}

// A channel with "Name" (at most 5 characters), "Long" (at most 255), "Digits" (digits only), "Zero" (at most none),
// "Code" (a number whose
// input must be digits), "Short" (signed 16-bit) beside the channel's "Gain", "Level", "Word", "Mask" and "Sign".
class TValueChannel : public TChannel {
public:
    explicit TValueChannel(IBlockObject* Parent)
        : TChannel(Parent),
          Name(this, 5, u"", 0, nullptr),
          Long(this, 255, u"", 0, nullptr),
          Digits(this, 20, u"", 0, &DigitsOnly),
          Zero(this, 0, u"", 0, nullptr) {
        TVAQPropertyInfoTypesEx props[] = {
            PropObject(u"Name", &Name),
            PropObject(u"Long", &Long),
            PropObject(u"Digits", &Digits),
            PropObject(u"Zero", &Zero),
            PropMember(u"Code", Code, ttypInt32, taccReadWrite,
                       tpres(0, TVAQVarParam(), 2, TVAQVarParam(tpres::ConverterParam(&DigitsConverter)))),
            PropMember(u"Short", Short, ttypInt16),
        };
        AddProperties(props);
    }
    TBVarString2 Name;
    TBVarString2 Long;
    TBVarString2 Digits;
    TBVarString2 Zero;
    int32_t Code = 0;
    int16_t Short = 0;
};

class TValueChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TValueChannel(this); }
};

// A root with three value channels and its undo manager.
class TValueRoot : public TBlockObject {
public:
    TValueRoot() : TBlockObject(nullptr, 0x1234) {
        Vector = new TValueChannelVector(this, 2);
        for (uint32_t index = 0; index < 3; ++index) {
            auto* channel = static_cast<TChannel*>(Vector->Add(InvalidIndex));
            channel->SetID(index + 1, 0);
            channel->Label = u"Ch" + UnicodeString(std::u16string(1, char16_t(u'1' + index)));
        }
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TValueRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TValueChannel* At(uint32_t Index) { return static_cast<TValueChannel*>(Vector->GetByIndex(Index)); }
    TValueChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// Counts the set-property actions it runs and the drops it takes; accepts drops when told.
class TValueController : public TTestController {
public:
    TValueController() {
        Handler = [this](int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled) {
            if (ActionID == ecaSetProperty) {
                ++Writes;
                if (DuringWrite)
                    DuringWrite();
            }
            Handled = false;
            return false;
        };
    }
    void AcceptDrop(TVAQEditCtrlDragObject* DragObject) override { DragObject->Accepted = AcceptDrops; }
    bool DropObjects(TVAQEditCtrlDragObject* DragObject) override {
        Dropped.push_back(DragObject);
        return true;
    }
    int Writes = 0;
    std::function<void()> DuringWrite;
    bool AcceptDrops = true;
    std::vector<TVAQEditCtrlDragObject*> Dropped;
};

// Records each message's caption, icon and text and answers OK.
class TRecordingHost : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {1920, 1080}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Shown.push_back(Form.Caption().ToUtf8() + "|" + std::to_string(Form.IconKind()) + "|" +
                        Form.LabelText().ToUtf8());
        return 1;
    }
    std::vector<std::string> Shown;
};

// A controller on three value channels, a host widget shown off-screen and the recording message host.
class ValueEditorTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Root = std::make_unique<TValueRoot>();
        Controller = std::make_unique<TValueController>();
        Controller->Initialize();
        Controller->SetUndoManager(Root->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root->Vector);
        Host = std::make_unique<QWidget>();
        Host->resize(600, 200);
        Frame.SetHostControl(Host.get());
        Host->show();
        // Focus moves only inside the active window.
        QApplication::setActiveWindow(Host.get());
    }
    void TearDown() override {
        Editors.clear();
        Host.reset();
        Controller.reset();
        Root.reset();
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        ControllerTest::TearDown();
    }
    void Select(const std::vector<int32_t>& Indices) {
        Controller->ClearSelection(false);
        Controller->SetSelectionIndices(Indices, {}, false);
    }
    // An active, updated editor of the kind, its panel shown on the host.
    template <class E>
    E* Make(const char16_t* Property,
            const std::vector<std::pair<UnicodeString, Bo_ns::TVAQPropertyData>>& Options = {}) {
        auto editor = std::make_unique<E>(&Frame, Host.get(), Controller.get(), Property);
        E* raw = editor.get();
        Editors.push_back(std::move(editor));
        raw->DeclareOptions();
        std::vector<UnicodeString> assigned;
        for (const auto& [name, value] : Options) {
            Bo_ns::TVAQPropertyRef ref = raw->GetControlOptions()->FindProperty(name);
            EXPECT_TRUE(ref.IsValid()) << name.ToUtf8();
            if (ref.IsValid())
                ref->SetValue(value);
            assigned.push_back(name);
        }
        raw->ReadOptions(assigned);
        raw->SetActive(true);
        raw->Update();
        raw->GetPanel()->show();
        return raw;
    }

    TRecordingHost Messages;
    std::unique_ptr<TValueRoot> Root;
    std::unique_ptr<TValueController> Controller;
    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::vector<std::unique_ptr<TVAQEditorBase>> Editors;
};

} // namespace valueeditortest
