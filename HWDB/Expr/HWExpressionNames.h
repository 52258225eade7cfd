// The names an expression refers to, as the import of XML classes asks them of the logic system's parser.
#pragma once

#include "Platform/UnicodeString.h"

#include <vector>

namespace Hwinfo_ns {

// Lists the names of an expression as they are written ("$MODE"). The logic system's parser
// answers it while the program runs (its port table sets it); otherwise, as in the build-time
// import tool, the least lister below does.
class IHWExpressionNameLister {
public:
    virtual void ListNames(const UnicodeString& Expression, std::vector<UnicodeString>& Names) = 0;

protected:
    ~IHWExpressionNameLister() = default;
};

// Every run of '$' followed by at least one of '_', digits and letters, in order of appearance.
class THWDollarNameLister final : public IHWExpressionNameLister {
public:
    void ListNames(const UnicodeString& Expression, std::vector<UnicodeString>& Names) override;
};

// The lister in use: the one set, else the least one. Setting null puts the least one back.
IHWExpressionNameLister* GetExpressionNameLister() noexcept;
void SetExpressionNameLister(IHWExpressionNameLister* Lister) noexcept;

} // namespace Hwinfo_ns
