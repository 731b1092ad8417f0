#include "platform/Controls.h"

#include "platform/Native.h"
#include "platform/headless/State.h"

// The system's control stands in for nothing here: the toolkit's object holds all its state.
struct TNativeControl {
    TWinControl* control;
};

namespace native {

TNativeControl* CreateControl(TWinControl& control, TNativeWindow*) { return new TNativeControl{&control}; }
void DestroyControl(TNativeControl* c) {
    if (c && Headless::M().focused == c->control) Headless::M().focused = nullptr;
    delete c;
}
void UpdateControl(TNativeControl*, TWinControl&) {}
void FocusControl(TNativeControl* c) { Headless::M().focused = c->control; }
bool ControlFocused(const TNativeControl* c) { return Headless::M().focused == c->control; }

}  // namespace native
