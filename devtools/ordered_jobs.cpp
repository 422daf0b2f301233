#include "devtools/ordered_jobs.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace wb {

OrderedJobs::OrderedJobs(unsigned workers, size_t window)
    : workers_(std::max(workers, 1u)), window_(std::max<size_t>(window, 1)) {
  if (workers_ == 1) return;
  threads_.reserve(workers_);
  for (unsigned w = 0; w < workers_; ++w) threads_.emplace_back([this, w] { worker_loop(w); });
}

OrderedJobs::~OrderedJobs() {
  try {
    finish();
  } catch (...) {
    // An error already thrown once, or one nobody waits for any more.
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void OrderedJobs::worker_loop(unsigned worker) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
      if (todo_.empty()) return;
      job = std::move(todo_.front());
      todo_.pop_front();
    }
    try {
      if (job->work) job->work(worker);
    } catch (...) {
      job->error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->finished = true;
    }
    job_finished_.notify_all();
  }
}

void OrderedJobs::end_ready(bool wait) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (in_order_.empty()) return;
      if (wait)
        job_finished_.wait(lock, [&] { return in_order_.front()->finished; });
      else if (!in_order_.front()->finished)
        return;
      job = std::move(in_order_.front());
      in_order_.pop_front();
    }
    // Only the oldest job is waited for; after it the loop takes what is already finished and
    // returns at the first that is not.
    wait = false;
    if (job->error) std::rethrow_exception(job->error);
    if (job->done) job->done();
  }
}

void OrderedJobs::add(Work work, Done done) {
  if (threads_.empty()) {
    if (work) work(0);
    if (done) done();
    return;
  }
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->done = std::move(done);
  end_ready(false);
  bool full = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With a window of 4 and 4 jobs under way, the waiting call below ends at least one, so the
    // new job makes 4 again.
    full = in_order_.size() >= window_;
  }
  if (full) end_ready(true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    in_order_.push_back(job);
    todo_.push_back(std::move(job));
  }
  work_ready_.notify_one();
}

void OrderedJobs::finish() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (in_order_.empty()) return;
    }
    end_ready(true);
  }
}

unsigned available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1u, unsigned(CPU_COUNT(&set)));
  // hardware_concurrency() may return 0 when the number is unknown, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace wb
