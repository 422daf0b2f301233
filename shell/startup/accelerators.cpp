/*
 * Builds the key table for a mode and hands it to the window host. The mode is read when
 * load_accelerators runs, so a later change of mode needs another call.
 */
#include "shell/startup/accelerators.h"

#include "base/handle_types.h"
#include "base/window_handles.h"
#include "foundation/settings.h"

namespace wb {

namespace p = platform;

std::vector<p::Accelerator> accelerator_table(bool maintainer) {
  constexpr unsigned ctrl = p::kAccelCtrl;
  std::vector<p::Accelerator> t = {
      {int(p::VK_F1) + 4, 0, kAccelRefresh}, {'F', ctrl, kAccelFind},    {'R', ctrl, kAccelReplace},
      {'S', ctrl, kAccelSave},          {'O', ctrl, kAccelOpen},     {int(p::VK_ESCAPE), 0, kAccelCancel}};
  if (!maintainer) return t;
  // F1..F10 but F5: the phonetic letters of the dictionary window.
  const int f_keys[][2] = {{0, 40023}, {1, 40019}, {2, 40025}, {3, 40026}, {5, 40028},
                           {6, 40029}, {7, 40030}, {8, 40031}, {9, 40032}};
  // n counts from F1 as 0, so 5 is F6 and 9 is F10.
  for (const auto& [n, command] : f_keys) t.push_back({int(p::VK_F1) + n, 0, command});
  t.push_back({int(p::VK_RETURN), ctrl, 40035});
  t.push_back({int(p::VK_F1) + 11, 0, 40041});
  // Shares its key with plain F9 (command 40031); only the modifiers tell the two apart.
  t.push_back({int(p::VK_F1) + 8, ctrl | p::kAccelAlt | p::kAccelShift, 40052});
  return t;
}

void load_accelerators() {
  Window target = hMain != 0 ? hMain : hBig;
  p::window_host().set_accelerators(target, accelerator_table(is_maintainer_mode()));
}

}  // namespace wb
