/*
 * Runs one routine, serve, from three triggers: the listening socket, a client's socket and the
 * deadline timer. Each run handles the requests first, then matches the notifiers to the clients
 * that remain and sets the timer again.
 */
#include "shell/qt/instance_watch.h"

#include <algorithm>
#include <cstdint>

#include "platform/fatal_error.h"
#include "platform/single_instance.h"
#include "shell/startup/lifecycle.h"

namespace wb {

InstanceWatch::InstanceWatch(int listener) : listener_(listener, QSocketNotifier::Read) {
  QObject::connect(&listener_, &QSocketNotifier::activated, [this] { serve(); });
  deadline_.setSingleShot(true);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { serve(); });
}

void InstanceWatch::serve() {
  platform::guard_event([] { serve_instance_requests(); });
  platform::InstanceServer* server = lifecycle_state().server.get();
  std::map<int, std::unique_ptr<QSocketNotifier>> keep;
  if (server) {
    for (int fd : server->client_fds()) {
      auto it = clients_.find(fd);
      if (it != clients_.end()) {
        // The move leaves a null entry in clients_, which is how the loop below tells kept
        // notifiers from those to drop.
        keep[fd] = std::move(it->second);
        continue;
      }
      auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      // Queued: the serve a notifier starts may replace that notifier.
      QObject::connect(n.get(), &QSocketNotifier::activated, &deadline_, [this] { serve(); }, Qt::QueuedConnection);
      keep[fd] = std::move(n);
    }
  }
  for (auto& [fd, n] : clients_)
    if (n) {
      // Disabled at once because its descriptor is no longer watched; deleted later because its
      // own signal may still be running.
      n->setEnabled(false);
      n.release()->deleteLater();
    }
  clients_ = std::move(keep);
  // A negative value means no deadline. With due 500 and now 480 the timer runs 21 ms; an overdue
  // client gets 1 ms.
  const std::int64_t due = server ? server->next_deadline() : -1;
  if (due < 0)
    deadline_.stop();
  else
    deadline_.start(int(std::max<std::int64_t>(0, due - platform::monotonic_ms())) + 1);
}

}  // namespace wb
