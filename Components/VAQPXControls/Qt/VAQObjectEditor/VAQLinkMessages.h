// The messages a link field's owner sends to the application window: point a source picker at the field (follow),
// also show it (select), or make it forget the field. All go by a blocking send: the record of a release lives on
// the sender's stack.
#pragma once

#include <cstdint>

class QWidget;

namespace Vaqobjecteditor_ns {

// The pickers a release names.
enum class TLinkPicker : int32_t { Audio = 1, Logic = 2, Pot = 3 };

// Sends the message with the field and the id; 0 without an application window.
intptr_t SendLinkMessage(uint32_t Message, QWidget* Field, const void* ID);
// Tells the application that the field of the object (an editor or a form) goes away.
void SendLinkReleased(TLinkPicker Picker, void* Object, QWidget* Field);

} // namespace Vaqobjecteditor_ns
