/*
 * Checks how one running copy of a program claims a Unix socket and how later copies hand it a
 * file name. claim_instance makes the caller the first copy, with a server, or reports a running
 * one or a failure; send_to_instance delivers a request, which the first copy gets from serve. A
 * request is a head with the byte count, then that many bytes, as in "WB1 6\n/a.txt", and is
 * answered "OK\n". The tests play the other side with forked children, a thread or raw sockets,
 * and serve_one stands for the event loop.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"


namespace wb::platform {
namespace {

namespace fs = std::filesystem;

using Temp = platform_test::TempFolder;

// A private folder for the socket, below a fresh temporary folder.
struct SocketFolder {
  Temp t;
  // Each member is built from the one above it, so their order matters.
  fs::path folder = t.path() / "run";
  fs::path socket = folder / "instance";
  SocketFolder() {
    fs::create_directory(folder);
    // Set outright, whatever the umask: claim_instance refuses a folder that others can enter.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  }
};

// Serves as the event loop does: waits for a connection, then for the
// clients being read, until a request comes or no client is left.
std::optional<std::string> serve_one(InstanceServer& s, int timeout_ms = 5000) {
  pollfd p{s.fd(), POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return std::nullopt;
  const std::int64_t end = monotonic_ms() + timeout_ms;
  for (;;) {
    std::vector<std::string> got = s.serve(monotonic_ms());
    if (!got.empty()) return got.front();
    // No client left and no request means the peer only connected and went away, or its request
    // was dropped.
    if (s.client_fds().empty() || monotonic_ms() > end) return std::nullopt;
    // Built anew each round, since serve may add or close clients.
    std::vector<pollfd> fds;
    for (int fd : s.client_fds()) fds.push_back({fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 100);
  }
}

// A client connected to the socket (its descriptor).
int connect_client(const fs::path& socket) {
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the path stays terminated.
  std::strncpy(a.sun_path, socket.c_str(), sizeof a.sun_path - 1);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

void send_bytes(int fd, const std::string& bytes) {
  // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a signal that would kill
  // the test program.
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
}

// What the server answered (empty: closed unanswered), waiting at most a second.
std::string answer_of(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 1000) <= 0) return "(no answer yet)";
  char buf[16];
  ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

TEST(SingleInstance, SecondProcessHandsItsFileToTheFirst) {
  SocketFolder f;
  InstanceClaim first = claim_instance(f.socket);
  ASSERT_EQ(first.role, InstanceRole::first) << first.why;
  ASSERT_TRUE(first.server);
  EXPECT_EQ(fs::status(f.socket).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);

  const std::string file = "/home/u/текст с интервали.txt";
  // The child leaves through _exit, so its inherited copies of the folder and the server are not
  // destroyed there. Exit code 10 means it found no running copy, 11 that sending failed.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second copy: finds the first one running and hands the file over.
    InstanceClaim second = claim_instance(f.socket);
    int code = second.role != InstanceRole::running ? 10 : send_to_instance(f.socket, file) ? 0 : 11;
    ::_exit(code);
  }
  std::optional<std::string> got;
  for (int i = 0; i < 2 && !got; ++i) got = serve_one(*first.server);  // the probe comes first
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, file);
}

TEST(SingleInstance, AFirstCopyStillStartingGetsTheFileLater) {
  SocketFolder f;
  InstanceClaim first = claim_instance(f.socket);
  ASSERT_EQ(first.role, InstanceRole::first) << first.why;
  const std::string file = "/home/u/късно.txt";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(send_to_instance(f.socket, file) ? 0 : 11);
  // The running copy is busy starting for longer than a read of a request
  // may take; the file still arrives once it serves.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // A client's time runs from the serve call that first sees it, so the wait above does not use it
  // up.
  std::optional<std::string> got = serve_one(*first.server);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, file);
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver) {
  SocketFolder f;
  // A copy that died without cleaning up: its socket file stays, nobody listens.
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, f.socket.c_str(), sizeof a.sun_path - 1);
  // bind creates the socket file and close does not remove it; with no listener, a connect to it
  // is refused.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::close(s);
  ASSERT_TRUE(fs::is_socket(f.socket));
  InstanceClaim now = claim_instance(f.socket);
  EXPECT_EQ(now.role, InstanceRole::first) << now.why;
}

TEST(SingleInstance, NothingButOurOwnSocketIsTouched) {
  SocketFolder f;
  {
    std::FILE* plain = std::fopen(f.socket.c_str(), "w");
    std::fputs("not a socket", plain);
    std::fclose(plain);
  }
  InstanceClaim c = claim_instance(f.socket);
  EXPECT_EQ(c.role, InstanceRole::failed);
  EXPECT_NE(c.why.find("is not a socket of ours"), std::string::npos) << c.why;
  EXPECT_TRUE(fs::is_regular_file(f.socket));  // left as it was
  EXPECT_FALSE(send_to_instance(f.socket, ""));
}

TEST(SingleInstance, FoldersOthersCanEnterAreRefused) {
  Temp t;
  struct Case {
    const char* name;
    fs::perms perms;
    bool link;
    const char* why;
  };
  // The linked case points to a folder with private permissions, so the link alone must cause the
  // refusal.
  for (const Case& c : {Case{"open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, false,
                             "is open to other users"},
                        Case{"linked", fs::perms::owner_all, true, "is a symbolic link"}}) {
    SCOPED_TRACE(c.name);
    fs::path real = t.path() / (std::string(c.name) + "_real");
    fs::create_directory(real);
    fs::permissions(real, c.perms, fs::perm_options::replace);
    fs::path folder = real;
    if (c.link) {
      folder = t.path() / c.name;
      fs::create_directory_symlink(real, folder);
    }
    std::string why;
    EXPECT_FALSE(folder_is_private(folder, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    InstanceClaim claim = claim_instance(folder / "instance");
    EXPECT_EQ(claim.role, InstanceRole::failed);
    // Looks in the real folder, to show that the refused claim created nothing through the link
    // either.
    EXPECT_FALSE(fs::exists(real / "instance"));
  }
  fs::path mine = t.path() / "mine";
  fs::create_directory(mine);
  fs::permissions(mine, fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_TRUE(folder_is_private(mine));
}

TEST(SingleInstance, MalformedRequestsAreDropped) {
  SocketFolder f;
  InstanceClaim first = claim_instance(f.socket);
  ASSERT_EQ(first.role, InstanceRole::first);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // "WB1 2\nabc" says two bytes but brings three; "WB1 99999999\n" is refused for the length it
  // announces.
  for (const Case& c : {Case{"no head", "hello"}, Case{"letters in the length", "WB1 1x\nab"},
                        Case{"longer than said", "WB1 2\nabc"}, Case{"too long", "WB1 99999999\n"}}) {
    SCOPED_TRACE(c.name);
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, f.socket.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::send(s, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), ssize_t(c.bytes.size()));
    ::shutdown(s, SHUT_WR);
    EXPECT_FALSE(serve_one(*first.server));
    char answer[4];
    // 0 is an orderly close and -1 a reset, which a close with unread bytes can cause; both mean
    // no answer.
    EXPECT_LE(::recv(s, answer, sizeof answer, 0), 0);  // closed unanswered
    ::close(s);
  }
  // A good request after them still works (empty: no file).
  std::thread client([&] { EXPECT_TRUE(send_to_instance(f.socket, "")); });
  auto got = serve_one(*first.server);
  // Joined before the ASSERT, because returning with a joinable thread would end the program.
  client.join();
  ASSERT_TRUE(got);
  // An empty string is a request without a file, unlike the missing value serve_one gives for a
  // dropped one.
  EXPECT_EQ(*got, "");
}

TEST(SingleInstance, ASlowClientNeitherHoldsTheServerNorOutlivesItsTime) {
  SocketFolder f;
  InstanceClaim first = claim_instance(f.socket);
  ASSERT_EQ(first.role, InstanceRole::first);
  InstanceServer& server = *first.server;
  // An invented clock: serve is told the time, so deadlines can be tested without waiting.
  const std::int64_t t0 = 1'000'000;
  // A client that sends a byte now and then: each serve takes what is there
  // and returns at once.
  int slow = connect_client(f.socket);
  ASSERT_GE(slow, 0);
  // Announces five bytes and sends two; "c" and "d" later make four, so the request stays
  // incomplete to the end.
  send_bytes(slow, "WB1 5\nab");
  EXPECT_TRUE(server.serve(t0).empty());
  ASSERT_EQ(server.client_fds().size(), 1u);
  EXPECT_EQ(server.next_deadline(), t0 + InstanceServer::kClientLimitMs);
  // Meanwhile a whole request is served and answered.
  int quick = connect_client(f.socket);
  send_bytes(quick, "WB1 6\n/a.txt");
  EXPECT_EQ(server.serve(t0 + 800), std::vector<std::string>{"/a.txt"});
  EXPECT_EQ(answer_of(quick), "OK\n");
  ::close(quick);
  send_bytes(slow, "c");
  EXPECT_TRUE(server.serve(t0 + InstanceServer::kClientLimitMs - 1).empty());
  EXPECT_EQ(server.client_fds().size(), 1u) << "still within its time";
  // At its deadline it is dropped unanswered, though it goes on sending.
  send_bytes(slow, "d");
  EXPECT_TRUE(server.serve(t0 + InstanceServer::kClientLimitMs).empty());
  EXPECT_TRUE(server.client_fds().empty());
  EXPECT_EQ(server.next_deadline(), -1);
  EXPECT_EQ(answer_of(slow), "");
  ::close(slow);
}

TEST(SingleInstance, ClientsBeyondTheLimitAreClosedAtOnce) {
  SocketFolder f;
  InstanceClaim first = claim_instance(f.socket);
  ASSERT_EQ(first.role, InstanceRole::first);
  std::vector<int> clients;
  for (size_t i = 0; i < InstanceServer::kMaxClients + 2; ++i) {
    clients.push_back(connect_client(f.socket));
    // Served after each connect at the same time 0, so the clients come in one by one and none can
    // expire.
    first.server->serve(0);
  }
  EXPECT_EQ(first.server->client_fds().size(), InstanceServer::kMaxClients);
  EXPECT_EQ(answer_of(clients.back()), "");
  for (int c : clients) ::close(c);
  // Just one millisecond later, so the clients go because they hung up, not because their time ran
  // out.
  first.server->serve(1);
  EXPECT_TRUE(first.server->client_fds().empty()) << "hung-up clients go";
}

TEST(SingleInstance, ThePrivateFolderIsMadeWithoutAccessForOthers) {
  Temp t;
  fs::path runtime = t.path() / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied, since setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto folder = private_socket_folder("wb_test");
  // Restored before the first ASSERT, so that a failure cannot leave the changed variable to later
  // tests.
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, runtime / "wb_test");
  EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace wb::platform
