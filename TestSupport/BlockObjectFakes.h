// Small block objects for the tests of the tree and the unique names: a probe that records its hooks and a plain
// vector.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/DataObjectsIntf.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace BoTest {

using Bo_ns::IBlockObject;
using Bo_ns::TBlockFilter;

// A block object that counts its instances, records its ID hooks and streams a value, a sub-block
// and an optional named child.
class TProbe : public Bo_ns::TBlockObject {
public:
    static inline int Alive = 0;

    explicit TProbe(IBlockObject* parent, uint32_t id = 0, uint16_t blockFlags = 0, const char16_t* elemName = nullptr,
                    bool flag = false)
        : TBlockObject(parent, id, flag, blockFlags) {
        ++Alive;
        if (elemName != nullptr)
            SetElemName(elemName);
    }
    ~TProbe() override { --Alive; }

    int16_t DoIOObject(TBlockFilter* filter) override {
        filter->DoIO(u"Value", value);
        AttachIOJob(filter, u"Values", 1, 0, 0, false);
        filter->DoIO(u"Flag", flag);
        FinishIOJob(filter);
        if (child != nullptr)
            filter->DoIONamedBO(u"&Child", child, 3);
        return Bo_ns::bfrOK;
    }

    void OnIDChange(uint32_t oldID, uint32_t* newID) override {
        hooks.push_back("change " + std::to_string(oldID) + "->" + std::to_string(*newID));
        if (redirectID != 0)
            *newID = redirectID;
    }
    void OnIDChanged(uint32_t oldID, uint32_t newID) override {
        hooks.push_back("changed " + std::to_string(oldID) + "->" + std::to_string(newID));
    }
    void Clear() override {
        ++clears;
        TBlockObject::Clear();
    }

    uint32_t value = 7;
    uint8_t flag = 1;
    IBlockObject* child = nullptr;
    uint32_t redirectID = 0;
    int clears = 0;
    std::vector<std::string> hooks;
};

// A vector of block objects reduced to what the block object asks of its parent: name, size,
// index and the ID notice. It lists elements but destroys none itself; elements created under it
// are its children and go with its block-object part.
class TFakeVector : public Bo_ns::TBlockObject, public Bo_ns::IBOBaseVector {
public:
    explicit TFakeVector(IBlockObject* parent, const char16_t* containerName, uint32_t id = 0, uint16_t blockFlags = 0)
        : TBlockObject(parent, id, false, blockFlags), name_(containerName) {}

    std::vector<std::pair<IBlockObject*, uint32_t>> idNotices; // (child, old ID)

    int16_t DoIOObject(TBlockFilter*) override { return Bo_ns::bfrOK; }
    void Clear() override { elements_.clear(); }
    void Add(IBlockObject* element) { elements_.push_back(element); }

    // IBBaseContainer
    IBlockObject* GetBlockObjectIntf3() override { return this; }
    bool Move(uint32_t, uint32_t, uint32_t) override { return Unused(); }
    void Sort(uint32_t) override { Unused(); }
    IBlockObject* GetBlockObjectIntf() override { return this; }
    Bo_ns::TBlockObject* GetBlockObject() override { return this; }
    const char16_t* GetContainerName() override { return name_; }
    uint32_t Size() override { return static_cast<uint32_t>(elements_.size()); }
    void DeleteAll() override { Unused(); }
    void RecalcIDs(uint32_t) override { Unused(); }
    void Delete(uint32_t) override { Unused(); }
    Bo_ns::IBBaseContainer* GetContainerIntf() override { return this; }
    void ChildIDChanged(IBlockObject* child, uint32_t oldID) override { idNotices.emplace_back(child, oldID); }

    // IBOBaseVector
    void ListObjects(Bo_ns::TObjectsList*) override { Unused(); }
    bool ListObject(Bo_ns::TObjectsList*, uint32_t) override { return Unused(); }
    void ListObjectsCB(Bo_ns::TObjectsList*, Bo_ns::TBOElementCallback, uint32_t) override { Unused(); }
    IBlockObject* GetByID(uint32_t) override { return Unused<IBlockObject*>(); }
    Bo_ns::IBOBaseVector* GetBOBaseVectorIntf4() override { return this; }
    IBlockObject* GetBlockObjectIntf2() override { return this; }
    Bo_ns::IIDSpace* GetIDSpaceIntf() override { return nullptr; }
    IBlockObject* Add(uint32_t) override { return Unused<IBlockObject*>(); }
    IBlockObject* InsertElem(uint32_t, IBlockObject*, bool) override { return Unused<IBlockObject*>(); }
    uint32_t Count(uint32_t, bool) override { return Unused<uint32_t>(); }
    void Delete(IBlockObject*) override { Unused(); }
    Bo_ns::TBOIterator Remove(uint32_t) override { return Unused<Bo_ns::TBOIterator>(); }
    uint32_t RemoveIf(Bo_ns::TBOElementCallback, uint32_t) override { return Unused<uint32_t>(); }
    IBlockObject* CreateElement() override { return Unused<IBlockObject*>(); }
    IBlockObject* GetByIndex(uint32_t index) override { return index < elements_.size() ? elements_[index] : nullptr; }
    int32_t GetIndexOf(IBlockObject* element) override {
        auto found = std::find(elements_.begin(), elements_.end(), element);
        return found == elements_.end() ? -1 : static_cast<int32_t>(found - elements_.begin());
    }
    int32_t GetIndexByID(uint32_t) override { return Unused<int32_t>(); }
    void Resize(uint32_t) override { Unused(); }
    IBlockObject* FindFirst(Bo_ns::TBOVSearch*) override { return Unused<IBlockObject*>(); }
    Bo_ns::TBOIterator GetBegin() override { return elements_.begin(); }
    Bo_ns::TBOConstIterator GetCBegin() override { return elements_.cbegin(); }
    Bo_ns::TBOReverseIterator GetRBegin() override { return elements_.rbegin(); }
    Bo_ns::TBOConstIterator GetCEnd() override { return elements_.cend(); }
    Bo_ns::TBOReverseIterator GetREnd() override { return elements_.rend(); }
    Bo_ns::TBOIterator Delete(Bo_ns::TBOIterator) override { return Unused<Bo_ns::TBOIterator>(); }

private:
    template <class R = bool>
    static R Unused() {
        throw std::logic_error("not used by these tests");
    }

    const char16_t* name_;
    Bo_ns::TBOElements elements_;
};

// A data-objects provider that records the notices it hears; it enters itself while it lives.
class TRecordingProvider : public Bo_ns::IVAQDataObjects {
public:
    TRecordingProvider() { Bo_ns::SetVAQDataObjects(this); }
    ~TRecordingProvider() { Bo_ns::SetVAQDataObjects(nullptr); }

    std::vector<std::string> notices;

    bool OnObjectDestroyed(IBlockObject* object) override {
        notices.push_back("destroyed " + std::to_string(object->GetID()));
        return false;
    }
    bool OnObjectDeleted(IBlockObject* object) override {
        notices.push_back("deleted " + std::to_string(object->GetID()));
        return false;
    }
    void OnObjectIDChanged(IBlockObject*, uint32_t oldID, uint32_t newID) override {
        notices.push_back("id " + std::to_string(oldID) + "->" + std::to_string(newID));
    }
};

} // namespace BoTest
