// Test helpers for the containers and vectors: a labelled, counted element class registered with the class broker, an
// index probe and a log capture.
#pragma once

#include "Platform/DebugOutput.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtest {

using Bo_ns::IBlockObject;

// A block object with a class identity and a label that counts its instances, its Clear calls and
// AfterAdd hooks, streams one number and copies it in CopyFrom.
class TElem : public Bo_ns::IVAQClass, public Bo_ns::TBlockObject, public Bo_ns::TVAQEditObject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{
        0x5E1E0001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
    static inline int Alive = 0;

    explicit TElem(IBlockObject* parent, uint32_t id = 0, uint16_t blockFlags = 0, const char16_t* label = u"")
        : IVAQClass(&Bo_ns::EmptyClassID), TBlockObject(parent, id, false, blockFlags), label(label) {
        ++Alive;
    }
    ~TElem() override { --Alive; }

    static IVAQClass* Create(IBlockObject* parent, Bo_ns::TVAQClassInfo*&) {
        auto* element = new TElem(parent);
        element->SetClassID(&ClassID);
        return element;
    }
    // Registers the class with the process's broker once.
    static void Register() {
        Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
        if (!broker->IsRegistered(&ClassID))
            broker->Register(&ClassID, &TElem::Create, "vtest::TElem");
    }

    int16_t DoIOObject(Bo_ns::TBlockFilter* filter) override { return filter->DoIO(u"Value", value); }
    void Clear() override {
        ++clears;
        TBlockObject::Clear();
    }
    void AfterAdd() override { ++afterAdds; }
    void OnIDChanged(uint32_t oldID, uint32_t newID) override {
        if (throwOnID != 0 && newID == throwOnID)
            throw std::runtime_error("refused ID");
    }
    void CopyFrom(IBlockObject* source, Bo_ns::TBlockFilterVersion*) override {
        auto* other = dynamic_cast<TElem*>(source);
        value = other->value;
        label = other->label;
    }

    UnicodeString GetLabel() override { return label; }
    bool SetLabel(const UnicodeString& text) override {
        if (text == label)
            return false;
        label = text;
        return true;
    }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    uint32_t value = 0;
    UnicodeString label;
    int clears = 0;
    int afterAdds = 0;
    uint32_t throwOnID = 0;
};

// A block object that is neither an edit object nor a class identity.
class TPlain : public Bo_ns::TBlockObject {
public:
    explicit TPlain(IBlockObject* parent, uint32_t id = 0) : TBlockObject(parent, id, false, 0) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return Bo_ns::bfrOK; }
};

// The vector with an element factory for TElem, with its ID index open to the tests.
class TElemVector : public Bo_ns::TBaseObjectVector<TElem> {
public:
    explicit TElemVector(IBlockObject* parent = nullptr, const char16_t* name = Bo_ns::ContainerNameVector,
                         uint32_t id = 0, uint16_t blockFlags = 0)
        : TBaseObjectVector<TElem>(&TElem::ClassID, parent, id, name, blockFlags) {
        TElem::Register();
    }
    const TIDIndex& Index() const { return FIDIndex; }
    bool IndexNames(uint32_t id, IBlockObject* element) const {
        return FIDIndex.Find(id) == element && element != nullptr;
    }
};

// The typed vector without a factory.
class TPlainVector : public Bo_ns::TBOVector<TElem> {
public:
    using TBOVector<TElem>::TBOVector;
    const TIDIndex& Index() const { return FIDIndex; }
};

// Elements in list order.
inline std::vector<IBlockObject*> Elements(Bo_ns::IBOBaseVector& vector) {
    return std::vector<IBlockObject*>(vector.GetCBegin(), vector.GetCEnd());
}

// IDs in list order.
inline std::vector<uint32_t> IDs(Bo_ns::IBOBaseVector& vector) {
    std::vector<uint32_t> ids;
    for (auto it = vector.GetCBegin(); it != vector.GetCEnd(); ++it)
        ids.push_back((*it)->GetID());
    return ids;
}

using vaqtest::TLogCapture;

} // namespace vtest
