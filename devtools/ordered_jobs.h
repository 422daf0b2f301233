// Jobs done on worker threads whose endings run on the calling thread in
// the order the jobs were given, whatever order the workers finish them in:
// each job's `work` runs on a worker, its `done` on the thread that added
// it, after the `done` of every job added before it.
//
// At most `window` jobs are under way at once: add() runs the endings that
// are ready and, with the window full, waits for the oldest. With one
// worker no thread is made: add() runs the work and its ending at once.
// An exception thrown by a work is thrown again from add() or finish(), at
// that job's turn. finish() (and the destructor) waits for every job and
// runs the endings left.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wb {

class OrderedJobs {
 public:
  // `work` gets the number of the worker it runs on (0 to workers - 1).
  using Work = std::function<void(unsigned worker)>;
  using Done = std::function<void()>;

  OrderedJobs(unsigned workers, size_t window);
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  void add(Work work, Done done);
  void finish();
  unsigned workers() const { return workers_; }

 private:
  struct Job {
    Work work;
    Done done;
    bool finished = false;
    std::exception_ptr error;
  };
  void worker_loop(unsigned worker);
  // Runs the endings of the oldest jobs that are finished; with `wait`,
  // waits for the oldest one first.
  void end_ready(bool wait);

  unsigned workers_;
  size_t window_;
  std::mutex mutex_;
  std::condition_variable work_ready_, job_finished_;
  std::deque<std::shared_ptr<Job>> todo_;      // not yet taken by a worker
  std::deque<std::shared_ptr<Job>> in_order_;  // under way, oldest first
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The workers a job pool may use here: the processors this process may run
// on (its affinity), at least 1.
unsigned available_processors();

}  // namespace wb
