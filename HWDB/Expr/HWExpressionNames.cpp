// The least lister of the names of an expression and the lister in use.
#include "HWDB/Expr/HWExpressionNames.h"

#include <atomic>

namespace Hwinfo_ns {

namespace {
bool IsNameChar(char16_t C) noexcept {
    return C == u'_' || (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

THWDollarNameLister LeastLister;
std::atomic<IHWExpressionNameLister*> Lister{nullptr};
} // namespace

void THWDollarNameLister::ListNames(const UnicodeString& Expression, std::vector<UnicodeString>& Names) {
    const size_t Size = Expression.size();
    size_t I = 0;
    while (I < Size) {
        if (Expression[I] != u'$' || I + 1 >= Size || !IsNameChar(Expression[I + 1])) {
            ++I;
            continue;
        }
        size_t End = I + 1;
        while (End < Size && IsNameChar(Expression[End]))
            ++End;
        Names.emplace_back(std::u16string_view(Expression).substr(I, End - I));
        I = End;
    }
}

IHWExpressionNameLister* GetExpressionNameLister() noexcept {
    IHWExpressionNameLister* Set = Lister.load(std::memory_order_acquire);
    return Set != nullptr ? Set : &LeastLister;
}

void SetExpressionNameLister(IHWExpressionNameLister* NewLister) noexcept {
    Lister.store(NewLister, std::memory_order_release);
}

} // namespace Hwinfo_ns
