#include "eyes/Expressions.h"

#include "config/Saturate.h"

#include "platform/Random.h"
#include "window/Divo.h"

TOverlayLayout LayOutOverlays(const TFaceGeometry& g, std::int32_t FaceNumber) {
    const std::int64_t x = g.LeftEyeX, y = g.LeftEyeY, rx = g.RightEyeX;
    TOverlayLayout l;
    l.Mouth1 = {Sat32(x - 3), Sat32(y + 28)};
    l.Mouth2 = {Sat32(x - 5), Sat32(std::int64_t(l.Mouth1.y) - 1)};
    l.Mouth3 = {Sat32(x - 3), Sat32(std::int64_t(l.Mouth1.y) + 2)};
    l.Leye = {Sat32(x - 19), Sat32(y + 4)};
    l.Reye = {Sat32(rx + 19), Sat32(y + 4)};
    l.Elbow2 = {Sat32(rx + 7), Sat32(y - 11 + FaceNumber / 2)};
    l.Elbow1 = {Sat32(std::int64_t(l.Elbow2.x) - 37), l.Elbow2.y};
    return l;
}

TExpressionPick PickFromDraws(std::int32_t FirstDraw, std::int32_t SecondDraw) {
    return {FirstDraw % 100 + 100, SecondDraw % 3};
}

void TForm1::PlaceOverlays() {
    if (!FaceGeometry.HasExpressions) {
        for (TImage* overlay : {Mouth1, Mouth2, Mouth3, Leye, Reye, Elbow1, Elbow2}) overlay->Hide();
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
    PickExpression();
}

void TForm1::PickExpression() {
    TickCount = 0;
    const std::int32_t first = Random();
    const std::int32_t second = Random();
    const TExpressionPick pick = PickFromDraws(first, second);
    ExpressionTicks = pick.Ticks;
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
