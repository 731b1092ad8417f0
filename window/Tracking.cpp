#include <algorithm>
#include <optional>

#include "eyes/Blink.h"
#include "eyes/Expressions.h"
#include "eyes/Pupils.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/WakeSchedule.h"
#include "window/Divo.h"
#include "window/FaceSize.h"

void TForm1::CursorMoved(TPoint Cursor) {
    if (FDrag.Pressed) FollowDrag(Cursor);
    LookAt(Cursor);
}

void TForm1::LookAt(TPoint Cursor) {
    const TPupilPlacement p = PlacePupilsAtScale(Cursor.x, Cursor.y, Left(), Top(), PixelScale(), FaceGeometry);
    // Both pupils in one step: their old and new places reach the screen at once, together.
    const TForm::TPaintAtOnce atOnce(*this);
    Pupil1->SetBounds(p.Left1, p.Top1, Pupil1->Width(), Pupil1->Height());
    Pupil2->SetBounds(p.Left2, p.Top2, Pupil2->Width(), Pupil2->Height());
}

void TForm1::LookAtLastCursor() {
    if (const std::optional<TPoint> cursor = Mouse->LastCursorPos()) LookAt(*cursor);
}

// The lids over the eyes of a face that blinks, in the colour just above each eye, open.
void TForm1::PlaceLids() {
    BlinkTick = -1;
    for (int eye = 0; eye < 2; ++eye) {
        TEyeLid* lid = eye == 0 ? Lid1 : Lid2;
        lid->SetLids(TLids::Open);
        if (!FaceGeometry.Blink) continue;
        const TRect box = EyeBox(FaceGeometry, eye);
        lid->SetBounds(box.Left, box.Top, box.Width(), box.Height());
        const TBitmap& face = Face->Picture.Bitmap();
        // 64 bits: a lid's box may lie at either end of 32 bits.
        const auto x = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t(box.Left) + box.Width() / 2, 0, std::max(face.Width - 1, 0)));
        const auto y = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t(box.Top) - 2, 0, std::max(face.Height - 1, 0)));
        if (!face.Empty()) lid->Color = face.Pixel(x, y);
    }
    BlinkDue = MonotonicNow() + std::uint64_t(BlinkStepMs) * std::uint64_t(BlinkClock.NextInterval());
    ArmFaceClock();
}

// The system is woken only when the lids change: 4 times a blink.
void TForm1::BlinkStepAt(std::uint64_t At) {
    BlinkTick = NextLidChange(BlinkTick);
    const TLids lids = LidsAt(BlinkTick);
    Lid1->SetLids(lids);
    Lid2->SetLids(lids);
    if (lids != TLids::Open) {
        BlinkDue = At + std::uint64_t(BlinkStepMs) * std::uint64_t(NextLidChange(BlinkTick) - BlinkTick);
        return;
    }
    BlinkTick = -1;
    BlinkDue = At + std::uint64_t(BlinkStepMs) * std::uint64_t(BlinkClock.NextInterval());
}

TWake TForm1::NextFaceStep(std::uint64_t Now) const {
    TWakeState state;
    state.Now = Now;
    state.Hidden = FaceAway();
    if (FaceGeometry.HasExpressions) state.ExpressionDue = ExpressionDue;
    if (FaceGeometry.Blink) state.BlinkDue = BlinkDue;
    return NextWake(state);
}

void TForm1::FaceClockDue() {
    const std::uint64_t now = MonotonicNow();
    // The lids and overlays that change reach the screen together, without a paint round trip.
    const TForm::TPaintAtOnce atOnce(*this);
    // Each step from its own moment, not from when the system got round to it: a late timer
    // shifts nothing, and what it missed runs now, in order.
    for (TWake step = NextFaceStep(now); step.What != TWakeFor::Nothing && step.At <= now; step = NextFaceStep(now)) {
        if (step.What == TWakeFor::Expression)
            PickExpressionAt(ExpressionDue);
        else
            BlinkStepAt(BlinkDue);
    }
    ArmFaceClock();
}

void TForm1::ArmFaceClock() {
    const TWake next = NextFaceStep(MonotonicNow());
    if (next.What == TWakeFor::Nothing)
        FaceClock->Disarm();
    else
        FaceClock->Arm(next.At);
}

void TForm1::PlaceOverlays() {
    if (!FaceGeometry.HasExpressions) {
        for (TImage* overlay : {Mouth1, Mouth2, Mouth3, Leye, Reye, Elbow1, Elbow2}) overlay->Hide();
        ArmFaceClock();
        return;
    }
    const TOverlayLayout l = LayOutOverlays(FaceGeometry, CurrentFace);
    Mouth1->SetTop(l.Mouth1.y);
    Mouth2->SetTop(l.Mouth2.y);
    Mouth3->SetTop(l.Mouth3.y);
    Mouth1->SetLeft(l.Mouth1.x);
    Mouth2->SetLeft(l.Mouth2.x);
    Mouth3->SetLeft(l.Mouth3.x);
    Leye->SetLeft(l.Leye.x);
    Leye->SetTop(l.Leye.y);
    Reye->SetTop(l.Reye.y);
    Reye->SetLeft(l.Reye.x);
    Elbow1->SetTop(l.Elbow1.y);
    Elbow2->SetTop(l.Elbow2.y);
    Elbow2->SetLeft(l.Elbow2.x);
    Elbow1->SetLeft(l.Elbow1.x);
    for (TImage* opaque : {Mouth1, Leye, Reye}) TintOverlay(opaque);
    PickExpression();
}

// An opaque overlay is drawn on the shipped faces' yellow: on a face of another colour its
// background takes the colour of the face under its bottom-left corner.
void TForm1::TintOverlay(TImage* Overlay) {
    Overlay->Picture.LoadFromResourceName(Overlay->Name);
    const TBitmap& face = Face->Picture.Bitmap();
    TBitmap b = Overlay->Picture.Bitmap();
    if (b.Empty()) return;
    const std::int32_t x = Overlay->Left(), y = SaturateInt32(std::int64_t(Overlay->Top()) + b.Height - 1);
    if (!TRect{0, 0, face.Width, face.Height}.Contains(x, y)) return;
    const std::uint32_t from = b.Pixel(0, b.Height - 1), to = face.Pixel(x, y);
    if (from == to) return;
    std::replace(b.Pixels.begin(), b.Pixels.end(), from, to);
    Overlay->Picture.Assign(std::move(b));
}

void TForm1::PickExpression() {
    PickExpressionAt(MonotonicNow());
    ArmFaceClock();
}

void TForm1::PickExpressionAt(std::uint64_t Start) {
    const std::int32_t first = Random();
    const std::int32_t second = Random();
    const TExpressionPick pick = PickFromDraws(first, second);
    ExpressionTicks = pick.Ticks;
    ExpressionDue = Start + std::uint64_t(ExpressionTickMs) * std::uint64_t(ExpressionTicks);
    switch (pick.Expression) {
        case 0:
            Mouth1->Show();
            Elbow1->Hide();
            Elbow2->Hide();
            Mouth2->Hide();
            Mouth3->Hide();
            Leye->Show();
            Reye->Show();
            break;
        case 1:
            Mouth2->Show();
            Elbow1->Hide();
            Elbow2->Hide();
            Mouth3->Hide();
            Mouth1->Hide();
            Leye->Hide();
            Reye->Hide();
            break;
        default:
            Mouth3->Show();
            Elbow1->Show();
            Elbow2->Show();
            Mouth1->Hide();
            Mouth2->Hide();
            Leye->Hide();
            Reye->Hide();
            break;
    }
}
