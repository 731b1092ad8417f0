/*
 * Checks that a track bar clamps its position to its range and calls OnChange for user moves that
 * change the position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/headless/Headless.h"

namespace {

TEST(TrackBar, StaysInItsRangeAndReportsOnlyTheUsersMoves) {
    Headless::Reset();
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    TTrackBar* bar = TComponent::Create<TTrackBar>(form);
    std::vector<int> moves;
    bar->OnChange = [&](TObject*) { moves.push_back(bar->Position()); };
    bar->SetRange(0, 64);
    bar->SetPosition(32);
    bar->SetPosition(99);
    EXPECT_EQ(bar->Position(), 64);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(moves.empty()) << "the program's own settings";
    bar->UserChanged(10);
    bar->UserChanged(10);  // the system reports the same place again
    // 70 is clamped to 64 before the handler reads it.
    bar->UserChanged(70);
    EXPECT_EQ(moves, (std::vector<int>{10, 64}));
    // Narrowing the range pulls the position along: 64 lies above 30, so it ends at 30.
    bar->SetRange(20, 30);
    EXPECT_EQ(bar->Position(), 30);
}

}  // namespace
