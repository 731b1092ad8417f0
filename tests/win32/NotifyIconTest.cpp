#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/WinApi.h"

// The shell reads the record by the layout of its first form, whatever our field types are.
TEST(NotifyIconData, MatchesTheFirstFormOfTheSystemRecord) {
    EXPECT_EQ(sizeof(TNotifyIconData), 88u);
    EXPECT_EQ(sizeof(TNotifyIconData), std::size_t(NOTIFYICONDATAA_V1_SIZE));
    const struct {
        const char* field;
        std::size_t ours, system;
    } fields[] = {
        {"cbSize", offsetof(TNotifyIconData, cbSize), offsetof(NOTIFYICONDATAA, cbSize)},
        {"hWnd", offsetof(TNotifyIconData, hWnd), offsetof(NOTIFYICONDATAA, hWnd)},
        {"uID", offsetof(TNotifyIconData, uID), offsetof(NOTIFYICONDATAA, uID)},
        {"uFlags", offsetof(TNotifyIconData, uFlags), offsetof(NOTIFYICONDATAA, uFlags)},
        {"uCallbackMessage", offsetof(TNotifyIconData, uCallbackMessage), offsetof(NOTIFYICONDATAA, uCallbackMessage)},
        {"hIcon", offsetof(TNotifyIconData, hIcon), offsetof(NOTIFYICONDATAA, hIcon)},
        {"szTip", offsetof(TNotifyIconData, szTip), offsetof(NOTIFYICONDATAA, szTip)},
    };
    std::size_t expected = 0;
    for (const auto& f : fields) {
        EXPECT_EQ(f.ours, f.system) << f.field;
        EXPECT_EQ(f.ours, expected) << f.field;
        expected += 4;
    }
    EXPECT_EQ(sizeof(TNotifyIconData::szTip), 64u);  // the first form's tip; later forms have 128
}
