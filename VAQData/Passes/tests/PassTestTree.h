// Test trees for the passes: a node with numbers, a text, a checked value, object-valued properties and children, and a
// value that validates and fixes itself as told.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace passtest {

using namespace Bo_ns;

// A text value whose Validate and Fix answer what the test sets; Fix writes its severity and
// text into the message it is given when Fill is set.
class TCheckedText : public TBVarString2, public IValidateData {
public:
    explicit TCheckedText(IBlockObject* Owner, const UnicodeString& Text = u"text")
        : TBVarString2(Owner, 100, Text, 0, nullptr) {}
    int32_t Validate() override {
        Validations.fetch_add(1);
        return Valid;
    }
    int32_t Fix(TVAQResultInfo* Result, int32_t) override {
        ++Fixes;
        if (Fill && Result != nullptr)
            Result->SetMessage(Severity, FixText);
        return FixAnswer;
    }
    IDataID* AsDataID() override { return GetOwner(); }

    int32_t Valid = 1;
    int32_t FixAnswer = 1;
    bool Fill = true;
    uint8_t Severity = 3;
    UnicodeString FixText = u"corrected";
    std::atomic<int> Validations{0};
    int Fixes = 0;
};

// A node: "Small" (8 bits), "A" and "B" (32 bits), "Text", "Checked", then its properties (when
// it has any), then its children as "Child" blocks with their IDs. It owns its children.
class TNode : public IVAQClass, public TBlockObject, public TVAQPropertyManager {
public:
    static constexpr TVAQClassID ClassID{0x9A550001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

    explicit TNode(IBlockObject* Parent = nullptr, uint32_t ID = 0, uint16_t BlockFlags = 0)
        : IVAQClass(&ClassID),
          TBlockObject(Parent, ID, false, BlockFlags),
          TVAQPropertyManager(nullptr),
          Text(this, 100, u"label", 0, nullptr),
          Checked(this) {}
    ~TNode() override {
        for (auto It = Children.rbegin(); It != Children.rend(); ++It)
            delete *It;
    }

    TNode* AddNode(uint32_t ID, uint16_t BlockFlags = 0) {
        auto* Child = new TNode(this, ID, BlockFlags);
        Children.push_back(Child);
        return Child;
    }

    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Small", Small);
        Filter->DoIO(u"A", A);
        Filter->DoIO(u"B", B);
        Filter->DoIO(u"Text", Text, nullptr);
        Filter->DoIO(u"Checked", Checked, nullptr);
        if (HasProperties)
            IOProperties(Filter, -1, false);
        for (TNode* Child : Children) {
            IBlockObject* Object = Child;
            Filter->DoIONamedBO(u"Child", Object, 0);
        }
        if (Throws)
            throw std::runtime_error("node broke");
        return Filter->GetResult();
    }

    uint8_t Small = 8;
    uint32_t A = 1;
    int32_t B = -2;
    TBVarString2 Text;
    TCheckedText Checked;
    std::vector<TNode*> Children;
    bool HasProperties = false;
    bool Throws = false;
};

} // namespace passtest
