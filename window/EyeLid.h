#pragma once
#include "eyes/Blink.h"
#include "platform/Controls.h"

// An eyelid of a blinking face: an ellipse in the face's colour over the eye, its upper half
// when half closed, with a dark lash line across its middle.
class TEyeLid : public TControl {
public:
    explicit TEyeLid(TComponent* AOwner) : TControl(AOwner) {}
    TColor Color = clBlack;  // the face's colour just above the eye
    TLids Lids() const { return FLids; }
    // Open hides the lid; the others show it, repainting only its box.
    void SetLids(TLids v);
    void Paint(TSurface& surface, const TRect& clip) const override;

private:
    TLids FLids = TLids::Open;
};

constexpr TColor LashColor = 0x202020;
