// The message box's handling of keys and clicks, as both window back ends run it.
#include "frontends/shared/modal_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolmer {
namespace {

// The four kinds of input a case can feed to the box; the switch in the test turns each into one
// call on ModalBox.
enum class Do { kKey, kSign, kPress, kRelease };

// Only the field that belongs to `what` is read. The defaults let the helpers below fill in just
// that one.
struct Step {
  Do what;
  BoxKey key = BoxKey::kNone;
  char sign = 0;
  int on = 0;  // press or release on this button (from 1); 0 is outside every button
};

Step Key(BoxKey key) {
  return {Do::kKey, key};
}
Step Sign(char sign) {
  return {Do::kSign, BoxKey::kNone, sign};
}
Step Press(int on) {
  return {Do::kPress, BoxKey::kNone, 0, on};
}
Step Release(int on) {
  return {Do::kRelease, BoxKey::kNone, 0, on};
}

// One row of the table: how the box is opened, what is done to it and its state after the last
// step. Labels are separated by "|". Buttons count from 1, so 0 in `pressed` means none is held
// and 0 in `answer` means the box is still open.
struct BoxCase {
  const char* name;
  const char* buttons;
  int defaultButton;
  std::vector<Step> steps;
  int highlighted;
  int pressed;
  int answer;
};

// A point inside button `on`, or well outside the box for 0.
void PointOf(const MessageBoxLayout& layout, int on, int& x, int& y) {
  if (on == 0) {
    x = 2;
    y = 2;
    return;
  }
  // Buttons count from 1 but the layout's list from 0. The centre is used, so the point stays
  // inside whatever size the layout gives the button.
  const BoxRect& r = layout.buttons[static_cast<std::size_t>(on - 1)];
  x = r.x + r.w / 2;
  y = r.y + r.h / 2;
}

TEST(ModalBoxTest, KeysAndClicks) {
  // The answer follows the button that was pressed, not the highlight. In the last case Press(1)
  // highlights and holds button 1, the Next key moves the highlight to 2, and Release(1) still
  // answers 1. Escape likewise answers the last button without moving the highlight.
  const std::vector<BoxCase> cases = {
      {"opens on the default", "Ja|Nee", 1, {}, 1, 0, 0},
      {"default kept within the buttons", "Ja|Nee", 5, {}, 2, 0, 0},
      {"default below one is the first", "Ja|Nee", 0, {}, 1, 0, 0},
      {"no labels give one OK", "", 1, {Key(BoxKey::kChoose)}, 1, 0, 1},
      {"Right goes to the next", "Ja|Nee", 1, {Key(BoxKey::kNext)}, 2, 0, 0},
      {"Right from the last wraps", "Ja|Nee", 2, {Key(BoxKey::kNext)}, 1, 0, 0},
      {"Left from the first wraps", "Ja|Nee|Terug", 1, {Key(BoxKey::kPrevious)}, 3, 0, 0},
      {"Left goes back", "Ja|Nee|Terug", 3, {Key(BoxKey::kPrevious)}, 2, 0, 0},
      {"Enter chooses the highlighted", "Ja|Nee", 1, {Key(BoxKey::kNext), Key(BoxKey::kChoose)}, 2, 0, 2},
      {"Space chooses the highlighted", "Ja|Nee", 2, {Sign(' ')}, 2, 0, 2},
      {"Escape answers the last button", "Ja|Nee", 1, {Key(BoxKey::kCancel)}, 1, 0, 2},
      {"Escape answers the last of three", "Ja|Nee|Terug", 1, {Key(BoxKey::kCancel)}, 1, 0, 3},
      {"a key of no meaning does nothing", "Ja|Nee", 1, {Key(BoxKey::kNone)}, 1, 0, 0},
      {"j answers Ja", "Ja|Nee", 2, {Sign('j')}, 2, 0, 1},
      {"N answers Nee", "Ja|Nee", 1, {Sign('N')}, 1, 0, 2},
      {"a letter of no button does nothing", "Ja|Nee", 1, {Sign('x'), Sign('7')}, 1, 0, 0},
      {"a control sign does nothing", "Ja|Nee", 1, {Sign('\r')}, 1, 0, 0},
      {"the first answer stands", "Ja|Nee", 1, {Sign('n'), Sign('j'), Key(BoxKey::kChoose)}, 1, 0, 2},
      {"press highlights and holds", "Ja|Nee", 1, {Press(2)}, 2, 2, 0},
      {"press and release on one button answers", "Ja|Nee", 1, {Press(2), Release(2)}, 2, 0, 2},
      {"release on another button does not", "Ja|Nee", 1, {Press(1), Release(2)}, 1, 0, 0},
      {"release outside does not", "Ja|Nee", 1, {Press(2), Release(0)}, 2, 0, 0},
      {"press outside keeps the highlight", "Ja|Nee", 2, {Press(0)}, 2, 0, 0},
      {"press outside, release on a button does not", "Ja|Nee", 1, {Press(0), Release(2)}, 1, 0, 0},
      {"a release alone does not", "Ja|Nee", 1, {Release(1)}, 1, 0, 0},
      {"where the pointer is at the click decides", "Ja|Nee", 1, {Press(1), Release(0), Press(2), Release(2)}, 2, 0, 2},
      {"keys move the highlight under a held press", "Ja|Nee", 1, {Press(1), Key(BoxKey::kNext), Release(1)}, 2, 0, 1},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModalBox box(3, "Wilt U het programma echt stoppen?", c.defaultButton, c.buttons);
    // Steps go on after an answer has been given, which is how the case "the first answer stands"
    // can try to change it.
    for (const Step& step : c.steps) {
      int x = 0;
      int y = 0;
      switch (step.what) {
        case Do::kKey:
          box.Key(step.key);
          break;
        case Do::kSign:
          box.Sign(step.sign);
          break;
        case Do::kPress:
          // The point is taken from the box's own layout, so the table can name buttons and needs
          // no coordinates.
          PointOf(box.Layout(), step.on, x, y);
          box.Press(x, y);
          break;
        case Do::kRelease:
          PointOf(box.Layout(), step.on, x, y);
          box.Release(x, y);
          break;
      }
    }
    EXPECT_EQ(box.Highlighted(), c.highlighted);
    // A release lets go of the button whether or not it answers, so `pressed` is nonzero only in
    // the case that ends on a press on a button.
    EXPECT_EQ(box.Pressed(), c.pressed);
    EXPECT_EQ(box.Answer(), c.answer);
  }
}

}  // namespace
}  // namespace zolmer
