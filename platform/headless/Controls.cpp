#include "platform/Controls.h"

#include "platform/Native.h"

// The system's control stands in for nothing here: the toolkit's object holds all its state.
struct TNativeControl {
    TWinControl* control;
};

namespace native {

TNativeControl* CreateControl(TWinControl& control, TNativeWindow*) { return new TNativeControl{&control}; }
void DestroyControl(TNativeControl* c) { delete c; }
void UpdateControl(TNativeControl*, TWinControl&) {}

}  // namespace native
