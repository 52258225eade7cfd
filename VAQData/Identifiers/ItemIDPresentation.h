// The two process-wide presentation parts of item-id properties: provider text and reference text.
#pragma once

namespace Bo_ns {

class tpres;

// Presentation of a property whose value object is an id provider: a block value shows its text
// (for a provider its number and name), any other object "ProviderObjectText:Unknown".
tpres* ProviderTextPresentation();
// Presentation of a property whose value object is an item-id reference: a reference that is set
// (its number is not its scheme's default) shows its text, anything else an empty text.
tpres* ReferenceTextPresentation();
// Both accessors throw outside the span between the first start and the matching last end, so a
// declaration never shares a part that is gone. Declarations share them by pointer:
//
//   PropObject(u"Source", &FSource, taccReadWrite, ReferenceTextPresentation())

// Counted start and end: the first start builds both parts, the matching last end destroys them.
// The data layer's start and stop (InitVAQData, DeinitVAQData) call them once each; the parts must
// not be in use at the end.
void InitItemIDPresentations();
void DeinitItemIDPresentations();

} // namespace Bo_ns
