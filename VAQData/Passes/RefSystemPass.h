// TBlockFilterRefSystem: the pass that re-activates the references of a tree after it was read or built: item-id
// providers announce themselves again, automatic id-path references resolve again.
#pragma once

#include "VAQData/Passes/PassFilter.h"

namespace Bo_ns {

// Every object handed to DoIONamedBO below the root is fixed up before its own stream operation
// runs (a parent before its children); the root itself is not. Values and properties are not
// examined. Switched off, the pass walks and changes nothing.
class TBlockFilterRefSystem : public TPassFilter {
public:
    explicit TBlockFilterRefSystem(uint32_t Flags = bffPass, bool Enabled = true);

    UnicodeString GetFilterName() override { return u"RefSystemEnabler"; }
    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int16_t DoIOProperty(IVAQPropertyIntern*) override { return bfrOK; }
    // Re-announces the object's item-id provider and resolves it when it is an id-path reference.
    virtual void FixReferences(IBlockObject* Object);

private:
    bool FEnabled;
};

} // namespace Bo_ns
