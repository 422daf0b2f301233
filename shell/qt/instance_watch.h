// The running copy's single-instance socket in the Qt event loop: the
// socket and every client still being read are watched, and served when
// readable and at the earliest client's deadline, so a slow client never
// holds the windows up.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <memory>

namespace wb {

class InstanceWatch {
 public:
  // Watches the listening socket of the running copy (lifecycle_state()).
  explicit InstanceWatch(int listener);
  InstanceWatch(const InstanceWatch&) = delete;
  InstanceWatch& operator=(const InstanceWatch&) = delete;

 private:
  void serve();

  QSocketNotifier listener_;
  QTimer deadline_;
  std::map<int, std::unique_ptr<QSocketNotifier>> clients_;
};

}  // namespace wb
