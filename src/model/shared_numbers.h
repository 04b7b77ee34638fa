// Numbers that mean the same thing in several subsystems, named once.
#pragma once

namespace zolmer {

// The tabs below the status lines, left to right, as ActiveTab holds them.
inline constexpr int kTabCount = 7;
inline constexpr int kPlanTab = 1;
inline constexpr int kOrdersTab = 2;
inline constexpr int kBlockingsTab = 3;
inline constexpr int kFaultsTab = 4;
inline constexpr int kCommunicationsTab = 5;
inline constexpr int kHelpTab = 6;
inline constexpr int kSimTab = 7;

// The push buttons, by their row in the button table. An edit dialog is
// requested by the number of the button that asks for it.
inline constexpr int kChangeLineButton = 1;
inline constexpr int kCopyLineButton = 2;
inline constexpr int kDeleteLineButton = 3;
inline constexpr int kChangeSectionNumberButton = 4;
inline constexpr int kCombineButton = 5;
inline constexpr int kSplitButton = 6;
inline constexpr int kBackButton = 7;
inline constexpr int kConfirmButton = 10;
inline constexpr int kRepairButton = 11;
inline constexpr int kRouteIndicationButton = 12;
inline constexpr int kChangeNumberButton = 13;
inline constexpr int kChangeRouteButton = 14;
inline constexpr int kChangeActionButton = 15;

// When routes are indicated as they really stand, a route's elements carry
// kWithheld on their lock until its signal clears; a lock of kWithheldOnce is
// one withheld route and nothing else.
inline constexpr int kWithheld = 100;
inline constexpr int kWithheldOnce = kWithheld + 1;

}  // namespace zolmer
